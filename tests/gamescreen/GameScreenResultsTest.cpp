// The end of a level: the result box, the outcome handed to the application,
// the respawn after a lost life, the score's bonus drops and the screen's
// rising texts.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "game/battlefield/Bonus.h"
#include "game/battlefield/EnemyDirector.h"
#include "game/battlefield/EnemyTanks.h"
#include "game/battlefield/FloatingText.h"
#include "game/battlefield/MissionGoals.h"
#include "game/battlefield/Tank.h"
#include "game/core/GameCommands.h"
#include "game/core/HighScoreTable.h"
#include "game/core/Localization.h"
#include "game/core/WorldObject3D.h"
#include "game/frontend/Button.h"
#include "game/frontend/NameEntryDialog.h"
#include "tests/gamescreen/GameScreenFixture.h"

namespace {

// Type ids the level objects report. RepairedBase returns 16 for a standing base, and the tests
// pass 17 to TypedBuilding for a base in ruins, which turns a lost life into a lost level.
constexpr int kTypeBase1 = 16, kTypeBase1Ruin = 17;

// A base that notes its repair.
class RepairedBase : public WorldObject3D {
 public:
  // Byte 0 makes the base one that a respawn repairs; byte 1 makes it an indicated target.
  RepairedBase(GameApp* owner, uint8_t byte) : WorldObject3D(owner) {
    flags = FlagStatic | FlagBuilding | FlagAlive;
    levelByte = byte;
  }
  int GetTypeId() const override { return kTypeBase1; }
  // Counts the calls and does nothing else, so a test can tell one repair from none or several.
  void Repair() override { ++repairs; }
  int repairs = 0;
};

class ResultsTest : public GameScreenTest {
 protected:
  // Tests that need a certain level set Game().currentLevel before calling this, and set lives,
  // score and outcome flags afterwards so that starting the level cannot replace them.
  GameScreen& Started() {
    auto& screen = MakeScreen();
    screen.StartLevel();
    return screen;
  }
  // Past the level banner, which runs alone.
  GameScreen& Playing() {
    GameScreen& screen = Started();
    // The limit of 1000 frames keeps a banner that never ends from hanging the run; the check
    // below then reports it.
    for (int i = 0; i < 1000 && screen.Message(); ++i) screen.Update();
    EXPECT_EQ(screen.Message(), nullptr);
    return screen;
  }
  // The next drop: this bonus type on the first cell of the view.
  static void QueueDropInTheCorner(GameScreen& screen, int type) {
    // With the camera at 0, 0 a table entry lands two cells further in each direction, so entry
    // (0, 0) drops on grid cell (2, 2).
    screen.cameraX = screen.cameraY = 0;
    screen.spawnIndex = 0;
    screen.bonusColumn[0] = 0;
    screen.bonusRow[0] = 0;
    screen.bonusType[0] = type;
  }
  // The filler's flags must be ones that put it in the Moving list. With flags that sent it
  // elsewhere the count would not rise and the loop would not end.
  void FillTheMovingList() {
    while (Game().levelObjects.Count(ObjectRegistry::Moving) <
           ObjectRegistry::kCapacity[ObjectRegistry::Moving]) {
      Game().levelObjects.Add(new DrawnObject(&Game(), nullptr, "filler", FlagTank | FlagAlive));
    }
  }
  // Keeps the order and the repeats, so comparing the result with a list also catches a command
  // sent twice or too many.
  std::vector<int> Codes() const {
    std::vector<int> codes;
    for (const auto& c : parent_->commands) codes.push_back(c.code);
    return codes;
  }
  // The Sprites list may hold other objects as well; the cast gives null for those and they are
  // skipped.
  int CountBonuses(int kind) {
    int n = 0;
    for (int i = 0; i < Game().levelObjects.Count(ObjectRegistry::Sprites); ++i) {
      auto* bonus = dynamic_cast<Bonus*>(Game().levelObjects.At(ObjectRegistry::Sprites, i));
      if (bonus && bonus->kind == kind) ++n;
    }
    return n;
  }
};

// ------------------------------------------------------------ outcome

enum class Base { None, Standing, Ruin };

// The last three fields have defaults, so a row that expects no health and no name entry can stop
// after the repairs.
struct OutcomeRow {
  const char* name;
  bool won, lost;
  int level;
  int lives;
  Base base;
  uint32_t score;
  // expected
  std::vector<int> codes;
  // Compared only if that command was sent; in rows without it the 0 has no effect.
  intptr_t levelSent;  // id of CommandLevelDone
  int livesAfter;
  int progressAfter;
  // Any resume is deleted before the call, so true means that FinishLevel itself wrote one.
  bool resumeAfter;
  // True needs both signs of a new life: the pending result cleared and the dying flag gone from
  // the tank.
  bool respawned;
  int repairs;
  int healthBefore = 0;
  int healthAfter = 0;
  bool nameEntry = false;  // the name entry opened over the screen
};

class OutcomeTest : public ResultsTest, public ::testing::WithParamInterface<OutcomeRow> {};

// Sets up one end of a level, calls FinishLevel once and checks all it leaves behind. In
// WonAdvances, level 5 won with progress 3 sends level 6, raises progress to 5, writes a resume
// and fills health from 0 to 100.
TEST_P(OutcomeTest, FinishLevel) {
  const OutcomeRow& row = GetParam();
  Game().currentLevel = row.level;
  auto& screen = Started();
  // Stays null unless the row has a standing base, and the repair check is then skipped.
  RepairedBase* base = nullptr;
  if (row.base == Base::Standing) {
    base = new RepairedBase(&Game(), 0);
    Game().levelObjects.Add(base);
    // An indicated-target base is left as it is.
    auto* target = new RepairedBase(&Game(), 1);
    Game().levelObjects.Add(target);
  }
  if (row.base == Base::Ruin) Game().levelObjects.Add(new TypedBuilding(&Game(), kTypeBase1Ruin, 0));
  Settings().lives = static_cast<uint8_t>(row.lives);
  // Progress 3 lies between the levels used: winning level 5 raises it to 5, while winning level 2
  // must leave it at 3.
  Settings().progress = 3;
  Settings().health = static_cast<uint16_t>(row.healthBefore);
  Settings().score = row.score;
  Game().DeleteResume();
  // The tank is dying only in lost rows. In the others a false "respawned" therefore rests on
  // resultPending staying set.
  if (row.lost) tank_->flags |= FlagDying;
  screen.won = row.won;
  screen.lost = row.lost;
  screen.resultPending = 1;
  // Drops what starting the level sent, so that Codes() holds FinishLevel's commands alone.
  parent_->commands.clear();

  screen.FinishLevel();

  EXPECT_EQ(Codes(), row.codes);
  for (const auto& c : parent_->commands) {
    if (c.code == CommandLevelDone) { EXPECT_EQ(c.id, row.levelSent); }
  }
  EXPECT_EQ(Settings().lives, row.livesAfter);
  EXPECT_EQ(Settings().progress, row.progressAfter);
  EXPECT_EQ(Game().ResumeExists(), row.resumeAfter);
  EXPECT_EQ(screen.resultPending == 0 && !tank_->Has(FlagDying), row.respawned);
  if (base) { EXPECT_EQ(base->repairs, row.repairs); }
  // A win with 40 health left keeps the 40, a win with 0 gives 100, and a lost life with others
  // left gives 100. The end of the game leaves the 0.
  EXPECT_EQ(Settings().health, row.healthAfter);
  // When the name entry opens, no command goes out yet: the high scores have to wait for the
  // player's answer.
  EXPECT_EQ(screen.nameDialog != nullptr, row.nameEntry);
}

// A lost life takes one from lives, 3 to 2, but the last one stays at 1 and ends the game, whether
// or not the base stands. The name function supplies the end of each test's name, so names must be
// unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Rows, OutcomeTest,
    ::testing::Values(
        OutcomeRow{"WonAdvances", true, false, 5, 3, Base::None, 0, {CommandLevelDone}, 6, 3, 5,
                   true, false, 0, 0, 100},
        OutcomeRow{"WonBelowProgressKeepsIt", true, false, 2, 3, Base::None, 0, {CommandLevelDone},
                   3, 3, 3, true, false, 0, 0, 100},
        OutcomeRow{"WonKeepsTheHealthLeft", true, false, 5, 3, Base::None, 0, {CommandLevelDone}, 6,
                   3, 5, true, false, 0, 40, 40},
        OutcomeRow{"FinaleEndsTheGame", true, false, 80, 3, Base::None, 0, {CommandHighScores}, 0,
                   3, 80, false, false, 0},
        OutcomeRow{"LostLifeRespawnsAndRepairs", false, true, 5, 3, Base::Standing, 0, {}, 0, 2, 3,
                   true, true, 1, 0, 100},
        OutcomeRow{"LostBaseRestartsTheLevel", false, true, 5, 3, Base::Ruin, 0,
                   {CommandLevelDone}, 5, 2, 3, true, false, 0, 0, 100},
        OutcomeRow{"LastLifeEndsTheGame", false, true, 5, 1, Base::None, 0, {CommandHighScores}, 0,
                   1, 3, false, false, 0},
        OutcomeRow{"LastLifeWithATableScore", false, true, 5, 1, Base::None, 4000000, {}, 0, 1,
                   3, false, false, 0, 0, 0, true},
        OutcomeRow{"LastLifeWithABaseLostEndsTheGame", false, true, 5, 1, Base::Ruin, 0,
                   {CommandHighScores}, 0, 1, 3, false, false, 0},
        OutcomeRow{"Undecided", false, false, 5, 3, Base::None, 0, {}, 0, 3, 3, false, false, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ResultsTest, GameOverWithATableScoreEntersItUnderTheRememberedName) {
  auto& screen = Started();
  Settings().highScores->rememberedName = "ACE";
  Settings().score = 4000000;
  // Hints and score start out non-zero so that the zeros checked at the end show a real reset.
  Settings().hintsOn = 1;
  parent_->commands.clear();
  screen.GameOver();
  // The name entry offers the remembered name; its OK finishes the game.
  auto* entry = dynamic_cast<NameEntryDialog*>(screen.nameDialog);
  ASSERT_NE(entry, nullptr);
  EXPECT_STREQ(entry->Name().CStr(), "ACE");
  EXPECT_TRUE(Codes().empty());
  // Plays the dialog's own OK by handing it its left soft key as the sender. The commands and
  // resets below must come from this call, since none had been sent before it.
  entry->OnCommand(entry->LeftSoftKey(), CommandClicked, ButtonId::kPlay, 0);
  ASSERT_EQ(Codes(), std::vector<int>{CommandHighScores});
  EXPECT_EQ(parent_->commands[0].id, 0);  // the top row
  EXPECT_EQ(parent_->commands[0].pointed, 0);
  EXPECT_EQ(Settings().hintsOn, 0);
  EXPECT_EQ(Settings().score, 0u);
}

// A score of 0 earns no row, so the command goes out at once without a dialog, and its arg of 0
// says that there is no new entry to mark.
TEST_F(ResultsTest, GameOverWithoutATableScoreMarksNoEntry) {
  auto& screen = Started();
  Settings().score = 0;
  parent_->commands.clear();
  screen.GameOver();
  ASSERT_EQ(Codes(), std::vector<int>{CommandHighScores});
  EXPECT_EQ(parent_->commands[0].arg, 0);
}

// ------------------------------------------------------------ result box

struct BoxRow {
  const char* name;
  bool won;
  // The life being played counts as one, so 1 means that losing it ends the game.
  int level, lives;
  bool baseRuin;
  // The id of the language string expected as the headline; the colours below belong to that line.
  int firstText;
  uint8_t red, green, blue;
  int lineCount;
  bool heldForever;
  bool smallFont;  // a won or game-over box; the held boxes of a lost life are big
};

class ResultBoxTest : public ResultsTest, public ::testing::WithParamInterface<BoxRow> {};

// ShowLevelResult picks the box from the outcome, the level, the lives and the state of the base.
// Each row fixes these four and checks the headline, colour, size, hold and font.
TEST_P(ResultBoxTest, Lines) {
  const BoxRow& row = GetParam();
  Game().currentLevel = row.level;
  auto& screen = Started();
  if (row.baseRuin) Game().levelObjects.Add(new TypedBuilding(&Game(), kTypeBase1Ruin, 0));
  Settings().lives = static_cast<uint8_t>(row.lives);
  screen.won = row.won;
  // Exactly one of the two flags is set, so that no row depends on which is looked at first.
  screen.lost = !row.won;
  screen.ShowLevelResult();
  ASSERT_TRUE(screen.ShowsResultBox());
  FloatingText* box = screen.Message();
  ASSERT_NE(box, nullptr);
  // The result box must not stop the game behind it, unlike the level banner.
  EXPECT_FALSE(box->blocking);
  EXPECT_EQ(box->LineCount(), row.lineCount);
  EXPECT_STREQ(box->LineAt(0).text.CStr(), Game().language->GetString(row.firstText).CStr());
  EXPECT_EQ(box->LineAt(0).r, row.red);
  EXPECT_EQ(box->LineAt(0).g, row.green);
  EXPECT_EQ(box->LineAt(0).b, row.blue);
  EXPECT_EQ(box->holdForever != 0, row.heldForever);
  EXPECT_EQ(box->font, row.smallFont ? Game().smallFont : Game().bigFont);
}

// Two rows show the order of the choices. With a ruined base and 3 lives the headline is string
// 11, but with 1 life it is string 10: game over comes before the lost base.
INSTANTIATE_TEST_SUITE_P(
    Rows, ResultBoxTest,
    ::testing::Values(BoxRow{"Won", true, 7, 3, false, 9, 255, 255, 255, 4, false, true},
                      BoxRow{"Finale", true, 80, 3, false, 294, 255, 0, 0, 9, true, true},
                      BoxRow{"LifeLost", false, 7, 3, false, 303, 255, 255, 0, 3, true, false},
                      BoxRow{"BaseLost", false, 7, 3, true, 11, 255, 0, 0, 2, true, false},
                      BoxRow{"GameOver", false, 7, 1, false, 10, 255, 255, 255, 4, false, true},
                      BoxRow{"BaseLostOnTheLastLife", false, 7, 1, true, 10, 255, 255, 255, 4, false,
                             true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ResultsTest, WonBoxShowsTheCountsAndTheOutcomeFollowsItsEnd) {
  Game().currentLevel = 7;
  auto& screen = Started();
  // Three different numbers, so that a count shown on the wrong line is noticed.
  Game().enemiesDestroyed = 12;
  Game().levelScore = 340;
  Settings().score = 5120;
  screen.won = 1;
  screen.ShowLevelResult();
  FloatingText* box = screen.Message();
  ASSERT_NE(box, nullptr);
  EXPECT_STREQ(box->LineAt(1).text.CStr(),
               FormatNumber(Game().language->GetString(109), 12).CStr());
  EXPECT_STREQ(box->LineAt(2).text.CStr(),
               FormatNumber(Game().language->GetString(110), 340).CStr());
  EXPECT_STREQ(box->LineAt(3).text.CStr(),
               FormatNumber(Game().language->GetString(114), 5120).CStr());
  // No blue in the total's colour, which sets it apart from a white line.
  EXPECT_EQ(box->LineAt(3).b, 0);
  parent_->commands.clear();
  int frames = 0;
  // Stops at the first frame without a message. The command must have been sent by that same
  // Update, and exactly once.
  while (screen.Message() && frames < 1000) {
    screen.Update();
    ++frames;
  }
  EXPECT_LT(frames, 1000);
  EXPECT_EQ(Codes(), std::vector<int>{CommandLevelDone});
}

// ------------------------------------------------------------ respawn

enum class Occupant { None, Enemy, DyingEnemy, Friend };

struct RespawnRow {
  const char* name;
  // Any other value moves the start cell along the tank's own row, so 2 means two columns to the
  // right.
  int startColumnShift;  // from the tank's cell; -99 for unset (-1, -1)
  bool offGrid;          // a start cell past the grid
  Occupant occupant;
  bool occupantKilled;
  // The count starts at 1, so 2 means that the occupant was counted as a kill.
  int destroyedAfter;
  bool onStartCell;      // else back on the tank's own cell
};

class RespawnTest : public ResultsTest, public ::testing::WithParamInterface<RespawnRow> {};

// RespawnPlayer has to clear the start cell, or fall back on the tank's own cell if there is no
// usable one, and then bring the tank, its rectangle and the grid into agreement.
TEST_P(RespawnTest, Cases) {
  const RespawnRow& row = GetParam();
  auto& screen = Started();
  // Taken before the call, because the respawn may move the tank.
  int32_t ownColumn = tank_->column, ownRow = tank_->row;
  int32_t column = ownColumn + row.startColumnShift, startRow = ownRow;
  if (row.startColumnShift == -99) column = startRow = -1;
  if (row.offGrid) column = Game().gridColumns + 3;
  Game().playerStartColumn = column;
  Game().playerStartRow = startRow;
  // With 5 enemies in total, one more kill gives 2 and does not decide the mission.
  Game().enemyTotal = 5;
  Game().enemiesDestroyed = 1;
  DrawnObject* other = nullptr;
  if (row.occupant != Occupant::None) {
    uint32_t flags = FlagTank | FlagAlive | FlagOccupiesCell;
    if (row.occupant != Occupant::Friend) flags |= FlagEnemy;
    // A dying tank has lost its alive flag but still holds its cell; its death is already in the
    // count.
    if (row.occupant == Occupant::DyingEnemy) flags = (flags & ~FlagAlive) | FlagDying;
    other = new DrawnObject(&Game(), nullptr, "other", flags);
    PlaceCentre(*other, 0, 0);
    other->column = column;
    other->row = startRow;
    Game().levelObjects.Add(other);
    // The drawn position is 0, 0, so the cell fields and this entry are what tie the occupant to
    // the start cell. Rows with an occupant must therefore keep the start cell on the grid, or
    // this write would go out of bounds.
    Game().occupancyRows[startRow][column] = other;
  }
  tank_->flags = (tank_->flags & ~FlagAlive) | FlagDying;
  screen.lost = 1;
  screen.resultPending = 1;

  screen.RespawnPlayer();

  EXPECT_TRUE(tank_->Has(FlagAlive));
  EXPECT_FALSE(tank_->Has(FlagDying));
  EXPECT_EQ(screen.lost, 0);
  EXPECT_EQ(screen.resultPending, 0);
  // A removed object is marked by a flag and can still be read here; even a friend has to make
  // way.
  if (other) { EXPECT_EQ(other->Has(FlagRemoved), row.occupantKilled); }
  EXPECT_EQ(Game().enemiesDestroyed, row.destroyedAfter);
  int32_t wantColumn = row.onStartCell ? column : ownColumn;
  EXPECT_EQ(tank_->column, wantColumn);
  EXPECT_EQ(tank_->row, ownRow);
  int x = 0, y = 0;
  Game().CellCenter(wantColumn, ownRow, x, y);
  // Rectangles carry 16 fractional bits, while CellCenter gives whole units, hence the shift after
  // finding the middle.
  EXPECT_EQ((tank_->rect.x + tank_->rect.w / 2) >> 16, x);
  // The grid must name the tank in its new cell, or other objects would take that cell for free.
  EXPECT_EQ(GridCellAt(&Game(), wantColumn, ownRow), reinterpret_cast<intptr_t>(tank_));
  EXPECT_EQ(tank_->state, TankStateIdle);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, RespawnTest,
    ::testing::Values(
        RespawnRow{"OwnCellWhenUnset", -99, false, Occupant::None, false, 1, false},
        RespawnRow{"FreeStartCell", 2, false, Occupant::None, false, 1, true},
        RespawnRow{"EnemyOnStartCellIsDestroyedAndCounted", 2, false, Occupant::Enemy, true, 2,
                   true},
        RespawnRow{"DyingEnemyIsNotCountedTwice", 2, false, Occupant::DyingEnemy, true, 1, true},
        RespawnRow{"FriendOnStartCellIsNoKillOfTheEnemy", 2, false, Occupant::Friend, true, 1,
                   true},
        RespawnRow{"StartCellOffTheGridGivesTheOwnCell", 0, true, Occupant::None, false, 1,
                   false}),
    [](const auto& info) { return std::string(info.param.name); });

// The death fade leaves its alpha on the tank; the new life is drawn whole.
TEST_F(ResultsTest, RespawnedTankIsDrawnWithoutTheDeathFade) {
  auto& screen = Started();
  // No health left makes the tank's own Update begin the death; the two checks below make sure
  // that there is a fade to undo.
  Settings().health = 0;
  for (int frame = 0; frame < 5; ++frame) tank_->Update();
  ASSERT_TRUE(tank_->Has(FlagDying));
  ASSERT_NE(tank_->fadeAlpha, 0) << "the death fade has begun";
  screen.lost = 1;
  screen.RespawnPlayer();
  // The new life has a spawning phase of its own that must run out before the alpha is judged.
  for (int frame = 0; frame < 1000 && tank_->spawning; ++frame) tank_->Update();
  ASSERT_EQ(tank_->spawning, 0);
  EXPECT_EQ(tank_->fadeAlpha, 0);
  EXPECT_EQ(tank_->fadeStep, 0);
  // Also back at its full value, so that the next death does not start partway through.
  EXPECT_EQ(tank_->dyingFrames, Tank::kDyingFrames);
}

TEST_F(ResultsTest, RespawnDropsTheWeaponsAndSpeedCollected) {
  auto& screen = Started();
  Settings().weaponLevel = 5;
  int32_t start = Game().metrics.Speed(SpeedMetric::kPlayerStartSpeed);
  int32_t step = Game().metrics.Speed(SpeedMetric::kPlayerSpeedStep);
  ASSERT_GT(step, 256);
  Settings().playerSpeed = start + 3 * step;  // three steps collected: two come back
  screen.lost = 1;
  screen.RespawnPlayer();
  // Weapon level 5 gives back four drops, one fewer than the level, just as three speed steps give
  // back two.
  EXPECT_EQ(CountBonuses(BonusWeapon), 4);
  EXPECT_EQ(CountBonuses(BonusSpeed), 2);
  // A new life starts from the level's own weapon and speed.
  EXPECT_EQ(Settings().playerSpeed, start);
}

// ------------------------------------------------------------ score and drops

TEST_F(ResultsTest, OneLargeScoreQueuesOneDropAndTheNextNeedsTheNewGap) {
  auto& screen = Started();
  int queued = screen.queuedSpawns;
  uint32_t before = Settings().score;
  screen.AddScore(5000);
  EXPECT_EQ(screen.queuedSpawns, queued + 1);
  EXPECT_EQ(Settings().score, before + 5000);
  int gap = screen.dropGap;
  EXPECT_GE(gap, 80);
  EXPECT_LT(gap, 220);
  screen.AddScore(gap);
  EXPECT_EQ(screen.queuedSpawns, queued + 1);
  screen.AddScore(1);
  EXPECT_EQ(screen.queuedSpawns, queued + 2);
}

struct DropRow {
  const char* name;
  int type;
  int level;
  bool specialOut;
  bool cellTaken;
  bool decided;
  bool placed;
  // The index starts at 69: 70 means that the entry was used up, 69 that it is kept for a later
  // try.
  int indexAfter;
};

class DropTest : public ResultsTest, public ::testing::WithParamInterface<DropRow> {};

TEST_P(DropTest, QueuedBonus) {
  const DropRow& row = GetParam();
  Game().currentLevel = row.level;
  auto& screen = Started();
  screen.cameraX = screen.cameraY = 0;
  // Index 69 reads entry 5, since 69 - 64 = 5, but the index itself goes on to 70 and is not
  // wrapped.
  screen.spawnIndex = 64 + 5;  // the table wraps
  screen.bonusColumn[5] = 3;
  screen.bonusRow[5] = 4;
  screen.bonusType[5] = row.type;
  Game().specialBonusOut = row.specialOut;
  // The table's column 3 and row 4, each two cells further in with the camera at 0, 0.
  const int column = 5, cellRow = 6;
  // A marker value in place of an object pointer; it may be compared but must not be followed.
  if (row.cellTaken) Game().occupancyRows[cellRow][column] = reinterpret_cast<WorldObject*>(kCellBlocked);
  // No enemies are left, so the mission is decided and nothing more may drop.
  if (row.decided) Game().enemiesDestroyed = Game().enemyTotal;
  // The counts before the drop serve twice: they show whether something was added, and they are
  // the index at which a newly added object is found.
  int sprites = Game().levelObjects.Count(ObjectRegistry::Sprites);
  int moving = Game().levelObjects.Count(ObjectRegistry::Moving);
  ASSERT_NE(Game().enemyDirector, nullptr);
  const int steered = Game().enemyDirector->Count();

  EXPECT_EQ(screen.SpawnQueuedBonus(), row.placed);
  EXPECT_EQ(screen.spawnIndex, row.indexAfter);
  WorldObject* made = nullptr;
  // Type 6 is a tank: it joins the Moving list and takes its grid cell. The other types become
  // sprites.
  if (row.type == 6 && row.placed) {
    ASSERT_EQ(Game().levelObjects.Count(ObjectRegistry::Moving), moving + 1);
    made = Game().levelObjects.At(ObjectRegistry::Moving, moving);
    EXPECT_NE(dynamic_cast<GoodTankBonus*>(made), nullptr);
    EXPECT_EQ(GridCellAt(&Game(), column, cellRow), reinterpret_cast<intptr_t>(made));
    EXPECT_EQ(Game().specialBonusOut, 1);
    // The director steers it from the drop on.
    ASSERT_EQ(Game().enemyDirector->Count(), steered + 1);
    EXPECT_EQ(Game().enemyDirector->Entry(steered), made);
  } else if (row.placed) {
    ASSERT_EQ(Game().levelObjects.Count(ObjectRegistry::Sprites), sprites + 1);
    auto* bonus = dynamic_cast<Bonus*>(Game().levelObjects.At(ObjectRegistry::Sprites, sprites));
    ASSERT_NE(bonus, nullptr);
    EXPECT_EQ(bonus->kind, row.type);
    EXPECT_NE(bonus->fadingIn, 0);
    made = bonus;
  } else {
    EXPECT_EQ(Game().levelObjects.Count(ObjectRegistry::Sprites), sprites);
    EXPECT_EQ(Game().levelObjects.Count(ObjectRegistry::Moving), moving);
    // A refused drop must not mark the bonus tank as out, or the level would never get one.
    EXPECT_EQ(Game().specialBonusOut, row.specialOut);
  }
  if (!made || row.type != 6) { EXPECT_EQ(Game().enemyDirector->Count(), steered); }
  if (made) {
    int x = 0, y = 0;
    Game().CellCenter(column, cellRow, x, y);
    EXPECT_EQ((made->rect.x + made->rect.w / 2) >> 16, x);
    EXPECT_EQ((made->rect.y + made->rect.h / 2) >> 16, y);
  }
}

// Levels 8 and 7 show the rule for the bonus tank: 8 divides by four and 7 does not. Every refusal
// but that of a decided mission uses the entry up, so a blocked entry cannot hold up those after
// it.
INSTANTIATE_TEST_SUITE_P(
    Rows, DropTest,
    ::testing::Values(DropRow{"Shield", 0, 3, false, false, false, true, 70},
                      DropRow{"Speed", 5, 3, false, false, false, true, 70},
                      DropRow{"TakenCellUsesTheEntryUp", 2, 3, false, true, false, false, 70},
                      DropRow{"DecidedMissionKeepsTheEntry", 2, 3, false, false, true, false, 69},
                      DropRow{"BonusTankOnAFourthLevel", 6, 8, false, false, false, true, 70},
                      DropRow{"BonusTankOnlyOnce", 6, 8, true, false, false, false, 70},
                      DropRow{"NoBonusTankOnOtherLevels", 6, 7, false, false, false, false, 70}),
    [](const auto& info) { return std::string(info.param.name); });

// A full list deletes what it cannot take: the drop then is no drop, and the
// grid keeps no pointer to it.
TEST_F(ResultsTest, BonusTankRefusedByAFullListLeavesNothingBehind) {
  // Level 4 allows the bonus tank, so the full list is the one reason left for refusing it.
  Game().currentLevel = 4;
  auto& screen = Started();
  QueueDropInTheCorner(screen, 6);
  FillTheMovingList();
  EXPECT_FALSE(screen.SpawnQueuedBonus());
  EXPECT_EQ(GridCellAt(&Game(), 2, 2), kCellEmpty);
  EXPECT_EQ(Game().specialBonusOut, 0);
}

TEST_F(ResultsTest, BonusRefusedByAFullListIsNotPlaced) {
  auto& screen = Started();
  QueueDropInTheCorner(screen, 1);
  // Plain bonuses are looked for among the sprites elsewhere, yet a full Moving list has to stop
  // them too, both from the queue and through PlaceOnFreeCell.
  FillTheMovingList();
  EXPECT_FALSE(screen.SpawnQueuedBonus());
  EXPECT_FALSE(screen.PlaceOnFreeCell(BonusShield));
}

TEST_F(ResultsTest, QueuedDropIsTakenOffWhenPlaced) {
  // The banner must be gone first, because while it runs Update does not get as far as the queue.
  auto& screen = Playing();
  screen.cameraX = screen.cameraY = 0;
  // All entries are alike, so the result does not depend on where spawnIndex stands after the
  // start.
  for (int i = 0; i < GameScreen::kBonusTableSize; ++i) {
    screen.bonusColumn[i] = 1;
    screen.bonusRow[i] = 1;
    screen.bonusType[i] = 0;
  }
  screen.queuedSpawns = 1;
  screen.Update();
  EXPECT_EQ(screen.queuedSpawns, 0);
  EXPECT_EQ(CountBonuses(BonusShield), 1);
}

// ------------------------------------------------------------ rising texts

TEST_F(ResultsTest, FourRisingTextsTakenInTurn) {
  auto& screen = Playing();
  std::vector<ScoreText*> seen;
  // Five requests for four texts: the fifth returns the first one again, which leaves text 1 next
  // in turn for ShowScoreText below.
  for (int i = 0; i < 5; ++i) seen.push_back(screen.NextScoreText());
  EXPECT_EQ(seen[0], screen.ScoreTextAt(0));
  EXPECT_EQ(seen[3], screen.ScoreTextAt(3));
  EXPECT_EQ(seen[4], seen[0]);
  screen.ShowScoreText("+200", 600, 450);
  FloatingText* text = screen.ScoreTextAt(1);
  ASSERT_EQ(text->LineCount(), 1);
  EXPECT_STREQ(text->LineAt(0).text.CStr(), "+200");
  EXPECT_EQ(text->LineAt(0).b, 96);
  // The given y is the middle of the line, so its top lies half a line height above 450.
  EXPECT_EQ(text->LineAt(0).y, 450 - text->LineHeight() / 2);
  int y = text->LineAt(0).y;
  screen.Update();
  EXPECT_EQ(text->LineAt(0).y, y - 2) << "the screen moves its rising texts";
}

}  // namespace

namespace {

// ------------------------------------------------------------ pulse wave

TEST_F(ResultsTest, PulseSquareTakesTheLastHitPointsOfEnemyTanksOnly) {
  // The square runs from 400 to 500 both ways. The two enemy tanks in it drop to -1, while the
  // bonus tank and the player's tank, also inside, keep their 40, as does the enemy at 700, 700.
  auto& screen = Started();
  auto place = [this](Tank* tank, int x, int y) {
    PlaceCentre(*tank, x, y);
    tank->hitPoints = 40;
    Game().levelObjects.Add(tank);
    return tank;
  };
  // Each tank is placed by its centre, and all start with the same 40 hit points, so any change
  // comes from the pulse.
  Tank* inside1 = place(new Tank1(&Game()), 410, 410);
  Tank* inside5 = place(new Tank5(&Game()), 480, 420);
  Tank* bonusTank = place(new GoodTankBonus(&Game()), 430, 470);
  Tank* outside = place(new Tank2(&Game()), 700, 700);
  tank_->hitPoints = 40;
  PlaceCentre(*tank_, 450, 450);
  screen.KillTanksInSquare(400, 400, 100, 100);
  EXPECT_EQ(inside1->hitPoints, -1);
  EXPECT_EQ(inside5->hitPoints, -1);
  EXPECT_EQ(bonusTank->hitPoints, 40);
  EXPECT_EQ(outside->hitPoints, 40);
  EXPECT_EQ(tank_->hitPoints, 40);
  // A square far out of the map's range meets nothing and wraps nowhere.
  screen.KillTanksInSquare(INT32_MAX - 10, INT32_MIN + 10, 50, 50);
  EXPECT_EQ(outside->hitPoints, 40);
}

}  // namespace
