// The screen creators: every screen replaces the one before it. A screen is
// destroyed through the widget tree's deferred deletion, so the screen whose
// button asked for the next one lives on until its own handler has returned.
#include <new>

#include "engine/graphics/Surface.h"
#include "game/core/GameApp.h"
#include "game/core/GameCommands.h"
#include "game/core/GameSettings.h"
#include "game/core/GameplayScreen.h"
#include "game/core/ScreenRoles.h"

namespace {

// What a request for a screen this program has no class for shows instead.
constexpr int kStayUp = -1;      // nothing: the current screen stays up
constexpr int kStartLevel = -2;  // the level itself, without the map to choose it

struct ScreenFallback {
  ScreenKind missing;
  int next;  // a ScreenKind, or one of the marks above
};

// Entries chain: with neither a language screen nor an options menu, a request for ScreenLanguage
// ends at ScreenMainMenu. Kinds not listed, such as the message box and the tutorials, resolve to
// kStayUp.
constexpr ScreenFallback kFallbacks[] = {
    {ScreenMainMenu, kStayUp},
    {ScreenCampaignMap, kStartLevel},
    {ScreenGame, ScreenMainMenu},
    {ScreenHighScores, ScreenMainMenu},
    {ScreenHelp, ScreenMainMenu},
    {ScreenLevelSelect, ScreenMainMenu},
    {ScreenIntro, ScreenMainMenu},
    {ScreenStartup, ScreenMainMenu},
    {ScreenLevelLoading, ScreenMainMenu},
    {ScreenOptionsMenu, ScreenMainMenu},
    {ScreenTextInfo, ScreenOptionsMenu},
    {ScreenDisplayMode, ScreenOptionsMenu},
    {ScreenSoundSettings, ScreenOptionsMenu},
    {ScreenGameOptions, ScreenOptionsMenu},
    {ScreenControls, ScreenOptionsMenu},
    {ScreenLanguage, ScreenOptionsMenu},
};

// Indexed by ScreenKind, so the order here must follow the enum; a kind inserted there needs its
// name at the same position.
constexpr const char* kScreenNames[ScreenKindCount] = {
    "main-menu",     "game",          "text-info",      "help",           "options-menu",
    "display-mode",  "sound-settings", "game-options",  "controls",       "language",
    "startup",       "level-loading", "message-box",    "intro",          "high-scores",
    "level-select",  "campaign-map",  "touch-tutorial", "swipe-tutorial", "tilt-tutorial",
    "pad-tutorial",  "tilt-calibration"};

}  // namespace

void GameApp::NoteScreen(ScreenKind kind) {
  String note = String("screen ") + String(kScreenNames[kind]);
  TraceNote(note.CStr());
}

// Follows the fallback table from the requested kind until it meets one with a creator or one of
// the negative marks. Kinds start at 0, so a negative answer can't be mistaken for a screen.
int GameApp::ResolveScreen(ScreenKind kind) const {
  // The table has no cycles; the bound keeps a careless edit from hanging.
  for (int step = 0; step < ScreenKindCount; ++step) {
    if (parts_.newScreen[kind]) return kind;
    int next = kStayUp;
    for (const ScreenFallback& fallback : kFallbacks) {
      if (fallback.missing == kind) next = fallback.next;
    }
    if (next < 0) return next;
    kind = static_cast<ScreenKind>(next);
  }
  return kStayUp;
}

Widget* GameApp::GetScreen(ScreenKind kind) const {
  return kind >= 0 && kind < ScreenKindCount ? screens_[kind] : nullptr;
}

void GameApp::FailHard() { RequestExit(ExitAbnormal); }

void GameApp::DestroyScreens() {
  // This is a second pointer to the screen in the ScreenGame slot, so it is cleared before that
  // screen goes; OnCommand tests it to learn whether a game is up.
  gameScreen = nullptr;
  for (Widget*& screen : screens_) SafeDestroy(screen);
}

// The screen goes into its slot before it is loaded, so one that fails to load stays there until
// it is destroyed like the others. Callers that care must act on the false answer, which also
// covers a missing creator.
bool GameApp::MakeScreen(ScreenKind kind, Loading loading, bool sized) {
  Widget* screen = parts_.newScreen[kind] ? parts_.newScreen[kind](this) : nullptr;
  screens_[kind] = screen;
  if (!screen) return false;
  bool loaded = true;
  switch (loading) {
    case Loading::Create: loaded = screen->Create(); break;
    case Loading::CreateIgnored: screen->Create(); break;
    case Loading::Setup: {
      auto* setUp = dynamic_cast<SetUpScreen*>(screen);
      // Screens that do not implement SetUpScreen are loaded with Create instead, and either
      // answer counts.
      loaded = setUp ? setUp->Setup() : screen->Create();
      break;
    }
  }
  if (loaded && sized && backBuffer) {
    screen->SetRect(0, 0, backBuffer->Width(), backBuffer->Height());
  }
  if (loaded) NoteScreen(kind);
  return loaded;
}

