// What the campaign map looks like as the game draws it: the unlock
// animation after a won stage, frame by frame, and the map with every stage
// open, against the pictures stored in expected/.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/graphics/Surface.h"
#include "game/core/GameCommands.h"
#include "game/core/GameSettings.h"
#include "game/frontend/MapScreen.h"
#include "host/headless/PngWriter.h"
#include "tests/frontend/FrontendFixture.h"

namespace {

namespace fs = std::filesystem;

bool UpdatingExpected() {
  const char* value = std::getenv("BRASTLE_UPDATE_EXPECTED");
  return BRASTLE_FRONTEND_UPDATE || (value && std::string(value) == "1");
}

std::vector<char> ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class MapFrameTest : public FrontendTest, public ::testing::WithParamInterface<const char*> {
 protected:
  void SetUp() override {
    FrontendTest::SetUp();
    const std::string size = GetParam();
    width_ = std::stoi(size.substr(0, size.find('x')));
    height_ = std::stoi(size.substr(size.find('x') + 1));
    game_ptr_ = StartGame(width_, height_);
  }

  MapScreen* Map() const {
    return dynamic_cast<MapScreen*>(game_ptr_->GetScreen(ScreenCampaignMap));
  }

  void Frames(int count) {
    for (int i = 0; i < count; ++i) {
      game_ptr_->Update();
      game_ptr_->Draw();
    }
  }

  // The back buffer against expected/<scene>_<size>.png; with the update
  // switch on, the picture is stored there instead.
  void ExpectFrame(const std::string& scene) {
    const std::string name = scene + "_" + GetParam() + ".png";
    Surface* buffer = game_ptr_->backBuffer;
    ASSERT_NE(buffer, nullptr);
    host::Picture picture;
    picture.width = buffer->Width();
    picture.height = buffer->Height();
    const auto* pixels = static_cast<const uint16_t*>(buffer->Pixels());
    for (int y = 0; y < picture.height; ++y) {
      for (int x = 0; x < picture.width; ++x) {
        picture.pixels.push_back(pixels[static_cast<size_t>(y) * buffer->BufferWidth() + x]);
      }
    }
    fs::create_directories(BRASTLE_FRONTEND_TAKEN);
    const fs::path taken = fs::path(BRASTLE_FRONTEND_TAKEN) / name;
    const fs::path expected = fs::path(BRASTLE_FRONTEND_EXPECTED) / name;
    std::string error;
    ASSERT_TRUE(host::WritePng(picture, taken.string(), error)) << error;
    if (UpdatingExpected()) {
      fs::create_directories(expected.parent_path());
      fs::copy_file(taken, expected, fs::copy_options::overwrite_existing);
      return;
    }
    ASSERT_TRUE(fs::exists(expected))
        << "no " << expected << "; look at " << taken
        << ", then store it with BRASTLE_UPDATE_EXPECTED=1";
    EXPECT_TRUE(ReadBytes(taken) == ReadBytes(expected)) << taken << " differs from " << expected;
  }

  int width_ = 0, height_ = 0;
  GameApp* game_ptr_ = nullptr;
};

// Stage 2 won (level 16 was the last): the application opens the map in
// unlock mode for level 17. Stage 2's points light up one by one; stage 3
// and the cursor on its first point come at the end.
TEST_P(MapFrameTest, UnlockAnimationAfterTheSecondStage) {
  game_ptr_->Settings()->progress = 16;
  game_ptr_->currentLevel = 16;
  game_ptr_->OnCommand(game_ptr_, CommandAdvanceLevel, 17, 0);
  ASSERT_NE(Map(), nullptr);
  ASSERT_TRUE(Map()->InUnlockMode());
  Frames(1);
  ExpectFrame("map_unlock_start");
  Frames(19);
  ExpectFrame("map_unlock_halfway");
  Frames(21);
  ASSERT_TRUE(Map()->ShowsCursor());
  ExpectFrame("map_unlock_done");
}

TEST_P(MapFrameTest, EveryStageOpen) {
  game_ptr_->Settings()->progress = 80;
  game_ptr_->OnCommand(game_ptr_, CommandCampaignMap, 0, 0);
  ASSERT_NE(Map(), nullptr);
  Map()->OnKey(KeyUp, 1);
  Map()->OnKey(KeyUp, 0);
  Frames(2);
  ExpectFrame("map_every_stage_open");
}

INSTANTIATE_TEST_SUITE_P(Sizes, MapFrameTest, ::testing::Values("240x320", "480x800", "480x320"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           return std::string("Screen") + info.param;
                         });

}  // namespace
