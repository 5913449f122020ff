// Where the emulated device screen sits in a desktop window: a whole scale
// factor, centred, and the way back from window pixels to device pixels.
#pragma once

#include "host/common/HostSettings.h"

namespace host {

struct DeviceScreenChoice {
  int width = 240;
  int height = 320;
  int scale = 1;
};

// The device screen and scale for a desktop of usable size (deskW, deskH):
// the configured screen, else the largest of 480x800, 480x640, 240x400 and
// 240x320 that fits at scale 1; the configured scale, else the largest whole
// factor that fits (at least 1). Room is left for the window's title bar.
DeviceScreenChoice ChooseDeviceScreen(int deskW, int deskH, int configuredW, int configuredH,
                                      int configuredScale);

struct ScreenPlacement {
  int scale = 1;
  int left = 0;  // window pixels of the screen's top-left corner
  int top = 0;

  // The device pixel under window pixel (x, y); outside the screen the
  // answer is outside 0..size-1, negative to the left and above.
  int DeviceX(int x) const;
  int DeviceY(int y) const;
};

// The largest whole scale at which the screen fits the window, centred.
ScreenPlacement PlaceScreen(int windowW, int windowH, int screenW, int screenH);

}  // namespace host
