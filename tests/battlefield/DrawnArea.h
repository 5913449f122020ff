// The part of the back buffer that a draw changed.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/graphics/Surface.h"

struct DrawnArea {
  // Starts inside out, so the first changed pixel sets all four edges through min and max, and an
  // untouched area keeps right < left.
  int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;  // right, bottom inclusive
  bool Empty() const { return right < left; }
  // Means nothing for an empty area, so check Empty() first.
  int CentreX() const { return (left + right) / 2; }
  int CentreY() const { return (top + bottom) / 2; }
};

// Clears the surface to a colour no picture uses.
inline void ClearForDrawing(Surface& surface) { surface.Clear(8, 4, 8); }

// Copies whole buffer rows, including any columns beyond the visible width.
inline std::vector<uint16_t> PixelsOf(const Surface& surface) {
  const auto* pixels = static_cast<const uint16_t*>(surface.Pixels());
  return std::vector<uint16_t>(pixels, pixels + surface.BufferWidth() * surface.BufferHeight());
}

inline DrawnArea AreaDrawn(const Surface& surface) {
  DrawnArea area;
  const auto* pixels = static_cast<const uint16_t*>(surface.Pixels());
  // The clear colour packed as 5-6-5: 8, 4, 8 becomes 1, 1, 1, which is 0x0821. It must change
  // together with ClearForDrawing.
  const uint16_t cleared = static_cast<uint16_t>((8 >> 3) << 11 | (4 >> 2) << 5 | (8 >> 3));
  for (int y = 0; y < surface.Height(); ++y) {
    for (int x = 0; x < surface.Width(); ++x) {
      // Rows are BufferWidth apart, which may exceed Width.
      if (pixels[y * surface.BufferWidth() + x] == cleared) continue;
      area.left = std::min(area.left, x), area.right = std::max(area.right, x);
      area.top = std::min(area.top, y), area.bottom = std::max(area.bottom, y);
    }
  }
  return area;
}
