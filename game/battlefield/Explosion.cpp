#include "game/battlefield/Explosion.h"

#include "engine/io/File.h"
#include "game/battlefield/ObjectMetrics.h"

namespace {

constexpr int kSmallSize = 40;
constexpr int kBigSize = 90;

}  // namespace

Explosion::Explosion(GameApp* application) : SpriteObject(application) {
  flags |= FlagOverlay | FlagOccupiesCell;
  int size = MetricOf(owner, Metric::kExplosionSizes + 1, kBigSize);
  SetPixelSize(*this, size, size);
}

void Explosion::StartAt(int x, int y, int newKind, bool playSound) {
  (void)playSound;
  kind = static_cast<uint8_t>(newKind);
  int size = 0;
  if (kind == ExplosionSmall || kind == ExplosionSmallBlue) {
    size = MetricOf(owner, Metric::kExplosionSizes, kSmallSize);
  } else if (kind == ExplosionBig) {
    size = MetricOf(owner, Metric::kExplosionSizes + 1, kBigSize);
  } else {
    return;
  }
  SetPixelSize(*this, size, size);
  rect.x = (x - size / 2) * 65536;
  rect.y = (y - size / 2) * 65536;
  frame = 0;
}

bool Explosion::ReadState(File& file) {
  uint8_t k = 0, done = 0;
  if (!WorldObject::ReadState(file) || file.ReadByte(&k) != 1 || file.ReadByte(&done) != 1) {
    return false;
  }
  kind = k;
  burntPatchDone = done ? 1 : 0;
  frame = 0;
  return true;
}

bool Explosion::WriteState(File& file) {
  return WorldObject::WriteState(file) && file.WriteByte(kind) == 1 &&
         file.WriteByte(burntPatchDone ? 1 : 0) == 1;
}
