// A headless host with a program folder of its own, an application that reads
// plain files from it, and the demo effects and modules laid out there as the
// game finds them ("Sounds\WAV\" under the program folder).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/framework/EngineApp.h"
#include "engine/sound/SoundManager.h"
#include "host/headless/HeadlessHost.h"
#include "tests/support/StubApp.h"
#include "tests/support/TestFolder.h"

class SoundApp : public StubApp {
 public:
  SoundApp() {
    SetApp(this);
    archivesOn = 0;
  }
  String GetSoundsFolder() override { return soundsFolder; }
  String soundsFolder;
};

class SoundTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Opens a sound manager owned by the application, as the game's is, with
  // effects and music switched on.
  SoundManager& OpenManager();

  std::string EnginePath(const std::filesystem::path& path) const;
  // The engine path of a file in the sounds folder.
  std::string SoundPath(const std::string& name) const;
  void WriteSound(const std::string& name, const std::vector<uint8_t>& bytes) const;
  static std::vector<uint8_t> ReadEffect(const std::string& name);
  std::vector<uint8_t> ReadFixture(const std::string& name) const;

  // Plays ms of output through the headless device and answers the samples
  // mixed after the call began.
  std::vector<int16_t> Capture(uint32_t ms);
  static int PeakOf(const std::vector<int16_t>& samples);

  TestFolder folder_{"brastle_sound"};
  std::filesystem::path dir_ = folder_.Path();
  std::filesystem::path soundsDir_;
  std::unique_ptr<host::HeadlessHost> host_;
  std::unique_ptr<SoundApp> app_;
};

// Ogg pages carry a CRC: a test that edits a page puts it right again.
void FixOggPageCrc(std::vector<uint8_t>& bytes, size_t pageStart);
// Offsets of every "OggS" page in a file image.
std::vector<size_t> OggPages(const std::vector<uint8_t>& bytes);