// True means the request has been dealt with and the caller must return. The Show methods ask
// before DestroyScreens, because a kStayUp answer has to find the current screen still there.
// False also guarantees that the creator for this kind is set.
bool GameApp::FellBack(ScreenKind kind) {
  int shown = ResolveScreen(kind);
  if (shown == kind) return false;
  ShowResolved(shown);
  return true;
}

void GameApp::ShowResolved(int kind) {
  switch (kind) {
    case kStayUp: return;
    // Passing true makes this a new game: a missing campaign map restarts the campaign state at
    // currentLevel.
    case kStartLevel: StartLevel(currentLevel, true); return;
    case ScreenMainMenu: ShowMainMenu(); return;
    case ScreenOptionsMenu: ShowOptionsMenu(); return;
    default: return;  // the table leads nowhere else
  }
}

void GameApp::ShowStartupScreen() {
  if (FellBack(ScreenStartup)) return;
  DestroyScreens();
  ClearWorld();
  // The screen sizes itself; it runs without what failed to load.
  MakeScreen(ScreenStartup, Loading::Setup, false);
  // Tests the slot and not the answer of MakeScreen: a startup screen that exists but failed to
  // load is kept, and only a missing one ends the program.
  if (!screens_[ScreenStartup]) FailHard();
}

void GameApp::ShowMainMenu() {
  if (FellBack(ScreenMainMenu)) return;
  DestroyScreens();
  // Leaving for the menu drops the level in memory, whereas the campaign map leaves the world
  // alone.
  ClearWorld();
  if (!MakeScreen(ScreenMainMenu, Loading::Create, true)) FailHard();
}

void GameApp::ShowCampaignMap() {
  if (FellBack(ScreenCampaignMap)) return;
  DestroyScreens();
  if (!MakeScreen(ScreenCampaignMap, Loading::Create, true)) FailHard();
}

// Reached through CommandLevelLoaded once StartLevel or ContinueSavedMission has read the level,
// so the world must not be cleared here. The creator can be called unchecked because FellBack
// returned false.
void GameApp::ShowGameScreen() {
  if (FellBack(ScreenGame)) return;
  DestroyScreens();
  Widget* made = parts_.newScreen[ScreenGame](this);
  screens_[ScreenGame] = made;
  auto* screen = dynamic_cast<GameplayScreen*>(made);
  if (!screen || !screen->Load()) {
    FailHard();
    return;
  }
  // Set only after Load succeeded; on failure it stays null, which CommandLevelLoaded takes as the
  // sign to end the program.
  gameScreen = screen;
  NoteScreen(ScreenGame);
  SetFocus(screen);
  screen->FindPlayerTank(nullptr);
  screen->CreateMenuButton();
}

void GameApp::ShowHighScores(const int32_t* index) {
  if (FellBack(ScreenHighScores)) return;
  DestroyScreens();
  // No entry given is no new entry; the pointer is never read without one.
  int entry = index ? *index : -1;
  Widget* made = parts_.newScreen[ScreenHighScores](this);
  screens_[ScreenHighScores] = made;
  auto* table = dynamic_cast<HighScoreScreen*>(made);
  auto* setUp = dynamic_cast<SetUpScreen*>(made);
  // Given before loading, so that Setup or Create can already use the entry, and given again once
  // the screen has its size.
  if (table) table->SetNewEntry(entry);
  if (!made || !(setUp ? setUp->Setup() : made->Create())) {
    FailHard();
    return;
  }
  if (backBuffer) made->SetRect(0, 0, backBuffer->Width(), backBuffer->Height());
  if (table) table->SetNewEntry(entry);
  NoteScreen(ScreenHighScores);
}

void GameApp::ShowHelp(int page) {
  if (FellBack(ScreenHelp)) return;
  DestroyScreens();
  Widget* made = parts_.newScreen[ScreenHelp](this);
  screens_[ScreenHelp] = made;
  // Unlike the menu and the map, a help screen that is missing or fails to load does not end the
  // program.
  if (!made) return;
  // The page has to be chosen before Create runs.
  if (auto* paged = dynamic_cast<PagedScreen*>(made)) paged->SetPage(page);
  if (made->Create() && backBuffer) made->SetRect(0, 0, backBuffer->Width(), backBuffer->Height());
}

