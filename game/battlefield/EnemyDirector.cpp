/*
 * Steers the enemy tanks and the friendly bonus tank, giving at most one of them an order per
 * step. Rebuild collects the tanks and finds the player and base. Step refreshes those two
 * pointers, moves the cursor to a live entry and hands it to Decide, which draws a random number
 * to choose between a chase and a random walk. The outcome reaches the tank as events: a move in
 * 16.16 pixels and a fire switch. The entries are raw pointers that Step dereferences, so Forget
 * must run before a listed tank is deleted.
 */
#include "game/battlefield/EnemyDirector.h"

#include <algorithm>
#include <new>

#include "game/battlefield/EnemyTanks.h"
#include "game/battlefield/Tank.h"
#include "game/battlefield/TankCreator.h"
#include "game/core/GameApp.h"

namespace {

constexpr int kPlayerTypeId = 0;
constexpr int kBase1TypeId = 16, kBase2TypeId = 18;
constexpr int32_t kOnePixel = 65536;

// The values double as the two direction bits Wander cuts from its random number, so they must
// stay 0 to 3.
enum Direction { Down = 0, Right = 1, Up = 2, Left = 3 };

struct ChanceRow {
  int typeId;
  int chance;  // out of 64
};

constexpr ChanceRow kChaseChances[] = {
    {GoodTankBonus::kTypeId, 42}, {Tank1::kTypeId, 42}, {Tank2::kTypeId, 42},
    {Tank3::kTypeId, 42},         {Tank4::kTypeId, 42}, {Tank5::kTypeId, 42},
};

// The bonus tank has its enemy flag cleared on construction, so it is let in by type id instead.
bool Steerable(const WorldObject& object) {
  return (object.Has(FlagEnemy) || object.GetTypeId() == GoodTankBonus::kTypeId) &&
         !object.Has(FlagDying);
}

bool IsOwnBase(const WorldObject& object) {
  int type = object.GetTypeId();
  return (type == kBase1TypeId || type == kBase2TypeId) && (object.levelByte & 1) == 0;
}

// The distance is taken as a signed 16-bit value, so a target beyond 32767
// pixels gives a negative count and no order.
int32_t CellsFrom(const GameApp* app, int32_t pixels) {
  // Without an application the count is 0, which the chase code still turns into a one-cell order.
  if (!app) return 0;
  int32_t wrapped = static_cast<int16_t>(pixels);
  return (wrapped * app->inverseCellSize) >> 16;
}

// Negating through unsigned avoids signed overflow. INT32_MIN comes back unchanged, still
// negative, and so ends as a negative cell count in CellsFrom.
int32_t Abs(int32_t v) { return v < 0 ? static_cast<int32_t>(0u - static_cast<uint32_t>(v)) : v; }

bool PointsSameWay(int32_t leg, int32_t toward) {
  return (leg > 0 && toward > 0) || (leg < 0 && toward < 0);
}

}  // namespace

// A failed allocation leaves entries_ null. Add, Entry, Forget and Step test for that, so the
// director then simply steers nothing.
EnemyDirector::EnemyDirector(GameApp* application)
    : owner(application), entries_(new (std::nothrow) Tank*[kCapacity]()) {}

EnemyDirector::~EnemyDirector() { Release(); }

// May be called more than once, since deleting null does nothing. Rebuild does not allocate the
// array again, so after this no tank can be listed.
void EnemyDirector::Release() {
  delete[] entries_;
  entries_ = nullptr;
  count_ = cursor_ = 0;
  player_ = base_ = nullptr;
}

Tank* EnemyDirector::Entry(int index) const {
  return entries_ && index >= 0 && index < count_ ? entries_[index] : nullptr;
}

void EnemyDirector::Add(WorldObject* object) {
  // The cast turns both a null pointer and an object that is not a tank into null, so callers need
  // not check first.
  auto* tank = dynamic_cast<Tank*>(object);
  if (!entries_ || !tank || !Steerable(*tank) || count_ >= kCapacity) return;
  entries_[count_++] = tank;
}

// The slot is emptied, not closed up. An entry's index decides whether its tank goes for the base
// or the player, so shifting the others down would swap their targets.
void EnemyDirector::Forget(const WorldObject* object) {
  if (!object) return;
  for (int i = 0; entries_ && i < count_; ++i) {
    if (entries_[i] == object) entries_[i] = nullptr;
  }
  if (player_ == object) player_ = nullptr;
  if (base_ == object) base_ = nullptr;
}

// The last match in the list wins, as it does in Rebuild. The owner must not be null; Step checks
// that before it gets here.
WorldObject* EnemyDirector::FindPlayer() const {
  WorldObject* found = nullptr;
  const ObjectRegistry& objects = owner->levelObjects;
  for (int i = 0; i < objects.Count(ObjectRegistry::Moving); ++i) {
    WorldObject* object = objects.At(ObjectRegistry::Moving, i);
    if (object && object->GetTypeId() == kPlayerTypeId && !object->Has(FlagRemoved)) found = object;
  }
  return found;
}

