// What the level tools know of each battlefield class: its list in the level
// file, the extras of its definition, its size in cells and which cells it
// blocks. Missiles (32) and explosions (33) exist only while a level runs;
// no level file holds them.
#pragma once

#include <cstdint>

enum class Extras { None, Frame, BonusKind, Pad, Pulse };

struct ObjectType {
  int id;
  const char* name;
  bool movable;   // movable list (else static)
  bool sprite;    // in the registry's sprite list
  bool building;  // in the registry's building list
  Extras extras;
  int columns, rows;  // cells covered
  bool blocks;        // stands in the occupancy grid
  int stateBytes;     // runtime state in a resume image
};

// Null for an id no level file holds.
const ObjectType* FindObjectType(int id);

namespace type {
constexpr int kGoodTank = 0, kWall1 = 1, kWall2 = 2, kTank1 = 3, kTank5 = 7, kHill = 8;
constexpr int kHedgehog = 9, kTree = 10, kDeadTree = 11, kHouse = 12, kBase1 = 16;
constexpr int kBase1Destroyed = 17, kBase2 = 18, kBase2Destroyed = 19, kBonus = 24;
constexpr int kGoodTankBonus = 25, kTankCreator = 26, kBush = 27, kMissile = 32;
constexpr int kExplosion = 33, kBurntGround = 34, kWall1Destroyed = 35, kPulseWave = 36;
}  // namespace type

// The registry's list capacities.
constexpr int kMovingCapacity = 200, kStaticCapacity = 600, kBuildingCapacity = 20;
constexpr int kSpriteCapacity = 150;