void GameApp::ShowGameOptions() {
  if (FellBack(ScreenGameOptions)) return;
  DestroyScreens();
  MakeScreen(ScreenGameOptions, Loading::Setup, true);
}

// The option dialogs: their loading answer is not asked for.
void GameApp::ShowPlainDialog(ScreenKind kind) {
  // A missing dialog leads to the options menu, and a missing options menu to the main menu.
  if (FellBack(kind)) return;
  DestroyScreens();
  MakeScreen(kind, Loading::CreateIgnored, true);
}

void GameApp::ShowTextInfo() { ShowPlainDialog(ScreenTextInfo); }
void GameApp::ShowOptionsMenu() { ShowPlainDialog(ScreenOptionsMenu); }
void GameApp::ShowSoundSettings() { ShowPlainDialog(ScreenSoundSettings); }
void GameApp::ShowControls() { ShowPlainDialog(ScreenControls); }
void GameApp::ShowLanguage() { ShowPlainDialog(ScreenLanguage); }
void GameApp::ShowDisplayMode() { ShowPlainDialog(ScreenDisplayMode); }

void GameApp::ShowLevelSelect() {
  if (FellBack(ScreenLevelSelect)) return;
  DestroyScreens();
  if (!MakeScreen(ScreenLevelSelect, Loading::Create, true)) FailHard();
}

void GameApp::ShowIntro() {
  if (FellBack(ScreenIntro)) return;
  DestroyScreens();
  if (!MakeScreen(ScreenIntro, Loading::Create, true)) FailHard();
}

// Made over the given screen, which stays. The creators make their screens
// children of the application; drawn last and focused, the screen is on top.
void GameApp::ShowControlsOver(Widget* over) {
  // Asks ResolveScreen directly instead of FellBack, since a fallback would replace the very
  // screen this one is meant to cover.
  if (ResolveScreen(ScreenControls) != ScreenControls) return;
  // Null or the application itself means there is no screen to keep underneath.
  if (!over || over == this) DestroyScreens();
  // An earlier instance must go before MakeScreen overwrites its slot, or the pointer to it would
  // be lost.
  SafeDestroy(screens_[ScreenControls]);
  MakeScreen(ScreenControls, Loading::CreateIgnored, true);
}

void GameApp::ShowTiltCalibration(Widget* over) { ShowTutorial(ScreenTiltCalibration, over); }

void GameApp::ShowTutorial(ScreenKind kind, Widget* over) {
  // Tutorials have no fallback: without a creator nothing changes and the current screens stay.
  if (!parts_.newScreen[kind]) return;
  if (!over || over == this) DestroyScreens();
  SafeDestroy(screens_[kind]);
  MakeScreen(kind, Loading::CreateIgnored, true);
}

void GameApp::ShowHowToPlay(int code, intptr_t param, intptr_t data) {
  static constexpr ScreenKind kByMode[] = {ScreenTouchTutorial, ScreenSwipeTutorial,
                                           ScreenTiltTutorial, ScreenPadTutorial};
  GameSettings* settings = Settings();
  int mode = settings ? settings->controlMode : 0;
  bool shown = false;
  // Control modes count from 1 and the table from 0, so mode 3 picks kByMode[2], the tilt
  // tutorial. Without settings the mode is 0 and no tutorial is tried.
  if (mode >= 1 && mode <= 4 && parts_.newScreen[kByMode[mode - 1]]) {
    // Passing the application as the screen underneath makes ShowTutorial destroy every other
    // screen first.
    ShowTutorial(kByMode[mode - 1], this);
    // Only a HowToPlayScreen can hold the command until it closes; for any other class shown stays
    // false and the command is sent below, so the flow never stalls.
    if (auto* howTo = dynamic_cast<HowToPlayScreen*>(screens_[kByMode[mode - 1]])) {
      howTo->SetCloseCommand(code, param, data);
      shown = true;
    }
  }
  if (!shown) SendCommand(this, code, param, data);
  // Set on both paths, whether a tutorial was shown or the command was sent directly.
  if (settings) settings->hintFlags |= GameSettings::kCampaignStartedHint;
}

void GameApp::ShowMessageBox() {
  if (!parts_.newScreen[ScreenMessageBox]) return;
  // Only the box's own slot is emptied, so the screens beneath stay up, and gameScreen with them.
  // The box is not stretched to the back buffer as the full screens are.
  SafeDestroy(screens_[ScreenMessageBox]);
  MakeScreen(ScreenMessageBox, Loading::CreateIgnored, false);
}
