// The enemy director: wander and chase orders, the lined-up fire rule of
// Tank2, the list and its turns, and targets that die.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/battlefield/EnemyDirector.h"
#include "game/battlefield/EnemyTanks.h"
#include "game/battlefield/GoodTank.h"
#include "game/battlefield/TankCreator.h"
#include "game/core/ObjectRegistry.h"
#include "tests/battlefield/TankField.h"

namespace {

constexpr int32_t P = 65536;
constexpr int kBase1 = 16;

struct Move {
  int dx, dy;  // whole pixels; (0, 0) no order
  bool operator==(const Move& o) const { return dx == o.dx && dy == o.dy; }
};

std::ostream& operator<<(std::ostream& out, const Move& m) { return out << "(" << m.dx << ", " << m.dy << ")"; }

Move OrderOf(const Tank& tank) { return {tank.pendingOrder[0] / P, tank.pendingOrder[1] / P}; }

void PlaceAt(WorldObject& object, int xPixels, int yPixels) {
  object.rect.x = xPixels * P;
  object.rect.y = yPixels * P;
}

class DirectorTest : public TankFieldTest {
 protected:
  EnemyDirector& Director(GameApp& game) {
    EXPECT_NE(game.enemyDirector, nullptr);
    return *game.enemyDirector;
  }

  // A level object of that type at a top-left point, in the registry.
  template <typename T = WorldObject>
  T* Put(GameApp& game, int type, int xPixels, int yPixels) {
    WorldObject* object = ObjectFactory(&game).Create(type);
    EXPECT_NE(object, nullptr);
    PlaceAt(*object, xPixels, yPixels);
    EXPECT_TRUE(game.levelObjects.Add(object));
    return static_cast<T*>(object);
  }
};

}  // namespace

struct WanderCase {
  const char* name;
  int r;
  Move order;
};

// r & 15 cells, direction (r >> 4) & 3: down, right, up, left.
const WanderCase kWanderCases[] = {
    {"NoCellsNoOrder", 0x20, {0, 0}},
    {"OneCellDown", 0x01, {0, 25}},
    {"FifteenCellsRight", 0x1F, {375, 0}},
    {"ThreeCellsUp", 0x23, {0, -75}},
    {"TenCellsLeft", 0x3A, {-250, 0}},
};

class WanderTest : public DirectorTest, public ::testing::WithParamInterface<WanderCase> {};

// Tank2 as well: a wander order lets it fire freely.
TEST_P(WanderTest, GivesALegAlongOneAxisAndFires) {
  const WanderCase& row = GetParam();
  GameApp& game = Field();
  for (int type : {Tank1::kTypeId, Tank2::kTypeId}) {
    SCOPED_TRACE(type);
    auto* tank = Put<Tank>(game, type, 100, 50);
    tank->fireSwitch = 0;
    Director(game).Wander(*tank, row.r);
    EXPECT_EQ(OrderOf(*tank), row.order);
    EXPECT_EQ(tank->fireSwitch, (row.order == Move{0, 0}) ? 0 : 1);
  }
}

INSTANTIATE_TEST_SUITE_P(Director, WanderTest, ::testing::ValuesIn(kWanderCases),
                         [](const ::testing::TestParamInfo<WanderCase>& info) { return std::string(info.param.name); });

struct ChaseCase {
  const char* name;
  int r;
  int dx, dy;  // the player's top-left from the tank's, pixels
  Move order;
};

// The leg is min(PixelsToCells(distance) + 1, 7) cells; 25 pixels are 0 cells.
const ChaseCase kChaseCases[] = {
    {"TwentyFivePixelsGiveOneCell", 0, 25, 0, {25, 0}},
    {"TwentySixPixelsGiveTwoCells", 0, 26, 0, {50, 0}},
    {"FarTargetsGiveSevenCells", 0, 500, 40, {175, 0}},
    {"HorizontalFirstLeft", 2, -60, 90, {-75, 0}},
    {"HorizontalFirstInTheColumnBelow", 0, 0, 50, {0, 50}},
    {"HorizontalFirstInTheColumnAbove", 0, 0, -30, {0, -50}},
    {"HorizontalFirstOnTheSpotGoesUp", 0, 0, 0, {0, -25}},
    {"VerticalFirstDown", 1, 60, 100, {0, 100}},
    {"VerticalFirstUp", 3, -200, -60, {0, -75}},
    {"VerticalFirstOnTheRowGoesLeft", 1, -40, 0, {-50, 0}},
    {"VerticalFirstOnTheRowGoesRight", 1, 75, 0, {75, 0}},
    {"VerticalFirstOnTheSpotGoesLeft", 1, 0, 0, {-25, 0}},
};

