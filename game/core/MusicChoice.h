// Which tracker module plays: the menu tune, or the level themes in turn. The
// play counter lives for the whole run, so going back to the menu between
// levels keeps the order.
#pragma once

#include "engine/base/String.h"

class EngineApp;

class MusicChoice {
 public:
  static constexpr int kMenu = 0;
  static constexpr int kLevel = 1;

  // The module's file name for mode ("menu.s3m", "theme01.s3m"...); empty for
  // an unknown mode. A level mode moves the counter on.
  String NextModule(int mode);
  int PlayCount() const { return playCount_; }

 private:
  int playCount_ = 0;
};

// GameApp::PlayMusic: stops every sound, loads the chosen module from the
// sounds folder and starts it looping. False without a sound manager.
bool PlayChosenMusic(EngineApp* app, MusicChoice& choice, int mode);
