// The one application object of the game. It fills the engine's game hooks
// (options, folders, archive names, display type and layout metrics, fonts,
// key mapping, pause and resume) and owns every screen, the two object
// registries, the occupancy grid, the ground map, the renderer, the language
// table, the sound list, the enemy director and the sprite-set manager.
#pragma once

#include <cstdint>

#include "engine/framework/EngineApp.h"
#include "game/core/GameParts.h"
#include "game/core/LayoutMetrics.h"
#include "game/core/MusicChoice.h"
#include "game/core/ObjectRegistry.h"

class BitmapFont;
class File;
class EnemyDirector;
class GameSettings;
class GameplayScreen;
class GroundMap;
class Localization;
class Renderer3D;
class RotationTables;
class SoundList;
class SpriteSet;
class SpriteSetManager;
class WorldObject;

// The start-up step that failed, for the error line and the tests.
enum GameInitStep : int {
  GameInitOk = 0,
  GameInitRotationTables,
  GameInitEngine,
  GameInitGroundMap,
  GameInitRenderer,
  GameInitWorld,
  GameInitLanguage,
  GameInitSprites,
  GameInitSounds,
  GameInitScreen,
};

class GameApp : public EngineApp {
 public:
  static constexpr int kCellOrigins = 80;
  static constexpr int kTankCreatorTypeId = 26;

  GameApp();
  explicit GameApp(const GameParts& parts);
  ~GameApp() override;

  // --- engine hooks
  void Update() override;
  bool OnKey(int key, int down) override;
  // The screen state machine: the commands the screens send to the
  // application (GameCommands.h). Unknown codes answer 0.
  intptr_t OnCommand(Widget* sender, int code, intptr_t id, intptr_t arg) override;
  bool Initialise(int width, int height) override;
  bool Pause() override;
  int MapKey(int virtualKey) override;
  bool SaveState() override;
  bool SetUpMetrics(int width, int height) override;
  bool SpareFlagB() override;
  SpriteSetManager* GetSpriteSetManager() override;
  bool CreateOptions() override;
  bool LoadFonts() override;
  String GetImagesFolder() override;
  String GetSoundsFolder() override;
  String GetSaveFolder() override;
  String GetMainArchiveName() override;
  String GetSecondArchiveName() override;
  bool OnChar(int character) override;
  bool Resume() override;
  DisplayType GetDisplayType(int width, int height) override;
  BitmapFont* GetSmallFont() override;

  // --- resources
  // Finds the set by name and acquires it; out holds it (or null).
  bool LookUpSpriteSet(SpriteSet*& out, const char* name);
  void DropSpriteSet(SpriteSet*& set);
  bool LoadSpriteDefinitions();
  String ButtonImagesFolder();
  String SystemImagesFolder();
  // The "480x640\" variants on a 480-wide screen 640 or 800 high.
  String SystemImagesFolderForLayout();
  String LevelsFolder();

  // --- the level
  void SetMapSize(int width, int height);
  // Whole-pixel centre of a cell; the column is kept to 0..79, the row too.
  void CellCenter(int column, int row, int& x, int& y) const;
  int CountEnemies();
  int EnemiesLeft() const;
  void OnEnemyDestroyed();
  // remaining < 0: compute it with EnemiesLeft.
  void UpdateEnemyArrow(int remaining = -1);
  void NoteContentReleased() {}
  // A killed object leaves the enemy director's list and the tutorial hint;
  // neither holds objects yet.
  void ForgetKilledObject(WorldObject* object) {}
  // 16-bit arithmetic with the truncated inverse cell size: an exact
  // multiple of the cell size lands in the cell before; negative pixels give
  // negative cells.
  void PixelToCell(int x, int y, int32_t& column, int32_t& row) const;
  // Replaces the grid with an empty one; false, with no grid, when a size is
  // below 1 or an allocation fails.
  bool CreateOccupancyGrid(int columns, int rows);
  void FreeOccupancyGrid();
  void BindRenderer();
  void ClearWorld();
  // Mode 0 the menu music, 1 the next level theme; false without sound.
  bool PlayMusic(int mode);
  void DrawMapBorders(Surface* top, Surface* bottom);
  void PostDeferredCommand(Widget* target, int code, int param, int data);
  // Level and resume files (GameAppLevelFiles.cpp).
  bool LoadLevel(const String& path);
  bool ReadLevelTitle(const String& path, String& title);
  bool ReadLevelBody(File& file, bool scaling);
  bool LoadObjectResources();
  bool WriteLevel(File& file);
  bool SaveLevelFile(const String& path);
  bool SaveResume(int level);
  bool LoadResume(int32_t& level);
  bool ResumeExists();
  void DeleteResume();

