// The application's command handler: which screen a command leads to, the
// exit it requests, and what stands in for a screen this program lacks.
#include <functional>
#include <string>
#include <vector>

#include "game/core/GameCommands.h"
#include "game/core/GameSettings.h"
#include "tests/screens/FakeScreens.h"
#include "tests/screens/FlowGame.h"
#include "tests/screens/ScreenTestSupport.h"
#include "tests/support/RowNames.h"

namespace {

constexpr int kNoScreen = -1;     // every screen destroyed, none made
constexpr int kFirstStays = -2;   // the screen that sent the command is still up
constexpr int kNoExit = -1;

// Rows fill this aggregate by position, so a new field belongs at the end with a default.
// Inserting one earlier would shift the values of the existing rows.
struct FlowCase {
  const char* words;
  int code;
  intptr_t param;
  int shown;  // the one ScreenKind up afterwards, or a mark above
  int exit;   // exit mode requested, or kNoExit
  intptr_t handled = 1;
  std::vector<ScreenKind> missing = {};      // kinds without a class
  std::function<void(FlowGame&)> before = {};  // state before the command
  bool loadingFails = false;
  bool allocationFails = false;
};

class ScreenFlowTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    ScreenLog() = FakeScreenLog();
  }

  // The creators are set to null before the game is built from the parts. A null creator means
  // that the kind has no class, which differs from allocationFails, where the creator is there but
  // yields no screen.
  std::unique_ptr<FlowGame> MakeGame(const std::vector<ScreenKind>& missing = {}) {
    GameParts parts = FakeScreenParts();
    for (ScreenKind kind : missing) parts.newScreen[kind] = nullptr;
    auto game = std::make_unique<FlowGame>(parts);
    EXPECT_TRUE(game->LoadOptions());
    return game;
  }

  // The kinds whose screen is up.
  static std::vector<int> Shown(const GameApp& game) {
    // Kinds are collected in rising order from zero, which is why the negative marks above can
    // never equal one. More than one entry means that an old screen was left up beside the new
    // one.
    std::vector<int> kinds;
    for (int kind = 0; kind < ScreenKindCount; ++kind) {
      if (game.GetScreen(static_cast<ScreenKind>(kind))) kinds.push_back(kind);
    }
    return kinds;
  }

  // exitMode counts only once a quit was requested, so its value before that is hidden behind
  // kNoExit.
  static int ExitOf(const GameApp& game) { return game.quitRequest ? game.exitMode : kNoExit; }
};

class CommandTable : public ScreenFlowTest, public ::testing::WithParamInterface<FlowCase> {};

// Each row runs on a new game with the start-up screen as the sender. The checks then look at
// three things: the return value, the screens that are up with the number of fakes alive, and the
// exit requested.
TEST_P(CommandTable, LeadsToItsScreenAndExit) {
  const FlowCase& row = GetParam();
  auto game = MakeGame(row.missing);
  game->ShowStartupScreen();
  Widget* first = game->GetScreen(ScreenStartup);
  ASSERT_NE(first, nullptr);
  // The row's state and the failure switches come after the start-up screen is up. Set earlier,
  // they would hit that screen instead of the one the command leads to, and there would be no
  // sender.
  if (row.before) row.before(*game);
  ScreenLog().loadingFails = row.loadingFails;
  ScreenLog().allocationFails = row.allocationFails;

  // Sent by the screen up, as its buttons do.
  EXPECT_EQ(first->SendCommand(nullptr, row.code, row.param, 0), row.handled);

  std::vector<int> shown = Shown(*game);
  // The sender may be deleted by now, so first is not dereferenced after the command. Its address
  // is compared only in the case where the screen has to be still there.
  if (row.shown == kFirstStays) {
    EXPECT_EQ(shown, std::vector<int>{ScreenStartup});
    EXPECT_EQ(game->GetScreen(ScreenStartup), first);
  } else if (row.shown == kNoScreen) {
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(ScreenLog().alive, 0);
  } else {
    EXPECT_EQ(shown, std::vector<int>{row.shown});
    // The screen before it is gone; only the new one lives.
    EXPECT_EQ(ScreenLog().alive, 1);
  }
  EXPECT_EQ(ExitOf(*game), row.exit);
}

