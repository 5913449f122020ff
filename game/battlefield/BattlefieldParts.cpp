#include "game/battlefield/BattlefieldParts.h"

#include <new>

#include "game/battlefield/EnemyDirector.h"
#include "game/core/GameParts.h"

namespace {

EnemyDirector* NewEnemyDirector(GameApp* app) { return new (std::nothrow) EnemyDirector(app); }
void DeleteEnemyDirector(EnemyDirector* director) { delete director; }

}  // namespace

void AddBattlefieldParts(GameParts& parts) {
  parts.newEnemyDirector = &NewEnemyDirector;
  parts.deleteEnemyDirector = &DeleteEnemyDirector;
}
