// Missiles: frames and blinking in flight, what the collision pass lets them
// hit, cell occupants, and leaving the map.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "game/battlefield/EnemyTanks.h"
#include "game/battlefield/Explosion.h"
#include "game/battlefield/GoodTank.h"
#include "game/battlefield/Missile.h"
#include "game/core/ObjectRegistry.h"
#include "tests/battlefield/TankField.h"

namespace {

// One pixel in the 16.16 fixed-point units of rectangles and velocities, so 4 * P is four pixels a
// step.
constexpr int32_t P = 65536;

// A cell occupant that counts the hits it hears of.
class Occupant : public StaticObject {
 public:
  // The extra flags are added to those StaticObject has set, so a case names just the bits that
  // make its occupant differ from a plain static object.
  Occupant(GameApp* owner, int type, uint32_t extraFlags, uint8_t level) : StaticObject(owner), type_(type) {
    flags |= extraFlags;
    levelByte = level;
  }
  int GetTypeId() const override { return type_; }
  // The event is a bit mask, hence the test with &. It is passed on afterwards, so counting does
  // not replace what StaticObject does with it.
  void OnEvent(uint32_t event, WorldObject* other, intptr_t arg) override {
    if (event & EventHit) ++hits;
    StaticObject::OnEvent(event, other, arg);
  }
  int hits = 0;

 private:
  int type_;
};

// Makes a kind 0 shot with its top left corner at the given pixel; without the enemy flag it
// counts as the player's. The pointer is raw, and each caller here hands it to levelObjects.
Missile* NewShot(GameApp& game, int xPixels, int yPixels, int32_t vx, int32_t vy, bool enemy) {
  auto* missile = new Missile(&game);
  missile->rect.x = xPixels * P;
  missile->rect.y = yPixels * P;
  missile->SetKind(0, vx, vy);
  if (enemy) missile->flags |= FlagEnemyMissile;
  return missile;
}

// Explosions share the Moving list with other objects, so the cast picks them out. The kinds come
// back in list order, and an empty result means that nothing exploded.
std::vector<int> ExplosionKinds(const GameApp& game) {
  std::vector<int> kinds;
  for (int i = 0; i < game.levelObjects.Count(ObjectRegistry::Moving); ++i) {
    if (auto* e = dynamic_cast<Explosion*>(game.levelObjects.At(ObjectRegistry::Moving, i))) {
      kinds.push_back(e->kind);
    }
  }
  return kinds;
}

// All three flags must agree: a missile that is dying but not yet marked removed, or still marked
// alive, does not count as ended.
bool Ended(const WorldObject& missile) {
  return missile.Has(FlagDying) && missile.Has(FlagRemoved) && !missile.Has(FlagAlive);
}

}  // namespace

// Frames 0..3 down, right, up, left; kinds pair up; the blink frame is 4
// higher for frames 8..15 of every 16 flown.
TEST_F(TankFieldTest, MissileFramesFollowDirectionKindAndBlinkInFlight) {
  struct Row {
    const char* name;
    int kind;
    int32_t vx, vy;
    // Eight frames for each pair of kinds plus the direction: kind 3 flying left gives (3 / 2) * 8
    // + 3 = 11.
    int base;
  };
  const Row rows[] = {
      {"DownKind0", 0, 0, 4 * P, 0},   {"RightKind1", 1, 4 * P, 0, 1},  {"UpKind2", 2, 0, -4 * P, 10},
      {"LeftKind3", 3, -4 * P, 0, 11}, {"DownKind4", 4, 0, 4 * P, 16}, {"LeftKind5", 5, -4 * P, 0, 19},
      {"DiagonalShowsDown", 2, P, P, 8},
  };
  GameApp& game = Field(40, 40);
  // Large enough that no row reaches an edge: 17 steps of 4 pixels from 500 end at 568 or 432.
  game.mapWidth = game.mapHeight = 1000;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Missile missile(&game);
    missile.rect.x = missile.rect.y = 500 * P;
    missile.SetKind(row.kind, row.vx, row.vy);
    EXPECT_EQ(missile.baseFrame, row.base);
    std::vector<int> frames;
    // One update more than the 16-step blink cycle, so the last frame shows the return to the base
    // frame.
    for (int i = 0; i < 17; ++i) {
      missile.Update();
      // The frame number is the upper half of a 16.16 value.
      frames.push_back(missile.spriteFrame >> 16);
    }
    int b = row.base, k = row.base + 4;
    EXPECT_EQ(frames, (std::vector<int>{b, b, b, b, b, b, b, b, k, k, k, k, k, k, k, k, b}));
    // Each update adds the velocity once, with no rounding: at 4 * P the 17 updates add 68 pixels.
    EXPECT_EQ(missile.rect.x, 500 * P + 17 * row.vx);
    EXPECT_EQ(missile.rect.y, 500 * P + 17 * row.vy);
  }
}

