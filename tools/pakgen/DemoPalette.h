// The one palette of the demo content. Every generated picture takes its
// colours from here (shades are mixed from these with Mix/Shade), so the
// terrain, the units and the menus read as one game.
#pragma once

#include <cstdint>

struct DemoColour {
  uint8_t r, g, b;
};

namespace palette {

// Ink and light.
constexpr DemoColour kOutline{24, 22, 20};      // outlines, deepest shadow
constexpr DemoColour kShadow{40, 38, 34};       // cast shadows (drawn translucent)
constexpr DemoColour kHighlight{250, 244, 222}; // specular edges, bright text
constexpr DemoColour kText{236, 228, 200};      // body text on dark panels
constexpr DemoColour kTextDark{46, 40, 30};     // text on light panels

// Terrain.
constexpr DemoColour kGrassDark{58, 92, 40};
constexpr DemoColour kGrass{88, 128, 56};
constexpr DemoColour kGrassLight{126, 160, 78};
constexpr DemoColour kDirt{120, 96, 62};
constexpr DemoColour kSandDark{176, 150, 98};
constexpr DemoColour kSand{212, 188, 132};
constexpr DemoColour kRoadDark{92, 90, 84};
constexpr DemoColour kRoad{128, 124, 114};
constexpr DemoColour kRoadLine{214, 204, 170};
constexpr DemoColour kWaterDeep{30, 66, 110};
constexpr DemoColour kWater{50, 102, 150};
constexpr DemoColour kWaterFoam{168, 204, 222};
constexpr DemoColour kRock{110, 104, 96};
constexpr DemoColour kRockLight{156, 148, 136};
constexpr DemoColour kSnow{232, 236, 240};

// Units: the player's olive, the enemies by class.
constexpr DemoColour kArmyOlive{104, 118, 60};
constexpr DemoColour kArmyOliveLight{146, 160, 88};
constexpr DemoColour kSteel{96, 100, 108};
constexpr DemoColour kSteelLight{150, 156, 166};
constexpr DemoColour kEnemyRed{156, 52, 40};
constexpr DemoColour kEnemyOrange{196, 112, 40};
constexpr DemoColour kEnemyPurple{108, 64, 132};
constexpr DemoColour kEnemyGrey{84, 84, 92};
constexpr DemoColour kEnemyBlack{44, 44, 50};
constexpr DemoColour kFire{255, 176, 64};
constexpr DemoColour kFireCore{255, 240, 170};
constexpr DemoColour kSmoke{120, 116, 110};

// Buildings.
constexpr DemoColour kWallBrick{150, 84, 60};
constexpr DemoColour kRoofRed{168, 62, 48};
constexpr DemoColour kRoofSlate{78, 86, 104};
constexpr DemoColour kConcrete{170, 166, 156};

// Menus and panels.
constexpr DemoColour kPanelDark{30, 40, 44};
constexpr DemoColour kPanel{52, 68, 72};
constexpr DemoColour kPanelLight{92, 114, 116};
constexpr DemoColour kAccent{226, 170, 52};       // focus, selection, gold trim
constexpr DemoColour kAccentLight{252, 214, 120};
constexpr DemoColour kDisabled{110, 112, 108};
constexpr DemoColour kGood{96, 196, 72};          // health, confirmations
constexpr DemoColour kBad{214, 64, 48};           // damage, warnings

}  // namespace palette

// a..b by t in 0..256.
constexpr DemoColour Mix(DemoColour a, DemoColour b, int t) {
  return DemoColour{static_cast<uint8_t>(a.r + (b.r - a.r) * t / 256),
                    static_cast<uint8_t>(a.g + (b.g - a.g) * t / 256),
                    static_cast<uint8_t>(a.b + (b.b - a.b) * t / 256)};
}

// Lighter (amount > 0) or darker (amount < 0), amount in -256..256.
constexpr DemoColour Shade(DemoColour c, int amount) {
  return amount >= 0 ? Mix(c, palette::kHighlight, amount) : Mix(c, palette::kOutline, -amount);
}
