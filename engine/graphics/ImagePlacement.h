// What the image decoders share: where a decoded pixel lands in a buffer
// turned for the surface's orientation, how samples are packed, and the
// take-or-make rule for the surface a decode goes into.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/graphics/PixelFormat.h"

class AppServices;
class Surface;

// Logical pixel (x, y) of a W x H picture lands at start + y * rowStep +
// x * colStep; a turned buffer is walked by steps, never turned afterwards.
struct ImagePlacement {
  ptrdiff_t start = 0;
  ptrdiff_t rowStep = 0;
  ptrdiff_t colStep = 1;

  ptrdiff_t RowStart(int y) const { return start + y * rowStep; }
};

// Orientation 1: (W-1-x)*H + y; 2: x*H + (H-1-y); anything else upright.
inline ImagePlacement PlacementFor(int orientation, size_t w, size_t h) {
  ImagePlacement p;
  const auto W = static_cast<ptrdiff_t>(w), H = static_cast<ptrdiff_t>(h);
  if (orientation == 1) {
    p.start = (W - 1) * H;
    p.rowStep = 1;
    p.colStep = -H;
  } else if (orientation == 2) {
    p.start = H - 1;
    p.rowStep = -1;
    p.colStep = H;
  } else {
    p.start = 0;
    p.rowStep = W;
    p.colStep = 1;
  }
  return p;
}

// The application's pixel format decides the packing: 0 packs 4-4-4, every
// other value 5-6-5.
int DecodePixelFormat(AppServices* app);

inline uint16_t PackDecoded(int pixelFormat, int r, int g, int b) {
  return pixelFormat == kPixelFormat444 ? Pack444(r, g, b) : Pack565(r, g, b);
}

// The surface a decode works on: the caller's, or a new one that every
// failure deletes again.
class DecodeTarget {
 public:
  DecodeTarget(AppServices* app, Surface* given);
  ~DecodeTarget();
  DecodeTarget(const DecodeTarget&) = delete;
  DecodeTarget& operator=(const DecodeTarget&) = delete;

  Surface* Get() const { return surface_; }
  bool Made() const { return made_; }
  // The surface stays with whoever gets it.
  Surface* Keep();

 private:
  Surface* surface_ = nullptr;
  bool made_ = false;
};

// Pixel decodes write 16-bit buffers; surfaces of wider layouts are refused.
bool TakesDecodedPixels(const Surface* surface);
