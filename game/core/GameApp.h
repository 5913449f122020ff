// The application until the game exists: a plain options record, no fonts, a
// screen with a square to move. It accepts the display sizes the game will.
#pragma once

#include "engine/framework/EngineApp.h"
#include "game/core/MusicChoice.h"

class SoundList;
class StandInScreen;

class GameApp : public EngineApp {
 public:
  GameApp();
  ~GameApp() override;

  bool Pause() override;
  int MapKey(int virtualKey) override;
  bool SetUpMetrics(int width, int height) override;
  bool InitFinish() override;
  bool CreateOptions() override;
  bool LoadFonts() override;
  String GetImagesFolder() override;
  String GetSoundsFolder() override;
  String GetSaveFolder() override;
  String GetMainArchiveName() override;
  String GetSecondArchiveName() override;
  // Back (8) ends the program; every other character is taken.
  bool OnChar(int character) override;

  StandInScreen* GetScreen() const { return screen_; }
  SoundList* GetSoundList() const { return soundList_; }
  // Mode 0 the menu music, 1 the next level theme; false without sound.
  bool PlayMusic(int mode);

 private:
  // The stand-in loads every effect at once and starts the menu music.
  void StartSounds();

  StandInScreen* screen_ = nullptr;
  SoundList* soundList_ = nullptr;
  MusicChoice musicChoice_;
};
