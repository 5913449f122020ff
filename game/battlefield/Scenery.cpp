/*
 * Gives four kinds of one-cell obstacle a shared base that holds a sprite set and a frame number.
 * The level record supplies the frame, LoadResources finds the set by the name each constructor
 * passed, and Draw needs both. The subclasses differ in size, flags and how they shift the
 * picture.
 */
#include "game/battlefield/Scenery.h"

#include "engine/graphics/SpriteSet.h"
#include "engine/graphics/Surface.h"
#include "engine/io/File.h"
#include "game/battlefield/ObjectMetrics.h"
#include "game/core/WorldObject3D.h"

namespace {

// 32767 shifted left by 16 is still positive in 32 bits; 32768 would turn negative.
constexpr uint32_t kLastFrame = 0x7FFF;

}  // namespace

// Only the pointer to the name is kept, so the text must outlive the object, as a string literal
// does.
FramedObstacle::FramedObstacle(GameApp* application, const char* setName)
    : StaticObject(application), setName_(setName) {}

FramedObstacle::~FramedObstacle() { ReleaseSpriteSet(owner, spriteSet); }

bool FramedObstacle::LoadResources() {
  if (!owner) return false;
  // A set from an earlier load is given back first, so loading twice does not hold it twice.
  ReleaseSpriteSet(owner, spriteSet);
  return owner->LookUpSpriteSet(spriteSet, setName_);
}

int FramedObstacle::ShownFrame() const {
  int index = frame >> 16;
  return spriteSet && spriteSet->Frame(index) ? index : -1;
}

bool FramedObstacle::ReadDefinition(File& file) {
  uint32_t number = 0;
  if (!WorldObject::ReadDefinition(file) || file.ReadUInt32(&number) != 4 || number > kLastFrame) {
    return false;
  }
  // Reached only with a number in range, so a refused record leaves the frame unchanged.
  frame = static_cast<int32_t>(number << 16);
  return true;
}

bool FramedObstacle::WriteDefinition(File& file) {
  return WorldObject::WriteDefinition(file) && file.WriteInt32(frame >> 16) == 4;
}

Hedgehog::Hedgehog(GameApp* owner) : FramedObstacle(owner, "Hedgehog") {
  flags |= FlagFlyOver;
  int size = MetricOf(owner, Metric::kHedgehogSize, 25);
  SetPixelSize(*this, size, size);
}

Tree::Tree(GameApp* owner) : FramedObstacle(owner, "Tree") {
  int size = MetricOf(owner, Metric::kTreeCellSize, 25);
  SetPixelSize(*this, size, size);
}

DeadTree::DeadTree(GameApp* owner) : FramedObstacle(owner, "DeadTree") {
  int size = MetricOf(owner, Metric::kDeadTreeSize, 25);
  SetPixelSize(*this, size, size);
}

Bush::Bush(GameApp* owner) : FramedObstacle(owner, "Bush") {
  flags |= FlagFlyOver;
  int size = MetricOf(owner, Metric::kBushSize, 25);
  SetPixelSize(*this, size, size);
}

void Hedgehog::Draw(Surface* surface, int cameraX, int cameraY) {
  RaiseSightingHint(*this, Hint::kHedgehog);
  // Adding to the camera moves the picture left, here by 2 pixels unless the metric says
  // otherwise.
  DrawSpriteFrame(surface, spriteSet, frame >> 16,
                  cameraX + MetricOf(owner, Metric::kHedgehogShift, 2), cameraY, 0);
}

void Tree::Draw(Surface* surface, int cameraX, int cameraY) {
  int index = ShownFrame();
  // The height below is read through the frame, so a missing one has to be ruled out first.
  if (index < 0) return;
  // Halved rounding down, so the frame's bottom meets the cell's exactly.
  int lift = ((rect.h >> 16) - spriteSet->Frame(index)->Height()) >> 1;
  // For a cell of 25 and a picture of 60 the lift is -35 halved down to -18, which raises the
  // picture by 18 pixels.
  DrawSpriteFrame(surface, spriteSet, index, cameraX, cameraY - lift, 0);
}

void DeadTree::Draw(Surface* surface, int cameraX, int cameraY) {
  int index = ShownFrame();
  if (index >= 0) DrawSpriteFrame(surface, spriteSet, index, cameraX, cameraY, 0);
}

void Bush::Draw(Surface* surface, int cameraX, int cameraY) {
  int index = ShownFrame();
  if (index >= 0) DrawSpriteFrame(surface, spriteSet, index, cameraX, cameraY, 0);
}