WorldObject* EnemyDirector::FindBase() const {
  WorldObject* found = nullptr;
  const ObjectRegistry& objects = owner->levelObjects;
  for (int i = 0; i < objects.Count(ObjectRegistry::Buildings); ++i) {
    WorldObject* object = objects.At(ObjectRegistry::Buildings, i);
    if (object && IsOwnBase(*object) && !object->Has(FlagRemoved)) found = object;
  }
  return found;
}

void EnemyDirector::Rebuild() {
  count_ = cursor_ = 0;
  player_ = base_ = nullptr;
  if (!owner) return;
  const ObjectRegistry& objects = owner->levelObjects;
  for (int i = 0; i < objects.Count(ObjectRegistry::Moving); ++i) {
    WorldObject* object = objects.At(ObjectRegistry::Moving, i);
    if (!object) continue;
    if (object->GetTypeId() == TankCreator::kTypeId) {
      // A spawn pad stands in for the tank it holds, which is listed in its place; Add ignores an
      // empty pad.
      Add(static_cast<TankCreator*>(object)->heldTank);
    } else if (object->GetTypeId() == kPlayerTypeId) {
      player_ = object;
    } else {
      Add(object);
    }
  }
  base_ = FindBase();
}

void EnemyDirector::Revalidate() {
  // Only pointers the registry still holds are looked at; a purged object
  // is never touched.
  const ObjectRegistry& objects = owner->levelObjects;
  // The address is compared before anything is read through the pointer from the registry. A null
  // pointer ends the loop at once and counts as not held, so a missing player or base is searched
  // for again on every step.
  auto holds = [&](ObjectRegistry::List list, const WorldObject* object) {
    for (int i = 0; object && i < objects.Count(list); ++i) {
      if (objects.At(list, i) == object) return !object->Has(FlagRemoved);
    }
    return false;
  };
  if (!holds(ObjectRegistry::Moving, player_)) player_ = FindPlayer();
  if (!holds(ObjectRegistry::Buildings, base_)) base_ = FindBase();
}

void EnemyDirector::Step() {
  if (!owner || !entries_ || count_ == 0) return;
  Revalidate();
  if (cursor_ >= count_) cursor_ = 0;
  int start = cursor_;
  // Skips cleared and dying entries, going round to 0 at the end. With three entries and the
  // cursor at 2, an empty slot 2 leads to entry 0. Coming back to the start means nobody can be
  // steered.
  while (!entries_[cursor_] || entries_[cursor_]->Has(FlagDying)) {
    cursor_ = (cursor_ + 1) % count_;
    if (cursor_ == start) return;
  }
  Tank* tank = entries_[cursor_];
  // An entry without FlagTank gets no order but still uses up its turn, as the cursor moves on
  // either way.
  if (tank->Has(FlagTank)) Decide(*tank, cursor_);
  cursor_ = (cursor_ + 1) % count_;
}

int EnemyDirector::ChaseChance(int typeId) {
  for (const ChanceRow& row : kChaseChances) {
    if (row.typeId == typeId) return row.chance;
  }
  return 0;
}

// The number is drawn before the idle test, so a busy tank of a chasing type still uses one up.
// With a chance of 42, draws 0 to 41 mean a chase and the rest a walk.
void EnemyDirector::Decide(Tank& tank, int index) {
  int chance = ChaseChance(tank.GetTypeId());
  if (chance > 0) {
    int r = owner->Random(kChanceRange);
    if (r < chance) {
      if (tank.state != TankStateIdle) return;
      if (tank.GetTypeId() == Tank2::kTypeId) {
        ChaseAligned(tank, r, index);
      } else {
        // The same draw is passed on, and its lowest bit picks the axis to try first. Among 0 to
        // 41 odd and even are equally frequent, so neither axis is favoured.
        Chase(tank, r, index);
      }
      return;
    }
  }
  if (tank.state != TankStateIdle) return;
  // A fresh number is needed, because the first is already known to be at or above the chance and
  // would skew the direction and length cut from it.
  Wander(tank, owner->Random(kChanceRange));
}

void EnemyDirector::CellOffset(int direction, int n, int32_t& dx, int32_t& dy) const {
  // The clamp keeps any cell count inside the table of cell origins. Without an owner the offset
  // is zero.
  int o = owner ? owner->cellOrigins[std::clamp(n, 0, GameApp::kCellOrigins - 1)] : 0;
  dx = dy = 0;
  switch (direction) {
    case Right:
      dx = o;
      break;
    case Up:
      dy = -o;
      break;
    case Left:
      dx = -o;
      break;
    default:
      dy = o;
      break;
  }
}