// Makes a row's before function. The level is captured by value because the function runs long
// after SetLevel has returned.
const auto SetLevel = [](int level) { return [level](FlowGame& game) { game.currentLevel = level; }; };

// After the exit mode come handled, missing, before, loadingFails and allocationFails, so a row
// that needs a late field spells out the earlier ones. In the level rows the parameter is the
// level asked for and SetLevel gives the one just played: 9 after 8 opens the map, while 9 after 9
// is a restart and goes straight to loading. The names become test names through WordsAsName, so
// they must stay distinct.
INSTANTIATE_TEST_SUITE_P(
    Commands, CommandTable,
    ::testing::Values(
        FlowCase{"start-up done shows the main menu", CommandStartupDone, 0, ScreenMainMenu, kNoExit},
        FlowCase{"closing a dialog shows the options menu", CommandCloseDialog, 0, ScreenOptionsMenu,
                 kNoExit},
        FlowCase{"text info", CommandTextInfo, 0, ScreenTextInfo, kNoExit},
        FlowCase{"main menu", CommandMainMenu, 0, ScreenMainMenu, kNoExit},
        FlowCase{"the other main menu code", CommandMainMenuAlt, 0, ScreenMainMenu, kNoExit},
        FlowCase{"help", CommandHelp, 0, ScreenHelp, kNoExit},
        FlowCase{"code 16 does nothing", CommandNoAction16, 0, kFirstStays, kNoExit},
        FlowCase{"code 31 does nothing", CommandNoAction31, 0, kFirstStays, kNoExit},
        FlowCase{"quit", CommandQuit, 0, kFirstStays, ExitNormal},
        FlowCase{"the other quit code", CommandQuitAlt, 0, kFirstStays, ExitNormal},
        FlowCase{"high scores", CommandHighScores, 0, ScreenHighScores, kNoExit},
        FlowCase{"display mode", CommandDisplayMode, 0, ScreenDisplayMode, kNoExit},
        FlowCase{"controls", CommandControls, 0, ScreenControls, kNoExit},
        FlowCase{"sound settings", CommandSoundSettings, 0, ScreenSoundSettings, kNoExit},
        FlowCase{"language", CommandLanguage, 0, ScreenLanguage, kNoExit},
        FlowCase{"game options", CommandGameOptions, 0, ScreenGameOptions, kNoExit},
        FlowCase{"campaign map", CommandCampaignMap, 0, ScreenCampaignMap, kNoExit},
        FlowCase{"a loading failure ends abnormally", CommandFatalError, 0, kFirstStays, ExitAbnormal},
        FlowCase{"message box cancel quits", CommandClicked, kIdCancel, kNoScreen, ExitNormal},
        FlowCase{"message box restart shows the start-up screen", CommandClicked, kIdRestart,
                 ScreenStartup, kNoExit},
        FlowCase{"a click of another id is not handled", CommandClicked, kIdBack, kFirstStays, kNoExit,
                 0},
        FlowCase{"play level starts loading", CommandPlayLevel, 3, ScreenLevelLoading, kNoExit},
        FlowCase{"start level starts loading", CommandStartLevel, 3, ScreenLevelLoading, kNoExit},
        FlowCase{"new campaign starts loading", CommandNewCampaign, 0, ScreenLevelLoading, kNoExit},
        FlowCase{"the other new campaign code", CommandNewCampaignAlt, 0, ScreenLevelLoading, kNoExit},
        FlowCase{"a failed level read ends abnormally", CommandPlayLevel, 3, kNoScreen, ExitAbnormal, 1,
                 {}, [](FlowGame& game) { game.levelReads = false; }},
        FlowCase{"continue without a resume file opens the map", CommandContinueGame, 0,
                 ScreenCampaignMap, kNoExit},
        FlowCase{"continue with a resume file starts loading", CommandContinueGame, 0,
                 ScreenLevelLoading, kNoExit, 1, {},
                 [](FlowGame& game) {
                   // Both fields are needed for a resume: resumeReads makes the read succeed and
                   // resumeLevel is the level it brings back.
                   game.resumeReads = true;
                   game.resumeLevel = 12;
                 }},
        FlowCase{"resume mission starts loading", CommandResumeMission, 0, ScreenLevelLoading, kNoExit,
                 1, {}, [](FlowGame& game) { game.resumeReads = true; }},
        FlowCase{"level 9 after 8 opens the map", CommandAdvanceLevel, 9, ScreenCampaignMap, kNoExit, 1,
                 {}, SetLevel(8)},
        FlowCase{"a won level 8 opens the map", CommandLevelDone, 9, ScreenCampaignMap, kNoExit, 1, {},
                 SetLevel(8)},
        FlowCase{"level 9 again restarts it", CommandAdvanceLevel, 9, ScreenLevelLoading, kNoExit, 1,
                 {}, SetLevel(9)},
        FlowCase{"level 1 never opens the map", CommandAdvanceLevel, 1, ScreenLevelLoading, kNoExit, 1,
                 {}, SetLevel(0)},
        FlowCase{"level 10 is no stage start", CommandAdvanceLevel, 10, ScreenLevelLoading, kNoExit, 1,
                 {}, SetLevel(9)},
        FlowCase{"a loaded level shows the gameplay screen", CommandLevelLoaded, 0, ScreenGame,
                 kNoExit},
        FlowCase{"a gameplay screen that does not load ends abnormally", CommandLevelLoaded, 0,
                 ScreenGame, ExitAbnormal, 1, {}, {}, true},
        FlowCase{"pause without a gameplay screen does nothing", CommandTogglePause, 0, kFirstStays,
                 kNoExit},
        FlowCase{"an unknown code is not handled", 99, 0, kFirstStays, kNoExit, 0},
        FlowCase{"a widget code is not handled", CommandToggled, 0, kFirstStays, kNoExit, 0},
        FlowCase{"a main menu that does not load ends abnormally", CommandMainMenu, 0, ScreenMainMenu,
                 ExitAbnormal, 1, {}, {}, true},
        FlowCase{"a map that is not made ends abnormally", CommandCampaignMap, 0, kNoScreen,
                 ExitAbnormal, 1, {}, {}, false, true},
        FlowCase{"a start-up screen that is not made ends abnormally", CommandClicked, kIdRestart,
                 kNoScreen, ExitAbnormal, 1, {}, {}, false, true},
        FlowCase{"an options dialog that is not made shows nothing", CommandSoundSettings, 0,
                 kNoScreen, kNoExit, 1, {}, {}, false, true},
        // Screens this program has no class for.
        FlowCase{"without a map a new game starts the level", CommandCampaignMap, 0,
                 ScreenLevelLoading, kNoExit, 1, {ScreenCampaignMap}},
        FlowCase{"without a map the new stage starts", CommandAdvanceLevel, 9, ScreenLevelLoading,
                 kNoExit, 1, {ScreenCampaignMap}, SetLevel(8)},
        FlowCase{"without a gameplay screen the main menu", CommandLevelLoaded, 0, ScreenMainMenu,
                 kNoExit, 1, {ScreenGame}},
        FlowCase{"without high scores the main menu", CommandHighScores, 0, ScreenMainMenu, kNoExit, 1,
                 {ScreenHighScores}},
        FlowCase{"without sound settings the options menu", CommandSoundSettings, 0, ScreenOptionsMenu,
                 kNoExit, 1, {ScreenSoundSettings}},
        FlowCase{"without it and the options menu the main menu", CommandControls, 0, ScreenMainMenu,
                 kNoExit, 1, {ScreenControls, ScreenOptionsMenu}},
        FlowCase{"without a main menu the screen stays", CommandMainMenu, 0, kFirstStays, kNoExit, 1,
                 {ScreenMainMenu}},
        FlowCase{"without a gameplay screen or menu the screen stays", CommandLevelLoaded, 0,
                 kFirstStays, kNoExit, 1, {ScreenGame, ScreenMainMenu}},
        FlowCase{"without a loading screen the main menu", CommandPlayLevel, 2, ScreenMainMenu,
                 kNoExit, 1, {ScreenLevelLoading}}),
    [](const ::testing::TestParamInfo<FlowCase>& info) { return WordsAsName(info.param.words); });

