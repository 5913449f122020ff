/*
 * Matches the offered logical sizes to a physical screen. ChooseDisplayMode runs its passes from
 * the least to the most distortion and returns from the first that finds a mode, so each pass
 * starts with best still null.
 */
#include <cstdlib>

#include "engine/framework/EngineApp.h"

bool EngineApp::AddDisplayMode(int width, int height) { return displayModes.Append(width, height); }

int EngineApp::GetDisplayModeCount() const { return displayModes.Count(); }

void EngineApp::GetDisplayMode(int index, int& width, int& height) const {
  const DisplayModeSize* mode = displayModes.At(index);
  width = mode ? mode->width : 0;
  height = mode ? mode->height : 0;
}

DisplayPlacement EngineApp::ChooseDisplayMode(int screenWidth, int screenHeight) const {
  const int W = screenWidth, H = screenHeight;
  DisplayPlacement placement{W, H, 0, 0, W, H, 0};
  const int count = displayModes.Count();
  // With no modes offered, or one that matches exactly, the logical screen is the physical one,
  // unscaled.
  if (count == 0) return placement;
  for (int i = 0; i < count; ++i) {
    const DisplayModeSize& m = *displayModes.At(i);
    if (m.width == W && m.height == H) return placement;
  }

  // A mode that shares a side with the screen, shown centred and unscaled.
  const DisplayModeSize* best = nullptr;
  int bestLeftover = 0;
  for (int i = 0; i < count; ++i) {
    const DisplayModeSize& m = *displayModes.At(i);
    if (m.width != W && m.height != H) continue;
    int leftover = (W + H) - (m.width + m.height);
    // One side is equal, so leftover is the gap on the other; a negative one means the mode is too
    // large. For a 240x400 screen, 240x320 leaves 80 and is placed at top 40.
    if (leftover >= 0 && (!best || leftover < bestLeftover)) {
      best = &m;
      bestLeftover = leftover;
    }
  }
  if (best) {
    return DisplayPlacement{best->width,       best->height, (W - best->width) >> 1,
                            (H - best->height) >> 1, best->width, best->height, 0};
  }

  // A mode of the screen's aspect, stretched over the whole screen.
  for (int i = 0; i < count; ++i) {
    const DisplayModeSize& m = *displayModes.At(i);
    // The integer division cuts off fractions, so a nearly equal aspect can pass too. On 480x640,
    // 240x320 gives 640 * 240 / 320 = 480 and matches. The mode closest in width wins.
    if (m.height == 0 || W != H * m.width / m.height) continue;
    int distance = std::abs(W - m.width);
    if (!best || distance < bestLeftover) {
      best = &m;
      bestLeftover = distance;
    }
  }
  if (best) return DisplayPlacement{best->width, best->height, 0, 0, W, H, 1};

  // Any mode scaled to fit, the one that leaves the least space unused.
  int shownW = 0, shownH = 0;
  for (int i = 0; i < count; ++i) {
    const DisplayModeSize& m = *displayModes.At(i);
    if (m.width <= 0 || m.height <= 0) continue;
    double sx = static_cast<double>(W) / m.width;
    double sy = static_cast<double>(H) / m.height;
    int w = W, h = H, leftover;
    // The smaller factor keeps both sides on the screen. For 240x320 on 480x800 the factors are 2
    // and 2.5, so it is shown as 480x640, with 160 left over and top at 80. Equal leftovers keep
    // the earlier mode.
    if (sx < sy) {
      h = static_cast<int>(m.height * sx);
      leftover = H - h;
    } else {
      w = static_cast<int>(m.width * sy);
      leftover = W - w;
    }
    if (!best || leftover < bestLeftover) {
      best = &m;
      bestLeftover = leftover;
      shownW = w;
      shownH = h;
    }
  }
  if (best) {
    return DisplayPlacement{best->width, best->height, (W - shownW) / 2, (H - shownH) / 2,
                            shownW,      shownH,       1};
  }

  // Reached only when no mode has two positive sides; the list is not empty here, so entry 0
  // exists.
  const DisplayModeSize& first = *displayModes.At(0);
  return DisplayPlacement{first.width, first.height, 0, 0, W, H, 1};
}

int EngineApp::GetDisplayProperties(DisplayProperties& out) const {
  out.width = 240;
  out.height = 320;
  out.bytesPerPixel = 2;
  out.bytesPerRow = 480;
  out.bitsPerPixel = 16;
  out.pixelFormat = 2;  // RGB565
  return 2;
}
