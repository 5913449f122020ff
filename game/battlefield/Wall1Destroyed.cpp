#include "game/battlefield/Wall1Destroyed.h"

#include "game/battlefield/ObjectMetrics.h"

Wall1Destroyed::Wall1Destroyed(GameApp* application) : SpriteObject(application) {
  flags |= FlagDecal | FlagOccupiesCell;
  int size = MetricOf(owner, Metric::kWallDebrisSize, 25);
  SetPixelSize(*this, size, size);
}
