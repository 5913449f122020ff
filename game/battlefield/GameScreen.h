// The screen a level is played on. It runs an open overlay (pause menu,
// level banner, tutorial hint, result box) alone; otherwise it steers,
// updates and collides the level's objects, follows the player's tank with
// the camera and polls the mission every 33 frames. Once the mission is
// decided the result box opens 100 frames later.
#pragma once

#include <cstdint>

#include "engine/base/String.h"
#include "engine/graphics/ImageStrip.h"
#include "game/battlefield/GoodTank.h"
#include "game/core/GameCommands.h"
#include "game/core/GameplayScreen.h"

class GameApp;
class HintBubble;
class Hud;
class FloatingText;
class Surface;

// Ids of the pause menu and the on-screen menu button.
enum GameScreenButton : int {
  IdResumeGame = 1003,
  IdMenuButton = 1008,
  IdControls = 1018,
};

// Alpha offset of a status icon with t frames left: steady from 480 on,
// below that blinking with a period of 64 frames.
int StatusIconAlpha(int time);

class GameScreen : public GameplayScreen {
 public:
  static constexpr int kGoalPollFrames = 33;
  static constexpr int kDecidedPollFrames = 31;
  static constexpr int kResultDelayFrames = 99;
  static constexpr int kBonusTableSize = 64;
  static constexpr int32_t kAimHidden = 340787;  // 5.2
  static constexpr int32_t kAimLimit = 5 << 16;
  static constexpr int32_t kIconPhaseStep = 9830;  // 0.15
  static constexpr int32_t kIconPhaseEnd = 4 << 16;
  static constexpr int kIconSteadyFrames = 480;
  static constexpr int32_t kOrderDistance = 10000 << 16;

  // The application is the parent unless another is given.
  explicit GameScreen(GameApp* application, Widget* parentWidget = nullptr);
  ~GameScreen() override;

  // --- the interface of the application and the world objects
  bool Load() override;
  void StartLevel() override;
  void FindPlayerTank(WorldObject* given) override;
  void CreateMenuButton() override;
  bool IsPauseMenuOpen() const override { return pauseMenu != nullptr; }
  void AddScore(int points) override;
  void ShowScoreText(const String& text, int x, int y) override;
  ScoreText* NextScoreText() override;
  bool ShowsResultBox() const override { return resultPending != 0; }
  bool IsMissionWon() const override { return won != 0; }
  bool IsHintShowing() const override { return hint != nullptr; }
  // Opens a hint of that kind aimed at a screen point (deleting the one up)
  // and stops the player's tank; nothing when hints are off, the kind was
  // seen already or the point lies outside the play area.
  void ShowHint(int kind, int x, int y) override;
  int CameraX() const override { return cameraX; }
  int CameraY() const override { return cameraY; }
  void AimEnemyArrow() override;
  // Enemy tanks (Tank1..Tank5) meeting the square lose their last hit
  // points; they die by their own rule in their next update.
  void KillTanksInSquare(int x, int y, int w, int h) override;

  // --- widget
  void Update() override;
  void Draw() override;
  bool OnKey(int key, int down) override;
  bool OnPointer(int x, int y, int kind) override;
  // From the top-most child down: the first visible child hit takes it; a
  // modal child on the way swallows it.
  bool PointerToChildren(int x, int y, int kind);
  intptr_t OnCommand(Widget* sender, int code, intptr_t id, intptr_t arg) override;
  // The open name entry takes typed characters.
  bool OnChar(int character) override;

  // --- level start and frame
  // False (and the abnormal exit requested) when the grid cannot be made.
  bool BuildLevelGrid();
  void ShowLevelBanner();
  void ShowPauseMenu();
  // The application's resume hook: out of the pause menu, else into it.
  void Resume();
  void CloseOverlays();
  bool SaveResume(int level);
  void TickResultDelay();
  void ShowLevelResult();
  void UpdateResultBox();
  // The outcome once the result box is gone; the application may replace the
  // screen on it, so nothing of the screen is touched after it.
  void FinishLevel();
  void RespawnPlayer();
  void GameOver();
  void ShowNameEntry(int position);
  void RollBonusSpawns();
  bool SpawnQueuedBonus();
  // A bonus of the kind on a random empty cell of the grid.
  bool PlaceOnFreeCell(int kind);
  // The player's start cell, or the tank's own when that is unset or off
  // the grid; false without a tank.
  bool StartCell(int32_t& column, int32_t& row) const;
  void UpdateScoreTexts();
  void DrawScoreTexts() const;

