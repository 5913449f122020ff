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
#include "tests/frontend/SizedFrameTest.h"

namespace {


class MapFrameTest : public SizedFrameTest {
 protected:
  MapScreen* Map() const {
    return dynamic_cast<MapScreen*>(game_ptr_->GetScreen(ScreenCampaignMap));
  }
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
