/*
 * Shows one still picture for a broken wall; Wall1::Break creates it, loads its sprite set and
 * places its rectangle in 16.16 map coordinates, which Draw turns into whole screen pixels.
 */
#include "game/battlefield/Wall1Destroyed.h"

#include "engine/graphics/SpriteSet.h"
#include "engine/graphics/Surface.h"
#include "game/battlefield/ObjectMetrics.h"

Wall1Destroyed::Wall1Destroyed(GameApp* application) : SpriteObject(application) {
  flags |= FlagDecal | FlagOccupiesCell;
  int size = MetricOf(owner, Metric::kWallDebrisSize, 25);
  SetPixelSize(*this, size, size);
}

Wall1Destroyed::~Wall1Destroyed() { ReleaseSpriteSet(owner, spriteSet); }

bool Wall1Destroyed::LoadResources() {
  if (!owner) return false;
  // Giving the held set back first keeps repeated loads from piling up references.
  ReleaseSpriteSet(owner, spriteSet);
  return owner->LookUpSpriteSet(spriteSet, "Wall1Destroyed");
}

void Wall1Destroyed::Draw(Surface* surface, int cameraX, int cameraY) {
  if (!surface || !spriteSet) return;
  Surface* image = spriteSet->Frame(0);
  if (!image) return;
  image->Draw(surface, (rect.x >> 16) - cameraX, (rect.y >> 16) - cameraY, image->Width(),
              image->Height(), 0, 0);
}
