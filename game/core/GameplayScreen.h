// What the application and the world objects ask of the gameplay screen. The
// screen itself lives in the battlefield library; the application holds it
// through this interface (GameApp::gameScreen, null while none is up).
#pragma once

#include "engine/base/String.h"
#include "engine/framework/Widget.h"

class WorldObject;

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

  // Tutorial hints shown over the battlefield.
  virtual bool IsHintShowing() const = 0;
  virtual void ShowHint(int hint, int x, int y) = 0;
  virtual int CameraX() const = 0;
  virtual int CameraY() const = 0;

  // The pulse wave's sweep: every enemy tank whose rectangle meets the
  // square (whole map pixels) is given its death blow.
  virtual void KillTanksInSquare(int x, int y, int w, int h) {}
};
