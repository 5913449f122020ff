// Tutorial hint kinds: one bit each, kept in GameSettings::hintFlags once the
// player has closed that hint.
#pragma once

#include <cstdint>

namespace Hint {
constexpr uint32_t kStart = 0x1;
constexpr uint32_t kEnemyTank = 0x2;
constexpr uint32_t kEnemyTankNext = 0x4;
constexpr uint32_t kBonus = 0x8;
constexpr uint32_t kWall1 = 0x10;
constexpr uint32_t kWall2 = 0x20;
constexpr uint32_t kTankBonus = 0x40;
constexpr uint32_t kTarget = 0x80;
constexpr uint32_t kBuilding = 0x100;
constexpr uint32_t kBase = 0x200;
constexpr uint32_t kBaseTarget = 0x400;
constexpr uint32_t kHedgehog = 0x800;

// The localised text of a kind; -1 for a value that names no hint.
int TextOf(uint32_t kind);
}  // namespace Hint
