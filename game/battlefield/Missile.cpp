/*
 * Flies one shot across the map, picks its sprite frame and passes EventHit on to whatever it
 * strikes. Update moves the rectangle by the velocity, while OnEvent sorts reported hits into cell
 * hits and collisions. Both paths finish in End, which marks the missile as dying; from then on
 * events and drawing are ignored. Positions and speeds are 16.16 fixed point, and the frame
 * depends on kind and velocity, so UpdateFrames has to run after either changes.
 */
#include "game/battlefield/Missile.h"

#include <cstdint>

#include "engine/graphics/Surface.h"
#include "engine/io/File.h"
#include "game/battlefield/ObjectMetrics.h"
#include "game/core/GameApp.h"
#include "game/core/ObjectRegistry.h"

namespace {

constexpr int kBlinkFrames = 4;
constexpr int kBlinkBit = 8;
constexpr int kDrawLift = 4;  // pixels above the rectangle

}  // namespace

Missile::Missile(GameApp* application) : WorldObject(application) {
  flags |= FlagProjectile;
  int size = MetricOf(owner, Metric::kMissileSize, 6);
  SetPixelSize(*this, size, size);
}

int Missile::DirectionFrame(int32_t x, int32_t y) {
  if (x == 0) return y < 0 ? 2 : 0;
  if (y == 0) return x < 0 ? 3 : 1;
  return 0;
}

void Missile::UpdateFrames() {
  // Kinds share frames in pairs, eight frames to a pair: kind 5 flying up gives 2 + 4 * 4 = 18,
  // and 22 while blinking.
  baseFrame = DirectionFrame(vx, vy) + (kind & ~1) * 4;
  // Counts 0 to 7 show the plain frame, 8 to 15 the blink frame.
  int frame = (blinkCounter & kBlinkBit) ? baseFrame + kBlinkFrames : baseFrame;
  spriteFrame = frame << 16;
}

void Missile::SetKind(int newKind, int32_t newVx, int32_t newVy) {
  kind = newKind;
  vx = newVx;
  vy = newVy;
  UpdateFrames();
}

bool Missile::ReadState(File& file) {
  uint8_t k = 0;
  if (!WorldObject::ReadState(file) || file.ReadByte(&k) != 1 || k >= kKinds) return false;
  kind = k;
  UpdateFrames();
  return true;
}

bool Missile::WriteState(File& file) {
  return WorldObject::WriteState(file) && file.WriteByte(kind) == 1;
}

Missile::~Missile() { ReleaseSpriteSet(owner, spriteSet); }

bool Missile::LoadResources() {
  // Without an application (tools, fuzzing) there is nothing to load.
  if (!owner || spriteSet) return true;
  if (owner->LookUpSpriteSet(spriteSet, "Missiles")) return true;
  // A non-null pointer counts as loaded above, so it is cleared to let a later call try again.
  spriteSet = nullptr;
  return false;
}

void Missile::End() {
  // The dying flag goes up at once, so a second hit reported before removal is ignored by OnEvent.
  flags = (flags & ~static_cast<uint32_t>(FlagAlive)) | FlagDying;
  Kill();
}

void Missile::Update() {
  if (Has(FlagDying)) {
    Kill();
    return;
  }
  previousRect = rect;
  // A resumed velocity may be anything: the step wraps rather than overflows.
  rect.x = static_cast<int32_t>(static_cast<uint32_t>(rect.x) + static_cast<uint32_t>(vx));
  rect.y = static_cast<int32_t>(static_cast<uint32_t>(rect.y) + static_cast<uint32_t>(vy));
  // Touching the edge still counts as on the map; the far edge must pass it.
  int64_t right = owner ? int64_t{owner->mapWidth} << 16 : INT64_MAX;
  int64_t bottom = owner ? int64_t{owner->mapHeight} << 16 : INT64_MAX;
  // Summed in 64 bits, because a position near the 32-bit limit would overflow when the size is
  // added.
  if (int64_t{rect.y} + rect.h < 0 || int64_t{rect.x} + rect.w < 0 || rect.y > bottom ||
      rect.x > right) {
    End();
    return;
  }
  UpdateFrames();
  ++blinkCounter;
}

void Missile::OnEvent(uint32_t event, WorldObject* other, intptr_t arg) {
  if (Has(FlagDying)) return;
  if (event & EventCellHit) {
    OnCellHit(other, reinterpret_cast<const int32_t*>(arg));
  } else if (event & EventCollide) {
    OnCollide(other);
  }
  WorldObject::OnEvent(event, other, arg);
}

void Missile::OnCellHit(WorldObject* occupant, const int32_t* cell) {
  if (!ObjectRegistry::IsStaticOccupant(occupant) || occupant->Has(FlagFlyOver)) return;
  occupant->OnEvent(EventHit, this, 0);
  if (owner && cell) {
    int x = 0, y = 0;
    owner->CellCenter(cell[0], cell[1], x, y);
    // Centres the missile on the cell before the explosion is spawned: a 6 pixel shot on centre
    // 100 gets its left edge at 97.
    rect.x = (x << 16) - rect.w / 2;
    rect.y = (y << 16) - rect.h / 2;
  }
  int type = occupant->GetTypeId();
  bool ownBase = (type == kBase1TypeId || type == kBase2TypeId) && (occupant->levelByte & 1) == 0;
  // Explosion 3 needs a shot without the enemy flag and a base whose level bit 0 is clear; other
  // hits get 1.
  SpawnExplosion(ownBase && !Has(FlagEnemyMissile) ? 3 : 1);
  End();
}

void Missile::OnCollide(WorldObject* other) {
  if (!other) return;
  // Enemy shots pass through enemies and the friendly bonus tank.
  if (Has(FlagEnemyMissile) &&
      (other->Has(FlagEnemy) || other->GetTypeId() == kBonusTankTypeId)) {
    return;
  }
  other->OnEvent(EventHit, this, 0);
  SpawnExplosion(1);
  End();
}

void Missile::Draw(Surface* surface, int cameraX, int cameraY) {
  if (Has(FlagDying) || !surface) return;
  int64_t left = int64_t{cameraX} * 65536, top = int64_t{cameraY} * 65536;
  int64_t width = int64_t{surface->Width()} << 16, height = int64_t{surface->Height()} << 16;
  int64_t x = rect.x, y = rect.y;
  if (x >= left + width || x + rect.w <= left || y >= top + height || y + rect.h <= top) {
    return;
  }
  DrawSpriteFrame(surface, spriteSet, spriteFrame >> 16, cameraX, cameraY + kDrawLift, 0);
}