class ChaseTest : public DirectorTest, public ::testing::WithParamInterface<ChaseCase> {};

TEST_P(ChaseTest, HeadsForThePlayerAlongOneAxis) {
  const ChaseCase& row = GetParam();
  GameApp& game = Field();
  Put(game, GoodTank::kTypeId, 300 + row.dx, 300 + row.dy);
  auto* tank = Put<Tank>(game, Tank1::kTypeId, 300, 300);
  Director(game).Rebuild();
  ASSERT_NE(Director(game).PlayerTank(), nullptr);
  tank->fireSwitch = 0;
  Director(game).Chase(*tank, row.r, 1);
  EXPECT_EQ(OrderOf(*tank), row.order);
  EXPECT_EQ(tank->fireSwitch, 1);
}

INSTANTIATE_TEST_SUITE_P(Director, ChaseTest, ::testing::ValuesIn(kChaseCases),
                         [](const ::testing::TestParamInfo<ChaseCase>& info) { return std::string(info.param.name); });

struct AlignedCase {
  const char* name;
  int r;
  int dx, dy;
  int32_t running[2];  // a leg already driven (pixels); the tank is idle without one
  Move order;
  int fire;
};

const AlignedCase kAlignedCases[] = {
    {"OnTheRowAhead", 0, 60, 0, {0, 0}, {75, 0}, 1},
    {"InTheColumnBelow", 0, 0, 80, {0, 0}, {0, 100}, 1},
    {"InTheColumnAbove", 1, 0, -80, {0, 0}, {0, -100}, 1},
    {"OffTheRowMovingAcross", 0, 60, 30, {0, 0}, {75, 0}, 0},
    {"OffTheRowMovingDown", 1, 60, 30, {0, 0}, {0, 50}, 0},
    {"DrivingAwayOnTheRow", 0, 60, 0, {-25, 0}, {0, 0}, 0},
    {"DrivingTowardOnTheRow", 0, 60, 0, {50, 0}, {0, 0}, 1},
    {"DrivingAcrossTheColumn", 0, 0, 80, {25, 0}, {0, 0}, 1},
    {"DrivingAwayInTheColumn", 0, 0, 80, {0, -25}, {0, 0}, 0},
};

class AlignedTest : public DirectorTest, public ::testing::WithParamInterface<AlignedCase> {};

// Tank2 moves like any chaser but fires only when lined up with the target.
TEST_P(AlignedTest, FiresOnlyWhenLinedUp) {
  const AlignedCase& row = GetParam();
  GameApp& game = Field();
  Put(game, GoodTank::kTypeId, 300 + row.dx, 300 + row.dy);
  auto* tank = Put<Tank>(game, Tank2::kTypeId, 300, 300);
  Director(game).Rebuild();
  if (row.running[0] != 0 || row.running[1] != 0) {
    tank->state = TankStateMoving;
    tank->remainingMove[0] = row.running[0] * P;
    tank->remainingMove[1] = row.running[1] * P;
  }
  tank->fireSwitch = 1 - row.fire;
  Director(game).ChaseAligned(*tank, row.r, 1);
  EXPECT_EQ(OrderOf(*tank), row.order);
  EXPECT_EQ(tank->fireSwitch, row.fire);
}

INSTANTIATE_TEST_SUITE_P(Director, AlignedTest, ::testing::ValuesIn(kAlignedCases),
                         [](const ::testing::TestParamInfo<AlignedCase>& info) { return std::string(info.param.name); });

