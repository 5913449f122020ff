// What the application and the world objects ask of the gameplay screen. The
// screen itself lives in the battlefield library; the application holds it
// through this interface (GameApp::gameScreen, null while none is up).
#pragma once

#include <cstdint>

#include "engine/base/String.h"
#include "engine/framework/Widget.h"

class WorldObject;

// One of the screen's reusable rising texts (points and bonus names).
class ScoreText {
 public:
  // Holds for a shorter time before it fades.
  virtual void FastFade() = 0;
  // The map point (whole pixels) the text rises from.
  virtual void SetAnchor(int x, int y) = 0;
  virtual void AddLine(const String& text, uint8_t red, uint8_t green, uint8_t blue,
                       int style) = 0;

 protected:
  ~ScoreText() = default;
};

class GameplayScreen : public Widget {
 public:
  using Widget::Widget;

  // Loading the level's pictures for play; false fails the screen.
  virtual bool Load() = 0;
  virtual void StartLevel() = 0;
  // Finds the player's tank among the level objects, skipping `except`.
  virtual void FindPlayerTank(WorldObject* except) = 0;
  virtual void CreateMenuButton() = 0;
  virtual bool IsPauseMenuOpen() const = 0;

  virtual void AddScore(int points) = 0;
  // A rising score text centred at a map point (whole pixels).
  virtual void ShowScoreText(const String& text, int x, int y) = 0;
  virtual bool ShowsResultBox() const = 0;
  // The level's mission is won; hits on the player then cost no health.
  virtual bool IsMissionWon() const { return false; }
  // The next free rising text, or null when none can be had; callers skip
  // their text then.
  virtual ScoreText* NextScoreText() { return nullptr; }
  // The player's tank while the level has one.
  virtual WorldObject* PlayerTank() const { return nullptr; }

  // Tutorial hints shown over the battlefield.
  virtual bool IsHintShowing() const = 0;
  virtual void ShowHint(int hint, int x, int y) = 0;
  virtual int CameraX() const = 0;
  virtual int CameraY() const = 0;
  // The enemy arrow aims again at the nearest enemy out of sight.
  virtual void AimEnemyArrow() {}

  // The pulse wave's sweep: every enemy tank whose rectangle meets the
  // square (whole map pixels) is given its death blow.
  virtual void KillTanksInSquare(int x, int y, int w, int h) {}

  // A typed character (the Back key arrives as 8); false when nothing
  // takes it.
  virtual bool OnChar(int character) { return false; }
};
