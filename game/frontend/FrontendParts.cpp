#include "game/frontend/FrontendParts.h"

#include <new>

#include "game/core/GameApp.h"
#include "game/core/GameParts.h"
#include "game/frontend/Button.h"
#include "game/frontend/FrontendSupport.h"
#include "game/frontend/InfoBox.h"
#include "game/frontend/LevelLoadingScreen.h"
#include "game/frontend/MainMenu.h"
#include "game/frontend/MapScreen.h"
#include "game/frontend/StartupScreen.h"

namespace {

constexpr int kRestartText = 49;
constexpr int kExitText = 19;
constexpr int kRestartNoticeLines[] = {26, 27, 28, 203, 204, 205};

Widget* NewMainMenu(GameApp* app) { return new (std::nothrow) MainMenu(app); }

// The application's restart notice: Restart starts over from the start-up
// screen, Exit leaves the game.
Widget* NewRestartNotice(GameApp* app) {
  String restart = LocalText(app, kRestartText), exit = LocalText(app, kExitText);
  auto* box = new (std::nothrow)
      InfoBox(app, ButtonId::kRestart, restart.CStr(), ButtonId::kCancel, exit.CStr());
  if (!box) return nullptr;
  for (int number : kRestartNoticeLines) box->AddLine(LocalText(app, number).CStr());
  return box;
}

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
  parts.newScreen[ScreenCampaignMap] = &NewScreen<MapScreen>;
}
