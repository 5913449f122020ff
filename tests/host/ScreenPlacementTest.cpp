/*
 * Checks the arithmetic that fits a device screen onto a desktop. ChooseDeviceScreen picks a
 * device size and whole-number scale for the desktop area, and PlaceScreen centres the scaled
 * screen in a window and maps window pixels back to device pixels.
 */
#include <gtest/gtest.h>

#include "host/common/ScreenPlacement.h"

namespace {

TEST(ChooseDeviceScreenTest, LargestPreferredSizeThatFits) {
  struct Case {
    int deskW, deskH;
    int w, h, scale;
  } cases[] = {
      {1920, 1050, 480, 800, 1},  // 800 + title bar fits 1050
      {2560, 1400, 480, 800, 1},
      {3840, 2100, 480, 800, 2},
      {1280, 800, 480, 640, 1},   // 480x800 does not fit 800 high with a title bar
      {1024, 600, 240, 400, 1},
      {800, 420, 240, 320, 1},
      {200, 200, 240, 320, 1},    // nothing fits: the smallest, unscaled
  };
  for (const Case& c : cases) {
    // Zeros leave width, height and scale to the function. For 3840x2100 it picks scale 2, since 2
    // x 800 = 1600 fits the height and 3 x 800 = 2400 does not.
    host::DeviceScreenChoice choice = host::ChooseDeviceScreen(c.deskW, c.deskH, 0, 0, 0);
    EXPECT_EQ(choice.width, c.w) << c.deskW << "x" << c.deskH;
    EXPECT_EQ(choice.height, c.h) << c.deskW << "x" << c.deskH;
    EXPECT_EQ(choice.scale, c.scale) << c.deskW << "x" << c.deskH;
  }
}

TEST(ChooseDeviceScreenTest, ConfiguredSizeAndScaleWin) {
  host::DeviceScreenChoice c = host::ChooseDeviceScreen(1920, 1050, 240, 320, 0);
  EXPECT_EQ(c.width, 240);
  EXPECT_EQ(c.scale, 3);  // 3 x 320 + title bar fits 1050
  c = host::ChooseDeviceScreen(1920, 1050, 240, 320, 5);
  EXPECT_EQ(c.scale, 5);  // asked for, even if it does not fit
  c = host::ChooseDeviceScreen(1920, 1050, 0, 0, 2);
  EXPECT_EQ(c.width, 480);
  // A scale that was asked for does not shrink the chosen size, although 2 x 800 = 1600 is taller
  // than the desktop.
  EXPECT_EQ(c.scale, 2);
}

TEST(ScreenPlacementTest, WindowPixelsMapBackToDevicePixels) {
  host::ScreenPlacement p = host::PlaceScreen(480, 640, 240, 320);
  EXPECT_EQ(p.scale, 2);
  EXPECT_EQ(p.left, 0);
  struct Case {
    int window, device;
  } cases[] = {{0, 0}, {1, 0}, {2, 1}, {479, 239}, {480, 240}, {-1, -1}, {-2, -1}, {-3, -2}};
  for (const Case& c : cases) EXPECT_EQ(p.DeviceX(c.window), c.device) << c.window;
}

TEST(ScreenPlacementTest, ResizedWindowCentresTheLargestWholeScale) {
  host::ScreenPlacement p = host::PlaceScreen(1000, 700, 240, 320);
  // 1000 / 240 allows 4 but 700 / 320 allows 2, and the smaller wins. The margins are (1000 - 480)
  // / 2 = 260 and (700 - 640) / 2 = 30.
  EXPECT_EQ(p.scale, 2);
  EXPECT_EQ(p.left, 260);
  EXPECT_EQ(p.top, 30);
  EXPECT_EQ(p.DeviceX(260), 0);
  EXPECT_EQ(p.DeviceX(259), -1);
  EXPECT_EQ(p.DeviceY(30 + 639), 319);
  host::ScreenPlacement tiny = host::PlaceScreen(100, 100, 240, 320);
  EXPECT_EQ(tiny.scale, 1);  // never below 1; the screen is cut instead
}

}  // namespace
