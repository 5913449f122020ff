/*
 * Fills GameParts with functions that create and delete the battlefield's objects, and gives
 * ObjectFactory its creation callback.
 */
#include "game/battlefield/BattlefieldParts.h"

#include <new>

#include "game/battlefield/EnemyDirector.h"
#include "game/battlefield/GoodTank.h"
#include "game/battlefield/GameScreen.h"
#include "game/battlefield/ObjectClasses.h"
#include "game/core/GameParts.h"
#include "game/core/ObjectFactory.h"

namespace {

// Running out of memory gives null here instead of an exception, so a caller has to check the
// result.
EnemyDirector* NewEnemyDirector(GameApp* app) { return new (std::nothrow) EnemyDirector(app); }
void DeleteEnemyDirector(EnemyDirector* director) { delete director; }
Widget* NewGameScreen(GameApp* app) { return new (std::nothrow) GameScreen(app); }

}  // namespace

void AddBattlefieldParts(GameParts& parts) {
  parts.newEnemyDirector = &NewEnemyDirector;
  parts.deleteEnemyDirector = &DeleteEnemyDirector;
  parts.startPlayerTank = &StartPlayerTank;
  parts.newScreen[ScreenGame] = &NewGameScreen;
  ObjectFactory::InstallClasses(&NewBattlefieldObject);
}
