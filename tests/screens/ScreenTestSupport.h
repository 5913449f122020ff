// The screen flow's tests: a headless host with a program folder of the
// test's own, archives made from the demo members with changes, and the game
// made with the program's own parts.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/battlefield/BattlefieldParts.h"
#include "game/core/GameApp.h"
#include "game/core/GameParts.h"
#include "game/frontend/FrontendParts.h"
#include "host/headless/HeadlessHost.h"
#include "tests/support/TestFolder.h"
#include "tools/pakgen/DemoArchive.h"
#include "tools/pakgen/DemoSounds.h"
#include "tools/pakgen/ImageWriters.h"
#include "tools/pakgen/ZipWriter.h"

using ExtraMembers = std::vector<std::pair<std::string, std::vector<uint8_t>>>;

// The parts the program gives its application.
inline GameParts ProgramParts() {
  GameParts parts;
  AddBattlefieldParts(parts);
  AddFrontendParts(parts);
  return parts;
}

// A ground tile of one flat colour with a darker rim, as a JPEG.
inline std::vector<uint8_t> TilePicture(int tile, int size = 50) {
  std::vector<uint8_t> rgb(static_cast<size_t>(size) * size * 3);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      bool rim = x == 0 || y == 0 || x == size - 1 || y == size - 1;
      uint8_t* p = &rgb[(static_cast<size_t>(y) * size + x) * 3];
      p[0] = static_cast<uint8_t>((tile * 37) % 200 + (rim ? 0 : 40));
      p[1] = static_cast<uint8_t>((tile * 91) % 200 + (rim ? 0 : 40));
      p[2] = static_cast<uint8_t>((tile * 53) % 200 + (rim ? 0 : 40));
    }
  }
  return EncodeJpeg(size, size, 3, rgb, 95);
}

inline std::string TileMember(int tile) {
  char name[80];
  std::snprintf(name, sizeof name, "Images\\img_final\\relief_50px_jpg\\rel%04d.jpg", tile);
  return name;
}

class ScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(dir_.empty());
    host_ = std::make_unique<host::HeadlessHost>();
    host_->SetProgramPath((dir_ / "brastle").string());
    host::Install(host_.get());
  }

  void TearDown() override {
    host::Install(nullptr);
    host_.reset();
  }

  // The demo archive less the members starting with one of the prefixes, and
  // with the extra members, as the program's archive.
  void WriteArchive(const std::vector<std::string>& without = {},
                    const ExtraMembers& extra = {}) {
    SetDemoEffectFolder(BRASTLE_OGG_FOLDER);
    ZipWriter zip;
    for (const DemoMember& member : DemoMembers()) {
      bool dropped = false;
      for (const std::string& prefix : without) dropped |= member.name.rfind(prefix, 0) == 0;
      if (!dropped) zip.AddStored(member.name, member.make());
    }
    for (const auto& [name, bytes] : extra) zip.AddStored(name, bytes);
    ASSERT_TRUE(ZipWriter::WriteFile((dir_ / "_game_wmsp.pak").string(), zip.Finish()));
  }

  // A started game of type Game (GameApp or a test's subclass of it).
  template <class Game = GameApp>
  std::unique_ptr<Game> StartGame(int width, int height, const GameParts& parts = ProgramParts()) {
    auto game = std::make_unique<Game>(parts);
    EXPECT_TRUE(game->LoadOptions());
    EXPECT_TRUE(game->Initialise(width, height));
    return game;
  }

  TestFolder folder_{"brastle_screens"};
  std::filesystem::path dir_ = folder_.Path();
  std::unique_ptr<host::HeadlessHost> host_;
};
