// The friendly bonus tank: a life for the player when it is destroyed, but
// only for a player still on the field; never points or a destroyed count.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/battlefield/EnemyTanks.h"
#include "game/battlefield/GoodTank.h"
#include "game/core/GameSettings.h"
#include "game/core/Localization.h"
#include "tests/battlefield/TankField.h"

// playerFlags has no effect when player is false, since no tank is then created.
struct LifeCase {
  const char* name;
  bool player;
  uint32_t playerFlags;
  bool life;
};

const LifeCase kLifeCases[] = {
    {"PlayerOnTheField", true, 0, true},
    {"PlayerDying", true, FlagDying, false},
    {"PlayerRemoved", true, FlagRemoved, false},
    {"NoPlayer", false, 0, false},
};

class BonusTankLifeTest : public TankFieldTest, public ::testing::WithParamInterface<LifeCase> {};

TEST_P(BonusTankLifeTest, DestroyedItGivesALifeToAPlayerStillThere) {
  const LifeCase& row = GetParam();
  GameApp& game = ArmedField();
  game.Settings()->lives = 3;
  if (row.player) {
    // The level's registry takes ownership of both tanks, so the test does not delete them.
    auto* player = new GoodTank(&game);
    player->flags |= row.playerFlags;
    ASSERT_TRUE(game.levelObjects.Add(player));
  }
  auto* bonus = new GoodTankBonus(&game);
  ASSERT_TRUE(bonus->LoadResources());
  ASSERT_TRUE(game.levelObjects.Add(bonus));
  PutOnCell(*bonus, 3, 2);
  // The count is compared with its value before the death, so the test does not depend on where it
  // starts.
  uint16_t destroyedBefore = game.enemiesDestroyed;
  // Hit points are emptied directly, without a hit; the next Update notices this and starts the
  // death, which is when the life is given.
  bonus->hitPoints = 0;
  bonus->Update();
  EXPECT_TRUE(bonus->Has(FlagDying));
  EXPECT_EQ(game.Settings()->lives, row.life ? 4 : 3);
  // Its own text at its centre instead of points; nothing scored or counted.
  EXPECT_EQ(screen_.texts.size(), row.life ? 1u : 0u);
  // A failed EXPECT does not stop the test, so the list is checked again before its first entry is
  // read.
  if (row.life && !screen_.texts.empty()) {
    EXPECT_EQ(screen_.texts[0].x, CentreX(*bonus) >> 16);
    EXPECT_EQ(screen_.texts[0].text, game.language->GetText(GoodTankBonus::kLifeTextId));
  }
  EXPECT_TRUE(screen_.scores.empty());
  EXPECT_EQ(game.enemiesDestroyed, destroyedBefore);
  // Later frames of the death give nothing more.
  for (int i = 0; i < 5; ++i) bonus->Update();
  EXPECT_EQ(game.Settings()->lives, row.life ? 4 : 3);
}

INSTANTIATE_TEST_SUITE_P(BonusTank, BonusTankLifeTest, ::testing::ValuesIn(kLifeCases),
                         [](const ::testing::TestParamInfo<LifeCase>& info) { return std::string(info.param.name); });

// Each class draws from its own set; the bonus tank also trails stars.
TEST_F(TankFieldTest, EnemyClassesLoadTheirOwnSets) {
  GameApp& game = ArmedField();
  Tank1 scout(&game);
  Tank5 heavy(&game);
  GoodTankBonus bonus(&game);
  ASSERT_TRUE(scout.LoadResources());
  ASSERT_TRUE(heavy.LoadResources());
  ASSERT_TRUE(bonus.LoadResources());
  EXPECT_NE(scout.spriteSet, nullptr);
  // The non-null check above matters here: without it, a missing scout set would also count as
  // different from the others.
  EXPECT_NE(scout.spriteSet, heavy.spriteSet);
  EXPECT_NE(bonus.spriteSet, scout.spriteSet);
  EXPECT_NE(bonus.starEmitter, nullptr);
}

struct TankHintRow {
  const char* name;
  int type;
  int x, y;  // the tank's corner; the view starts at (0, 0)
  // Hint bits already set before the update. 0x1 has to be there before a tank hint appears; 0x2
  // and 0x40 mark the enemy and bonus tank hints, so 0x3 and 0x41 mean that the hint was already
  // given.
  uint32_t seen;
  std::vector<int> shown;
};

const TankHintRow kTankHints[] = {
    {"EnemyInTheMiddle", Tank1::kTypeId, 100, 100, 0x1, {0x2}},
    {"EnemyAlreadySeen", Tank1::kTypeId, 100, 100, 0x3, {}},
    {"EnemyBeforeTheStartHint", Tank1::kTypeId, 100, 100, 0x0, {}},
    {"EnemyTooNearTheLeftEdge", Tank1::kTypeId, 0, 100, 0x1, {}},
    {"EnemyOverTheBottomBar", Tank1::kTypeId, 100, 290, 0x1, {}},
    {"OnlyTheFirstClassHints", Tank3::kTypeId, 100, 100, 0x1, {}},
    {"BonusTankInTheMiddle", GoodTankBonus::kTypeId, 100, 100, 0x1, {0x40}},
    {"BonusTankAlreadySeen", GoodTankBonus::kTypeId, 100, 100, 0x41, {}},
};

class TankHintTest : public BattlefieldTest, public ::testing::WithParamInterface<TankHintRow> {};

TEST_P(TankHintTest, ShowsOnceTheTankIsWellInView) {
  const TankHintRow& row = GetParam();
  GameApp& game = StartedGame();
  RecordingScreen screen;
  // The screen is a local of this test; the fixture's TearDown clears the pointer before it
  // destroys the game.
  game.gameScreen = &screen;
  game.Settings()->hintsOn = 1;
  game.Settings()->hintFlags = row.seen;
  // The tank is never added to the level, so the test owns it. It is declared after the screen and
  // therefore destroyed before it.
  std::unique_ptr<WorldObject> tank(ObjectFactory(&game).Create(row.type));
  ASSERT_NE(tank, nullptr);
  tank->rect.x = row.x << 16;
  tank->rect.y = row.y << 16;
  tank->Update();
  // The whole list is compared, so a second or different hint fails as well.
  EXPECT_EQ(screen.hints, row.shown);
}

INSTANTIATE_TEST_SUITE_P(Tutorial, TankHintTest, ::testing::ValuesIn(kTankHints),
                         [](const ::testing::TestParamInfo<TankHintRow>& info) { return std::string(info.param.name); });
