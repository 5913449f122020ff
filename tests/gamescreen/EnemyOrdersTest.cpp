// The gameplay screen steers the level's enemies: the list is rebuilt at the
// level start and one enemy is served per frame of the running game.
#include <gtest/gtest.h>

#include "game/battlefield/EnemyDirector.h"
#include "game/battlefield/EnemyTanks.h"
#include "tests/gamescreen/GameScreenFixture.h"

namespace {

// An enemy that counts the move orders it is given.
class CountingEnemy : public Tank1 {
 public:
  using Tank1::Tank1;
  void OnEvent(uint32_t event, WorldObject* other, intptr_t arg) override {
    if (event & EventMoveOrder) ++orders;
    Tank1::OnEvent(event, other, arg);
  }
  int orders = 0;
};

TEST_F(GameScreenTest, TheLevelsEnemyGetsOrdersThroughTheScreensUpdate) {
  Settings().hintsOn = 0;
  ASSERT_NE(Game().enemyDirector, nullptr);
  // What the director held before belongs to another level.
  Game().enemyDirector->Rebuild();
  ASSERT_EQ(Game().enemyDirector->Count(), 0);
  auto* enemy = new CountingEnemy(&Game());
  ASSERT_TRUE(enemy->LoadResources());
  PlaceCentre(*enemy, 412, 412);
  Game().levelObjects.Add(enemy);
  Game().levelTitle = "Hold the bridge";
  auto& screen = MakeScreen();
  screen.StartLevel();
  ASSERT_EQ(Game().enemyDirector->Count(), 1);
  EXPECT_EQ(Game().enemyDirector->Entry(0), enemy);
  EXPECT_EQ(Game().enemyDirector->PlayerTank(), tank_);

  // The banner runs alone: nobody is steered meanwhile.
  ASSERT_NE(screen.Message(), nullptr);
  for (int i = 0; i < 2000 && screen.Message(); ++i) screen.Update();
  ASSERT_EQ(screen.Message(), nullptr);
  EXPECT_EQ(enemy->orders, 0);

  // Idle with a single entry, it is looked at every frame; only a wander
  // of no cells gives no order, so a few frames are enough.
  for (int i = 0; i < 30 && enemy->orders == 0; ++i) screen.Update();
  EXPECT_GT(enemy->orders, 0);
}

}  // namespace