// With the player's own base on the level, even entries chase the base's
// centre and odd ones the player; without a base all chase the player.
TEST_F(DirectorTest, EvenEntriesChaseTheBaseOddOnesThePlayer) {
  GameApp& game = Field();
  Put(game, GoodTank::kTypeId, 300, 400);  // below the tanks
  WorldObject* base = Put(game, kBase1, 100, 288);
  ASSERT_TRUE(base->Has(FlagBuilding));
  auto* even = Put<Tank>(game, Tank1::kTypeId, 300, 300);
  auto* odd = Put<Tank>(game, Tank3::kTypeId, 300, 300);
  EnemyDirector& director = Director(game);
  director.Rebuild();
  ASSERT_EQ(director.Base(), base);
  ASSERT_EQ(director.Entry(0), even);
  director.Chase(*even, 0, 0);
  director.Chase(*odd, 0, 1);
  EXPECT_EQ(OrderOf(*even).dx < 0, true) << OrderOf(*even);  // toward the base, left
  EXPECT_EQ(OrderOf(*odd), (Move{0, 100}));                   // the player, below

  // An enemy's base (bit 0 set) is no target.
  base->levelByte = 1;
  director.Rebuild();
  EXPECT_EQ(director.Base(), nullptr);
  even->pendingOrder[0] = even->pendingOrder[1] = 0;
  director.Chase(*even, 0, 0);
  EXPECT_EQ(OrderOf(*even), (Move{0, 100}));
}

TEST_F(DirectorTest, ChaseWithoutAPlayerGivesNoOrder) {
  GameApp& game = Field();
  auto* tank = Put<Tank>(game, Tank1::kTypeId, 300, 300);
  Director(game).Rebuild();
  tank->fireSwitch = 0;
  Director(game).Chase(*tank, 0, 1);
  Director(game).Chase(*tank, 0, 0);
  EXPECT_EQ(OrderOf(*tank), (Move{0, 0}));
  EXPECT_EQ(tank->fireSwitch, 0);
}

TEST_F(DirectorTest, ChaseChanceByClass) {
  for (int type : {3, 4, 5, 6, 7, 25}) EXPECT_EQ(EnemyDirector::ChaseChance(type), 42) << type;
  for (int type : {0, 1, 2, 8, 24, 26, 32, -1}) EXPECT_EQ(EnemyDirector::ChaseChance(type), 0) << type;
}

// Sets the application's generator so that its next two values below 64
// are these, as Decide draws them: the chance roll, then the wander value.
void NextRandoms(GameApp& game, int first, int second) {
  for (uint32_t state = 0; state < (1u << 24); ++state) {
    game.randomState = state;
    int a = game.Random(EnemyDirector::kChanceRange);
    int b = game.Random(EnemyDirector::kChanceRange);
    if (a == first && b == second) {
      game.randomState = state;
      return;
    }
  }
  ADD_FAILURE() << "no state gives " << first << ", " << second;
}

struct DecideCase {
  const char* name;
  int type;
  bool busy;    // driving a leg already
  int roll;     // the first value: the chance roll (a type without chance wanders on it)
  int wander;   // the second value
  Move order;
  int fire;     // the fire switch after, from 0
};

// The player stands 500 pixels right and 30 below: an even chase value goes
// right for the longest leg, an odd one down for two cells; a wander leg
// is never that long. Tank2 chasing off the row holds its fire.
const DecideCase kDecideCases[] = {
    {"Tank1ChasesBelowTheChance", Tank1::kTypeId, false, 40, 0x23, {175, 0}, 1},
    {"Tank3ChasesVerticalFirstOnAnOddRoll", Tank3::kTypeId, false, 41, 0x23, {0, 50}, 1},
    {"BonusTankChases", GoodTankBonus::kTypeId, false, 0, 0x23, {175, 0}, 1},
    {"Tank1WandersFromTheChance", Tank1::kTypeId, false, 42, 0x23, {0, -75}, 1},
    {"Tank5WandersOnTheTopRoll", Tank5::kTypeId, false, 63, 0x1F, {375, 0}, 1},
    {"WanderOfNoCellsLeavesItIdle", Tank4::kTypeId, false, 50, 0x30, {0, 0}, 0},
    {"Tank2ChaseFiresOnlyLinedUp", Tank2::kTypeId, false, 10, 0x23, {175, 0}, 0},
    {"Tank2WanderFiresFreely", Tank2::kTypeId, false, 50, 0x11, {25, 0}, 1},
    {"BusyTankGetsNoChase", Tank1::kTypeId, true, 10, 0x23, {0, 0}, 0},
    {"BusyTankGetsNoWander", Tank1::kTypeId, true, 50, 0x23, {0, 0}, 0},
    {"TypeWithoutChanceWandersOnTheFirstValue", GoodTank::kTypeId, false, 0x21, 0x00, {0, -25}, 1},
};

