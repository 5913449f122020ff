// The classes of the battlefield and the front end that the application
// creates and deletes. They live in libraries above this one, so the program
// hands their creators to the application when it makes it (see
// CreateGameApp); an application made without them has none of these parts.
#pragma once

#include <cstdint>

class EnemyDirector;
class GameApp;
class HintBubble;
class Widget;
class WorldObject;

// One per screen the application can show; at most one is up at a time
// (the controls dialog over the pause menu aside).
enum ScreenKind : int {
  ScreenMainMenu,
  ScreenGame,
  ScreenTextInfo,
  ScreenHelp,
  ScreenOptionsMenu,
  ScreenDisplayMode,
  ScreenSoundSettings,
  ScreenGameOptions,
  ScreenControls,
  ScreenLanguage,
  ScreenStartup,
  ScreenLevelLoading,
  ScreenMessageBox,
  ScreenIntro,
  ScreenHighScores,
  ScreenLevelSelect,
  ScreenCampaignMap,
  ScreenTouchTutorial,
  ScreenSwipeTutorial,
  ScreenTiltTutorial,
  ScreenPadTutorial,
  ScreenTiltCalibration,
  ScreenKindCount
};

// A new, not yet created screen owned by the caller; null when the class is
// not part of this program or memory runs out.
using ScreenCreator = Widget* (*)(GameApp* app);

struct GameParts {
  EnemyDirector* (*newEnemyDirector)(GameApp* app) = nullptr;
  void (*deleteEnemyDirector)(EnemyDirector* director) = nullptr;
  ScreenCreator newScreen[ScreenKindCount] = {};
  // The player's tank at a level start: a new game resets it, a following
  // level carries its state over. Null: the tank is left as read.
  void (*startPlayerTank)(WorldObject* tank, int level, bool newGame) = nullptr;
  // Front-end widgets over the gameplay screen, made as children of parent.
  // The text button at its preferred size (rectangle at 0, 0), shown.
  Widget* (*newMenuButton)(Widget* parent, GameApp* app, int id, const char* text) = nullptr;
  // The pause column with its resume (1003) and quit (1008) buttons, at 0, 0.
  Widget* (*newPauseMenu)(Widget* parent, GameApp* app) = nullptr;
  // The high-score name entry over parent (a TypedCharacters screen), set up
  // but not yet sized, offering the name for the table position; null when
  // it cannot be made.
  Widget* (*newNameEntry)(Widget* parent, GameApp* app, const char* name, int position) = nullptr;
  // A tutorial hint of that kind, not yet placed; null: no hints are shown.
  HintBubble* (*newHintBubble)(GameApp* app, uint32_t kind) = nullptr;
};
