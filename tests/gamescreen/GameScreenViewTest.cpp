// The camera, the drawing order, the markers and the keys and pointer of the
// gameplay screen.
#include <gtest/gtest.h>

#include "engine/framework/EngineOptions.h"
#include "game/battlefield/FloatingText.h"
#include "tests/gamescreen/GameScreenFixture.h"

namespace {

// ------------------------------------------------------------ camera

struct CameraRow {
  const char* name;
  int mapWidth, mapHeight;
  int tankX, tankY;
  int shake;
  int cameraX, cameraY;
  // The counter drops by one for each camera update that shook, so 10 becomes 9. A value outside
  // the ten-step pattern is left alone, so 11 stays 11.
  int shakeAfter;
};

class CameraTest : public GameScreenTest, public ::testing::WithParamInterface<CameraRow> {};

// 240 x 320 with a bottom bar of 26: limits map width - 240 and map height - 294.
TEST_P(CameraTest, FollowsTheTankClampedAndShaken) {
  const CameraRow& row = GetParam();
  auto& screen = MakeScreen(row.mapWidth, row.mapHeight, row.tankX, row.tankY);
  Game().screenShake = static_cast<uint8_t>(row.shake);
  screen.UpdateCamera();
  EXPECT_EQ(screen.CameraX(), row.cameraX);
  EXPECT_EQ(screen.CameraY(), row.cameraY);
  EXPECT_EQ(Game().screenShake, row.shakeAfter);
}

// The wanted corner is the tank's centre less half the full screen, bar included: 500 - 120 = 380
// and 500 - 160 = 340. The lower limit is applied before the upper one, so on a map 200 wide the
// wanted -20 becomes 0 and then 200 - 240 = -40. A shake offset is normally added, but at the
// right and bottom limits it is subtracted, which keeps the view on the map: counter 7 means (1,
// 10), giving 760 - 1 = 759 and 706 - 10 = 696.
INSTANTIATE_TEST_SUITE_P(
    Rows, CameraTest,
    ::testing::Values(CameraRow{"Centred", 1000, 1000, 500, 500, 0, 380, 340, 0},
                      CameraRow{"TopLeftClamp", 1000, 1000, 50, 50, 0, 0, 0, 0},
                      CameraRow{"BottomRightClamp", 1000, 1000, 990, 990, 0, 760, 706, 0},
                      CameraRow{"NarrowMapRightLimitWins", 200, 1000, 100, 500, 0, -40, 340, 0},
                      CameraRow{"ShakeFirstStep", 1000, 1000, 500, 500, 10, 380, 346, 9},
                      CameraRow{"ShakeStepSeven", 1000, 1000, 500, 500, 7, 381, 350, 6},
                      CameraRow{"ShakeLeftStep", 1000, 1000, 500, 500, 2, 379, 344, 1},
                      CameraRow{"ShakeAtLimitsSubtracts", 1000, 1000, 990, 990, 7, 759, 696, 6},
                      CameraRow{"ShakeOutOfRangeDoesNothing", 1000, 1000, 500, 500, 11, 380, 340,
                                11}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameScreenTest, ShakeRunsTenStepsOfThePattern) {
  auto& screen = MakeScreen();
  Game().screenShake = 10;
  std::vector<std::pair<int, int>> steps;
  for (int i = 0; i < 11; ++i) {
    int dx = 0, dy = 0;
    screen.ApplyScreenShake(dx, dy);
    // The pairs are stored as (dy, dx), vertical first, so the fourth entry {10, 1} is the offset
    // that moves the camera by 1 in x and 10 in y in the ShakeStepSeven row.
    steps.push_back({dy, dx});
  }
  EXPECT_EQ(steps, (std::vector<std::pair<int, int>>{{6, 0}, {9, 0}, {10, 0}, {10, 1}, {9, 2},
                                                     {8, 2}, {7, 1}, {6, 0}, {4, -1}, {2, 1},
                                                     {0, 0}}));
  EXPECT_EQ(Game().screenShake, 0);
}

TEST_F(GameScreenTest, SoftClampStepsTowardTheLimit) {
  auto& screen = MakeScreen(1000, 1000, 50, 500);
  screen.cameraClampStrength = 50;
  screen.UpdateCamera();
  // Wanted -70, clamped 0: half-way.
  EXPECT_EQ(screen.CameraX(), -35);
}

// ------------------------------------------------------------ drawing

class DrawWorldTest : public GameScreenTest {
 protected:
  // Cells are 25 pixels wide and high, and the rectangle is in 16.16 fixed point, so column 9
  // starts at 225 pixels, stored as 225 * 65536. The cell fields and the rectangle are derived
  // from the same arguments and have to agree.
  DrawnObject* Add(const std::string& name, uint32_t flags, int column, int row, int wide = 1,
                   int high = 1) {
    auto* object = new DrawnObject(&Game(), &log_, name, flags);
    object->column = column;
    object->row = row;
    object->widthInCells = wide;
    object->heightInCells = high;
    object->rect = {column * 25 * 65536, row * 25 * 65536, wide * 25 * 65536, high * 25 * 65536};
    Game().levelObjects.Add(object);
    return object;
  }
  Log log_;
};

TEST_F(DrawWorldTest, ListsAndGridInOrderMultiCellOnce) {
  // The camera at (0, 0): cells 0..10 x 0..12 in view, mid column 5.
  auto& screen = MakeScreen(1000, 1000, 120, 160);
  tank_->rect.x = tank_->rect.y = 400 << 16;  // out of view
  PlaceCentre(*tank_, 900, 900);
  // Sprites and missiles hold no cell.
  Add("overlay", FlagSprite | FlagOverlay, -1, -1);
  Add("decal", FlagSprite, -1, -1);
  Add("gone", FlagSprite | FlagRemoved, -1, -1);
  Add("missile", FlagProjectile | FlagAlive, -1, -1);
  Add("left", FlagStatic | FlagOccupiesCell | FlagAlive, 1, 1);
  Add("right", FlagStatic | FlagOccupiesCell | FlagAlive, 9, 1);
  Add("house", FlagStatic | FlagMultiCell | FlagOccupiesCell | FlagAlive, 2, 2, 2, 2);
  // Covers rows 11 to 15, of which only 11 and 12 are in view. Its bottom-right cell, where a
  // multi-cell object is otherwise drawn, is never visited, so it has to be drawn at the last
  // visible row instead.
  Add("tall", FlagStatic | FlagMultiCell | FlagOccupiesCell | FlagAlive, 7, 11, 1, 5);
  Add("low", FlagStatic | FlagOccupiesCell | FlagAlive, 4, 3);
  screen.StartLevel();
  // The view is set by hand because the tank stands at (900, 900); a camera that followed it would
  // show none of the cells used here.
  screen.cameraX = screen.cameraY = 0;
  log_.clear();
  screen.DrawWorld();
  // Row 1: left half from the left edge, right half from the right edge;
  // the house at its bottom-right cell (row 3), before "low" in that row.
  // "tall" reaches past the last visible row and is drawn there once.
  EXPECT_EQ(log_, (Log{"decal", "left", "right", "house", "low", "tall", "missile", "overlay"}));
  log_.clear();
  screen.DrawWorld();
  // Drawn flags last until the next update.
  EXPECT_EQ(log_, (Log{"decal", "left", "right", "low", "missile", "overlay"}));
}

// Until the first update the world is not drawn, so the log stays empty although the level has
// started. After the update the decal appears, and the finished frame leaves no HUD refresh
// pending.
TEST_F(DrawWorldTest, DrawBeforeTheFirstUpdateShowsOnlyChildren) {
  auto& screen = MakeScreen();
  Add("decal", FlagSprite, 0, 0);
  screen.StartLevel();
  screen.Draw();
  EXPECT_TRUE(log_.empty());
  screen.Update();
  screen.Draw();
  EXPECT_EQ(log_, (Log{"decal"}));
  EXPECT_EQ(screen.hudRefreshRequest, 0);
}

// The world lies under the HUD: a bottom-bar pixel is the HUD's after the
// frame whatever the world painted there.
class PaintingObject : public DrawnObject {
 public:
  using DrawnObject::DrawnObject;
  // Ignores the offsets it is given and floods the whole surface, so a pixel that is not magenta
  // after the frame was painted later than the world.
  void Draw(Surface* surface, int, int) override {
    surface->FillRect(0, 0, surface->Width(), surface->Height(), 255, 0, 255);
  }
};

TEST_F(DrawWorldTest, HudAndDimmingComeAfterTheWorld) {
  auto& screen = MakeScreen();
  Game().levelObjects.Add(new PaintingObject(&Game(), &log_, "paint", FlagSprite));
  screen.StartLevel();
  screen.Update();
  screen.Draw();
  Surface* buffer = Game().backBuffer;
  auto pixel = [&](int x, int y) {
    return static_cast<const uint16_t*>(buffer->Pixels())[y * buffer->BufferWidth() + x];
  };
  const uint16_t magenta = 0xF81F;
  EXPECT_EQ(pixel(120, 100), magenta);
  EXPECT_NE(pixel(120, 318), magenta);
  screen.ShowPauseMenu();
  screen.Draw();
  EXPECT_NE(pixel(120, 100), magenta);  // dimmed
}

// ------------------------------------------------------------ icons

struct BlinkRow {
  int time, alpha;
};

class IconBlinkTest : public ::testing::TestWithParam<BlinkRow> {};

TEST_P(IconBlinkTest, Alpha) { EXPECT_EQ(StatusIconAlpha(GetParam().time), GetParam().alpha); }

// From 480 up the icon is steady. Below that it blinks in cycles of 64: the rows fit -8 * |32 -
// time % 64|, limited to -255. For 479 the remainder is 31, giving -8; for 448 it is 0, so -256 is
// limited to -255; for 16 it is 16, giving -128.
INSTANTIATE_TEST_SUITE_P(Rows, IconBlinkTest,
                         ::testing::Values(BlinkRow{1000, 0}, BlinkRow{480, 0},
                                           BlinkRow{479, -8}, BlinkRow{448, -255},
                                           BlinkRow{128, -255}, BlinkRow{64, -255},
                                           BlinkRow{1, -248}, BlinkRow{16, -128},
                                           BlinkRow{32, 0}, BlinkRow{33, -8}, BlinkRow{63, -248}),
                         [](const auto& info) { return "T" + std::to_string(info.param.time); });

TEST_F(GameScreenTest, StatusIconsSitSideBySideAtTheTopLeft) {
  auto& screen = MakeScreen();
  screen.StartLevel();
  Surface* buffer = Game().backBuffer;
  auto pixel = [&](int x, int y) {
    return static_cast<const uint16_t*>(buffer->Pixels())[y * buffer->BufferWidth() + x];
  };
  tank_->shieldTime = 0;
  tank_->freezeTime = 600;
  buffer->Clear(0, 0, 0);
  screen.DrawStatusIcons();
  EXPECT_NE(pixel(12, 12), 0);  // the frozen icon takes the corner alone
  tank_->shieldTime = 600;
  buffer->Clear(0, 0, 0);
  screen.DrawStatusIcons();
  // The shield icon comes first, so once both effects run the frozen icon moves right by the width
  // of the shield picture, and the second probe is shifted by the same amount.
  int shieldWidth = screen.shieldStrip.frames[0]->Width();
  EXPECT_NE(pixel(shieldWidth + 12, 12), 0);
  // At a multiple of 64 the alpha is -255, so both icons are painted black and cannot be told from
  // the cleared buffer.
  tank_->shieldTime = tank_->freezeTime = 64;  // the blink's dark frame
  buffer->Clear(0, 0, 0);
  screen.DrawStatusIcons();
  EXPECT_EQ(pixel(12, 12), 0);
  EXPECT_EQ(pixel(shieldWidth + 12, 12), 0);
}

// ------------------------------------------------------------ keys

struct KeyRow {
  const char* name;
  int key, down;
  // Whether the last virtual key was the first soft key. If so, releasing a direction key opens
  // the pause menu instead of stopping the tank, while releasing fire still only ends the firing.
  bool softKeyLast;
  int controlMode;
  bool handled;
  Log events;
  bool paused;
};

class OnKeyTest : public GameScreenTest, public ::testing::WithParamInterface<KeyRow> {};

TEST_P(OnKeyTest, Table) {
  const KeyRow& row = GetParam();
  auto& screen = MakeScreen();
  screen.StartLevel();
  Updates(200);  // past the banner
  ASSERT_EQ(screen.Message(), nullptr);
  Settings().controlMode = static_cast<uint8_t>(row.controlMode);
  Game().lastVirtualKey = row.softKeyLast ? kVirtualKeySoftKey1 : 0;
  tank_->events.clear();
  EXPECT_EQ(screen.OnKey(row.key, row.down), row.handled);
  // Opening the pause menu stops the tank: those events come last.
  Log expected = row.events;
  if (row.paused) expected.insert(expected.end(), {"stop", "fire off"});
  EXPECT_EQ(tank_->events, expected);
  EXPECT_EQ(screen.IsPauseMenuOpen(), row.paused);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, OnKeyTest,
    ::testing::Values(KeyRow{"LeftPress", KeyLeft, 1, false, 0, true, {"move -10000,0"}, false},
                      KeyRow{"RightPress", KeyRight, 1, false, 0, true, {"move 10000,0"}, false},
                      KeyRow{"UpPress", KeyUp, 1, false, 0, true, {"move 0,-10000"}, false},
                      KeyRow{"DownPress", KeyDown, 1, false, 0, true, {"move 0,10000"}, false},
                      KeyRow{"DirectionRelease", KeyUp, 0, false, 0, true, {"stop"}, false},
                      KeyRow{"FirePress", KeyFire, 1, false, 0, true, {"fire on"}, false},
                      KeyRow{"FireRelease", KeyFire, 0, false, 0, true, {"fire off"}, false},
                      KeyRow{"ActionPressUnbound", KeyAction, 1, false, 0, false, {}, false},
                      KeyRow{"MenuPress", KeyMenu, 1, false, 0, false, {}, false},
                      KeyRow{"MenuRelease", KeyMenu, 0, false, 0, true, {}, true},
                      KeyRow{"SoftKeyRelease", KeyLeft, 0, true, 0, true, {}, true},
                      KeyRow{"FireReleaseOnSoftKey", KeyFire, 0, true, 0, true, {"fire off"},
                             false},
                      KeyRow{"TouchModeIgnoresDirections", KeyLeft, 1, false, 1, true, {}, false},
                      KeyRow{"RepeatValue", KeyLeft, 2, false, 0, false, {}, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Keys are compared by their configured codes, so giving the action key the code of the fire key
// makes it fire. Without that the same press is not handled, as the ActionPressUnbound row shows.
TEST_F(GameScreenTest, ActionBoundLikeFireFires) {
  auto& screen = MakeScreen();
  Game().options->keyCodes[KeyAction] = Game().options->keyCodes[KeyFire];
  EXPECT_TRUE(screen.OnKey(KeyAction, 1));
  EXPECT_EQ(tank_->events, (Log{"fire on"}));
}

TEST_F(GameScreenTest, KeysWithoutTankOrUnderThePauseMenuAreNotHandled) {
  auto& screen = MakeScreen();
  screen.StartLevel();
  screen.ShowPauseMenu();
  tank_->events.clear();
  EXPECT_FALSE(screen.OnKey(KeyLeft, 1));
  EXPECT_TRUE(tank_->events.empty());
  // Closes the menu first; otherwise the open menu alone would explain the refusal, and the
  // missing tank would not be tested.
  screen.OnCommand(nullptr, CommandMenuBack, 0, 0);
  screen.playerTank = nullptr;
  EXPECT_FALSE(screen.OnKey(KeyLeft, 1));
}

// During the banner a key both releases it and steers.
TEST_F(GameScreenTest, KeyReleasesTheBannerHold) {
  Game().levelTitle = "Hold the bridge";
  auto& screen = MakeScreen();
  screen.StartLevel();
  ASSERT_NE(screen.Message(), nullptr);
  // Keeps the banner up without a limit: in OnKeyTest 200 updates are enough to lose it, while
  // here it must survive 300.
  screen.Message()->HoldForever();
  Updates(300);
  ASSERT_NE(screen.Message(), nullptr);
  EXPECT_TRUE(screen.OnKey(KeyMenu, 0));
  EXPECT_TRUE(screen.IsPauseMenuOpen());
  screen.OnCommand(nullptr, CommandMenuBack, 0, 0);
  // Released, it scrolls off the top of the screen.
  int frames = 0;
  while (screen.Message() && frames < 320) {
    screen.Update();
    ++frames;
  }
  EXPECT_EQ(screen.Message(), nullptr);
  // The banner moves by a fixed step per update and has at most the whole screen height to cover.
  // With a step of 4, for example, the bound would be 320 / 4 + 1 = 81 updates.
  EXPECT_LE(frames, 320 / Game().metrics.Entry(Metric::kTextScrollStep) + 1);
}

// ------------------------------------------------------------ pointer

TEST_F(GameScreenTest, TapOutsideTheChildrenPausesAndTheMenuButtonTakesItsOwn) {
  auto& screen = MakeScreen();
  screen.StartLevel();
  screen.CreateMenuButton();
  ASSERT_NE(screen.menuButton, nullptr);
  int bx, by, bw, bh;
  screen.menuButton->GetRect(bx, by, bw, bh);
  EXPECT_EQ(bx + bw, 240 - 5);
  EXPECT_EQ(by + bh, 320 - Game().metrics.Entry(Metric::kSoftKeyMargin));
  EXPECT_EQ(screen.GetFocus(), nullptr);  // keys stay with the tank
  // The button takes the press but does nothing with it yet; the pause comes with the release.
  // Away from the children there is no such wait: below, even a move event at (20, 20) pauses.
  EXPECT_TRUE(screen.OnPointer(bx + 2, by + 2, PointerDown));
  EXPECT_FALSE(screen.IsPauseMenuOpen());
  EXPECT_TRUE(screen.OnPointer(bx + 2, by + 2, PointerUp));
  EXPECT_TRUE(screen.IsPauseMenuOpen());
  screen.OnCommand(nullptr, CommandMenuBack, 0, 0);
  EXPECT_FALSE(screen.IsPauseMenuOpen());
  EXPECT_TRUE(screen.OnPointer(20, 20, PointerMove));
  EXPECT_TRUE(screen.IsPauseMenuOpen());
}

}  // namespace
