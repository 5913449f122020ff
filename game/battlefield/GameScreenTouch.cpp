// The touch control modes of the gameplay screen: 1 touch, 2 swipe, 3 tilt
// and 4 pad, and the on-screen fire button of the fire-button modes.
#include <cstdlib>

#include "game/battlefield/GameScreen.h"
#include "game/battlefield/GoodTank.h"
#include "game/battlefield/FloatingText.h"
#include "game/core/GameApp.h"
#include "game/core/GameSettings.h"

namespace {

constexpr int kDeadZone = 10;
constexpr int kFarAway = 10000;
constexpr int32_t kAimStep = 13107;  // 0.2
constexpr int kPadCentreX = 77, kPadCentreY = 59;
constexpr int kPadInner = 15, kPadOuter = 95;

// The point a swipe started from; one for every screen.
int gDragX = 0, gDragY = 0;

// Missing game or settings count as mode 0, which SteerByTouch rejects.
int ControlMode(GameApp* game) {
  GameSettings* settings = game ? game->Settings() : nullptr;
  return settings ? settings->controlMode : 0;
}

}  // namespace

// Reduces an offset to one of four directions and puts the target 10000 pixels away on that axis,
// so the tank keeps going until the direction changes. An offset of 30, -12 aims right, since 30
// is the larger part and exceeds a dead zone of 10. Equal parts count as horizontal. On false the
// old target stays.
bool GameScreen::AimTouchTarget(int dx, int dy, int deadZone) {
  if (!playerTank) return false;
  int tx = ((playerTank->rect.x + playerTank->rect.w / 2) >> 16) - cameraX;
  int ty = ((playerTank->rect.y + playerTank->rect.h / 2) >> 16) - cameraY;
  bool horizontal = std::abs(dx) >= std::abs(dy);
  int distance = horizontal ? std::abs(dx) : std::abs(dy);
  if (distance <= deadZone) return false;
  int sign = (horizontal ? dx : dy) < 0 ? -1 : 1;
  touchTargetX = horizontal ? tx + sign * kFarAway : tx;
  touchTargetY = horizontal ? ty : ty + sign * kFarAway;
  return true;
}

// Turns the stored touch target into tank events. The target is in screen pixels, so the camera is
// added before it is compared with the tank's centre in 16.16, and the longer axis alone becomes
// the order.
void GameScreen::SteerByTouch() {
  int mode = ControlMode(game);
  if (mode < 1 || mode > 4 || !playerTank) return;
  int32_t cx = playerTank->rect.x + playerTank->rect.w / 2;
  int32_t cy = playerTank->rect.y + playerTank->rect.h / 2;
  int32_t dx = (touchTargetX + cameraX) * 65536 - cx;
  int32_t dy = (touchTargetY + cameraY) * 65536 - cy;
  int32_t order[2] = {0, 0};
  if (std::abs(dx) >= std::abs(dy)) {
    order[0] = dx;
  } else {
    order[1] = dy;
  }
  int32_t cell = game->metrics.Entry(Metric::kCellSize) * 65536;
  bool far = std::abs(order[0]) >= cell || std::abs(order[1]) >= cell;
  // A held touch at least one cell away keeps the tank moving. Otherwise modes 1 and 3 still pass
  // on the short remaining distance before the stop, while modes 2 and 4 just stop.
  if (touchHeld && far) {
    aimStep = kAimStep;
    SendToTank(EventMoveOrder, reinterpret_cast<intptr_t>(order));
  } else {
    if (mode == 1 || mode == 3) SendToTank(EventMoveOrder, reinterpret_cast<intptr_t>(order));
    SendToTank(EventStop, 0);
  }
  aimPhase = 0;
}

