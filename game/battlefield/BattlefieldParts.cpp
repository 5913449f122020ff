#include "game/battlefield/BattlefieldParts.h"

#include <new>

#include "game/battlefield/EnemyDirector.h"
#include "game/battlefield/GoodTank.h"
#include "game/battlefield/ObjectClasses.h"
#include "game/core/GameParts.h"
#include "game/core/ObjectFactory.h"

namespace {

EnemyDirector* NewEnemyDirector(GameApp* app) { return new (std::nothrow) EnemyDirector(app); }
void DeleteEnemyDirector(EnemyDirector* director) { delete director; }

}  // namespace

void AddBattlefieldParts(GameParts& parts) {
  parts.newEnemyDirector = &NewEnemyDirector;
  parts.deleteEnemyDirector = &DeleteEnemyDirector;
  parts.startPlayerTank = &StartPlayerTank;
  ObjectFactory::InstallClasses(&NewBattlefieldObject);
}