  // --- tutorial hints
  // Hints are on and the kind has not been closed before.
  bool IsHintWanted(uint32_t kind) const;
  // The start hint on the player's tank, then the target hint on the first
  // indicated target well inside the view.
  void RaiseLevelHints();
  void UpdateHint();
  void DrawHint();
  // True when the event closes the hint: a release that follows a press,
  // the second one while the text was still appearing.
  bool OnHintKey(int key, int down);
  bool OnHintPointer(int x, int y, int kind);
  // Records the hint as seen and deletes it, once its guard frames are out;
  // the enemy-tank hint goes on to the enemy counter.
  void CloseHint();
  // Deletes the hint without recording it.
  void DeleteHint();

  // --- view
  void UpdateCamera();
  // One step of the shake into (dx, dy); counts the application's shake down.
  void ApplyScreenShake(int& dx, int& dy);
  void DrawWorld();
  void DrawTankHighlight();
  void DrawAimMarker();
  void DrawEnemyArrow();
  void DrawStatusIcons();
  bool UsesAutoFire() const;
  // The touch control modes 1..4; the level start selects mode 0, so they
  // only run when a test or a future option turns them on.
  void SteerByTouch();
  bool TouchSteer(int x, int y, int kind);
  bool DragSteer(int x, int y, int kind);
  bool PadSteer(int x, int y, int kind);
  bool OnPointerEx(int x, int y, int pointerId, int kind) override;

  GoodTank* PlayerTank() const override { return playerTank; }
  FloatingText* Message() const { return messageText; }
  FloatingText* ScoreTextAt(int i) const { return scoreTexts[i]; }
  Hud* GetHud() const { return hud; }

  // The mission's state; the mission goals answer here.
  virtual void CheckMission(uint8_t& isWon, uint8_t& isLost);

  Widget* menuButton = nullptr;
  Widget* pauseMenu = nullptr;
  Widget* nameDialog = nullptr;
  static constexpr int kScoreTexts = 4;
  FloatingText* messageText = nullptr;
  FloatingText* scoreTexts[kScoreTexts] = {};
  int32_t scoreTextIndex = 0;
  uint8_t won = 0, lost = 0;
  int32_t resultDelay = 0;
  uint8_t resultPending = 0;
  int32_t goalPollCounter = kGoalPollFrames;
  uint8_t updated = 0;
  int32_t cameraX = 0, cameraY = 0;
  int32_t aimTargetX = -1, aimTargetY = -1;
  int32_t aimPhase = kAimHidden, aimStep = 0;
  ImageStripState aimStrip, shieldStrip, frozenStrip;
  int32_t iconPhase = 0;
  Surface* highlightImage = nullptr;
  int32_t highlightAlpha = -249, highlightStep = 16;
  ImageStripState arrowStrip;
  int32_t arrowOpacity = 0, arrowStep = 32, arrowDirection = -1;
  int32_t bonusColumn[kBonusTableSize] = {};
  int32_t bonusRow[kBonusTableSize] = {};
  int32_t bonusType[kBonusTableSize] = {};
  int32_t spawnIndex = 0;
  int32_t queuedSpawns = 0;
  int32_t scoreAtLastDrop = 0;
  int32_t dropGap = 130;
  uint8_t hudRefreshRequest = 1;
  uint8_t childrenHidden = 0;
  uint8_t keepLevelData = 0;
  GoodTank* playerTank = nullptr;
  Hud* hud = nullptr;
  int32_t touchTargetX = 0, touchTargetY = 0;
  uint8_t touchHeld = 0;
  int32_t cameraClampStrength = 100;
  int32_t firePointerId = -1;
  uint8_t fireButtonHeld = 0;
  uint8_t fireButtonLatched = 0;
  int32_t fireButtonRect[4] = {};  // 24.8; empty without a fire button picture
  uint8_t tiltHeld = 0;
  double tiltX = 0, tiltY = 0;
  int32_t padX = 0, padY = 0;
  int32_t padQuarter = 0;  // 1 left, 2 right, 3 up, 4 down
  HintBubble* hint = nullptr;
  uint8_t hintKeyHeld = 0, hintPointerHeld = 0;
  int32_t hintReleases = 0;
  // What the name entry reported, kept as copies of their own: the dialog
  // that sent them goes away while the score table opens.
  String enteredName;
  int32_t enteredPosition = -1;

 protected:
  GameApp* game;

 private:
  void DeleteMessage();
  void ClearDrawnFlags();
  void SendToTank(uint32_t event, intptr_t arg);
  // The touch target: the tank's centre on the screen moved far along the
  // dominant axis of (dx, dy), when that exceeds the dead zone.
  bool AimTouchTarget(int dx, int dy, int deadZone);
  // The indicated target of the list lying well inside the view, or null.
  WorldObject* FindHintTarget(int list) const;
  bool IsFireKey(int key) const;
  void FreeStrips();
};
