// What a level start does to the game: the campaign reset of a new game, the
// hints, the player's health and start cell, the level counters, and a level
// file that does not read.
#include <string>
#include <vector>

#include "game/core/GameCommands.h"
#include "game/core/GameSettings.h"
#include "game/core/WorldObject.h"
#include "tests/screens/FakeScreens.h"
#include "tests/screens/FlowGame.h"
#include "tests/screens/ScreenTestSupport.h"

namespace {

// A world object that claims a type id; the player's tank is 0.
class TypedObject : public WorldObject {
 public:
  // flags belongs to WorldObject, so it cannot go in the initialiser list and is set in the body
  // once the base exists.
  TypedObject(GameApp* owner, int typeId, uint32_t objectFlags) : WorldObject(owner), id_(typeId) {
    flags = objectFlags;
  }
  int GetTypeId() const override { return id_; }

 private:
  int id_;
};

// Holds the arguments of the latest player start, while calls counts the starts since SetUp. The
// defaults mean that no start has happened yet.
struct PlayerStart {
  WorldObject* tank = nullptr;
  int level = 0;
  bool newGame = false;
  int calls = 0;
};

PlayerStart g_playerStart;

// The right side is built in full before the assignment, so the old count is read first and goes
// up by one while the other fields are replaced. It is a free function because GameParts takes a
// plain function pointer, which is why the record is global.
void RecordPlayerStart(WorldObject* tank, int level, bool newGame) {
  g_playerStart = {tank, level, newGame, g_playerStart.calls + 1};
}

class LevelStartTest : public ScreenTest {
 protected:
  // The order matters: the logs are emptied before a game exists, and the recorder goes into the
  // parts before FlowGame is built from them. The settings pointer is taken after LoadOptions and
  // belongs to the game, so it must not be used once game_ is reset.
  void SetUp() override {
    ScreenTest::SetUp();
    ScreenLog() = FakeScreenLog();
    g_playerStart = PlayerStart();
    GameParts parts = FakeScreenParts();
    parts.startPlayerTank = &RecordPlayerStart;
    game_ = std::make_unique<FlowGame>(parts);
    ASSERT_TRUE(game_->LoadOptions());
    // The inverse is in 16.16 fixed point: 65536 / 25 = 2621.44, cut to 2621. A centre at x = 122
    // gives 122 * 2621 = 319762, which is 4.88 cells and so column 4.
    game_->inverseCellSize = 2621;  // 25-pixel cells, as Initialise sets it
    settings_ = game_->Settings();
    // A level with two enemies and the player's tank at pixel (110, 60).
    game_->levelContent = [](FlowGame& game) {
      // This function runs again at each level start on the same game. Emptying the world first
      // keeps the enemy count at two however many levels a test starts.
      game.ClearWorld();
      for (int i = 0; i < 2; ++i) game.levelObjects.Add(new TypedObject(&game, 1, FlagAlive | FlagEnemy));
      auto* tank = new TypedObject(&game, 0, FlagAlive | FlagPlayer);
      // Position and size are 16.16 fixed point too. Half of the 24-pixel size puts the centre at
      // (110 + 12, 60 + 12) = (122, 72).
      tank->rect = {110 << 16, 60 << 16, 24 << 16, 24 << 16};
      game.levelObjects.Add(tank);
    };
  }

  void TearDown() override {
    game_.reset();  // while the host is still there
    ScreenTest::TearDown();
  }

