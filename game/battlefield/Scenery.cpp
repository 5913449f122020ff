#include "game/battlefield/Scenery.h"

#include "engine/io/File.h"
#include "game/battlefield/ObjectMetrics.h"

namespace {

constexpr uint32_t kLastFrame = 0x7FFF;

}  // namespace

FramedObstacle::FramedObstacle(GameApp* application) : StaticObject(application) {}

bool FramedObstacle::ReadDefinition(File& file) {
  uint32_t number = 0;
  if (!WorldObject::ReadDefinition(file) || file.ReadUInt32(&number) != 4 || number > kLastFrame) {
    return false;
  }
  frame = static_cast<int32_t>(number << 16);
  return true;
}

bool FramedObstacle::WriteDefinition(File& file) {
  return WorldObject::WriteDefinition(file) && file.WriteInt32(frame >> 16) == 4;
}

Hedgehog::Hedgehog(GameApp* owner) : FramedObstacle(owner) {
  flags |= FlagFlyOver;
  int size = MetricOf(owner, Metric::kHedgehogSize, 25);
  SetPixelSize(*this, size, size);
}

Tree::Tree(GameApp* owner) : FramedObstacle(owner) {
  int size = MetricOf(owner, Metric::kTreeCellSize, 25);
  SetPixelSize(*this, size, size);
}

DeadTree::DeadTree(GameApp* owner) : FramedObstacle(owner) {
  int size = MetricOf(owner, Metric::kDeadTreeSize, 25);
  SetPixelSize(*this, size, size);
}

Bush::Bush(GameApp* owner) : FramedObstacle(owner) {
  flags |= FlagFlyOver;
  int size = MetricOf(owner, Metric::kBushSize, 25);
  SetPixelSize(*this, size, size);
}
