/*
 * Shows a movable square and answers input with sound. Key and pointer handlers both move the
 * square through PlaceSquare, which keeps it on the screen, and play effects through PlaySlot. The
 * slot played last is remembered, and the next one is worked out from it.
 */
#include "game/core/StandInScreen.h"

#include <algorithm>

#include "engine/framework/EngineApp.h"
#include "engine/graphics/Surface.h"
#include "engine/sound/SoundManager.h"
#include "game/core/GameApp.h"
#include "game/core/SoundList.h"

namespace {

// The game's slots: shots alternate over 30 and 31, small explosions rotate
// over 20..23.
constexpr int kFirstShotSlot = 30;
constexpr int kFirstExplosionSlot = 20;
constexpr int kExplosionSlots = 4;

}  // namespace

StandInScreen::StandInScreen(Widget* parent) : Widget(parent) {}

void StandInScreen::Draw() {
  Surface* target = GetApp() ? GetApp()->backBuffer : nullptr;
  if (!target) return;
  target->Clear(16, 24, 40);
  target->FillRect(squareX_, squareY_, kSquareSize, kSquareSize, 240, 200, 64);
  Widget::Draw();
}

bool StandInScreen::OnKey(int key, int down) {
  // A release is reported as not handled, even for the keys used below.
  if (!down) return false;
  switch (key) {
    case KeyLeft: PlaceSquare(squareX_ - kStep, squareY_); return true;
    case KeyRight: PlaceSquare(squareX_ + kStep, squareY_); return true;
    case KeyUp: PlaceSquare(squareX_, squareY_ - kStep); return true;
    case KeyDown: PlaceSquare(squareX_, squareY_ + kStep); return true;
    case KeyAction:
    case KeyFire:
      // Starts at 20 and then runs 21, 22, 23 and back to 20, as (23 - 20 + 1) % 4 is 0.
      lastExplosion_ = lastExplosion_ < 0
                           ? kFirstExplosionSlot
                           : kFirstExplosionSlot +
                                 (lastExplosion_ - kFirstExplosionSlot + 1) % kExplosionSlots;
      PlaySlot(lastExplosion_);
      return true;
    default: return false;
  }
}

bool StandInScreen::OnPointer(int px, int py, int kind) {
  if (kind == PointerDown) {
    // Half the size is taken off to centre the square on the tap: (100, 50) puts its corner at
    // (92, 42).
    PlaceSquare(px - kSquareSize / 2, py - kSquareSize / 2);
    lastShot_ = lastShot_ == kFirstShotSlot ? kFirstShotSlot + 1 : kFirstShotSlot;
    PlaySlot(lastShot_);
  }
  return true;
}

void StandInScreen::PlaySlot(int slot) {
  GameApp* game = dynamic_cast<GameApp*>(GetApp());
  if (!game || !game->soundManager || !game->GetSoundList()) return;
  game->soundManager->PlayEffect(game->GetSoundList()->GetSoundId(slot), false);
}

void StandInScreen::PlaceSquare(int left, int top) {
  // The inner max keeps the upper bound from going below 0 on a screen smaller than the square;
  // std::clamp is undefined when its bounds are reversed.
  squareX_ = std::clamp(left, 0, std::max(w - kSquareSize, 0));
  squareY_ = std::clamp(top, 0, std::max(h - kSquareSize, 0));
}