  std::unique_ptr<FlowGame> game_;
  GameSettings* settings_ = nullptr;
};

TEST_F(LevelStartTest, ANewGameResetsTheCampaignAndAContinuationKeepsIt) {
  struct Case {
    const char* what;
    int code, level;
    int lives;
    uint32_t score;
  } cases[] = {{"play level", CommandPlayLevel, 4, 3, 0},
               {"start level", CommandStartLevel, 4, 3, 0},
               {"next level", CommandAdvanceLevel, 4, 1, 5000},
               {"level done", CommandLevelDone, 5, 1, 5000}};
  for (const Case& c : cases) {
    // The values are set again for each case because a new game overwrites them. One life and 5000
    // points differ from the reset values 3 and 0, so a reset and a continuation cannot be
    // mistaken for each other.
    settings_->lives = 1;
    settings_->score = 5000;
    game_->currentLevel = 4;
    game_->OnCommand(game_.get(), c.code, c.level, 0);
    EXPECT_EQ(settings_->lives, c.lives) << c.what;
    EXPECT_EQ(settings_->score, c.score) << c.what;
    EXPECT_EQ(game_->currentLevel, c.level) << c.what;
    EXPECT_NE(game_->GetScreen(ScreenLevelLoading), nullptr) << c.what;
    // Three lives appear only in the rows that begin a new game, so that column also tells which
    // newGame value the player start must have received.
    EXPECT_EQ(g_playerStart.newGame, c.lives == 3) << c.what;
  }
}

TEST_F(LevelStartTest, OnlyANewCampaignAtLevelOneClearsTheSeenHints) {
  constexpr uint32_t kSeen = 0x0205, kStarted = GameSettings::kCampaignStartedHint;
  struct Case {
    int level;
    bool newGame;
    uint32_t hints;
  } cases[] = {{1, true, kStarted}, {5, true, kSeen | kStarted}, {1, false, kSeen}, {5, false, kSeen}};
  for (const Case& c : cases) {
    settings_->hintFlags = kSeen;
    // StartLevel is called directly, so only its own handling of the flags shows. Level 5 as a new
    // game keeps 0x0205 and adds the started flag, while level 1 drops the old bits.
    game_->StartLevel(c.level, c.newGame);
    EXPECT_EQ(settings_->hintFlags, c.hints) << c.level << (c.newGame ? " new" : " continued");
  }
  // The campaign map's Play clears the started flag before the level sets it again.
  settings_->hintFlags = kSeen | kStarted;
  game_->OnCommand(game_.get(), CommandStartLevel, 1, 0);
  EXPECT_EQ(settings_->hintFlags, kStarted);
}

TEST_F(LevelStartTest, NoHealthBecomesFullAndOtherHealthStays) {
  for (auto [before, after] : {std::pair<int, int>{0, 100}, {40, 40}, {100, 100}}) {
    settings_->health = static_cast<uint16_t>(before);
    game_->StartLevel(2, false);
    EXPECT_EQ(settings_->health, after) << before;
  }
}

TEST_F(LevelStartTest, ThePlayersTankStartsAndItsCellIsKept) {
  game_->StartLevel(7, true);
  ASSERT_EQ(g_playerStart.calls, 1);
  EXPECT_EQ(g_playerStart.tank, game_->levelObjects.FindByType(0));
  EXPECT_EQ(g_playerStart.level, 7);
  EXPECT_TRUE(g_playerStart.newGame);
  // Centre (122, 72): cell (4, 2).
  EXPECT_EQ(game_->playerStartColumn, 4);
  EXPECT_EQ(game_->playerStartRow, 2);
  // The size is asserted before the first element is read, since an empty list would make the
  // reference below invalid.
  ASSERT_EQ(game_->levelsRead.size(), 1u);
  const std::string& path = game_->levelsRead[0];
  // The compared tail is 19 characters long, and the level number is padded to three digits, so
  // level 7 becomes level007.
  EXPECT_EQ(path.substr(path.size() - 19), "Levels\\level007.pzm");

  // A level without the player's tank leaves the cell as it was.
  game_->levelContent = [](FlowGame& game) { game.ClearWorld(); };
  game_->StartLevel(8, false);
  EXPECT_EQ(g_playerStart.calls, 1);
  EXPECT_EQ(game_->playerStartColumn, 4);
  EXPECT_EQ(game_->playerStartRow, 2);
}

TEST_F(LevelStartTest, TheLevelCountersStartAfresh) {
  struct Case {
    uint16_t goalBefore, goalAfter;
  } cases[] = {{0, 2}, {5, 2}, {1, 1}, {2, 2}};
  // A goal of zero takes the number of enemies, 2, and a larger goal such as 5 is cut to it. A
  // smaller goal of 1 stays, so a level can be won before every enemy is destroyed.
  for (const Case& c : cases) {
    game_->goalCount = c.goalBefore;
    game_->enemiesDestroyed = 9;
    game_->levelScore = 300;
    game_->specialBonusOut = 1;
    game_->StartLevel(3, false);
    EXPECT_EQ(game_->enemyTotal, 2);
    EXPECT_EQ(game_->goalCount, c.goalAfter) << c.goalBefore;
    EXPECT_EQ(game_->enemiesDestroyed, 0);
    EXPECT_EQ(game_->levelScore, 0);
    EXPECT_EQ(game_->specialBonusOut, 0);
  }
}

TEST_F(LevelStartTest, ALevelThatDoesNotReadLeavesNothingToPlay) {
  // The read fails halfway: some objects are in, the rest never came.
  game_->levelReads = false;
  game_->StartLevel(6, true);
  // The objects that did get in before the failure must be removed as well, so the moving list has
  // to be empty.
  EXPECT_EQ(game_->levelObjects.Count(ObjectRegistry::Moving), 0);
  EXPECT_EQ(game_->GetScreen(ScreenLevelLoading), nullptr);
  EXPECT_EQ(ScreenLog().alive, 0);
  EXPECT_TRUE(game_->quitRequest);
  EXPECT_EQ(game_->exitMode, ExitAbnormal);
  EXPECT_EQ(g_playerStart.calls, 0);
}

TEST_F(LevelStartTest, ContinuingTheSavedMissionResetsNothing) {
  game_->resumeReads = true;
  game_->resumeLevel = 23;
  settings_->lives = 2;
  settings_->score = 1234;
  settings_->hintFlags = 0x7;
  game_->OnCommand(game_.get(), CommandContinueGame, 0, 0);
  EXPECT_EQ(game_->currentLevel, 23);
  EXPECT_EQ(settings_->lives, 2);
  EXPECT_EQ(settings_->score, 1234u);
  EXPECT_EQ(settings_->hintFlags, 0x7u);
  EXPECT_NE(game_->GetScreen(ScreenLevelLoading), nullptr);
  // A resumed mission gets its state from the resume path, so no level file may be read on top of
  // it.
  EXPECT_TRUE(game_->levelsRead.empty());
}

}  // namespace
