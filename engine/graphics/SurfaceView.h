// A plain snapshot of a surface's buffers, taken once per draw so that the
// per-format routines work on raw memory without virtual calls.
#pragma once

#include <cstdint>

#include "engine/graphics/PixelFormat.h"

struct SurfaceView {
  uint8_t* pixels = nullptr;
  // Alpha byte of pixel i is alpha[i * alphaStride]: stride 4 when the alpha
  // lives in the fourth byte of 32-bit pixels (already offset to that byte).
  uint8_t* alpha = nullptr;
  int alphaStride = 1;
  int width = 0;
  int height = 0;
  int bytesPerPixel = 2;
  PixelFormat format = kPixelFormat565;
  int orientation = 0;
  bool keyed = false;
  uint16_t key = 0;

  uint16_t* Words() const { return reinterpret_cast<uint16_t*>(pixels); }
  uint16_t* WordRow(int row) const { return Words() + static_cast<long>(row) * width; }
  uint8_t* ByteRow(int row) const {
    return pixels + static_cast<long>(row) * width * bytesPerPixel;
  }
  uint8_t* AlphaRow(int row) const {
    return alpha ? alpha + static_cast<long>(row) * width * alphaStride : nullptr;
  }
  // 16-bit pixels with a plain one-byte-per-pixel alpha plane (or none).
  bool IsWordImage() const { return pixels && bytesPerPixel == 2 && alphaStride == 1; }
};
