/*
 * Common behaviour of battlefield objects: saving and loading, placement on the grid, removal and
 * explosions. Positions are 16.16 in memory but whole pixels in a definition, while the state
 * record holds flags and velocity. An object learns its grid cell from EventPlaced, so its
 * rectangle must be set before that event is sent. Kill only marks the object and has the owner
 * forget it; the memory is freed elsewhere.
 */
#include "game/core/WorldObject.h"

#include "engine/graphics/SpriteSet.h"
#include "engine/graphics/Surface.h"
#include "engine/io/File.h"
#include "game/core/GameApp.h"
#include "game/core/ObjectFactory.h"
#include "game/core/WorldObjectHooks.h"

namespace {

constexpr int32_t kHalfPixel = 0x8000;
constexpr int kExplosionTypeId = 33;

// Made, loaded and started; a set that failed to load still runs (drawing
// skips what is missing). The registry deletes what it cannot take.
void StartExplosion(GameApp* owner, int kind, int x, int y, bool playSound) {
  if (!owner) return;
  WorldObject* explosion = ObjectFactory(owner).Create(kExplosionTypeId);
  if (!explosion) return;
  explosion->LoadResources();
  // Started before it is added, so the registry receives an explosion that already has its place
  // and kind.
  if (auto* effect = dynamic_cast<PointEffect*>(explosion)) effect->StartAt(x, y, kind, playSound);
  owner->levelObjects.Add(explosion);
}

}  // namespace

WorldObject::WorldObject(GameApp* application) : owner(application) {}

WorldObject::~WorldObject() = default;

bool WorldObject::ReadDefinition(File& file) {
  int16_t x = 0, y = 0;
  uint8_t level = 0;
  // Values go into locals first, so a short read leaves the object as it was. Order and sizes must
  // match WriteDefinition, whose type tag comes before them.
  if (file.ReadInt16(&x) != 2 || file.ReadInt16(&y) != 2 || file.ReadByte(&level) != 1) {
    return false;
  }
  // Shifted as unsigned: a negative position is still a whole pixel.
  rect.x = static_cast<int32_t>(static_cast<uint32_t>(x) << 16);
  rect.y = static_cast<int32_t>(static_cast<uint32_t>(y) << 16);
  previousRect = rect;
  levelByte = level;
  return true;
}

bool WorldObject::WriteDefinition(File& file) {
  return WriteTypeTag(file) && file.WriteInt16(rect.x >> 16) == 2 &&
         file.WriteInt16(rect.y >> 16) == 2 && file.WriteByte(levelByte) == 1;
}

bool WorldObject::WriteTypeTag(File& file) { return file.WriteByte(GetTypeId()) == 1; }

bool WorldObject::ReadState(File& file) {
  uint32_t f = 0;
  int32_t x = 0, y = 0;
  if (file.ReadUInt32(&f) != 4 || file.ReadInt32(&x) != 4 || file.ReadInt32(&y) != 4) return false;
  flags = f;
  vx = x;
  vy = y;
  return true;
}

bool WorldObject::WriteState(File& file) {
  return file.WriteUInt32(flags) == 4 && file.WriteInt32(vx) == 4 && file.WriteInt32(vy) == 4;
}

void WorldObject::OnEvent(uint32_t event, WorldObject* other, intptr_t arg) {
  // Compared as a whole, not as a bit: EventPlaced combined with another event is ignored here.
  if (event != EventPlaced || !Has(FlagOccupiesCell) || !IsActive() || !owner) return;
  // The pixel one right and one below the rounded corner, so that an object
  // on a cell boundary counts as inside its cell.
  int x = ((rect.x + kHalfPixel) >> 16) + 1;
  int y = ((rect.y + kHalfPixel) >> 16) + 1;
  owner->PixelToCell(x, y, column, row);
}

void WorldObject::Kill() {
  // Both bits change together, because IsActive wants FlagAlive set and FlagRemoved clear.
  flags = (flags & ~static_cast<uint32_t>(FlagAlive)) | FlagRemoved;
  if (owner) owner->ForgetKilledObject(this);
}

void WorldObject::DrawSpriteFrame(Surface* surface, SpriteSet* set, int frame, int cameraX,
                                  int cameraY, int alphaOffset) {
  if (!surface || !set) return;
  Surface* image = set->Frame(frame);
  if (!image) return;
  // The difference may be negative, and a larger image then overhangs evenly: 40 pixels on a 32
  // pixel rectangle start 4 to the left.
  int x = ((rect.w >> 16) - image->Width()) / 2 + (rect.x >> 16) - cameraX;
  int y = ((rect.h >> 16) - image->Height()) / 2 + (rect.y >> 16) - cameraY;
  image->Draw(surface, x, y, image->Width(), image->Height(), 0, alphaOffset);
}

void WorldObject::SpawnExplosion(int kind) {
  StartExplosion(owner, kind, (rect.x + rect.w / 2) >> 16, (rect.y + rect.h / 2) >> 16, true);
}

void WorldObject::SpawnExplosionAt(int kind, int x, int y) {
  StartExplosion(owner, kind, x, y, false);
}

// A hitter that is null or no DamageSource does no damage, as dynamic_cast gives null for both.
int HitDamageOf(const WorldObject* hitter) {
  const auto* source = dynamic_cast<const DamageSource*>(hitter);
  return source ? source->HitDamage() : 0;
}

StaticObject::StaticObject(GameApp* application) : WorldObject(application) {
  // Added to the flags the base class has set, so FlagAlive stays.
  flags |= FlagStatic | FlagOccupiesCell | FlagNoUpdate;
}

void SetObjectRect(WorldObject& object, const FixedRect& rectangle) {
  // A rectangle with just one side at 0 still replaces the size.
  if (rectangle.w == 0 && rectangle.h == 0) {
    object.rect.x = rectangle.x;
    object.rect.y = rectangle.y;
  } else {
    object.rect = rectangle;
  }
}