// Levels 9 and 17 begin a stage, eight levels apart. The animation needs such a level and also a
// step up to it: 8 to 9 and 16 to 17 run it, 9 to 9 is a restart, and 17 to 9 goes back to a stage
// that is already open. Level 1 begins the first stage, which needs no unlocking.
TEST_F(ScreenFlowTest, TheUnlockAnimationRunsOnlyWhenANewStageOpens) {
  struct Case {
    int current, next, animations;
  } cases[] = {{8, 9, 1}, {9, 9, 0}, {16, 17, 1}, {17, 9, 0}, {0, 1, 0}};
  for (const Case& c : cases) {
    // The log is global and outlives the game, so it is emptied for each case. Otherwise the
    // animation counted for 8 to 9 would still be there at 9 to 9.
    ScreenLog() = FakeScreenLog();
    auto game = MakeGame();
    game->currentLevel = c.current;
    game->OnCommand(game.get(), CommandAdvanceLevel, c.next, 0);
    EXPECT_EQ(ScreenLog().unlockAnimations, c.animations) << c.current << " -> " << c.next;
  }
}

TEST_F(ScreenFlowTest, HighScoresMarkTheNewEntryOnlyWhenOneIsGiven) {
  auto game = MakeGame();
  int32_t entry = 4;
  // The entry travels as an address in the last argument, so the variable has to live until the
  // command returns. The parameter before it stays zero and plays no part.
  game->OnCommand(game.get(), CommandHighScores, 0, reinterpret_cast<intptr_t>(&entry));
  auto* table = dynamic_cast<FakeScreen*>(game->GetScreen(ScreenHighScores));
  ASSERT_NE(table, nullptr);
  EXPECT_TRUE(table->setUp);
  // The fake lists the entries it was given, and both values must be the 4 that was pointed to.
  EXPECT_EQ(table->newEntries, (std::vector<int>{4, 4}));

  // No entry: never read through the null pointer.
  game->OnCommand(game.get(), CommandHighScores, 0, 0);
  // The second command replaces the high score screen, so the pointer is fetched again. The old
  // one may refer to a deleted screen.
  table = dynamic_cast<FakeScreen*>(game->GetScreen(ScreenHighScores));
  ASSERT_NE(table, nullptr);
  // Without an entry both values are -1, which cannot be confused with entry 0, a valid row.
  EXPECT_EQ(table->newEntries, (std::vector<int>{-1, -1}));
}

