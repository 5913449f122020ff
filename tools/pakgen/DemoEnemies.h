// The enemy side of the demo data: the five enemy tank sets, the friendly
// bonus tank and the missiles every tank fires.
#pragma once

#include <string>

#include "tools/pakgen/DemoTanks.h"

// Tank1..Tank5 (index 0..4), then the bonus tank (index 5).
constexpr int kDemoEnemyLooks = 6;
TankLook DemoEnemyLook(int index);

constexpr int kDemoMissileSide = 12;
constexpr int kDemoMissileFrames = 24;  // 3 kinds x (4 directions + 4 blink frames)
// Frame 0..23 in the order the missiles pick them.
RgbaPicture DrawDemoMissile(int frame);

// The configuration blocks of these sets, appended to "Settings\sprites_obj.txt".
std::string DemoEnemySpriteConfig();
