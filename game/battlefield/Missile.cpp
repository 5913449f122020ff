#include "game/battlefield/Missile.h"

#include "engine/io/File.h"
#include "game/battlefield/ObjectMetrics.h"

namespace {

constexpr int kBlinkFrames = 4;
constexpr int kBlinkBit = 8;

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
  baseFrame = DirectionFrame(vx, vy) + (kind & ~1) * 4;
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
