/*
 * Sizes the hill in pixels and cells, then loads and draws its single sprite.
 */
#include "game/battlefield/Obstacles.h"

#include "game/battlefield/ObjectMetrics.h"

Hill::Hill(GameApp* application) : StaticObject(application) {
  flags |= FlagMultiCell;
  int w = MetricOf(owner, Metric::kHillSize, 150);
  int h = MetricOf(owner, Metric::kHillSize + 1, 100);
  SetPixelSize(*this, w, h);
  int cell = MetricOf(owner, Metric::kCellSize, 25);
  // Whole cells only: 150 / 25 gives 6 columns and 100 / 25 gives 4 rows; a remainder is dropped.
  widthInCells = w / cell;
  heightInCells = h / cell;
}

Hill::~Hill() { ReleaseSpriteSet(owner, spriteSet); }

bool Hill::LoadResources() {
  if (!owner) return false;
  ReleaseSpriteSet(owner, spriteSet);
  return owner->LookUpSpriteSet(spriteSet, "Hill");
}

void Hill::Draw(Surface* surface, int cameraX, int cameraY) {
  DrawSpriteFrame(surface, spriteSet, 0, cameraX, cameraY, 0);
}
