// The touch control modes, which the level start turns off but which stay
// complete: what a pointer sequence makes the player's tank do on the next
// update.
#include <gtest/gtest.h>

#include "game/battlefield/FloatingText.h"
#include "tests/gamescreen/GameScreenFixture.h"

namespace {

// Drives the gameplay screen with pointer events and compares the commands that the player's tank
// logs. The table test runs the level start first, then picks a touch mode, sends the row's
// touches and makes one update. Two plain tests cover tilt mode and the on-screen fire button,
// where state carries over from one event to the next and the order of the calls matters.
struct Touch {
  int x, y, kind;
};

struct TouchRow {
  const char* name;
  int mode;
  std::vector<Touch> touches;
  Log events;  // from the touches and one update
};

class TouchModesTest : public GameScreenTest, public ::testing::WithParamInterface<TouchRow> {};

// The tank's centre is on the screen at (120, 160).
TEST_P(TouchModesTest, Table) {
  const TouchRow& row = GetParam();
  auto& screen = MakeScreen();
  screen.StartLevel();
  Updates(200);
  ASSERT_EQ(screen.Message(), nullptr);
  // The row coordinates depend on this camera position: centre column 120 on the screen is world x
  // 380 + 120 = 500.
  ASSERT_EQ(screen.CameraX(), 380);
  // Chosen after StartLevel, because the level start would turn the mode off again.
  Settings().controlMode = static_cast<uint8_t>(row.mode);
  // Drops what the start and the 200 updates logged, so only the touches and the last update
  // count.
  tank_->events.clear();
  for (const Touch& t : row.touches) EXPECT_TRUE(screen.OnPointer(t.x, t.y, t.kind));
  screen.Update();
  EXPECT_EQ(tank_->events, row.events);
}

// Mode 1 steers relative to the tank: (200, 160) is 80 right of its centre. Mode 2 steers by
// finger travel: 200 to 180 means up, though the finger stays below the tank.
INSTANTIATE_TEST_SUITE_P(
    Rows, TouchModesTest,
    ::testing::Values(
        TouchRow{"TouchRightDrives", 1, {{200, 160, PointerDown}}, {"move 10000,0", "fire on"}},
        TouchRow{"TouchBelowDrives", 1, {{120, 250, PointerDown}}, {"move 0,10000", "fire on"}},
        TouchRow{"TouchReleaseStops",
                 1,
                 {{200, 160, PointerDown}, {200, 160, PointerUp}},
                 {"stop", "move 10000,0", "stop", "fire on"}},
        TouchRow{"SwipeUp",
                 2,
                 {{100, 200, PointerDown}, {100, 180, PointerMove}},
                 {"move 0,-10000", "fire on"}},
        TouchRow{"SwipeReleaseStops",
                 2,
                 {{100, 200, PointerDown}, {100, 180, PointerMove}, {100, 180, PointerUp}},
                 {"stop", "stop", "fire on"}},
        TouchRow{"PadLeft", 4, {{40, 59, PointerDown}}, {"move -10000,0", "fire on"}},
        TouchRow{"PadCentreIsDead", 4, {{80, 60, PointerDown}}, {"stop", "fire on"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameScreenTest, TiltModeHoldsWhileTouched) {
  auto& screen = MakeScreen();
  Settings().controlMode = 3;
  screen.OnPointer(50, 50, PointerDown);
  EXPECT_EQ(screen.tiltHeld, 1);
  screen.OnPointer(50, 50, PointerUp);
  EXPECT_EQ(screen.tiltHeld, 0);
}

TEST_F(GameScreenTest, FireButtonHoldAndToggle) {
  auto& screen = MakeScreen();
  // The rectangle is stored in 1/256 pixel, while pointer positions are whole pixels.
  screen.fireButtonRect[0] = 10 << 8;
  screen.fireButtonRect[1] = 10 << 8;
  screen.fireButtonRect[2] = 40 << 8;
  screen.fireButtonRect[3] = 40 << 8;
  Settings().fireButtonMode = 1;
  EXPECT_TRUE(screen.OnPointerEx(20, 20, 3, PointerDown));
  EXPECT_FALSE(screen.OnPointerEx(20, 20, 4, PointerUp));  // another finger
  // The pointer id, not the position, ends the hold: finger 3 lets go outside the button and still
  // stops the fire.
  EXPECT_TRUE(screen.OnPointerEx(90, 90, 3, PointerUp));
  EXPECT_EQ(tank_->events, (Log{"fire on", "fire off"}));
  Settings().fireButtonMode = 2;
  EXPECT_FALSE(screen.OnPointerEx(90, 90, 1, PointerDown));  // outside
  screen.OnPointerEx(20, 20, 1, PointerDown);
  screen.OnPointerEx(20, 20, 1, PointerUp);
  // In mode 2 the state outlives the release; the next press and release clears it.
  EXPECT_EQ(screen.fireButtonHeld, 1);
  screen.OnPointerEx(20, 20, 1, PointerDown);
  screen.OnPointerEx(20, 20, 1, PointerUp);
  EXPECT_EQ(screen.fireButtonHeld, 0);
}

}  // namespace
