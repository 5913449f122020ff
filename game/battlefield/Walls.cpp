/*
 * Keeps the walls of a level: a definition read from a file picks the frame, hits wear the
 * breakable kind down, and rubble takes its place in the same cell. OnEvent calls Break once the
 * hit points run out; Break clears the grid cell, adds the rubble to the level's objects and then
 * kills the wall. For Wall1, Draw picks the sprite set from the remaining hit points.
 */
#include "game/battlefield/Walls.h"

#include <memory>

#include "engine/io/File.h"
#include "game/battlefield/ObjectMetrics.h"
#include "game/battlefield/Wall1Destroyed.h"
#include "game/core/ObjectFactory.h"
#include "game/core/WorldObject3D.h"
#include "game/core/WorldObjectHooks.h"

Wall::Wall(GameApp* application) : StaticObject(application) {
  int size = MetricOf(owner, Metric::kWallSize, 25);
  SetPixelSize(*this, size, size);
}

bool Wall::ReadDefinition(File& file) {
  if (!WorldObject::ReadDefinition(file)) return false;
  int32_t number = 0;
  // A short read leaves frame at its present value, so definitions that lack the number still
  // load.
  if (file.ReadInt32(&number) != 4) return true;
  if (number < 0) return false;
  frame = static_cast<uint32_t>(number);
  return true;
}

bool Wall::WriteDefinition(File& file) {
  if (!WorldObject::WriteDefinition(file)) return false;
  file.WriteUInt32(frame);
  return true;
}

Wall1::Wall1(GameApp* owner) : Wall(owner) {}

Wall1::~Wall1() {
  ReleaseSpriteSet(owner, damagedSet);
  ReleaseSpriteSet(owner, spriteSet);
}

bool Wall1::LoadResources() {
  if (!owner) return false;
  ReleaseSpriteSet(owner, spriteSet);
  ReleaseSpriteSet(owner, damagedSet);
  return owner->LookUpSpriteSet(spriteSet, "Wall1") &&
         owner->LookUpSpriteSet(damagedSet, "Wall1Damaged");
}

void Wall1::OnEvent(uint32_t event, WorldObject* other, intptr_t arg) {
  if (event & EventHit) {
    hitPoints -= static_cast<int16_t>(HitDamageOf(other));
    if (hitPoints <= 0) {
      Break();
      // A broken wall does not pass the hit on to the base class.
      return;
    }
  }
  WorldObject::OnEvent(event, other, arg);
}

void Wall1::Break() {
  if (owner && owner->occupancyRows && column >= 0 && row >= 0 && column < owner->gridColumns &&
      row < owner->gridRows) {
    owner->occupancyRows[row][column] = nullptr;
  }
  if (owner) {
    // The pointer owns the rubble until the registry takes it; if making or loading it fails, the
    // wall still goes, only without rubble.
    std::unique_ptr<WorldObject> rubble(ObjectFactory(owner).Create(Wall1Destroyed::kTypeId));
    if (rubble && rubble->LoadResources()) {
      auto origin = [this](int32_t cell) {
        return cell >= 0 && cell < GameApp::kCellOrigins ? owner->cellOrigins[cell] : 0;
      };
      // Whole pixels become 16.16: an origin of 75 is stored as 4915200.
      rubble->rect.x = origin(column) * 65536;
      rubble->rect.y = origin(row) * 65536;
      owner->levelObjects.Add(rubble.release());
    }
  }
  Kill();
}

void Wall1::Draw(Surface* surface, int cameraX, int cameraY) {
  RaiseSightingHint(*this, Hint::kWall1);
  if (frame > kLastFrame) return;
  // 51 hit points still show the whole wall, 50 the damaged one.
  SpriteSet* set = hitPoints > kDamagedAt ? spriteSet : damagedSet;
  DrawSpriteFrame(surface, set, static_cast<int>(frame), cameraX, cameraY, 0);
}

Wall2::Wall2(GameApp* owner) : Wall(owner) {}

Wall2::~Wall2() { ReleaseSpriteSet(owner, spriteSet); }

bool Wall2::LoadResources() {
  if (!owner) return false;
  ReleaseSpriteSet(owner, spriteSet);
  return owner->LookUpSpriteSet(spriteSet, "Wall2");
}

void Wall2::Draw(Surface* surface, int cameraX, int cameraY) {
  RaiseSightingHint(*this, Hint::kWall2);
  DrawSpriteFrame(surface, spriteSet, static_cast<int>(frame), cameraX, cameraY, 0);
}
