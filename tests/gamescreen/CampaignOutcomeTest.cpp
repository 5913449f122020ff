// The demo campaign through the whole application, frame by frame: every
// level can be won, a win saves the progress and leads to the next level (or
// the map where a stage opens, or the end of the game after the last), and a
// lost life brings the tank back until the last one ends the game.
#include <gtest/gtest.h>

#include <string>

#include "game/core/GameCommands.h"
#include "game/core/GameParts.h"
#include "tests/gamescreen/GameScreenFixture.h"

namespace {

constexpr int kFrameLimit = 3000;

class CampaignOutcomeTest : public GameScreenTest {
 protected:
  // The outcome alone is looked at here: a tutorial hint would hold the
  // level until a key closes it.
  void SetUp() override {
    GameScreenTest::SetUp();
    Settings().hintsOn = 0;
  }

  GameScreen* Playing() { return dynamic_cast<GameScreen*>(Game().gameScreen); }

  // Enemy tanks, spawn pads and missiles in flight stop where they are: the
  // outcome here is the test's own, not a shot that happens to land.
  void FreezeAllButThePlayer(GameScreen* screen) {
    ObjectRegistry& objects = Game().levelObjects;
    for (int i = 0; i < objects.Count(ObjectRegistry::Moving); ++i) {
      WorldObject* object = objects.At(ObjectRegistry::Moving, i);
      if (object && object != screen->PlayerTank()) object->flags |= FlagNoUpdate;
    }
  }

  // Frames until the level's screen is up and its banner gone.
  GameScreen* RunIntoPlay() {
    for (int frame = 0; frame < kFrameLimit; ++frame) {
      GameScreen* screen = Playing();
      if (screen && !screen->Message() && screen->PlayerTank()) return screen;
      Game().RunFrame();
    }
    ADD_FAILURE() << "no level came into play";
    return nullptr;
  }

  // Frames while the given screen stays up; false when it never went. A held
  // result box is released by a key when asked to.
  bool RunUntilGone(GameScreen* screen, bool release = false) {
    for (int frame = 0; frame < kFrameLimit; ++frame) {
      if (Playing() != screen) return true;
      if (release && screen->ShowsResultBox()) screen->OnKey(KeyLeft, 1);
      Game().RunFrame();
    }
    return false;
  }

  // Frames until the result box of the screen is over and the tank is back.
  bool RunUntilRespawned(GameScreen* screen) {
    bool boxSeen = false;
    for (int frame = 0; frame < kFrameLimit; ++frame) {
      if (Playing() != screen) return false;
      if (screen->ShowsResultBox()) {
        boxSeen = true;
        // The held box waits for a key.
        screen->OnKey(KeyLeft, 1);
        screen->OnKey(KeyLeft, 0);
      } else if (boxSeen) {
        return true;
      }
      Game().RunFrame();
    }
    return false;
  }
};

class WinEveryLevelTest : public CampaignOutcomeTest,
                          public ::testing::WithParamInterface<int> {};

TEST_P(WinEveryLevelTest, WinSavesProgressAndLeadsOn) {
  const int stage = GetParam();
  for (int level = stage * 8 + 1; level <= stage * 8 + 8; ++level) {
    SCOPED_TRACE(level);
    Settings().progress = static_cast<uint16_t>(level - 1);
    Game().StartLevel(level, level == 1);
    GameScreen* screen = RunIntoPlay();
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(Game().currentLevel, level);
    EXPECT_FALSE(screen->won);
    FreezeAllButThePlayer(screen);
    Game().enemiesDestroyed = Game().enemyTotal;
    for (int i = 0; i < ObjectRegistry::kListCount; ++i) {
      auto list = static_cast<ObjectRegistry::List>(i);
      for (int j = 0; j < Game().levelObjects.Count(list); ++j) {
        // Indicated targets count as done once dying.
        WorldObject* object = Game().levelObjects.At(list, j);
        if (object->levelByte & 1) object->flags |= FlagDying;
      }
    }
    // Only the finale's box waits for a key.
    ASSERT_TRUE(RunUntilGone(screen, level == 80));
    EXPECT_EQ(Settings().progress, level);
    if (level == 80) {
      EXPECT_FALSE(Game().ResumeExists()) << "the game is over";
      // No table score (the stage started at 0 points): the table alone.
      EXPECT_NE(Game().GetScreen(ScreenHighScores), nullptr);
      continue;
    }
    EXPECT_TRUE(Game().ResumeExists());
    bool opensStage = level % 8 == 0;
    if (opensStage) {
      EXPECT_NE(Game().GetScreen(ScreenCampaignMap), nullptr);
    } else {
      EXPECT_EQ(Game().currentLevel, level + 1);
      EXPECT_NE(Game().GetScreen(ScreenLevelLoading), nullptr);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Stages, WinEveryLevelTest, ::testing::Range(0, 10),
                         [](const auto& info) { return "Stage" + std::to_string(info.param + 1); });

TEST_F(CampaignOutcomeTest, LostLivesRespawnUntilTheLastEndsTheGame) {
  Game().StartLevel(1, true);
  ASSERT_EQ(Settings().lives, 3);
  GameScreen* screen = RunIntoPlay();
  ASSERT_NE(screen, nullptr);
  FreezeAllButThePlayer(screen);
  for (int lives = 3; lives > 1; --lives) {
    SCOPED_TRACE(lives);
    screen->PlayerTank()->flags |= FlagDying;
    ASSERT_TRUE(RunUntilRespawned(screen));
    EXPECT_EQ(Settings().lives, lives - 1);
    EXPECT_TRUE(screen->PlayerTank()->Has(FlagAlive));
    EXPECT_FALSE(screen->lost);
    EXPECT_EQ(Game().currentLevel, 1);
  }
  screen->PlayerTank()->flags |= FlagDying;
  ASSERT_TRUE(RunUntilGone(screen));
  EXPECT_FALSE(Game().ResumeExists());
  // No table score: the table opens without a name entry.
  EXPECT_NE(Game().GetScreen(ScreenHighScores), nullptr);
}

}  // namespace
