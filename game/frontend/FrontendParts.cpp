#include "game/frontend/FrontendParts.h"

#include <new>

#include "game/core/GameApp.h"
#include "game/core/GameParts.h"
#include "game/frontend/LevelLoadingScreen.h"
#include "game/frontend/StartupScreen.h"

namespace {

template <class Screen>
Widget* NewScreen(GameApp* app) {
  return new (std::nothrow) Screen(app);
}

}  // namespace

void AddFrontendParts(GameParts& parts) {
  parts.newScreen[ScreenStartup] = &NewScreen<StartupScreen>;
  parts.newScreen[ScreenLevelLoading] = &NewScreen<LevelLoadingScreen>;
}
