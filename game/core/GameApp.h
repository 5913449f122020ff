// The application until the game exists: a plain options record, no fonts, a
// screen with a square to move. It accepts the display sizes the game will.
#pragma once

#include "engine/framework/EngineApp.h"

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

 private:
  StandInScreen* screen_ = nullptr;
};
