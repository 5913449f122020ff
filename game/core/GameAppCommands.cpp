// The screen state machine: what the application does with the commands that
// no screen handled. Commands handled "directly" call this handler again with
// the application as sender, past the widget tree.
#include "game/core/GameApp.h"
#include "game/core/GameCommands.h"
#include "game/core/GameSettings.h"
#include "game/core/GameplayScreen.h"
#include "game/core/ScreenRoles.h"

namespace {

constexpr int kLevelsPerStage = 8;

// The first level of a stage past the first: 9, 17, ..., 73.
bool OpensAStage(intptr_t level) { return level > 1 && (level - 1) % kLevelsPerStage == 0; }

}  // namespace

intptr_t GameApp::OnCommand(Widget* sender, int code, intptr_t id, intptr_t arg) {
  // The screens replaced below are deleted once this dispatch is over.
  DispatchGuard guard;
  int level = static_cast<int>(id);
  switch (code) {
    case CommandClicked:
      if (id == kIdCancel) {
        DestroyScreens();
        RequestExit(ExitNormal);
        return 1;
      }
      if (id == kIdRestart) {
        DestroyScreens();
        ShowStartupScreen();
        return 1;
      }
      return 0;
    case CommandCloseDialog: ShowOptionsMenu(); return 1;
    case CommandTextInfo: ShowTextInfo(); return 1;
    case CommandStartLevel:
      if (GameSettings* settings = Settings()) {
        settings->hintFlags &= ~GameSettings::kCampaignStartedHint;
      }
      return OnCommand(this, CommandPlayLevel, id, 0);
    case CommandMainMenu:
    case CommandMainMenuAlt: ShowMainMenu(); return 1;
    case CommandHelp: ShowHelp(0); return 1;
    case CommandNoAction16:
    case CommandNoAction31: return 1;
    case CommandQuitAlt:
    case CommandQuit: RequestExit(ExitNormal); return 1;
    case CommandHighScores: ShowHighScores(reinterpret_cast<const int32_t*>(arg)); return 1;
    case CommandDisplayMode: ShowDisplayMode(); return 1;
    case CommandControls: ShowControls(); return 1;
    case CommandSoundSettings: ShowSoundSettings(); return 1;
    case CommandFatalError: RequestExit(ExitAbnormal); return 1;
    case CommandLanguage: ShowLanguage(); return 1;
    case CommandNewCampaign:
    case CommandNewCampaignAlt: return OnCommand(this, CommandStartLevel, 1, 0);
    case CommandContinueGame:
      return OnCommand(this, ReadResumeFile(currentLevel) ? CommandResumeMission : CommandCampaignMap,
                       0, 0);
    case CommandLevelLoaded:
      ShowGameScreen();
      // Without the class the main menu stood in; only a screen that failed
      // to load ends the program.
      if (gameScreen) {
        gameScreen->StartLevel();
      } else if (ResolveScreen(ScreenGame) == ScreenGame) {
        RequestExit(ExitAbnormal);
      }
      return 1;
    case CommandStartupDone: ShowMainMenu(); return 1;
    case CommandGameOptions: ShowGameOptions(); return 1;
    case CommandCampaignMap: ShowCampaignMap(); return 1;
    case CommandResumeMission: ContinueSavedMission(); return 1;
    case CommandPlayLevel: StartLevel(level, true); return 1;
    case CommandLevelDone: return OnCommand(this, CommandAdvanceLevel, id, 0);
    case CommandAdvanceLevel:
      if (OpensAStage(id) && id > currentLevel) {
        if (ResolveScreen(ScreenCampaignMap) == ScreenCampaignMap) {
          ShowCampaignMap();
          if (auto* map = dynamic_cast<CampaignMapScreen*>(screens_[ScreenCampaignMap])) {
            map->StartUnlockAnimation();
          }
          return 1;
        }
        // Without the map its Play is taken at once: the new stage's first
        // level, as a continuation.
      }
      StartLevel(level, false);
      return 1;
    case CommandTogglePause:
      if (gameScreen) {
        if (gameScreen->IsPauseMenuOpen()) {
          SendCommand(gameScreen, CommandMenuBack, 0, 0);
        } else {
          SendCommand(gameScreen, CommandClicked, kIdBack, 0);
        }
      }
      return 1;
    default: return 0;
  }
}
