// The smallest application: the archive switches and slots of EngineApp are
// all the file layer looks at.
#pragma once

#include "engine/framework/EngineApp.h"

class TestApp : public EngineApp {
 public:
  bool Pause() override { return true; }
  bool CreateOptions() override { return false; }
  bool LoadFonts() override { return true; }
  String GetImagesFolder() override { return String(); }
  String GetSoundsFolder() override { return String(); }
  String GetSaveFolder() override { return String(); }
  String GetMainArchiveName() override { return String("_game_wmsp.pak"); }
  String GetSecondArchiveName() override { return String("second.pak"); }
};
