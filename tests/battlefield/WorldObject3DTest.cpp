// Buildings: hits by owner, the destruction sequence, the ruin, regeneration
// and the health bar.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/battlefield/Buildings.h"
#include "game/battlefield/Explosion.h"
#include "game/battlefield/Missile.h"
#include "game/core/GameSettings.h"
#include "game/core/WorldObject3D.h"
#include "tests/battlefield/BattlefieldFixture.h"

namespace {

// The caller owns the returned object: it goes into a unique_ptr, or PlaceHouse hands it to
// levelObjects. The static_cast does no run-time check, so id has to name a type derived from
// WorldObject3D.
WorldObject3D* MakeBuilding(GameApp* app, int id) {
  return static_cast<WorldObject3D*>(ObjectFactory(app).Create(id));
}

// Without the enemy flag the missile counts as the player's. The default damage of 25 is the step
// between the hit points before and after in kHits.
std::unique_ptr<Missile> MakeMissile(bool enemy, int damage = 25) {
  auto missile = std::make_unique<Missile>(nullptr);
  if (enemy) missile->flags |= FlagEnemyMissile;
  missile->damage = damage;
  return missile;
}

// Explosions of the kind in the level's moving list.
int Explosions(const GameApp& game, int kind) {
  int count = 0;
  for (int i = 0; i < game.levelObjects.Count(ObjectRegistry::Moving); ++i) {
    // The moving list holds other kinds of object too; for those dynamic_cast gives null and they
    // are not counted.
    auto* explosion = dynamic_cast<Explosion*>(game.levelObjects.At(ObjectRegistry::Moving, i));
    if (explosion && explosion->kind == kind) ++count;
  }
  return count;
}

// hitPointsAfter is what remains after exactly one hit of the default 25, starting from the
// building's own initial hit points.
struct HitRow {
  const char* name;
  int building;
  uint8_t levelByte;
  bool enemyMissile;
  int32_t hitPointsAfter;
};

// With level byte 0 a base loses points to enemy missiles, 300 - 25 = 275, and with level byte 1
// to the player's. A factory loses to the player's missile under either level byte, 100 - 25 = 75.
// The ruin keeps its -10000 whoever fires.
const HitRow kHits[] = {
    {"PlayerAtDefendedBase", 16, 0, false, 300},
    {"EnemyAtDefendedBase", 16, 0, true, 275},
    {"PlayerAtDefendedSmallBase", 18, 0, false, 300},
    {"EnemyAtDefendedSmallBase", 18, 0, true, 275},
    {"PlayerAtIndicatedBase", 16, 1, false, 275},
    {"EnemyAtIndicatedBase", 16, 1, true, 300},
    {"PlayerAtFactory", 14, 0, false, 75},
    {"EnemyAtFactory", 14, 0, true, 100},
    {"PlayerAtIndicatedFactory", 14, 1, false, 75},
    {"EnemyAtIndicatedFactory", 14, 1, true, 100},
    {"PlayerAtRuin", 13, 0, false, -10000},
    {"EnemyAtRuin", 13, 0, true, -10000},
};

class HitTest : public BattlefieldTest, public ::testing::WithParamInterface<HitRow> {};

TEST_P(HitTest, DamageDependsOnWhoseMissileAndWhoseBuilding) {
  const HitRow& row = GetParam();
  std::unique_ptr<WorldObject3D> building(MakeBuilding(&Game(), row.building));
  building->levelByte = row.levelByte;
  auto missile = MakeMissile(row.enemyMissile);
  building->OnEvent(EventHit, missile.get(), 0);
  EXPECT_EQ(building->hitPoints, row.hitPointsAfter);
  // Even the weakest damaged building here still has 75 points, and the ruin must not start a
  // destruction sequence although its hit points are negative.
  EXPECT_EQ(building->destroyed, 0);
  // The mark records who fired, not whether it hurt: EnemyAtFactory keeps its 100 points and still
  // expects 1. The ruin is exempt from this check.
  if (row.building != 13) {
    EXPECT_EQ(building->hitByEnemy, row.enemyMissile ? 1 : 0);
  }
}

// The row names become part of the test names, so they must be unique and made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Matrix, HitTest, ::testing::ValuesIn(kHits),
                         [](const ::testing::TestParamInfo<HitRow>& info) { return std::string(info.param.name); });