// The limits are exact to 1/65536 of a pixel. From x = -5 a step of -P puts the right side of the
// 6-pixel missile at 0 and it stays; one unit more puts it at -1 and it goes. On the right, x
// itself is compared: 200 * P stays, 200 * P + 1 goes. The huge velocity wraps 100 pixels round to
// about -32668, far off to the left.
struct EdgeCase {
  const char* name;
  int x, y;  // pixels, before the step
  int32_t vx, vy;
  bool removed;
};

// Map 200 x 100, missile 6 x 6: it goes once its far edge has passed an
// edge; touching the edge keeps it.
const EdgeCase kEdgeCases[] = {
    {"LeftByItsOwnSize", -5, 50, -P - 1, 0, true},
    {"LeftTouchingTheEdge", -5, 50, -P, 0, false},
    {"TopByItsOwnSize", 50, -5, 0, -P - 1, true},
    {"TopTouchingTheEdge", 50, -5, 0, -P, false},
    {"RightPastTheWidth", 199, 50, P + 1, 0, true},
    {"RightOnTheWidth", 199, 50, P, 0, false},
    {"BottomPastTheHeight", 50, 99, 0, P + 1, true},
    {"BottomOnTheHeight", 50, 99, 0, P, false},
    {"InsideTheMap", 100, 50, 4 * P, 4 * P, false},
    // A resumed velocity of any size wraps instead of overflowing.
    {"HugeVelocityWrapsOffTheMap", 100, 50, INT32_MAX, 0, true},
};

class MissileEdgeTest : public TankFieldTest, public ::testing::WithParamInterface<EdgeCase> {};

TEST_P(MissileEdgeTest, LeavesTheMapOnlyOnceWhollyOff) {
  const EdgeCase& row = GetParam();
  GameApp& game = Field();
  // Unequal sides, so that a mix-up of width and height shows in the right and bottom rows.
  game.mapWidth = 200;
  game.mapHeight = 100;
  Missile* missile = NewShot(game, row.x, row.y, row.vx, row.vy, false);
  ASSERT_TRUE(game.levelObjects.Add(missile));
  missile->Update();
  // The flags are read before the purge, because the purge takes an ended missile out of the
  // registry.
  EXPECT_EQ(Ended(*missile), row.removed);
  game.levelObjects.PurgeRemoved();
  EXPECT_EQ(game.levelObjects.Count(ObjectRegistry::Projectiles), row.removed ? 0 : 1);
}

// The row's name becomes the test's name, so names must be unique and hold just letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Missiles, MissileEdgeTest, ::testing::ValuesIn(kEdgeCases),
                         [](const ::testing::TestParamInfo<EdgeCase>& info) { return std::string(info.param.name); });

TEST_F(TankFieldTest, DyingMissileIsKilledAtItsUpdateWithoutMoving) {
  GameApp& game = Field();
  game.mapWidth = game.mapHeight = 200;
  Missile missile(&game);
  missile.rect.x = missile.rect.y = 50 * P;
  missile.SetKind(0, 4 * P, 0);
  // With the velocity set above, a normal update would move it to 54 pixels; a dying one must skip
  // the step and go straight to removal.
  missile.flags |= FlagDying;
  missile.Update();
  EXPECT_TRUE(missile.Has(FlagRemoved));
  EXPECT_EQ(missile.rect.x, 50 * P);
}

