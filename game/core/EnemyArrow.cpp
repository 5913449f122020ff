/*
 * Finds the live enemy nearest to the player by the sum of the horizontal and vertical centre
 * distances, and turns its offset into a heading when it is out of sight. Distances are 16.16 in
 * 64 bits, so the sums cannot overflow.
 */
#include "game/core/EnemyArrow.h"

#include <cstdint>
#include <cstdlib>

#include "game/core/ObjectRegistry.h"
#include "game/core/WorldObject.h"

namespace {

constexpr int64_t kFarAway = int64_t{20000} << 16;

int64_t CentreX(const WorldObject& o) { return int64_t{o.rect.x} + o.rect.w / 2; }
int64_t CentreY(const WorldObject& o) { return int64_t{o.rect.y} + o.rect.h / 2; }

}  // namespace

int EnemyArrowHeading(int dx, int dy) {
  int ax = std::abs(dx), ay = std::abs(dy);
  // An axis wins when it is more than twice the other: (100, 40) points right, (100, 60)
  // down-right.
  if (2 * ay < ax) return dx < 0 ? 6 : 2;
  if (2 * ax < ay) return dy < 0 ? 4 : 0;
  if (dx < 0) return dy < 0 ? 5 : 7;
  return dy < 0 ? 3 : 1;
}

int ChooseEnemyArrow(const ObjectRegistry& objects, const WorldObject& player, int screenWidth,
                     int screenHeight) {
  const WorldObject* nearest = nullptr;
  int64_t best = kFarAway;
  for (int i = 0; i < objects.Count(ObjectRegistry::Moving); ++i) {
    const WorldObject* o = objects.At(ObjectRegistry::Moving, i);
    if (!o || !o->Has(FlagEnemy) || o->Has(FlagDying) || o->Has(FlagRemoved)) continue;
    int64_t distance = std::llabs(CentreX(*o) - CentreX(player)) +
                       std::llabs(CentreY(*o) - CentreY(player));
    // On a tie the first enemy found stays.
    if (distance < best) {
      best = distance;
      nearest = o;
    }
  }
  // In sight: within a quarter of the screen's width plus height.
  int64_t sight = int64_t{((screenWidth & ~3) + (screenHeight & ~3)) / 4} << 16;
  // On a 320 by 240 screen sight is 140 pixels.
  if (!nearest || best <= sight) return -1;
  int dx = static_cast<int>((CentreX(*nearest) - CentreX(player)) >> 16);
  int dy = static_cast<int>((CentreY(*nearest) - CentreY(player)) >> 16);
  return EnemyArrowHeading(dx, dy);
}