class DestructionTest : public BattlefieldTest {
 protected:
  // A house at (100, 50) on a 10 x 10 grid, holding its ruin.
  WorldObject3D* PlaceHouse(GameApp& game, uint8_t levelByte) {
    // The grid has to exist before the house enters the level, because the ruin's cells are looked
    // up in it later.
    EXPECT_TRUE(game.CreateOccupancyGrid(10, 10));
    WorldObject3D* house = MakeBuilding(&game, 12);
    // Positions are 16.16 fixed point, so pixel 100 is stored as 100 << 16.
    house->rect.x = 100 << 16;
    house->rect.y = 50 << 16;
    house->levelByte = levelByte;
    EXPECT_TRUE(house->LoadResources());
    EXPECT_TRUE(game.levelObjects.Add(house));
    // This event makes the house create its content, the ruin that later takes its place. Without
    // it the tests would find no object of type 13 at the end.
    house->OnEvent(EventReleaseContent, nullptr, 0);
    EXPECT_NE(house->content, nullptr);
    return house;
  }
};

// The hit itself sets off the first explosion, updates 8 and 16 add the second and third, and
// update 17 removes the house, scores and leaves the ruin.
TEST_F(DestructionTest, ThreeBigExplosionsEightFramesApartThenTheRuin) {
  GameApp& game = StartedGame();
  RecordingScreen screen;
  game.gameScreen = &screen;
  WorldObject3D* house = PlaceHouse(game, 0);

  // The temporary missile is destroyed at the end of this statement, so its pointer is good only
  // during the call. One default hit of 25 brings a house down.
  house->OnEvent(EventHit, MakeMissile(false).get(), 0);
  EXPECT_EQ(house->destroyed, 1);
  EXPECT_EQ(game.screenShake, 10);
  // An ASSERT, because the lookup that follows would yield a null pointer to dereference if no
  // explosion were in the list.
  ASSERT_EQ(Explosions(game, ExplosionBig), 1);
  // The first one is centred on the house.
  auto* first = static_cast<Explosion*>(game.levelObjects.FindByType(Explosion::kTypeId));
  // The house is 50 pixels wide and high, so its centre lies 25 pixels in from the corner, at
  // (125, 75). The sum is compared in fixed point.
  EXPECT_EQ(first->rect.x + first->rect.w / 2, (100 + 25) << 16);
  EXPECT_EQ(first->rect.y + first->rect.h / 2, (50 + 25) << 16);

  // Index 7, the eighth update, is the first with two explosions, and index 15, the sixteenth, the
  // first with three.
  const int expected[] = {1, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 2, 2, 3};
  for (int frame = 0; frame < 16; ++frame) {
    house->Update();
    EXPECT_EQ(Explosions(game, ExplosionBig), expected[frame]) << "update " << frame + 1;
    EXPECT_FALSE(house->Has(FlagRemoved)) << "update " << frame + 1;
  }
  // Nothing is scored while the explosions run; the points come with the removal in the next
  // update.
  EXPECT_TRUE(screen.scores.empty());
  house->Update();
  EXPECT_TRUE(house->Has(FlagRemoved));
  ASSERT_EQ(screen.scores.size(), 1u);
  EXPECT_EQ(screen.scores[0], 100);
  ASSERT_EQ(screen.texts.size(), 1u);
  EXPECT_EQ(screen.texts[0].text, "+100");
  EXPECT_EQ(screen.texts[0].x, 125);
  EXPECT_EQ(screen.texts[0].y, 75);

  WorldObject* ruin = game.levelObjects.FindByType(13);
  ASSERT_NE(ruin, nullptr);
  // The ruin has moved from the house into the level, so the house must no longer refer to it.
  EXPECT_EQ(house->content, nullptr);
  EXPECT_EQ(ruin->rect.x, house->rect.x);
  EXPECT_EQ(ruin->rect.y, house->rect.y);
  EXPECT_EQ(ruin->levelByte, 0);
  // With cells of 25 pixels, x 100 is column 4 and y 50 is row 2, and the 50-pixel ruin covers two
  // cells each way.
  for (int row = 2; row <= 3; ++row) {
    for (int column = 4; column <= 5; ++column) {
      EXPECT_EQ(game.occupancyRows[row][column], ruin) << column << "," << row;
    }
  }
  // The cells just right of and just below the ruin stay empty. The row comes first in the index.
  EXPECT_EQ(game.occupancyRows[2][6], nullptr);
  EXPECT_EQ(game.occupancyRows[4][4], nullptr);
}

