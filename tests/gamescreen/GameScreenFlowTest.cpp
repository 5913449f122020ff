// Level start, the frame's overlays, the mission polling and the result
// delay, the commands of the pause menu and the name entry.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>

#include "game/battlefield/BannerWrap.h"
#include "game/battlefield/FloatingText.h"
#include "game/core/Localization.h"
#include "game/core/GroundMap.h"
#include "game/core/HighScoreTable.h"
#include "tests/gamescreen/GameScreenFixture.h"

namespace {

// A mission that is decided at a chosen check (counting from 1; the level
// start's own check is the first).
class ScriptedScreen : public GameScreen {
 public:
  using GameScreen::GameScreen;
  // Stands in for the real mission check: the verdict depends on the call count alone. The counter
  // goes up before the comparison, so decideAt = 1 decides on the very first call, and each later
  // call gives the same verdict. The two flags are never both set; decideLost picks which one.
  void CheckMission(uint8_t& isWon, uint8_t& isLost) override {
    ++checks;
    bool decided = checks >= decideAt;
    isWon = decided && !decideLost;
    isLost = decided && decideLost;
  }
  int checks = 0;
  // With this default the mission stays open for the whole test; a test that wants a verdict sets
  // a number before StartLevel, which already makes check 1.
  int decideAt = INT_MAX;
  bool decideLost = false;
};

struct DelayRow {
  const char* name;
  int decideAt;       // check number that decides
  bool withTitle;     // the banner carries goal lines too
  // Counted from the first update after the banner. Check 2 falls on update 33, so the box opens
  // on 33 + 100 = 133; check 3 falls on update 66, which gives 166. A mission decided by the level
  // start's own check skips the wait and opens the box on update 1.
  int expectedUpdate; // update on which the result box opens
};

class ResultDelayTest : public GameScreenTest, public ::testing::WithParamInterface<DelayRow> {};

TEST_P(ResultDelayTest, ResultBoxOpensOnTheHundredthUpdateAfterTheDecidingCheck) {
  const DelayRow& row = GetParam();
  Game().levelTitle = row.withTitle ? "Hold the bridge" : "";
  auto& screen = MakeScreen<ScriptedScreen>();
  screen.decideAt = row.decideAt;
  screen.StartLevel();
  int bannerUpdates = 0;
  // The message is tested for null before its blocking flag is read, because it disappears once
  // the banner is done. The cap of 1000 turns a banner that never ends into a failed expectation
  // instead of a hang.
  while (screen.Message() && screen.Message()->blocking && bannerUpdates < 1000) {
    screen.Update();
    ++bannerUpdates;
  }
  // The banner runs alone and its updates do not count, unless the mission
  // was decided before it could show.
  EXPECT_EQ(bannerUpdates > 0, row.decideAt > 1);
  int update = 0;
  // If the box never opens, the loop stops at 1000, which matches no row, so the comparison below
  // fails.
  while (!screen.ShowsResultBox() && update < 1000) {
    screen.Update();
    ++update;
  }
  EXPECT_EQ(update, row.expectedUpdate);
  // Once decided the mission is never asked again.
  int checksAtResult = screen.checks;
  // 200 updates span six polling intervals of 33 frames, so a poll that was still running would
  // raise the counter.
  Updates(200);
  EXPECT_EQ(screen.checks, checksAtResult);
  // The deciding check was also the last one: no further check slipped in during the 100 updates
  // of delay.
  EXPECT_EQ(checksAtResult, row.decideAt);
}

// The level start checks once (check 1); the updates check every 33rd frame.
INSTANTIATE_TEST_SUITE_P(Rows, ResultDelayTest,
                         ::testing::Values(DelayRow{"FirstPoll", 2, false, 133},
                                           DelayRow{"SecondPoll", 3, false, 166},
                                           DelayRow{"FirstPollWithTitle", 2, true, 133},
                                           DelayRow{"DecidedAtStart", 1, false, 1},
                                           DelayRow{"DecidedAtStartWithTitle", 1, true, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameScreenTest, ResumedLevelAlreadyDecidedShowsNoBannerAndExplodesTheDyingTank) {
  Game().levelTitle = "Hold the bridge";
  auto& screen = MakeScreen<ScriptedScreen>();
  screen.decideAt = 1;
  screen.decideLost = true;
  // The flag has to be set between MakeScreen, which creates the tank, and StartLevel, which
  // reacts to a tank that is already dying.
  tank_->flags |= FlagDying;
  // Taken just before the level start, so that the growth checked below comes from StartLevel and
  // not from loading the screen.
  int spritesBefore = Game().levelObjects.Count(ObjectRegistry::Sprites);
  screen.StartLevel();
  EXPECT_EQ(screen.Message(), nullptr);
  EXPECT_TRUE(screen.lost);
  EXPECT_GT(Game().levelObjects.Count(ObjectRegistry::Sprites), spritesBefore);
  // One update is enough here: a verdict reached at the level start does not go through the delay
  // of 100 updates.
  screen.Update();
  EXPECT_TRUE(screen.ShowsResultBox());
}

TEST_F(GameScreenTest, BannerShowsStageAndWrappedGoalAndHoldsTheWorld) {
  // Eight levels make a stage: (11 - 1) / 8 + 1 = 2 and (11 - 1) % 8 + 1 = 3, hence the "2-3"
  // looked for in the first line.
  Game().currentLevel = 11;  // stage 2, step 3
  // The doubled backslash is one character in the string; it ends a banner line, so the title and
  // the goal become separate lines.
  Game().levelTitle = "Cross the river\\Destroy all enemy tanks";
  auto& screen = MakeScreen();
  // The log may be null only because this test never draws: DrawnObject::Draw writes through the
  // pointer, while Update just counts.
  auto* other = new DrawnObject(&Game(), nullptr, "enemy", FlagTank | FlagAlive | FlagEnemy);
  Game().levelObjects.Add(other);
  screen.StartLevel();
  ASSERT_NE(screen.Message(), nullptr);
  ASSERT_TRUE(screen.Message()->blocking);
  const FloatingText& text = *screen.Message();
  // The stage line, the title line and at least one goal line; the indexing below relies on this,
  // so it is an ASSERT.
  ASSERT_GE(text.LineCount(), 3);
  EXPECT_NE(std::string(text.LineAt(0).text.CStr()).find("2-3"), std::string::npos);
  // The leading blank comes from the banner wrap, which puts one before each word that does not
  // open a wrapped line.
  EXPECT_STREQ(text.LineAt(1).text.CStr(), " Cross the river");
  EXPECT_EQ(text.LineAt(1).r, 255);
  EXPECT_EQ(text.LineAt(1).b, 0);
  // The goal phrase became its localised line, closed by the full stop.
  String goal = Game().language->GetString(328);
  std::string last = text.LineAt(text.LineCount() - 1).text.CStr();
  EXPECT_EQ(last, std::string(" ") + goal.CStr() + ".");
  // A single update with the banner up must not reach the level's objects, so the enemy's counter
  // stays at 0.
  screen.Update();
  EXPECT_EQ(other->updates, 0);
}

TEST_F(GameScreenTest, OneCharacterTitleGivesOnlyTheStageLine) {
  Game().levelTitle = "x";
  auto& screen = MakeScreen();
  screen.StartLevel();
  ASSERT_NE(screen.Message(), nullptr);
  EXPECT_EQ(screen.Message()->LineCount(), 1);
}

// ------------------------------------------------------------ banner wrap

struct WrapRow {
  const char* name;
  const char* text;
  int width;
  // The expected lines, blanks included. At width 81, " aaaa bbbb cccc" would take 15 * 6 = 90 of
  // the 61 usable pixels, so "cccc" moves to the next line and opens it without a blank. A word of
  // 12 letters takes 72 pixels, too wide for any line, and is still kept whole.
  std::vector<std::string> lines;
};

class BannerWrapTest : public ::testing::TestWithParam<WrapRow> {};

TEST_P(BannerWrapTest, Lines) {
  // Six pixels a character, the blank included.
  auto measure = [](const char* text) { return static_cast<int>(std::strlen(text)) * 6; };
  std::vector<std::string> got;
  for (const String& line : WrapBannerText(measure, GetParam().text, GetParam().width)) {
    // CStr() can be null, and building a std::string from a null pointer is undefined, so null is
    // turned into an empty string.
    got.push_back(line.CStr() ? line.CStr() : "");
  }
  EXPECT_EQ(got, GetParam().lines);
}

// Width 81 leaves 61 pixels: " aaaa bbbb" (60) fits, a third word does not.
INSTANTIATE_TEST_SUITE_P(
    Rows, BannerWrapTest,
    ::testing::Values(
        WrapRow{"FitsOnOneLine", "Take the bridge", 240, {" Take the bridge"}},
        WrapRow{"BackslashesEndLines", "Title\\\\Goal one\\Goal two.", 240,
                {" Title", " ", " Goal one", " Goal two."}},
        WrapRow{"WrapOpensLineWithoutBlank", "aaaa bbbb cccc", 81, {" aaaa bbbb", "cccc"}},
        WrapRow{"WrappedLineTakesMoreWords", "aaaa bbbb cccc dd", 81,
                {" aaaa bbbb", "cccc dd"}},
        WrapRow{"LongWordAtBackslashStandsAlone", "aaaa bbbbbbbbbbbb\\cc", 81,
                {" aaaa", "bbbbbbbbbbbb", " cc"}},
        WrapRow{"LineBreakEndsLine", "one\ntwo", 240, {" one", " two"}}),
    [](const auto& info) { return std::string(info.param.name); });

// ------------------------------------------------------------ the grid

struct MapSizeRow {
  const char* name;
  int width, height;
  // The size has to be judged at full width: cut to 16 bits, 65600 becomes 64 and (64 - 1) / 25 +
  // 1 = 3 cells, which would look like an acceptable map.
  bool accepted;
};

class LevelGridTest : public GameScreenTest, public ::testing::WithParamInterface<MapSizeRow> {};

TEST_P(LevelGridTest, GridOnlyFromAnAcceptedMapSize) {
  const MapSizeRow& row = GetParam();
  auto& screen = MakeScreen(row.width, row.height, 100, 100);
  screen.StartLevel();
  if (row.accepted) {
    EXPECT_EQ(Game().quitRequest, 0);
    ASSERT_NE(Game().occupancyRows, nullptr);
    // Cells are 25 pixels wide and a partly covered one counts. 240 gives 239 / 25 + 1 = 10
    // columns, while 500, an exact multiple, gives 499 / 25 + 1 = 20 and no empty extra one.
    EXPECT_EQ(Game().gridColumns, (row.width - 1) / 25 + 1);
    EXPECT_EQ(Game().gridRows, (row.height - 1) / 25 + 1);
    // Rows come first in the index. The tank's row and column were set by PlaceCentre when the
    // screen was made; the level start enters the tank in that cell.
    EXPECT_EQ(Game().occupancyRows[tank_->row][tank_->column], tank_);
  } else {
    // A refused size ends the application with the abnormal exit mode, and no grid is left behind.
    EXPECT_EQ(Game().quitRequest, 1);
    EXPECT_EQ(Game().exitMode, ExitAbnormal);
    EXPECT_EQ(Game().occupancyRows, nullptr);
  }
}

// A 16-bit pixel wraps: 70000 would give a grid of 178 columns (past the 80
// cell origins), 65600 one of 3.
INSTANTIATE_TEST_SUITE_P(Rows, LevelGridTest,
                         ::testing::Values(MapSizeRow{"Small", 240, 320, true},
                                           MapSizeRow{"Largest", 2000, 2000, true},
                                           MapSizeRow{"ExactCells", 500, 250, true},
                                           MapSizeRow{"Empty", 0, 320, false},
                                           MapSizeRow{"PastTheGround", 2001, 320, false},
                                           MapSizeRow{"WrapsWide", 70000, 320, false},
                                           MapSizeRow{"WrapsToSmall", 320, 65600, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// ------------------------------------------------------------ commands

enum class Effect { None, PauseOpen, PauseClosedButtonBack, MainMenu, HighScores, FocusCleared };

struct CommandRow {
  const char* name;
  bool pauseFirst;
  int code;
  intptr_t id;
  // Whether OnCommand returns non-zero. This is separate from the effect: an unknown choice in the
  // menu (4242) is handled and yet changes nothing.
  bool handled;
  Effect effect;
};

class OnCommandTest : public GameScreenTest, public ::testing::WithParamInterface<CommandRow> {};

TEST_P(OnCommandTest, Table) {
  const CommandRow& row = GetParam();
  auto& screen = MakeScreen();
  screen.StartLevel();
  // The button must exist before the pause menu opens, so that the rows can see it taken away and
  // brought back.
  screen.CreateMenuButton();
  if (row.pauseFirst) screen.ShowPauseMenu();
  ASSERT_EQ(screen.IsPauseMenuOpen(), row.pauseFirst);
  // Focus is put on the button first; otherwise a null focus at the end would prove nothing.
  if (row.effect == Effect::FocusCleared) screen.SetFocus(screen.menuButton);
  EXPECT_EQ(screen.OnCommand(nullptr, row.code, row.id, 0) != 0, row.handled);
  auto& commands = parent_->commands;
  switch (row.effect) {
    case Effect::None:
      // No effect means that the overlay is as it was before the command and that nothing was
      // passed up to the parent.
      EXPECT_EQ(screen.IsPauseMenuOpen(), row.pauseFirst);
      EXPECT_TRUE(commands.empty());
      break;
    case Effect::PauseOpen:
      EXPECT_TRUE(screen.IsPauseMenuOpen());
      // The menu button and the pause menu replace each other: opening the menu removes the
      // button, and closing it by resume or back makes a new one.
      EXPECT_EQ(screen.menuButton, nullptr);
      break;
    case Effect::PauseClosedButtonBack:
      EXPECT_FALSE(screen.IsPauseMenuOpen());
      EXPECT_NE(screen.menuButton, nullptr);
      break;
    case Effect::MainMenu:
      ASSERT_EQ(commands.size(), 1u);
      EXPECT_EQ(commands[0].code, CommandMainMenu);
      EXPECT_EQ(commands[0].id, -1);
      break;
    case Effect::HighScores: break;
    case Effect::FocusCleared: EXPECT_EQ(screen.GetFocus(), nullptr); break;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Rows, OnCommandTest,
    ::testing::Values(
        CommandRow{"ChosenResume", true, CommandChosen, IdResumeGame, true,
                   Effect::PauseClosedButtonBack},
        CommandRow{"ChosenQuit", true, CommandChosen, IdMenuButton, true, Effect::MainMenu},
        CommandRow{"ChosenOther", false, CommandChosen, 4242, true, Effect::None},
        CommandRow{"MenuBack", true, CommandMenuBack, 0, true, Effect::PauseClosedButtonBack},
        CommandRow{"ClickedMenuButton", false, CommandClicked, IdMenuButton, true,
                   Effect::PauseOpen},
        CommandRow{"ClickedOther", false, CommandClicked, 77, false, Effect::None},
        CommandRow{"ControlsDialogClosed", false, CommandCloseDialog, 0, true,
                   Effect::PauseOpen},
        CommandRow{"PressCancelledMenuButton", false, CommandPressCancelled, IdMenuButton, true,
                   Effect::FocusCleared},
        CommandRow{"PressCancelledOther", false, CommandPressCancelled, 5, false, Effect::None},
        CommandRow{"Unknown", false, 99, 0, false, Effect::None}),
    [](const auto& info) { return std::string(info.param.name); });

// Unlike resume, choosing the controls closes the pause menu without bringing the button back. The
// ControlsDialogClosed row above shows the way back: closing that dialog opens the pause menu
// again.
TEST_F(GameScreenTest, ChosenControlsLeavesNoOverlay) {
  auto& screen = MakeScreen();
  screen.StartLevel();
  screen.ShowPauseMenu();
  EXPECT_TRUE(screen.OnCommand(nullptr, CommandChosen, IdControls, 0));
  EXPECT_FALSE(screen.IsPauseMenuOpen());
  EXPECT_EQ(screen.menuButton, nullptr);
}

TEST_F(GameScreenTest, PauseMenuStopsTheTankAndFreezesTheWorld) {
  auto& screen = MakeScreen();
  auto* other = new DrawnObject(&Game(), nullptr, "enemy", FlagTank | FlagAlive | FlagEnemy);
  Game().levelObjects.Add(other);
  screen.StartLevel();
  screen.ShowPauseMenu();
  // The whole list is compared, so the order counts, and so does the level start: it must not have
  // sent the tank a move, stop or fire event of its own.
  EXPECT_EQ(tank_->events, (Log{"stop", "fire off"}));
  ASSERT_TRUE(screen.IsPauseMenuOpen());
  Updates(5);
  EXPECT_EQ(other->updates, 0);
  EXPECT_EQ(Game().hudRefresh, 1);
}

// The name dialog is gone when the score table opens: what it reported must
// not point into it.
TEST_F(GameScreenTest, NameEntryTravelsByValue) {
  auto& screen = MakeScreen();
  Settings().score = 4321;
  std::unique_ptr<char[]> dialogText(new char[16]);
  std::strcpy(dialogText.get(), "Ada");
  intptr_t position = 2;
  // The text pointer travels as the id and the table position as the argument.
  EXPECT_TRUE(screen.OnCommand(nullptr, CommandNameEntered,
                               reinterpret_cast<intptr_t>(dialogText.get()), position));
  // The buffer is overwritten before it is freed, so a pointer kept by the screen would show up as
  // a wrong name instead of a leftover "Ada".
  std::strcpy(dialogText.get(), "XXXXXXX");
  dialogText.reset();
  ASSERT_EQ(parent_->commands.size(), 1u);
  EXPECT_EQ(parent_->commands[0].code, CommandHighScores);
  EXPECT_EQ(parent_->commands[0].id, 2);
  // The parent received the position through a pointer and read it during the call; the value is
  // compared here because the pointer need not outlive that call.
  EXPECT_EQ(parent_->commands[0].pointed, 2);
  EXPECT_STREQ(Settings().highScores->rememberedName.CStr(), "Ada");
  EXPECT_STREQ(Settings().highScores->names[2].CStr(), "Ada");
  EXPECT_STREQ(screen.enteredName.CStr(), "Ada");
  // The score is cleared once it has been entered in the table; the 4321 set above makes the
  // change visible.
  EXPECT_EQ(Settings().score, 0u);
}

TEST_F(GameScreenTest, ScreenIsTheApplicationsWhileItLives) {
  EXPECT_EQ(Game().gameScreen, nullptr);
  auto& screen = MakeScreen();
  EXPECT_EQ(Game().gameScreen, &screen);
  // Destroys the screen, so the reference above dangles from here on; only the application's own
  // pointer may be looked at.
  screen_.reset();
  EXPECT_EQ(Game().gameScreen, nullptr);
}

TEST_F(GameScreenTest, ScreenIsRegisteredAsTheGameScreen) {
  GameParts parts;
  AddBattlefieldParts(parts);
  ASSERT_NE(parts.newScreen[ScreenGame], nullptr);
  // The parts table holds a creating function per screen id. The local owner destroys the screen
  // when the test body ends, before TearDown releases the application it was made for.
  std::unique_ptr<Widget> screen(parts.newScreen[ScreenGame](&Game()));
  EXPECT_NE(dynamic_cast<GameScreen*>(screen.get()), nullptr);
  EXPECT_EQ(Game().gameScreen, screen.get());
}

}  // namespace
