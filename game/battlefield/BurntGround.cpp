#include "game/battlefield/BurntGround.h"

#include "engine/io/File.h"
#include "game/battlefield/ObjectMetrics.h"

namespace {
int g_nextFrame = 0;
}

int BurntGround::NextFrame() {
  int frame = g_nextFrame;
  g_nextFrame = (g_nextFrame + 1) % kFrames;
  return frame;
}

BurntGround::BurntGround(GameApp* application) : SpriteObject(application) {
  flags |= FlagDecal | FlagOccupiesCell;
  int size = MetricOf(owner, Metric::kBurntGroundSize, 50);
  SetPixelSize(*this, size, size);
  frame = NextFrame() << 16;
}

bool BurntGround::ReadState(File& file) {
  int32_t f = 0, o = 0;
  if (!WorldObject::ReadState(file) || file.ReadInt32(&f) != 4 || file.ReadInt32(&o) != 4 ||
      f < 0) {
    return false;
  }
  frame = f;
  offset = o;
  return true;
}

bool BurntGround::WriteState(File& file) {
  return WorldObject::WriteState(file) && file.WriteInt32(frame) == 4 &&
         file.WriteInt32(offset) == 4;
}