  // --- screens (GameAppScreens.cpp). Each creator first destroys every
  // screen; a screen kind this program has no class for leads to the nearest
  // one it has (see the fallback table there).
  void ShowStartupScreen();
  void ShowMainMenu();
  void ShowCampaignMap();
  void ShowGameScreen();
  // index: the new entry's row, or null for none.
  void ShowHighScores(const int32_t* index);
  void ShowHelp(int page);
  void ShowGameOptions();
  void ShowTextInfo();
  void ShowOptionsMenu();
  void ShowSoundSettings();
  void ShowControls();
  void ShowLanguage();
  void ShowDisplayMode();
  void ShowLevelSelect();
  void ShowIntro();
  // Over another screen (the pause menu): no screen is destroyed.
  void ShowControlsOver(Widget* over);
  void ShowTiltCalibration(Widget* over);
  void ShowTutorial(ScreenKind kind, Widget* over);
  // The how-to-play screen of the control mode, which sends the command when
  // closed; without one the command goes out at once.
  void ShowHowToPlay(int code, intptr_t param, intptr_t data);
  // Restart or quit, over whatever is shown.
  void ShowMessageBox();
  void DestroyScreens();
  // The level flow (GameAppLevelStart.cpp).
  void StartLevel(int level, bool newGame);
  void ContinueSavedMission();

  GameSettings* Settings() const;
  const GameParts& Parts() const { return parts_; }
  // The screen of that kind while it is up, else null.
  Widget* GetScreen(ScreenKind kind) const;
  SoundList* GetSoundList() const { return soundList; }
  GameInitStep FailedStep() const { return failedStep_; }

  // --- state read by the screens and the world objects
  ObjectRegistry levelObjects;
  ObjectRegistry prototypes;
  WorldObject*** occupancyRows = nullptr;
  int32_t gridColumns = 0, gridRows = 0;
  int32_t inverseCellSize = 0;  // 16.16
  int16_t cellOrigins[kCellOrigins] = {};
  int32_t mapWidth = 0, mapHeight = 0;
  RotationTables* rotationTables = nullptr;
  LayoutMetrics metrics;
  BitmapFont* bigFont = nullptr;
  BitmapFont* smallFont = nullptr;
  int32_t burntGroundCount = 0, explosionCount = 0, bigExplosionCount = 0, smokeCount = 0;
  uint16_t goalFlags = 0;
  uint16_t enemyTotal = 0;
  uint16_t enemiesDestroyed = 0;
  uint16_t goalCount = 0;
  uint8_t specialBonusOut = 0;
  uint16_t levelScore = 0;
  String enemiesLeftText;
  GroundMap* groundMap = nullptr;
  EnemyDirector* enemyDirector = nullptr;
  GameplayScreen* gameScreen = nullptr;  // the gameplay screen while it is up
  SpriteSetManager* spriteSets = nullptr;
  SoundList* soundList = nullptr;
  int32_t playerStartColumn = -1, playerStartRow = -1;
  uint8_t screenShake = 0;
  int32_t currentLevel = 1;
  String levelTitle;
  Localization* language = nullptr;
  Renderer3D* renderer = nullptr;
  uint8_t hudRefresh = 0;
  int16_t tileShift[3] = {};

  struct DeferredCommand {
    Widget* target = nullptr;
    int code = -1, param = 0, data = 0;
  } deferred;

 private:
  bool Fail(GameInitStep step, const char* what, const String& path = String());

  // One creator run: make, load, size; false when the loading step failed.
  enum class Loading { Create, CreateIgnored, Setup };
  bool MakeScreen(ScreenKind kind, Loading loading, bool sized);
  // The kind a request for `kind` shows in this program, or a fallback mark.
  int ResolveScreen(ScreenKind kind) const;
  // "screen NAME" for whoever traces the run.
  void NoteScreen(ScreenKind kind);
  // Shows what stands in for a missing kind; false when the kind exists.
  bool FellBack(ScreenKind kind);
  void ShowResolved(int kind);
  void ShowPlainDialog(ScreenKind kind);
  // Requests the exit with mode 1 (abnormal).
  void FailHard();

  GameParts parts_;
  Widget* screens_[ScreenKindCount] = {};
  MusicChoice musicChoice_;
  GameInitStep failedStep_ = GameInitOk;

 protected:
  // The level and resume reads of the level flow.
  virtual bool ReadLevelFile(const String& path) { return LoadLevel(path); }
  virtual bool ReadResumeFile(int32_t& level) { return LoadResume(level); }
};