struct CollideCase {
  const char* name;
  bool enemyShot;
  int targetType;      // 0 player, 3 Tank1, 25 bonus tank, 32 another missile
  // Ignored when the target is a tank.
  bool otherEnemyShot;  // for a missile target
  bool hits;
};

// Sides matter for tanks alone: a shot passes the tanks of its own side and hits the others. Two
// missiles end each other in all four pairings.
const CollideCase kCollideCases[] = {
    {"PlayerShotHitsEnemy", false, Tank1::kTypeId, false, true},
    {"PlayerShotHitsBonusTank", false, GoodTankBonus::kTypeId, false, true},
    {"EnemyShotPassesEnemy", true, Tank1::kTypeId, false, false},
    {"EnemyShotPassesBonusTank", true, GoodTankBonus::kTypeId, false, false},
    {"EnemyShotHitsPlayer", true, GoodTank::kTypeId, false, true},
    {"PlayerShotMeetsEnemyShot", false, Missile::kTypeId, true, true},
    // A missile is no enemy: enemy shots that meet end each other too.
    {"EnemyShotMeetsEnemyShot", true, Missile::kTypeId, true, true},
    {"EnemyShotMeetsPlayerShot", true, Missile::kTypeId, false, true},
    {"PlayerShotMeetsPlayerShot", false, Missile::kTypeId, false, true},
};

class MissileCollideTest : public TankFieldTest, public ::testing::WithParamInterface<CollideCase> {};

// Through the registry's collision pass, as the gameplay frame runs it.
TEST_P(MissileCollideTest, HitsOrPassesWhatItOverlaps) {
  const CollideCase& row = GetParam();
  GameApp& game = Field();
  game.mapWidth = game.mapHeight = 200;
  WorldObject* target = ObjectFactory(&game).Create(row.targetType);
  ASSERT_NE(target, nullptr);
  // The cast also chooses the set-up and the checks below: a null tank means that the target is a
  // missile.
  auto* tank = dynamic_cast<Tank*>(target);
  if (tank) {
    // The 24-pixel tank covers 40 to 64 on both axes, and the 6-pixel shot at 50 lies inside it.
    tank->rect.x = tank->rect.y = 40 * P;
    // Enough to survive the 25 points of one hit, so the loss can be read from a tank that still
    // stands.
    tank->hitPoints = 100;
  } else {
    // The unchecked cast relies on the table naming nothing but tanks and missiles. At 52 the
    // target overlaps the shot, which covers 50 to 56.
    auto* other = static_cast<Missile*>(target);
    other->rect.x = other->rect.y = 52 * P;
    if (row.otherEnemyShot) other->flags |= FlagEnemyMissile;
  }
  ASSERT_TRUE(game.levelObjects.Add(target));
  Missile* shot = NewShot(game, 50, 50, 0, 4 * P, row.enemyShot);
  ASSERT_TRUE(game.levelObjects.Add(shot));

  game.levelObjects.Collide(game);

  EXPECT_EQ(Ended(*shot), row.hits);
  // The player's tank is left out here; its row rests on the shot's end and the explosion.
  if (tank && tank->GetTypeId() != GoodTank::kTypeId) {
    EXPECT_EQ(tank->hitPoints, row.hits ? 75 : 100);
  }
  if (!tank) {
    EXPECT_EQ(Ended(*target), row.hits);  // both shots are gone
  }
  EXPECT_EQ(ExplosionKinds(game).empty(), !row.hits);
}

INSTANTIATE_TEST_SUITE_P(Missiles, MissileCollideTest, ::testing::ValuesIn(kCollideCases),
                         [](const ::testing::TestParamInfo<CollideCase>& info) { return std::string(info.param.name); });