TEST_F(DestructionTest, OnlyTheRuinOfAnIndicatedTargetIsMarked) {
  GameApp& game = StartedGame();
  WorldObject3D* house = PlaceHouse(game, 1);
  house->OnEvent(EventHit, MakeMissile(false, 100).get(), 0);
  // Seventeen updates run the whole sequence through to the ruin, as timed in the test above.
  for (int frame = 0; frame < 17; ++frame) house->Update();
  WorldObject* ruin = game.levelObjects.FindByType(13);
  ASSERT_NE(ruin, nullptr);
  // A level byte of 1 on the house becomes 2 on its ruin, while 0 stays 0 in the first test.
  EXPECT_EQ(ruin->levelByte, 2);
}

TEST_F(DestructionTest, ABuildingTheEnemyDestroyedScoresNothing) {
  GameApp& game = StartedGame();
  RecordingScreen screen;
  game.gameScreen = &screen;
  WorldObject3D* house = PlaceHouse(game, 0);
  // Starting from 0 makes the enemy's hit final whether or not it takes any points off.
  house->hitPoints = 0;
  house->OnEvent(EventHit, MakeMissile(true).get(), 0);
  ASSERT_EQ(house->destroyed, 1);
  for (int frame = 0; frame < 17; ++frame) house->Update();
  EXPECT_TRUE(house->Has(FlagRemoved));
  EXPECT_TRUE(screen.scores.empty());
  // The ruin appears all the same; only the score depends on who destroyed the house.
  EXPECT_NE(game.levelObjects.FindByType(13), nullptr);
}

struct RegenerationRow {
  const char* name;
  int building;
  uint8_t levelByte;
  int32_t start;
  int frames;
  int32_t after;
};

class RegenerationTest : public BattlefieldTest,
                         public ::testing::WithParamInterface<RegenerationRow> {};

TEST_P(RegenerationTest, DefendedBasesRegainOnePointEvery31Frames) {
  const RegenerationRow& row = GetParam();
  std::unique_ptr<WorldObject3D> base(MakeBuilding(&Game(), row.building));
  base->levelByte = row.levelByte;
  base->hitPoints = row.start;
  for (int i = 0; i < row.frames; ++i) base->Update();
  EXPECT_EQ(base->hitPoints, row.after);
}

// One point per 31 updates: 62 updates take the small base from 150 to 152. In StopsAtFull 200
// updates would be worth six points, but the count is held at 300. A base at 0 does not recover.
const RegenerationRow kRegeneration[] = {
    {"NotBefore31Frames", 16, 0, 299, 30, 299},
    {"After31Frames", 16, 0, 299, 31, 300},
    {"StopsAtFull", 16, 0, 299, 200, 300},
    {"SmallBase", 18, 0, 150, 62, 152},
    {"ZeroStaysZero", 16, 0, 0, 100, 0},
    {"IndicatedTargetDoesNot", 16, 1, 200, 100, 200},
    {"FactoryDoesNot", 14, 0, 50, 100, 50},
};

INSTANTIATE_TEST_SUITE_P(Bases, RegenerationTest, ::testing::ValuesIn(kRegeneration),
                         [](const ::testing::TestParamInfo<RegenerationRow>& info) {
                           return std::string(info.param.name);
                         });