class DecideTest : public DirectorTest, public ::testing::WithParamInterface<DecideCase> {};

TEST_P(DecideTest, ChaseChanceThenWander) {
  const DecideCase& row = GetParam();
  GameApp& game = Field();
  Put(game, GoodTank::kTypeId, 800, 330);
  Director(game).Rebuild();
  std::unique_ptr<WorldObject> made(ObjectFactory(&game).Create(row.type));
  auto* tank = dynamic_cast<Tank*>(made.get());
  ASSERT_NE(tank, nullptr);
  PlaceAt(*tank, 300, 300);
  tank->fireSwitch = 0;
  if (row.busy) {
    tank->state = TankStateMoving;
    tank->remainingMove[0] = 25 * P;
  }
  NextRandoms(game, row.roll, row.wander);
  Director(game).Decide(*tank, 1);
  EXPECT_EQ(OrderOf(*tank), row.order);
  EXPECT_EQ(tank->fireSwitch, row.fire);
}

INSTANTIATE_TEST_SUITE_P(Director, DecideTest, ::testing::ValuesIn(kDecideCases),
                         [](const ::testing::TestParamInfo<DecideCase>& info) { return std::string(info.param.name); });

// Rebuild takes enemies and bonus tanks that are not dying and the tanks
// held on pads; Add ignores everything else.
TEST_F(DirectorTest, ListHoldsOnlyLiveEnemiesAndBonusTanks) {
  GameApp& game = Field();
  auto* player = Put(game, GoodTank::kTypeId, 0, 0);
  auto* enemy = Put<Tank>(game, Tank4::kTypeId, 50, 0);
  auto* dying = Put<Tank>(game, Tank5::kTypeId, 100, 0);
  dying->flags |= FlagDying;
  auto* bonus = Put<Tank>(game, GoodTankBonus::kTypeId, 150, 0);
  EnemyDirector& director = Director(game);
  director.Rebuild();
  EXPECT_EQ(director.PlayerTank(), player);
  ASSERT_EQ(director.Count(), 2);
  EXPECT_EQ(director.Entry(0), enemy);
  EXPECT_EQ(director.Entry(1), bonus);
  director.Add(player);
  director.Add(dying);
  EXPECT_EQ(director.Count(), 2);
}

// A resumed level has tanks still on their pads: they are steered from the
// level start, in registry order with the others.
TEST_F(DirectorTest, RebuildTakesTheTanksHeldOnPads) {
  GameApp& game = Field();
  auto* before = Put<Tank>(game, Tank1::kTypeId, 0, 0);
  auto* pad = Put<TankCreator>(game, TankCreator::kTypeId, 50, 0);
  auto* after = Put<Tank>(game, Tank2::kTypeId, 100, 0);
  auto* empty = Put<TankCreator>(game, TankCreator::kTypeId, 150, 0);
  pad->heldTank = new Tank3(&game);
  pad->phase = PadHolding;
  EnemyDirector& director = Director(game);
  director.Rebuild();
  ASSERT_EQ(director.Count(), 3);
  EXPECT_EQ(director.Entry(0), before);
  EXPECT_EQ(director.Entry(1), pad->heldTank);
  EXPECT_EQ(director.Entry(2), after);
  EXPECT_EQ(empty->heldTank, nullptr);
}

