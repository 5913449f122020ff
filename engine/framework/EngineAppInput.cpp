/*
 * Takes raw key and pointer events for the application and hands them to the widget tree through
 * the Widget base class. OnKey filters presses by the blocked and held tables, and RepeatKeys,
 * called at regular steps, turns held keys into repeated presses using the same tables. OnPointer
 * carries a screen point through offset, scale, rotation and border into back buffer coordinates,
 * then gives it to the capturing widget or to the tree. The order of those steps matters, since
 * each works on the coordinates the previous one left.
 */
#include <algorithm>
#include <iterator>

#include "engine/framework/EngineApp.h"
#include "engine/graphics/Surface.h"

namespace {

bool IsLogicalKey(int key) { return key >= 0 && key < kKeyCount; }

}  // namespace

// ---------------------------------------------------------------- keys

bool EngineApp::OnKey(int key, int down) {
  // Keeps widgets destroyed by a handler alive until the outermost dispatch ends.
  DispatchGuard guard;
  if (!IsLogicalKey(key)) return false;
  if (keyState.blocked[key]) {
    if (down == 0) {
      // Releasing one blocked key lifts the blocks of all keys, not just its own.
      ClearKeyBlocks();
      // A press taken before the block must not stay held: the next press
      // would be swallowed as a system repeat, and the key would auto-repeat.
      keyState.held[key] = 0;
      keyState.repeat[key] = 0;
    }
    return true;
  }
  // Repeats come from RepeatKeys only, never from the system's own key repeat.
  if (keyState.held[key] && down == 1) return true;
  keyState.held[key] = down;
  if (down == 0) keyState.repeat[key] = 0;
  return Widget::OnKey(key, down);
}

void EngineApp::RepeatKeys() {
  // Key 0 is never repeated. With interval 3, a held key is sent again on every third call.
  int last = repeatArrowsOnly ? KeyDown : kKeyCount - 1;
  for (int k = 1; k <= last; ++k) {
    if (!keyState.held[k] || keyState.blocked[k]) continue;
    if (++keyState.repeat[k] >= repeatInterval) {
      keyState.repeat[k] = 0;
      Widget::OnKey(k, 1);
    }
  }
}

// Held keys and repeat counters stay as they are; ClearKeyStates resets those.
void EngineApp::ResetInput() {
  pointerCapture = nullptr;
  ClearKeyBlocks();
}

// A key that is physically still down counts as a fresh press when its next press event arrives.
void EngineApp::ClearKeyStates() {
  std::fill(std::begin(keyState.held), std::end(keyState.held), 0);
  std::fill(std::begin(keyState.repeat), std::end(keyState.repeat), 0);
}

void EngineApp::ClearKeyBlocks() {
  std::fill(std::begin(keyState.blocked), std::end(keyState.blocked), 0);
}

void EngineApp::BlockKey(int key) {
  if (IsLogicalKey(key)) keyState.blocked[key] = 1;
}

void EngineApp::UnblockKey(int key) {
  if (IsLogicalKey(key)) keyState.blocked[key] = 0;
}

bool EngineApp::IsKeyBlocked(int key) const { return IsLogicalKey(key) && keyState.blocked[key]; }

bool EngineApp::IsSoftKey1() const { return lastVirtualKey == kVirtualKeySoftKey1; }

bool EngineApp::IsSoftKey2() const { return lastVirtualKey == kVirtualKeySoftKey2; }

bool EngineApp::IsBackKey() const { return lastVirtualKey == 27; }

int EngineApp::LastKeyDigit() const {
  return lastVirtualKey >= '0' && lastVirtualKey <= '9' ? lastVirtualKey - '0' : -1;
}

// ---------------------------------------------------------------- pointer

void EngineApp::SetPointerCapture(Widget* widget) { pointerCapture = widget; }

void EngineApp::ReleasePointerCapture() { pointerCapture = nullptr; }

bool EngineApp::OnPointer(int x, int y, int kind) {
  DispatchGuard guard;
  // Points left of or above the shown picture are pulled to its edge.
  if (placement.left > 0) x = std::max(x - placement.left, 0);
  if (placement.top > 0) y = std::max(y - placement.top, 0);
  if (placement.scaled) {
    // Multiplying first keeps the precision: with 240 logical pixels shown on 480, x 101 becomes
    // 101 * 240 / 480 = 50.
    if (placement.shownWidth > 0) x = x * placement.logicalWidth / placement.shownWidth;
    if (placement.shownHeight > 0) y = y * placement.logicalHeight / placement.shownHeight;
  }
  if (kind == PointerIgnored) return true;

  // The temporary is needed because both coordinates change places. With logicalHeight 320, the
  // point (10, 0) becomes (319, 10).
  if (orientationMode == OrientationTurned90) {
    int turnedX = logicalHeight - y - 1;
    y = x;
    x = turnedX;
  } else if (orientationMode == OrientationTurned270) {
    int turnedY = logicalWidth - x - 1;
    x = y;
    y = turnedY;
  }

  if (closeCornerImage && closeCornerPressedImage) {
    // A turned screen is as wide as the logical height.
    int edge = orientationMode == OrientationNormal ? logicalWidth : logicalHeight;
    bool inside = x >= edge - closeCornerImage->Width() && x <= edge && y >= 1 &&
                  y <= closeCornerImage->Height();
    if (inside && kind == PointerDown) {
      closeCornerPressed = 1;
      fullRedraw = 1;
      return true;
    }
    if (inside && kind == PointerUp && closeCornerPressed) {
      exitMode = ExitCloseCorner;
      quitRequest = 1;
      return true;
    }
  }
  // A press that began on the corner owns all events until release, so widgets see none of them.
  if (closeCornerPressed) {
    if (kind == PointerUp) {
      closeCornerPressed = 0;
      fullRedraw = 1;
    }
    return true;
  }

  // The borders trade places when the screen is turned.
  if (borderWidth > 0 || borderHeight > 0) {
    if (orientationMode == OrientationNormal) {
      x -= borderWidth;
      y -= borderHeight;
    } else {
      x -= borderHeight;
      y -= borderWidth;
    }
  }

  if (kind == PointerDown) stylusDown = 1;
  if (kind == PointerUp) stylusDown = 0;

  // A touch on the border lands on the nearest buffer edge: x 5 with a border of 20 gives -15,
  // then 0. The inner max keeps the upper bound from falling below the lower one for an empty
  // buffer.
  if (backBuffer) {
    x = std::clamp(x, 0, std::max(backBuffer->Width() - 1, 0));
    y = std::clamp(y, 0, std::max(backBuffer->Height() - 1, 0));
  }

  // A capturing widget gets the event without a hit test.
  if (pointerCapture) return pointerCapture->OnPointer(x, y, kind);
  return Widget::OnPointer(x, y, kind);
}
