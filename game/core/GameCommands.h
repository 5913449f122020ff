// The game's command codes between the screens and the application. The
// widget codes (WidgetCodes.h) travel alongside; only CommandClicked of the
// application's message box means something to the application.
#pragma once

enum GameCommand : int {
  CommandCloseDialog = 8,
  CommandTextInfo = 9,
  CommandStartLevel = 10,
  CommandMainMenu = 12,
  CommandHelp = 13,
  CommandNoAction16 = 16,
  CommandMainMenuAlt = 17,
  CommandQuitAlt = 21,
  CommandNoAction31 = 31,
  CommandHighScores = 34,
  CommandDisplayMode = 44,
  CommandControls = 45,
  CommandSoundSettings = 46,
  CommandFatalError = 47,
  CommandLanguage = 51,
  CommandNewCampaign = 53,
  CommandContinueGame = 54,
  CommandLevelLoaded = 55,
  CommandStartupDone = 56,
  CommandQuit = 58,
  CommandGameOptions = 63,
  CommandCampaignMap = 64,
  CommandNewCampaignAlt = 66,
  CommandResumeMission = 67,
  CommandPlayLevel = 68,
  CommandLevelDone = 69,
  CommandAdvanceLevel = 70,
  CommandTogglePause = 71,
};

// From the name entry to the gameplay screen, which never passes it on: id the
// entered name, argument the table position.
constexpr int CommandNameEntered = 60;

// Button ids of the application's message box and the pause menu.
constexpr int kIdBack = 1008;
constexpr int kIdCancel = 1015;
constexpr int kIdRestart = 1016;
