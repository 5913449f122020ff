#include "game/battlefield/Walls.h"

#include "engine/io/File.h"
#include "game/battlefield/ObjectMetrics.h"

Wall::Wall(GameApp* application) : StaticObject(application) {
  int size = MetricOf(owner, Metric::kWallSize, 25);
  SetPixelSize(*this, size, size);
}

bool Wall::ReadDefinition(File& file) {
  if (!WorldObject::ReadDefinition(file)) return false;
  int32_t number = 0;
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

Wall2::Wall2(GameApp* owner) : Wall(owner) {}
