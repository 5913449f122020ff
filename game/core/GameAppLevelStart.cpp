// Starting a level from its file, and continuing the saved one.
#include "game/core/GameApp.h"
#include "game/core/GameCommands.h"
#include "game/core/GameSettings.h"
#include "game/core/WorldObject.h"

namespace {

constexpr int kPlayerTankTypeId = 0;
constexpr uint16_t kFullHealth = 100;

}  // namespace

void GameApp::StartLevel(int level, bool newGame) {
  DispatchGuard guard;
  DestroyScreens();
  GameSettings* settings = Settings();
  if (newGame && settings) {
    // A following level (newGame false) skips this block, so campaign state and hint flags carry
    // over.
    settings->ResetCampaign();
    // A new campaign shows every hint again.
    if (level == 1) settings->hintFlags = 0;
    // Comes after the clearing above; level 1 of a new game therefore ends up with just this bit
    // set.
    settings->hintFlags |= GameSettings::kCampaignStartedHint;
  }
  currentLevel = level;

  String name;
  name.Format("level%03d.pzm", level);
  if (!ReadLevelFile(LevelsFolder() + name)) {
    // What a failed read left behind is no level to play.
    ClearWorld();
    OnCommand(this, CommandFatalError, 0, 0);
    return;
  }

  enemyTotal = static_cast<uint16_t>(CountEnemies());
  enemiesDestroyed = 0;
  // The goal stays between 1 and the enemies present whenever there are any: with 12 enemies, a
  // file goal of 0 or 20 becomes 12, while 5 stays 5.
  if (goalCount == 0 || goalCount > enemyTotal) goalCount = enemyTotal;
  levelScore = 0;
  specialBonusOut = 0;

  for (int i = 0; i < levelObjects.Count(ObjectRegistry::Moving); ++i) {
    WorldObject* tank = levelObjects.At(ObjectRegistry::Moving, i);
    if (!tank || tank->GetTypeId() != kPlayerTankTypeId) continue;
    if (parts_.startPlayerTank) parts_.startPlayerTank(tank, level, newGame);
    int32_t column = 0, row = 0;
    // Rectangles are 16.16 fixed point, so the shift turns the tank's centre into whole pixels
    // before the cell lookup.
    PixelToCell((tank->rect.x + tank->rect.w / 2) >> 16, (tank->rect.y + tank->rect.h / 2) >> 16,
                column, row);
    playerStartColumn = column;
    playerStartRow = row;
    // Only the first player tank in the list is started and sets the start cell.
    break;
  }

  if (settings && settings->health == 0) settings->health = kFullHealth;

  if (FellBack(ScreenLevelLoading)) return;
  MakeScreen(ScreenLevelLoading, Loading::Setup, true);
}

void GameApp::ContinueSavedMission() {
  DispatchGuard guard;
  DestroyScreens();
  // LoadResume writes the level only on success, so after a failed read currentLevel still names
  // the level the campaign map falls back to.
  if (!ReadResumeFile(currentLevel)) {
    OnCommand(this, CommandCampaignMap, 0, 0);
    return;
  }
  if (FellBack(ScreenLevelLoading)) return;
  MakeScreen(ScreenLevelLoading, Loading::Setup, true);
}
