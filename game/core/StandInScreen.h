// A dark screen with a square that the arrow keys move and a tap places. A
// tap fires a shot, the action and fire keys an explosion, so the sound is
// heard.
#pragma once

#include "engine/framework/Widget.h"

class StandInScreen : public Widget {
 public:
  static constexpr int kSquareSize = 16;
  static constexpr int kStep = 8;

  explicit StandInScreen(Widget* parent);

  void Draw() override;
  bool OnKey(int key, int down) override;
  bool OnPointer(int x, int y, int kind) override;

  int SquareX() const { return squareX_; }
  int SquareY() const { return squareY_; }
  // Keeps the square's top-left corner inside the screen.
  void PlaceSquare(int left, int top);

  // Sound-list slots of the effects played last (-1 none yet).
  int LastShotSlot() const { return lastShot_; }
  int LastExplosionSlot() const { return lastExplosion_; }

 private:
  // Plays a slot of the application's sound list once.
  void PlaySlot(int slot);

  int squareX_ = 0;
  int squareY_ = 0;
  int lastShot_ = -1;
  int lastExplosion_ = -1;
};