// One live entry a step, in turn; cleared and dying entries are skipped, and
// a list with none live ends the step where it began.
TEST_F(DirectorTest, StepServesOneLiveEntryInTurn) {
  GameApp& game = Field();
  std::vector<Tank*> tanks;
  for (int i = 0; i < 4; ++i) tanks.push_back(Put<Tank>(game, Tank1::kTypeId, 50 * i, 0));
  EnemyDirector& director = Director(game);
  director.Rebuild();
  tanks[1]->Kill();  // its entry is cleared
  tanks[2]->flags |= FlagDying;
  EXPECT_EQ(director.Entry(1), nullptr);

  std::vector<int> cursors;
  for (int i = 0; i < 3; ++i) {
    director.Step();
    cursors.push_back(director.Cursor());
  }
  // Served 0, then 3 (1 and 2 skipped), then 0 again.
  EXPECT_EQ(cursors, (std::vector<int>{1, 0, 1}));

  tanks[0]->flags |= FlagDying;
  tanks[3]->Kill();
  director.Step();
  EXPECT_EQ(director.Cursor(), 1);
}

// Entries are never reused: after 250 tanks in all, later ones go unsteered.
TEST_F(DirectorTest, ListStopsAtTwoHundredAndFiftyEntries) {
  GameApp& game = Field();
  EnemyDirector& director = Director(game);
  director.Rebuild();
  std::vector<std::unique_ptr<Tank1>> tanks;
  for (int i = 0; i < EnemyDirector::kCapacity + 1; ++i) {
    tanks.push_back(std::make_unique<Tank1>(&game));
    director.Add(tanks.back().get());
    if (i < 10) tanks.back()->Kill();
  }
  EXPECT_EQ(director.Count(), EnemyDirector::kCapacity);
  EXPECT_EQ(director.Entry(EnemyDirector::kCapacity - 1), tanks[EnemyDirector::kCapacity - 1].get());
}

// A killed base is no target any more: once the registry has deleted it, the
// even entries chase the player instead of a dangling base.
TEST_F(DirectorTest, KilledBaseIsForgottenAndItsChasersTurnToThePlayer) {
  GameApp& game = Field();
  Put(game, GoodTank::kTypeId, 300, 400);
  WorldObject* base = Put(game, kBase1, 100, 288);
  auto* tank = Put<Tank>(game, Tank1::kTypeId, 300, 300);
  EnemyDirector& director = Director(game);
  director.Rebuild();
  ASSERT_EQ(director.Base(), base);
  base->Kill();
  game.levelObjects.PurgeRemoved();
  // A step re-checks the targets before it looks at a tank.
  director.Step();
  EXPECT_EQ(director.Base(), nullptr);
  tank->pendingOrder[0] = tank->pendingOrder[1] = 0;
  tank->state = TankStateIdle;
  director.Chase(*tank, 0, 0);
  EXPECT_EQ(OrderOf(*tank), (Move{0, 100}));
}

// The player's tank killed and purged (a lost life): the director drops it
// and takes the new one when it appears.
TEST_F(DirectorTest, KilledPlayerIsForgottenAndANewOneIsFound) {
  GameApp& game = Field();
  auto* player = Put<GoodTank>(game, GoodTank::kTypeId, 300, 400);
  auto* tank = Put<Tank>(game, Tank1::kTypeId, 300, 300);
  EnemyDirector& director = Director(game);
  director.Rebuild();
  ASSERT_EQ(director.PlayerTank(), player);
  player->Kill();
  EXPECT_EQ(director.PlayerTank(), nullptr);
  game.levelObjects.PurgeRemoved();
  tank->fireSwitch = 0;
  director.Chase(*tank, 0, 1);
  EXPECT_EQ(OrderOf(*tank), (Move{0, 0}));

  auto* next = Put(game, GoodTank::kTypeId, 500, 300);
  director.Step();
  EXPECT_EQ(director.PlayerTank(), next);
  tank->pendingOrder[0] = tank->pendingOrder[1] = 0;
  tank->state = TankStateIdle;
  director.Chase(*tank, 0, 1);
  EXPECT_EQ(OrderOf(*tank), (Move{175, 0}));
}
