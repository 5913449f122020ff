// Every object on the battlefield: tanks, missiles, walls, obstacles, scenery,
// 3D buildings, bonuses, explosions and effects. The flag bits decide which
// registry lists hold an object; events are single bits sent between objects.
#pragma once

#include <cstdint>

class GameApp;
class SpriteSet;

enum WorldFlag : uint32_t {
  FlagTank = 0x1,
  FlagStatic = 0x2,
  FlagSprite = 0x4,
  FlagProjectile = 0x8,
  FlagOccupiesCell = 0x10,
  FlagAlive = 0x20,
  FlagEnemy = 0x40,
  FlagRemoved = 0x80,
  FlagDying = 0x100,
  FlagSolid = 0x400,
  FlagPlayer = 0x1000,
  FlagDecal = 0x2000,
  FlagMultiCell = 0x4000,
  FlagNoUpdate = 0x8000,
  FlagEnemyMissile = 0x20000,
  FlagBuilding = 0x40000,
  FlagOverlay = 0x80000,
  FlagFrozen = 0x100000,
  FlagFlyOver = 0x200000,
  FlagDrawn = 0x400000,
};

// 16.16 map pixels.
struct FixedRect {
  int32_t x = 0, y = 0, w = 0, h = 0;
};

class WorldObject {
 public:
  explicit WorldObject(GameApp* owner);
  WorldObject(const WorldObject&) = delete;
  WorldObject& operator=(const WorldObject&) = delete;
  virtual ~WorldObject();

  // -1 in the abstract bases; 0..36 in the concrete classes.
  virtual int GetTypeId() const { return -1; }

  bool IsActive() const { return (flags & FlagAlive) != 0 && (flags & FlagRemoved) == 0; }
  bool Has(uint32_t flag) const { return (flags & flag) != 0; }

  FixedRect rect;
  FixedRect previousRect;
  int32_t vx = 0, vy = 0;
  uint32_t flags = FlagAlive;
  GameApp* owner = nullptr;
  SpriteSet* spriteSet = nullptr;
  int32_t column = -1, row = -1;
  // Bit 0 an indicated target, bit 1 the ruin of one.
  uint8_t levelByte = 0;
};
