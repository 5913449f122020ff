#include "game/battlefield/Bonus.h"

#include "engine/io/File.h"
#include "game/battlefield/ObjectMetrics.h"

Bonus::Bonus(GameApp* application) : SpriteObject(application) {
  flags |= FlagOccupiesCell;
  int size = MetricOf(owner, Metric::kBonusSize, 25);
  SetPixelSize(*this, size, size);
}

bool Bonus::ReadDefinition(File& file) {
  uint8_t k = 0;
  if (!WorldObject::ReadDefinition(file) || file.ReadByte(&k) != 1 || k > kLastKind) return false;
  kind = k;
  frame = kind << 16;
  return true;
}

bool Bonus::WriteDefinition(File& file) {
  return WorldObject::WriteDefinition(file) && file.WriteByte(kind) == 1;
}

bool Bonus::ReadState(File& file) {
  int32_t values[6] = {};
  if (!WorldObject::ReadState(file)) return false;
  for (int32_t& value : values) {
    if (file.ReadInt32(&value) != 4) return false;
  }
  sparkleCountdown = values[0];
  pulsesLeft = values[1];
  fadingIn = values[2];
  offset = values[3];
  offsetStep = values[4];
  timeout = values[5];
  return true;
}

bool Bonus::WriteState(File& file) {
  const int32_t values[6] = {sparkleCountdown, pulsesLeft, fadingIn, offset, offsetStep, timeout};
  if (!WorldObject::WriteState(file)) return false;
  for (int32_t value : values) {
    if (file.WriteInt32(value) != 4) return false;
  }
  return true;
}
