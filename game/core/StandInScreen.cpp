#include "game/core/StandInScreen.h"

#include <algorithm>

#include "engine/framework/EngineApp.h"
#include "engine/graphics/Surface.h"

StandInScreen::StandInScreen(Widget* parent) : Widget(parent) {}

void StandInScreen::Draw() {
  Surface* target = GetApp() ? GetApp()->backBuffer : nullptr;
  if (!target) return;
  target->Clear(16, 24, 40);
  target->FillRect(squareX_, squareY_, kSquareSize, kSquareSize, 240, 200, 64);
  Widget::Draw();
}

bool StandInScreen::OnKey(int key, int down) {
  if (!down) return false;
  switch (key) {
    case KeyLeft: PlaceSquare(squareX_ - kStep, squareY_); return true;
    case KeyRight: PlaceSquare(squareX_ + kStep, squareY_); return true;
    case KeyUp: PlaceSquare(squareX_, squareY_ - kStep); return true;
    case KeyDown: PlaceSquare(squareX_, squareY_ + kStep); return true;
    default: return false;
  }
}

bool StandInScreen::OnPointer(int px, int py, int kind) {
  if (kind == PointerDown) PlaceSquare(px - kSquareSize / 2, py - kSquareSize / 2);
  return true;
}

void StandInScreen::PlaceSquare(int left, int top) {
  squareX_ = std::clamp(left, 0, std::max(w - kSquareSize, 0));
  squareY_ = std::clamp(top, 0, std::max(h - kSquareSize, 0));
}
