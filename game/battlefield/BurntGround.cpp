/*
 * Shows a ground patch that grows more transparent with each update, then lowers the owner's patch
 * count and removes itself.
 */
#include "game/battlefield/BurntGround.h"

#include "engine/graphics/SpriteSet.h"
#include "engine/graphics/Surface.h"
#include "engine/io/File.h"
#include "game/battlefield/ObjectMetrics.h"

namespace {
// Shared by all patches and not saved; a patch restored by ReadState gets its stored frame back
// over the one drawn in the constructor.
int g_nextFrame = 0;
constexpr int32_t kInvisible = -255 * 65536;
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

BurntGround::~BurntGround() { ReleaseSpriteSet(owner, spriteSet); }

bool BurntGround::LoadResources() {
  if (!owner) return false;
  ReleaseSpriteSet(owner, spriteSet);
  return owner->LookUpSpriteSet(spriteSet, "BurntGround");
}

void BurntGround::Update() {
  offset += fadeStep;
  // At -2 per update the offset is -254 after 127 updates and -256 after 128, which ends the
  // patch.
  if (offset > kInvisible) return;
  if (owner && owner->burntGroundCount > 0) --owner->burntGroundCount;
  Kill();
}

void BurntGround::Draw(Surface* surface, int cameraX, int cameraY) {
  if (!surface || !spriteSet) return;
  Surface* image = spriteSet->Frame(frame >> 16);
  if (!image) return;
  // Screen positions are cut to 16 bits, so values outside that range wrap.
  int x = static_cast<int16_t>((rect.x >> 16) - cameraX);
  int y = static_cast<int16_t>((rect.y >> 16) - cameraY);
  image->Draw(surface, x, y, image->Width(), image->Height(), 0, offset >> 16);
}

bool BurntGround::ReadState(File& file) {
  int32_t f = 0, o = 0;
  if (!WorldObject::ReadState(file) || file.ReadInt32(&f) != 4 || file.ReadInt32(&o) != 4 ||
      f < 0) {
    return false;
  }
  // Both fields change only after the two reads and the sign check succeed, since Draw uses the
  // frame's whole part as an index.
  frame = f;
  offset = o;
  return true;
}

bool BurntGround::WriteState(File& file) {
  return WorldObject::WriteState(file) && file.WriteInt32(frame) == 4 &&
         file.WriteInt32(offset) == 4;
}
