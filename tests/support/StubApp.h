// Applications for tests and benchmarks: the game's pure operations filled
// trivially, so that the engine's own behaviour is what runs.
#pragma once

#include <new>

#include "engine/framework/EngineApp.h"
#include "engine/framework/EngineOptions.h"

class StubApp : public EngineApp {
 public:
  bool Pause() override { return true; }
  bool CreateOptions() override { return false; }
  bool LoadFonts() override { return true; }
  String GetImagesFolder() override { return String(); }
  String GetSoundsFolder() override { return String(); }
  String GetSaveFolder() override { return saveFolder; }
  String GetMainArchiveName() override { return mainArchiveName; }
  String GetSecondArchiveName() override { return secondArchiveName; }

  String saveFolder;
  String mainArchiveName;
  String secondArchiveName;
};

// Lays out any screen size and opens no archive: enough for a display set-up.
class DisplayStubApp : public StubApp {
 public:
  DisplayStubApp() {
    archivesOn = 0;
    saveFolder = "\\nonexistent\\";
  }
  bool SetUpMetrics(int, int) override { return true; }
  bool CreateOptions() override {
    options = new (std::nothrow) EngineOptions();
    return options != nullptr;
  }
};
