// The tanks of the demo data seen from above: the player's tank set, the
// spawn pad, the shield stars, the death smoke, the frozen overlay and the
// target marker. The tank drawing takes its colours as a parameter so that
// other tank sets can be drawn the same way.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/pakgen/DemoPalette.h"

// Proportions of a tank in pixels of a 36-pixel frame, measured from the
// centre (across, forward); the defaults are the player's tank.
struct TankBuild {
  double treadOffset = 9.0, treadHalfWidth = 2.5, treadHalfLength = 10.6;
  double hullHalfWidth = 7.2, hullHalfLength = 9.8;
  double turretHalfWidth = 4.9, turretHalfLength = 5.3, turretForward = -1.4;
  int barrels = 1;
  double barrelSpacing = 0.0;  // between the tubes of a twin gun
  double barrelHalfWidth = 1.45;
  double barrelReach = 15.0;  // centre to the muzzle's tip
  // A band across the turret in the stripe colour (enemy markings).
  bool stripe = false;
};

// The colours of one tank; outlines and shadow come from the palette.
struct TankLook {
  DemoColour hull;
  DemoColour turret;
  DemoColour tread;
  DemoColour barrel;
  TankBuild build = {};
  DemoColour stripe = {0, 0, 0};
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
