/*
 * Chooses a device screen size and whole scale for a desktop, and places that screen inside a
 * window of a given size. Placement and the way back to device pixels use the same scale and
 * corner, so they agree at every window size.
 */
#include "host/common/ScreenPlacement.h"

#include <algorithm>

namespace host {
namespace {

// Title bar and frame of a desktop window.
constexpr int kDecorationHeight = 40;
constexpr int kDecorationWidth = 8;

// Rounds down where C++ rounds toward zero: -1 / 2 gives 0 with remainder -1, corrected to -1.
// Pixels just left of the screen thus don't count as column 0.
int FloorDivide(int a, int b) {
  int q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}

// For 240x320 on 1920x1080: 1912 / 240 = 7 and 1040 / 320 = 3, so 3.
int LargestFittingScale(int deskW, int deskH, int w, int h) {
  int room = std::min((deskW - kDecorationWidth) / w, (deskH - kDecorationHeight) / h);
  return std::max(room, 1);
}

}  // namespace

DeviceScreenChoice ChooseDeviceScreen(int deskW, int deskH, int configuredW, int configuredH,
                                      int configuredScale) {
  DeviceScreenChoice choice;
  if (configuredW > 0 && configuredH > 0) {
    choice.width = configuredW;
    choice.height = configuredH;
  } else {
    static const ScreenSize kPreferred[] = {{480, 800}, {480, 640}, {240, 400}, {240, 320}};
    for (const ScreenSize& s : kPreferred) {
      if (s.width + kDecorationWidth <= deskW && s.height + kDecorationHeight <= deskH) {
        choice.width = s.width;
        choice.height = s.height;
        break;
      }
    }
  }
  choice.scale = configuredScale > 0
                     ? configuredScale
                     : LargestFittingScale(deskW, deskH, choice.width, choice.height);
  return choice;
}

ScreenPlacement PlaceScreen(int windowW, int windowH, int screenW, int screenH) {
  ScreenPlacement p;
  if (screenW <= 0 || screenH <= 0) return p;
  p.scale = std::max(1, std::min(windowW / screenW, windowH / screenH));
  // Negative when the window is smaller than the screen: (200 - 240) / 2 = -20.
  p.left = (windowW - screenW * p.scale) / 2;
  p.top = (windowH - screenH * p.scale) / 2;
  return p;
}

int ScreenPlacement::DeviceX(int x) const { return FloorDivide(x - left, scale); }
int ScreenPlacement::DeviceY(int y) const { return FloorDivide(y - top, scale); }

}  // namespace host
