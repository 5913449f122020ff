// The tanks of the demo data seen from above: the player's tank set, the
// spawn pad, the shield stars, the death smoke, the frozen overlay and the
// target marker. The tank drawing takes its colours as a parameter so that
// other tank sets can be drawn the same way.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/pakgen/DemoPalette.h"

// The colours of one tank; outlines and shadow come from the palette.
struct TankLook {
  DemoColour hull;
  DemoColour turret;
  DemoColour tread;
  DemoColour barrel;
};

// An RGBA picture, rows top first.
struct RgbaPicture {
  int width = 0, height = 0;
  std::vector<uint8_t> pixels;
};

constexpr int kDemoTankFrameSide = 36;
constexpr int kDemoTankFrames = 20;  // 4 x (4 driving frames + 1 diagonal)

// One frame of a tank set: heading 0..7 (0 down, clockwise on screen: 2 right,
// 4 up, 6 left), tread phase 0..3.
RgbaPicture DrawDemoTank(const TankLook& look, int heading, int phase);
// The 20 frames in the order the tanks pick them, 5 to a row.
RgbaPicture DemoTankStrip(const TankLook& look);
TankLook DemoPlayerTankLook();

// The configuration blocks of these sets, appended to "Settings\sprites_obj.txt".
std::string DemoTankSpriteConfig();