TEST_F(BattlefieldTest, HealthBarWidthAndColourFollowTheHitPoints) {
  struct Row {
    int32_t hitPoints;
    int32_t width;
    uint8_t r, g, b;
  };
  // The width is hitPoints * 100 / 300 cut to a whole number, so 1 point gives 0. From full to
  // half, red rises while green stays 255; from half to nothing, green falls while red stays 255.
  // Values below 0 look like 0.
  const Row rows[] = {{300, 100, 0, 255, 0},  {150, 50, 255, 255, 0}, {225, 75, 128, 255, 0},
                      {75, 25, 255, 127, 0},  {1, 0, 255, 1, 0},      {0, 0, 255, 0, 0},
                      {-30, 0, 255, 0, 0}};
  Base1 base(nullptr);
  for (const Row& row : rows) {
    base.hitPoints = row.hitPoints;
    base.UpdateHealthBar();
    EXPECT_EQ(base.barWidth, row.width) << row.hitPoints;
    EXPECT_EQ(base.barRed, row.r) << row.hitPoints;
    EXPECT_EQ(base.barGreen, row.g) << row.hitPoints;
    EXPECT_EQ(base.barBlue, row.b) << row.hitPoints;
  }
}

TEST_F(BattlefieldTest, TheMarkerPulsesBetweenNoneAndFull) {
  std::unique_ptr<WorldObject3D> house(MakeBuilding(nullptr, 12));
  house->levelByte = 1;
  // Twenty-one steps of 12 make 252. The next would be 264, so the value is held at 255 and the
  // step turns to -12, which gives 243 one update later.
  for (int i = 0; i < 21; ++i) house->Update();
  EXPECT_EQ(house->markerAlpha, 252);
  house->Update();
  EXPECT_EQ(house->markerAlpha, 255);
  EXPECT_EQ(house->markerStep, -12);
  house->Update();
  EXPECT_EQ(house->markerAlpha, 243);
}

TEST_F(BattlefieldTest, ExplosionsAtAPointAreCentredThereAndSilent) {
  GameApp& game = Game();
  std::unique_ptr<WorldObject3D> house(MakeBuilding(&game, 12));
  // The small explosion is 40 pixels wide, so centring it on (40, 60) puts its corner at (20, 40).
  house->SpawnExplosionAt(ExplosionSmall, 40, 60);
  auto* explosion = static_cast<Explosion*>(game.levelObjects.FindByType(Explosion::kTypeId));
  ASSERT_NE(explosion, nullptr);
  EXPECT_EQ(explosion->kind, ExplosionSmall);
  EXPECT_EQ(explosion->rect.x, 20 << 16);
  EXPECT_EQ(explosion->rect.y, 40 << 16);
  EXPECT_EQ(explosion->rect.w, 40 << 16);
}

}  // namespace

namespace {

// seen is the value of hintFlags before the update, and shown says whether that one update must
// bring up the hint.
struct HintRow {
  const char* name;
  int x, y;  // the house's corner; the view starts at (0, 0)
  uint32_t seen;
  bool shown;
};

// Bit 0x1 has to be set already, and bit 0x100 belongs to the building hint itself: 0x101
// therefore suppresses it, and so does 0x0.
const HintRow kBuildingHints[] = {
    {"InTheMiddle", 95, 100, 0x1, true},
    {"AlreadySeen", 95, 100, 0x101, false},
    {"BeforeTheStartHint", 95, 100, 0x0, false},
    {"TooNearTheLeftEdge", 0, 100, 0x1, false},
    {"JustInsideTheLeftMargin", 6, 100, 0x1, true},
    {"OverTheBottomBar", 95, 240, 0x1, false},
};

class BuildingHintTest : public BattlefieldTest, public ::testing::WithParamInterface<HintRow> {};

TEST_P(BuildingHintTest, ShowsOnceTheBuildingIsWellInView) {
  const HintRow& row = GetParam();
  GameApp& game = StartedGame();
  RecordingScreen screen;
  game.gameScreen = &screen;
  game.Settings()->hintsOn = 1;
  game.Settings()->hintFlags = row.seen;
  std::unique_ptr<WorldObject3D> house(MakeBuilding(&game, 12));
  house->rect.x = row.x << 16;
  house->rect.y = row.y << 16;
  house->Update();
  // Comparing the whole list also catches a second hint, or a different one, raised by the same
  // update.
  EXPECT_EQ(screen.hints, row.shown ? std::vector<int>{0x100} : std::vector<int>{});
}

INSTANTIATE_TEST_SUITE_P(Tutorial, BuildingHintTest, ::testing::ValuesIn(kBuildingHints),
                         [](const ::testing::TestParamInfo<HintRow>& info) { return std::string(info.param.name); });

}  // namespace
