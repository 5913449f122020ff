// Every object on the battlefield: tanks, missiles, walls, obstacles, scenery,
// 3D buildings, bonuses, explosions and effects. The flag bits decide which
// registry lists hold an object; events are single bits sent between objects.
#pragma once

#include <cstdint>

class File;
class GameApp;
class SpriteSet;
class Surface;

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

// One bit per event; handlers test the bits. The argument is an integer or
// points at a (column, row) or (dx, dy) pair, as the event says.
enum WorldEvent : uint32_t {
  EventCollide = 0x1,
  EventHit = 0x2,
  EventReleaseContent = 0x4,
  EventSetFire = 0x8,
  EventMoveOrder = 0x10,
  EventStop = 0x20,
  EventBonus = 0x40,
  EventPlaced = 0x80,
  EventCellHit = 0x100,
  EventFreeze = 0x200,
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

  // Kept in this order; the subclasses override them in the same order.
  virtual ~WorldObject();
  // Looks up sprite sets and models; after creation, level load and resume.
  virtual bool LoadResources() { return true; }
  // The loader has read the type tag already. Position from the file, size
  // kept; the previous rectangle follows.
  virtual bool ReadDefinition(File& file);
  virtual bool WriteDefinition(File& file);
  virtual bool WriteTypeTag(File& file);
  // Flags and velocity; subclasses append theirs.
  virtual bool ReadState(File& file);
  virtual bool WriteState(File& file);
  // -1 in the abstract bases; 0..36 in the concrete classes.
  virtual int GetTypeId() const { return -1; }
  virtual void SetVelocity(const int32_t* pair) {
    vx = pair[0];
    vy = pair[1];
  }
  virtual void Update() {}
  virtual void OnEvent(uint32_t event, WorldObject* other, intptr_t arg);
  virtual void Draw(Surface* surface, int cameraX, int cameraY) {}
  // Marks the object for the purge after the update pass; it is deleted there.
  virtual void Kill();
  virtual bool SpareQuery1() { return false; }
  virtual bool SpareQuery2() { return false; }
  virtual bool SpareQuery3() { return false; }

  bool IsActive() const { return (flags & FlagAlive) != 0 && (flags & FlagRemoved) == 0; }
  bool Has(uint32_t flag) const { return (flags & flag) != 0; }
  // The frame centred on the rectangle, in whole pixels; nothing for a
  // missing surface, set or frame.
  void DrawSpriteFrame(Surface* surface, SpriteSet* set, int frame, int cameraX, int cameraY,
                       int alphaOffset);
  // A new explosion of the kind added to the level objects: at the centre of
  // the rectangle with its sound, or silent at a point (whole pixels). Kinds
  // 1 and 3 small, 2 big.
  void SpawnExplosion(int kind);
  void SpawnExplosionAt(int kind, int x, int y);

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

// Obstacles that occupy map cells; never updated.
class StaticObject : public WorldObject {
 public:
  explicit StaticObject(GameApp* owner);
  // Multi-cell classes answer per cell (absolute grid cell).
  virtual bool BlocksCell(int cellColumn, int cellRow) const { return true; }

  int32_t widthInCells = 1, heightInCells = 1;
};

// The whole rectangle, or only the position when the given size is 0 x 0.
void SetObjectRect(WorldObject& object, const FixedRect& rectangle);