struct CellCase {
  const char* name;
  int type;
  uint32_t flags;
  // For type 16 this tells the sides apart: with 0 the player's shot strikes its own base and
  // explodes as kind 3, with 1 an enemy base and kind 1.
  uint8_t levelByte;
  bool enemyShot;
  int explosion;  // 0: flies on
};

const CellCase kCellCases[] = {
    {"WallTakesTheHit", 1, 0, 0, false, 1},
    {"HedgehogIsFlownOver", 9, FlagFlyOver, 0, false, 0},
    {"OwnBaseHitByThePlayerExplodesBig", 16, FlagBuilding, 0, false, 3},
    {"OwnBaseHitByAnEnemyExplodesSmall", 18, FlagBuilding, 0, true, 1},
    {"EnemyBaseHitByThePlayerExplodesSmall", 16, FlagBuilding, 1, false, 1},
    {"EnemyShotHitsAWall", 1, 0, 0, true, 1},
    {"EnemyShotHitsABuilding", 12, FlagBuilding, 0, true, 1},
    {"HedgehogIsFlownOverByEnemyShots", 9, FlagFlyOver, 0, true, 0},
};

class MissileCellTest : public TankFieldTest, public ::testing::WithParamInterface<CellCase> {};

TEST_P(MissileCellTest, HitsTheOccupantOfItsCentreCell) {
  const CellCase& row = GetParam();
  GameApp& game = Field();
  game.mapWidth = game.mapHeight = 200;
  auto* occupant = new Occupant(&game, row.type, row.flags, row.levelByte);
  occupant->rect = {2 * kCell * P, 1 * kCell * P, kCell * P, kCell * P};
  ASSERT_TRUE(game.levelObjects.Add(occupant));
  // Indexed row first, so [1][2] is column 2 of row 1, the cell that the rectangle above covers.
  // The test fills this entry itself.
  game.occupancyRows[1][2] = occupant;
  // Centre (61, 33): cell (2, 1), off the cell's own centre.
  Missile* shot = NewShot(game, 58, 30, 0, 4 * P, row.enemyShot);
  ASSERT_TRUE(game.levelObjects.Add(shot));

  game.levelObjects.Collide(game);

  bool hit = row.explosion != 0;
  // Exactly one hit, so an occupant reached twice in a single pass would fail.
  EXPECT_EQ(occupant->hits, hit ? 1 : 0);
  EXPECT_EQ(Ended(*shot), hit);
  EXPECT_EQ(ExplosionKinds(game), hit ? std::vector<int>{row.explosion} : std::vector<int>{});
  if (hit) {
    // Moved onto the cell's centre (whole pixels) to explode there.
    EXPECT_EQ(CentreX(*shot), (2 * kCell + kCell / 2) * P);
    EXPECT_EQ(CentreY(*shot), (1 * kCell + kCell / 2) * P);
  } else {
    EXPECT_EQ(shot->rect.x, 58 * P);
  }
}

INSTANTIATE_TEST_SUITE_P(Missiles, MissileCellTest, ::testing::ValuesIn(kCellCases),
                         [](const ::testing::TestParamInfo<CellCase>& info) { return std::string(info.param.name); });

// A missile that has ended hears nothing more: a second contact in the same
// pass neither hits again nor explodes again.
TEST_F(TankFieldTest, EndedMissileIgnoresLaterEvents) {
  // The events are sent by hand, which fixes their order and needs no overlap. The missile and
  // tanks stay out of the registry; the explosion still lands there, through the missile's owner.
  GameApp& game = Field();
  Tank1 first(&game), second(&game);
  first.hitPoints = second.hitPoints = 100;
  Missile missile(&game);
  missile.OnEvent(EventCollide, &first, 0);
  missile.OnEvent(EventCollide, &second, 0);
  EXPECT_EQ(first.hitPoints, 75);
  EXPECT_EQ(second.hitPoints, 100);
  EXPECT_EQ(ExplosionKinds(game).size(), 1u);
}
