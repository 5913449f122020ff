// Won and lost from the level's goal flags and counters, the banner's goal
// text, and the localised one-number formats.
#include <gtest/gtest.h>

#include <string>

#include "game/battlefield/MissionGoals.h"
#include "game/core/Localization.h"
#include "tests/gamescreen/GameScreenFixture.h"

namespace {

constexpr int kHouseType = 12;

enum class Tank { Alive, Dying, Removed, None };
// An indicated target among the moving objects, or a building one.
enum class Target { None, Standing, Dying, BuildingStanding, BuildingDying };

struct GoalRow {
  const char* name;
  // 0 asks for all enemies, 0x1 for a number of them and 0x10 for the indicated targets; 0x11
  // needs both. 0x4 alone asks for nothing that is checked, so the level is won at once.
  uint16_t flags;
  uint16_t total, destroyed, count;
  Target target;
  Tank tank;
  int ruinType;        // 0 for none
  // With 0 the ruin of a base loses the mission. With 2 the same ruin type is no loss, and
  // RuinOfATargetBase is won on its 3 of 3 enemies.
  uint8_t ruinByte;
  bool won, lost;
};

class MissionGoalsTest : public GameScreenTest, public ::testing::WithParamInterface<GoalRow> {};

TEST_P(MissionGoalsTest, WonAndLost) {
  const GoalRow& row = GetParam();
  auto& screen = MakeScreen();
  Game().goalFlags = row.flags;
  Game().enemyTotal = row.total;
  Game().enemiesDestroyed = row.destroyed;
  Game().goalCount = row.count;
  if (row.target == Target::BuildingStanding || row.target == Target::BuildingDying) {
    // The last argument, 1, marks the building as an indicated target, as levelByte does for the
    // moving object below. A target counts as done as soon as it is dying; it need not have left
    // the list.
    auto* building = new TypedBuilding(&Game(), kHouseType, 1);
    if (row.target == Target::BuildingDying) building->flags |= FlagDying;
    Game().levelObjects.Add(building);
  } else if (row.target != Target::None) {
    auto* target = new DrawnObject(&Game(), nullptr, "target", FlagTank | FlagAlive | FlagEnemy);
    target->levelByte = 1;
    if (row.target == Target::Dying) target->flags |= FlagDying;
    Game().levelObjects.Add(target);
  }
  if (row.ruinType) Game().levelObjects.Add(new TypedBuilding(&Game(), row.ruinType, row.ruinByte));
  if (row.tank == Tank::Dying) tank_->flags |= FlagDying;
  if (row.tank == Tank::Removed) tank_->flags |= FlagRemoved;
  if (row.tank == Tank::None) screen.playerTank = nullptr;
  uint8_t won = 9, lost = 9;
  MissionGoals(&Game()).Check(won, lost);
  EXPECT_EQ(won, row.won ? 1 : 0);
  EXPECT_EQ(lost, row.lost ? 1 : 0);
  // The screen asks the same goals.
  screen.CheckMission(won, lost);
  EXPECT_EQ(won, row.won ? 1 : 0);
  EXPECT_EQ(lost, row.lost ? 1 : 0);
}

// A loss beats a win: TankDyingOnTheWinningCheck and Base1Ruin have 3 of 3 enemies and are still
// only lost. A wanted count of 0 or above the total stands for all enemies, so 9 of 10 with 0, and
// 4 of 5 with 7, are not enough. With 0x10 alone the enemy counter does not matter: 5 of 5 with
// the target standing is not won, and 0 of 5 with it dying is. Among the base types, 17 and 19
// lose the mission while 16 does not.
INSTANTIATE_TEST_SUITE_P(
    Rows, MissionGoalsTest,
    ::testing::Values(
        GoalRow{"AllEnemiesOneLeft", 0, 3, 2, 0, Target::None, Tank::Alive, 0, 0, false, false},
        GoalRow{"AllEnemiesDone", 0, 3, 3, 0, Target::None, Tank::Alive, 0, 0, true, false},
        GoalRow{"CountReached", 0x1, 10, 4, 4, Target::None, Tank::Alive, 0, 0, true, false},
        GoalRow{"CountNotReached", 0x1, 10, 3, 4, Target::None, Tank::Alive, 0, 0, false, false},
        GoalRow{"CountZeroMeansAll", 0x1, 10, 9, 0, Target::None, Tank::Alive, 0, 0, false, false},
        GoalRow{"CountAboveTotalMeansAll", 0x1, 5, 4, 7, Target::None, Tank::Alive, 0, 0, false,
                false},
        GoalRow{"TargetStanding", 0x10, 5, 0, 0, Target::Standing, Tank::Alive, 0, 0, false, false},
        GoalRow{"TargetDying", 0x10, 5, 0, 0, Target::Dying, Tank::Alive, 0, 0, true, false},
        GoalRow{"BuildingTargetStanding", 0x10, 5, 5, 0, Target::BuildingStanding, Tank::Alive, 0, 0,
                false, false},
        GoalRow{"BuildingTargetDying", 0x10, 5, 0, 0, Target::BuildingDying, Tank::Alive, 0, 0, true,
                false},
        GoalRow{"BothCountMissing", 0x11, 5, 1, 2, Target::Dying, Tank::Alive, 0, 0, false, false},
        GoalRow{"BothTargetMissing", 0x11, 5, 2, 2, Target::Standing, Tank::Alive, 0, 0, false,
                false},
        GoalRow{"BothDone", 0x11, 5, 2, 2, Target::Dying, Tank::Alive, 0, 0, true, false},
        GoalRow{"OtherBitsWinAtOnce", 0x4, 5, 0, 0, Target::Standing, Tank::Alive, 0, 0, true,
                false},
        GoalRow{"TankDyingOnTheWinningCheck", 0, 3, 3, 0, Target::None, Tank::Dying, 0, 0, false,
                true},
        GoalRow{"TankRemoved", 0, 3, 0, 0, Target::None, Tank::Removed, 0, 0, false, true},
        GoalRow{"NoTank", 0, 3, 0, 0, Target::None, Tank::None, 0, 0, false, true},
        GoalRow{"Base1Ruin", 0, 3, 3, 0, Target::None, Tank::Alive, 17, 0, false, true},
        GoalRow{"Base2Ruin", 0, 3, 0, 0, Target::None, Tank::Alive, 19, 0, false, true},
        GoalRow{"RuinOfATargetBase", 0, 3, 3, 0, Target::None, Tank::Alive, 17, 2, true, false},
        GoalRow{"StandingBaseIsNoLoss", 0, 3, 3, 0, Target::None, Tank::Alive, 16, 0, true,
                false}),
    [](const auto& info) { return std::string(info.param.name); });

// No screen is made here, so there is no player tank to find, which counts as lost. Goals built
// without a game still answer: lost, and not won.
TEST_F(GameScreenTest, NoScreenMeansLost) {
  MissionGoals goals(&Game());
  EXPECT_TRUE(goals.IsLost());
  EXPECT_TRUE(MissionGoals().IsLost());
  EXPECT_FALSE(MissionGoals().IsWon());
}

// ------------------------------------------------------------ goal text

struct GoalTextRow {
  const char* name;
  const char* title;
  // The expected text with {N} for localised text N ({329:26} formatted).
  const char* expected;
};

// Builds the expected text from the game's own localised strings, so the rows do not repeat their
// wording. Every { in a pattern needs a closing }, and a number has to follow it, since std::stoi
// throws when it finds none.
std::string Expand(GameApp& game, const std::string& pattern) {
  std::string out;
  for (size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] != '{') {
      out += pattern[i];
      continue;
    }
    size_t close = pattern.find('}', i);
    std::string inside = pattern.substr(i + 1, close - i - 1);
    size_t colon = inside.find(':');
    String text = game.language->GetString(std::stoi(inside.substr(0, colon)));
    if (colon != std::string::npos) text = FormatNumber(text, std::stoi(inside.substr(colon + 1)));
    out += text.CStr() ? text.CStr() : "";
    i = close;
  }
  return out;
}