void EnemyDirector::Order(Tank& tank, int direction, int cells) {
  int32_t dx = 0, dy = 0;
  CellOffset(direction, cells, dx, dy);
  // The event carries the address of this local array, so the values are valid only until OnEvent
  // returns.
  int32_t order[2] = {dx * kOnePixel, dy * kOnePixel};
  tank.OnEvent(EventMoveOrder, nullptr, reinterpret_cast<intptr_t>(order));
}

// The low four bits give the length and the next two the direction: 37 is 5 cells with direction
// 2, up. The values 0, 16, 32 and 48 give no cells and leave the tank and its fire switch alone.
void EnemyDirector::Wander(Tank& tank, int r) {
  int cells = r & 15;
  if (cells == 0) return;
  Order(tank, (r >> 4) & 3, cells);
  tank.OnEvent(EventSetFire, nullptr, 1);
}

bool EnemyDirector::Target(const Tank& tank, int index, int32_t& dx, int32_t& dy) const {
  // Differences of resumed positions are taken wide and wrapped back, as the
  // 16-bit cell count wraps them anyway.
  auto wrap = [](int64_t v) { return static_cast<int32_t>(static_cast<uint32_t>(v)); };
  // Even entries go for the middle of the base, odd ones for the player. When the base is gone the
  // even ones turn to the player too.
  if (base_ && index % 2 == 0) {
    dx = wrap((int64_t{base_->rect.x} + base_->rect.w / 2 - tank.rect.x) >> 16);
    dy = wrap(int64_t{base_->rect.y} + base_->rect.h / 2 - tank.rect.y);
    return true;
  }
  if (!player_) return false;
  dx = wrap((int64_t{player_->rect.x} - tank.rect.x) >> 16);
  dy = wrap(int64_t{player_->rect.y} - tank.rect.y);
  return true;
}

// Mind the units: dx is in whole pixels and dy in 16.16. A dy from 0 up to just under one pixel
// counts as the same row. With r odd, dx 50 and dy -229376 (-3.5 pixels), the leg goes up and
// measures 3 pixels before conversion to cells.
EnemyDirector::Leg EnemyDirector::ChaseLeg(int r, int32_t dx, int32_t dy) const {
  Leg leg;
  int32_t across = 0;
  if (r & 1) {
    // Vertical first, unless the target is on the tank's row.
    if (dy >= kOnePixel) {
      leg.direction = Down;
      across = Abs(dy) >> 16;
    } else if (dy < 0) {
      leg.direction = Up;
      across = Abs(dy) >> 16;
    } else {
      leg.direction = dx > 0 ? Right : Left;
      across = Abs(dx);
    }
  } else if (dx != 0) {
    leg.direction = dx > 0 ? Right : Left;
    across = Abs(dx);
  } else {
    leg.direction = dy < kOnePixel ? Up : Down;
    across = Abs(dy) >> 16;
  }
  leg.cells = CellsFrom(owner, across);
  return leg;
}

void EnemyDirector::Chase(Tank& tank, int r, int index) {
  int32_t dx = 0, dy = 0;
  if (!Target(tank, index, dx, dy)) return;
  Leg leg = ChaseLeg(r, dx, dy);
  if (leg.cells < 0) return;
  // The cell count is rounded down, so one is added to reach the target: 2 becomes 3, while 9
  // becomes 10 and is cut to 7.
  Order(tank, leg.direction, std::min(leg.cells + 1, kLongestChase));
  tank.OnEvent(EventSetFire, nullptr, 1);
}

void EnemyDirector::ChaseAligned(Tank& tank, int r, int index) {
  int32_t dx = 0, dy = 0;
  if (!Target(tank, index, dx, dy)) return;
  if (tank.state == TankStateIdle) {
    Leg leg = ChaseLeg(r, dx, dy);
    int cells = std::min(leg.cells + 1, kLongestChase);
    // A negative count of -1 becomes 0 here and gives no order, yet the fire decision below is
    // still made.
    if (cells > 0) Order(tank, leg.direction, cells);
  }
  // The leg it drives: the order just given, else what is left of the last.
  const int32_t* running = tank.pendingOrder[0] != 0 || tank.pendingOrder[1] != 0
                               ? tank.pendingOrder
                               : tank.remainingMove;
  bool fire = false;
  // With dx not 0 the tank must share the target's row; with dx 0 it already shares its column. In
  // both cases a leg heading away from the target holds fire, while no movement along that axis
  // allows it. For dx 40, dy 32768 and a leg to the right the tank fires; with dy -1 it does not.
  if (dx != 0) {
    bool onRow = dy >= 0 && dy < kOnePixel;
    fire = onRow && (running[0] == 0 || PointsSameWay(running[0], dx));
  } else {
    fire = running[1] == 0 || PointsSameWay(running[1], dy >> 16);
  }
  tank.OnEvent(EventSetFire, nullptr, fire ? 1 : 0);
}
