// The one application object of the game, with every part it creates.
#include <new>

#include "engine/platform/WinMain.h"
#include "game/battlefield/BattlefieldParts.h"
#include "game/core/GameApp.h"
#include "game/core/GameParts.h"
#include "game/frontend/FrontendParts.h"

EngineApp* CreateGameApp() {
  GameParts parts;
  AddBattlefieldParts(parts);
  AddFrontendParts(parts);
  return new (std::nothrow) GameApp(parts);
}