TEST_F(ScreenFlowTest, PauseGoesToTheGameplayScreenAsMenuBackOrBack) {
  auto game = MakeGame();
  // The gameplay screen has to exist first, because a pause without one is accepted but does
  // nothing.
  game->OnCommand(game.get(), CommandLevelLoaded, 0, 0);
  ASSERT_NE(game->gameScreen, nullptr);
  EXPECT_EQ(ScreenLog().gameStarts, 1);
  // The cast is unchecked and relies on the fake parts having made this screen. With the program's
  // own gameplay class it would be undefined behaviour.
  auto* screen = static_cast<FakeGameplay*>(game->gameScreen);
  EXPECT_EQ(game->OnCommand(game.get(), CommandTogglePause, 0, 0), 1);
  // Flipping this between two equal commands shows that the choice depends on the pause menu:
  // closed gives a click on the back id, open gives the menu's back command.
  screen->pauseOpen = true;
  EXPECT_EQ(game->OnCommand(game.get(), CommandTogglePause, 0, 0), 1);
  EXPECT_EQ(ScreenLog().gameCommands,
            (std::vector<std::pair<int, intptr_t>>{{CommandClicked, kIdBack}, {CommandMenuBack, 0}}));
}

// A start-up screen whose own update asks for the main menu and then still
// reads itself, as a screen's button handler does.
bool g_askingGone = false;
// Starts as true, so the later check also fails if Update never ran and nothing was written here.
bool g_goneDuringHandler = true;

// The flags are globals because the object itself can no longer be asked once it is deleted. The
// destructor reports the deletion, and Update looks at that report right after its command
// returns.
struct AskingScreen : Widget {
  explicit AskingScreen(GameApp* app) : Widget(app) {}
  ~AskingScreen() override { g_askingGone = true; }
  void Update() override {
    SendCommand(nullptr, CommandMainMenu, 0, 0);
    g_goneDuringHandler = g_askingGone;
    // Touches a member after the command on purpose. If the command deleted the screen at once,
    // this would write to freed memory.
    ++updates;
  }
  int updates = 0;
};

Widget* NewAskingScreen(GameApp* app) { return new AskingScreen(app); }