class GoalTextTest : public GameScreenTest, public ::testing::WithParamInterface<GoalTextRow> {};

TEST_P(GoalTextTest, Text) {
  const GoalTextRow& row = GetParam();
  String text = BuildGoalText(&Game(), row.title);
  EXPECT_EQ(std::string(text.CStr()), Expand(Game(), row.expected));
}

// The title is kept up to its first backslash; then come two backslashes, the goals with one
// between them, and a full stop. Goals follow the fixed order 328 to 331, not their order in the
// title, as the Z row shows, and a repeated phrase gives one line. Of two counts the earlier in
// the title need not win: the X row names 45 before 19 and expects 19. Matching is case-sensitive,
// so W gets no goal.
INSTANTIATE_TEST_SUITE_P(
    Rows, GoalTextTest,
    ::testing::Values(
        GoalTextRow{"NoPhrase", "Quiet valley", "Quiet valley."},
        GoalTextRow{"CountAndDefend", "Outpost\\Destroy 26 tanks\\Defend the base",
                    "Outpost\\\\{329:26}\\{331}."},
        GoalTextRow{"AllEnemies", "Ridge\\Destroy all enemy tanks", "Ridge\\\\{328}."},
        GoalTextRow{"FirstCountWins", "X Destroy 45 and Destroy 19 ", "X Destroy 45 and Destroy 19 \\\\{329:19}."},
        GoalTextRow{"TargetsOnce", "Y\\Destroy all indicated targets, Destroy indicated target",
                    "Y\\\\{330}."},
        GoalTextRow{"AllGroupsInOrder",
                    "Z\\Defend\\Destroy indicated targets\\Destroy 50 \\Destroy all enemy tanks",
                    "Z\\\\{328}\\{329:50}\\{330}\\{331}."},
        GoalTextRow{"CaseAsWritten", "W\\destroy all enemy tanks", "W."}),
    [](const auto& info) { return std::string(info.param.name); });

struct FormatRow {
  const char* name;
  const char* format;
  int number;
  const char* expected;
};

class FormatNumberTest : public ::testing::TestWithParam<FormatRow> {};

TEST_P(FormatNumberTest, Text) {
  const FormatRow& row = GetParam();
  EXPECT_STREQ(FormatNumber(row.format, row.number).CStr(), row.expected);
}

// Only the first %d is replaced, and %% becomes a single %. Other sequences are copied as plain
// text, so a format with %s or %n never reads an argument that was not passed.
INSTANTIATE_TEST_SUITE_P(
    Rows, FormatNumberTest,
    ::testing::Values(FormatRow{"Plain", "Destroyed: %d", 7, "Destroyed: 7"},
                      FormatRow{"OnlyTheFirstTakesIt", "%d of %d", 3, "3 of %d"},
                      FormatRow{"PercentSign", "%d%% done", 50, "50% done"},
                      FormatRow{"StringsStayText", "%s and %n %d", -4, "%s and %n -4"},
                      FormatRow{"TrailingPercent", "score %", 1, "score %"},
                      FormatRow{"NoNumber", "Well done", 1, "Well done"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
