// The ground under a camera that looks past the map's top-left corner, as on
// a map narrower than the screen or during a shake.
#include <gtest/gtest.h>

#include "game/core/GroundMap.h"
#include "tests/gamescreen/GameScreenFixture.h"

namespace {

struct CameraRow {
  const char* name;
  int x, y;
  bool blackFrame;  // no outer background: black around the map
};

class GroundDrawTest : public GameScreenTest, public ::testing::WithParamInterface<CameraRow> {};

TEST_P(GroundDrawTest, MapPixelsLandWhereTheCameraPutsThem) {
  const CameraRow& camera = GetParam();
  GroundMap& ground = *Game().groundMap;
  Game().SetMapSize(200, 150);
  // Tile 0 everywhere, its picture a gradient so that a shifted draw shows.
  auto* tile = new Surface(&Game());
  ASSERT_TRUE(tile->Create(50, 50));
  // x * 5 and y * 5 reach 245 at most, so the colours never wrap within the tile and the picture
  // changes along both axes.
  for (int y = 0; y < 50; ++y) {
    for (int x = 0; x < 50; ++x) tile->FillRect(x, y, 1, 1, x * 5, y * 5, 128);
  }
  ASSERT_TRUE(ground.SetTileImage(0, tile));
  if (camera.blackFrame) ground.SetOuterBackground(nullptr);
  Surface* buffer = Game().backBuffer;
  buffer->Clear(0, 0, 0);
  ground.Draw(camera.x, camera.y);
  const uint16_t* pixels = static_cast<const uint16_t*>(buffer->Pixels());
  const uint16_t* tilePixels = static_cast<const uint16_t*>(tile->Pixels());
  int visible = buffer->Height() - Game().metrics.Entry(Metric::kBottomBar);
  int wrong = 0;
  for (int y = 0; y < visible; ++y) {
    for (int x = 0; x < buffer->Width(); ++x) {
      int mx = x + camera.x, my = y + camera.y;
      uint16_t got = pixels[y * buffer->BufferWidth() + x];
      // Only pixels of the 200 x 150 map are compared with the tile. The checks against 0 also
      // protect the remainder below, which in C++ is negative for a negative coordinate and would
      // index outside the tile.
      if (mx >= 0 && my >= 0 && mx < 200 && my < 150) {
        wrong += got != tilePixels[(my % 50) * tile->BufferWidth() + mx % 50];
      } else if (camera.blackFrame) {
        // Outside the map the colour is only known when there is no outer background; with one,
        // those pixels are not checked.
        wrong += got != 0;
      }
    }
  }
  EXPECT_EQ(wrong, 0);
}

// With the camera at x -30 the map starts at screen column 30. At (-75, -260) only the rows from
// 260 down still show the map. FramedFarLeft and FramedFarAbove show no map pixel at all, since
// -300 + 239 and -400 + 319 are both below 0, so the whole visible area must be black.
INSTANTIATE_TEST_SUITE_P(Rows, GroundDrawTest,
                         ::testing::Values(CameraRow{"Origin", 0, 0, false},
                                           CameraRow{"Inside", 30, 20, false},
                                           CameraRow{"LeftOfTheMap", -30, 0, false},
                                           CameraRow{"AboveTheMap", 0, -40, false},
                                           CameraRow{"AboveAndLeft", -30, -40, false},
                                           CameraRow{"FarAboveAndLeft", -75, -260, false},
                                           CameraRow{"FramedInside", 30, 20, true},
                                           CameraRow{"FramedAboveAndLeft", -30, -40, true},
                                           CameraRow{"FramedFarLeft", -300, -10, true},
                                           CameraRow{"FramedFarAbove", 10, -400, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