TEST_F(ScreenFlowTest, TheScreenThatAsksLivesUntilItsHandlerReturns) {
  GameParts parts = FakeScreenParts();
  parts.newScreen[ScreenStartup] = &NewAskingScreen;
  FlowGame game(parts);
  // Both flags are put back to their starting values before the screen exists, since globals keep
  // what an earlier run left in them.
  g_askingGone = false;
  g_goneDuringHandler = true;
  game.ShowStartupScreen();
  ASSERT_NE(game.GetScreen(ScreenStartup), nullptr);
  // The command must come from inside the game's own dispatch, because the deletion is put off
  // until that dispatch ends. Calling the screen's Update directly would not show when it is
  // deleted.
  game.Update();
  EXPECT_FALSE(g_goneDuringHandler);
  // Out of the tree at once, deleted when the frame's dispatch ended.
  EXPECT_TRUE(g_askingGone);
  EXPECT_EQ(game.GetScreen(ScreenStartup), nullptr);
  ASSERT_NE(game.GetScreen(ScreenMainMenu), nullptr);
  // A single child proves that the old screen left the tree and that the main menu was added once.
  EXPECT_EQ(game.GetChildCount(), 1);
  EXPECT_EQ(game.GetFocus(), game.GetScreen(ScreenMainMenu));
}

// With control modes 1 to 4 a tutorial opens and keeps the given command and its parameter 7 to
// send when it closes. Mode 0 has no tutorial, so the command is sent at once and the campaign map
// is already up.
TEST_F(ScreenFlowTest, HowToPlayKeepsTheCommandOrSendsIt) {
  struct Case {
    int mode;
    int screen;  // kind up afterwards
  } cases[] = {{1, ScreenTouchTutorial}, {2, ScreenSwipeTutorial}, {3, ScreenTiltTutorial},
               {4, ScreenPadTutorial},   {0, ScreenCampaignMap}};
  for (const Case& c : cases) {
    ScreenLog() = FakeScreenLog();
    auto game = MakeGame();
    game->Settings()->controlMode = static_cast<uint8_t>(c.mode);
    // The flags are cleared so that the started hint found at the end can only come from this
    // call.
    game->Settings()->hintFlags = 0;
    game->ShowHowToPlay(CommandCampaignMap, 7, 0);
    EXPECT_EQ(Shown(*game), std::vector<int>{c.screen}) << c.mode;
    // The mode is tested as well as the cast, because in mode 0 the screen found is the campaign
    // map, which was given no closing command.
    if (auto* howTo = dynamic_cast<FakeScreen*>(game->GetScreen(static_cast<ScreenKind>(c.screen)));
        howTo && c.mode != 0) {
      EXPECT_EQ(howTo->closeCommand, (std::pair<int, intptr_t>{CommandCampaignMap, 7}));
    }
    EXPECT_EQ(game->Settings()->hintFlags, GameSettings::kCampaignStartedHint) << c.mode;
  }
}

TEST_F(ScreenFlowTest, TheMessageBoxOpensOverTheScreen) {
  auto game = MakeGame();
  game->ShowMainMenu();
  Widget* menu = game->GetScreen(ScreenMainMenu);
  game->ShowMessageBox();
  // The same menu object must still be up: the box is laid over it and takes the focus, whereas
  // the other screen commands replace what was shown.
  EXPECT_EQ(game->GetScreen(ScreenMainMenu), menu);
  ASSERT_NE(game->GetScreen(ScreenMessageBox), nullptr);
  EXPECT_EQ(game->GetFocus(), game->GetScreen(ScreenMessageBox));
  // Its restart button replaces both with the start-up screen.
  game->GetScreen(ScreenMessageBox)->SendCommand(nullptr, CommandClicked, kIdRestart, 0);
  EXPECT_EQ(Shown(*game), std::vector<int>{ScreenStartup});
}

TEST_F(ScreenFlowTest, HelpOpensAtTheFirstPage) {
  auto game = MakeGame();
  game->OnCommand(game.get(), CommandHelp, 0, 0);
  auto* help = dynamic_cast<FakeScreen*>(game->GetScreen(ScreenHelp));
  ASSERT_NE(help, nullptr);
  // Pages count from zero, so this is the first one.
  EXPECT_EQ(help->page, 0);
}

}  // namespace