bool GameScreen::TouchSteer(int px, int py, int kind) {
  int visibleBottom = h - game->metrics.Entry(Metric::kBottomBar);
  // A touch on the bottom bar steers as if it were made at the bar's upper edge.
  if (py > visibleBottom) py = visibleBottom;
  if (playerTank) {
    int tx = ((playerTank->rect.x + playerTank->rect.w / 2) >> 16) - cameraX;
    int ty = ((playerTank->rect.y + playerTank->rect.h / 2) >> 16) - cameraY;
    if (AimTouchTarget(px - tx, py - ty, kDeadZone)) {
      // The marker's target is stored in map coordinates, unlike touchTargetX and touchTargetY, so
      // it stays in place on the ground when the camera moves.
      aimTargetX = px + cameraX;
      aimTargetY = py + cameraY;
    }
  }
  if (kind == PointerUp) {
    SendToTank(EventStop, 0);
    touchHeld = 0;
  } else if (kind == PointerDown) {
    touchHeld = 1;
  }
  return true;
}

bool GameScreen::DragSteer(int px, int py, int kind) {
  if (kind == PointerUp) {
    SendToTank(EventStop, 0);
    touchHeld = 0;
    return true;
  }
  if (kind == PointerDown) {
    gDragX = px;
    gDragY = py;
    touchTargetX = px;
    touchTargetY = py;
    touchHeld = 1;
    return true;
  }
  if (AimTouchTarget(px - gDragX, py - gDragY, kDeadZone)) {
    // The origin follows each recognised swipe, so the next turn is measured from here. After a
    // swipe from 100 to 111, going back to 100 is enough to turn left.
    gDragX = px;
    gDragY = py;
  }
  return true;
}

bool GameScreen::PadSteer(int px, int py, int kind) {
  if (kind == PointerUp) {
    // No stop is sent here; with touchHeld cleared, SteerByTouch sends it.
    touchHeld = 0;
    padQuarter = 0;
    return true;
  }
  int dx = px - padX - kPadCentreX, dy = py - padY - kPadCentreY;
  bool horizontal = std::abs(dx) >= std::abs(dy);
  int distance = horizontal ? std::abs(dx) : std::abs(dy);
  // The pad reacts in a ring more than 15 and less than 95 pixels from its centre. Elsewhere the
  // last direction remains in force. The dead zone is 0 because the ring has already been tested.
  if (distance > kPadInner && distance < kPadOuter && AimTouchTarget(dx, dy, 0)) {
    padQuarter = horizontal ? (dx < 0 ? 1 : 2) : (dy < 0 ? 3 : 4);
    touchHeld = 1;
  }
  return true;
}

bool GameScreen::OnPointerEx(int px, int py, int pointerId, int kind) {
  GameSettings* settings = game ? game->Settings() : nullptr;
  if (!settings || settings->fireButtonMode < 1 || settings->fireButtonMode > 2) return false;
  const int32_t* r = fireButtonRect;
  // The button's rect is kept in 1/256 pixel, so the pointer is scaled to match. An empty rect is
  // not hit.
  int32_t x8 = px * 256, y8 = py * 256;
  bool inside = r[2] > 0 && r[3] > 0 && x8 >= r[0] && x8 < r[0] + r[2] && y8 >= r[1] &&
                y8 < r[1] + r[3];
  if (kind == PointerDown && inside) {
    firePointerId = pointerId;
    if (settings->fireButtonMode == 1) {
      SendToTank(EventSetFire, 1);
    } else {
      fireButtonHeld = 1;
    }
    return true;
  }
  // The release is matched by pointer id and not by position: a finger that slid off the button
  // still ends its press, and a finger steering elsewhere does not.
  if (kind == PointerUp && pointerId == firePointerId) {
    firePointerId = -1;
    if (settings->fireButtonMode == 1) {
      SendToTank(EventSetFire, 0);
    } else {
      // In mode 2 a tap toggles the fire. The first release sets the latch and fireButtonHeld
      // stays on; the second clears both.
      fireButtonLatched = !fireButtonLatched;
      fireButtonHeld = fireButtonLatched;
    }
    return true;
  }
  return false;
}
