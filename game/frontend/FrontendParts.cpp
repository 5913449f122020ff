/*
 * Fills the application's table of creators with functions that build the front end's screens and
 * the widgets shown over the gameplay screen. AddFrontendParts stores function pointers, so
 * nothing is built until the application calls one of them. The creators answer null when the
 * object can't be built, which means a caller has to test the result.
 */
#include "game/frontend/FrontendParts.h"

#include <new>

#include "game/core/GameApp.h"
#include "game/core/GameParts.h"
#include "game/frontend/Button.h"
#include "game/frontend/ButtonColumn.h"
#include "game/frontend/FrontendSupport.h"
#include "game/frontend/HighScoreDialog.h"
#include "game/frontend/InfoBox.h"
#include "game/frontend/LevelLoadingScreen.h"
#include "game/frontend/MainMenu.h"
#include "game/frontend/MapScreen.h"
#include "game/frontend/NameEntryDialog.h"
#include "game/frontend/StartupScreen.h"
#include "game/frontend/TutorialHint.h"

namespace {

constexpr int kRestartText = 49;
constexpr int kExitText = 19;
constexpr int kRestartNoticeLines[] = {26, 27, 28, 203, 204, 205};

Widget* NewMainMenu(GameApp* app) { return new (std::nothrow) MainMenu(app); }

// The application's restart notice: Restart starts over from the start-up
// screen, Exit leaves the game.
Widget* NewRestartNotice(GameApp* app) {
  // Both texts are held in locals because CStr() only lends them to the InfoBox constructor.
  String restart = LocalText(app, kRestartText), exit = LocalText(app, kExitText);
  auto* box = new (std::nothrow)
      InfoBox(app, ButtonId::kRestart, restart.CStr(), ButtonId::kCancel, exit.CStr());
  if (!box) return nullptr;
  for (int number : kRestartNoticeLines) box->AddLine(LocalText(app, number).CStr());
  return box;
}

// The gameplay screen's menu button: a text button at its preferred size,
// shown at once, with the grown hit area of a finger control.
Widget* NewMenuButton(Widget* parent, GameApp*, int id, const char* text) {
  Button* button = CreateButton(id, parent, nullptr, nullptr, text, AlignCentre, 0);
  if (!button) return nullptr;
  button->growHit = true;
  button->SetFadeState(FadeShown);
  button->SetRect(0, 0, button->GetPreferredWidth(), button->GetPreferredHeight());
  // The parent takes the button over only when AddChild succeeds; after a failure it still has to
  // be deleted here.
  if (!parent->AddChild(button)) {
    delete button;
    return nullptr;
  }
  return button;
}

constexpr int kPauseResume = 1003, kPauseResumeText = 13;
constexpr int kPauseQuit = 1008, kPauseQuitText = 40;

Widget* NewPauseMenu(Widget* parent, GameApp*) {
  auto* column = new (std::nothrow) ButtonColumn(parent);
  if (!column) return nullptr;
  // A failed first button skips the second, and the half-filled column is deleted rather than
  // handed out.
  if (!column->AddButton(kPauseResume, LocalText(parent, kPauseResumeText).CStr(), false) ||
      !column->AddButton(kPauseQuit, LocalText(parent, kPauseQuitText).CStr(), false)) {
    delete column;
    return nullptr;
  }
  return column;
}

HintBubble* NewTutorialHint(GameApp* app, uint32_t kind) {
  return new (std::nothrow) TutorialHint(app, kind);
}

// Set up over the gameplay screen; the screen sizes it.
Widget* NewNameEntry(Widget* parent, GameApp*, const char* name, int position) {
  auto* dialog = new (std::nothrow) NameEntryDialog(parent, String(name), position);
  if (!dialog) return nullptr;
  // Setup runs here, unlike for the screens made by NewScreen, which are just constructed.
  if (!dialog->Setup()) {
    delete dialog;
    return nullptr;
  }
  return dialog;
}

// For screens whose constructor can be called with the application alone. HighScoreDialog takes it
// as its parent and keeps the default new entry of -1, so it opens as the plain table unless
// SetNewEntry is called before its Setup.
template <class Screen>
Widget* NewScreen(GameApp* app) {
  return new (std::nothrow) Screen(app);
}

}  // namespace

void AddFrontendParts(GameParts& parts) {
  parts.newScreen[ScreenMainMenu] = NewMainMenu;
  parts.newScreen[ScreenMessageBox] = NewRestartNotice;
  parts.newScreen[ScreenStartup] = &NewScreen<StartupScreen>;
  parts.newScreen[ScreenLevelLoading] = &NewScreen<LevelLoadingScreen>;
  parts.newMenuButton = &NewMenuButton;
  parts.newPauseMenu = &NewPauseMenu;
  parts.newHintBubble = &NewTutorialHint;
  parts.newNameEntry = &NewNameEntry;
  parts.newScreen[ScreenHighScores] = &NewScreen<HighScoreDialog>;
  parts.newScreen[ScreenCampaignMap] = &NewScreen<MapScreen>;
}
