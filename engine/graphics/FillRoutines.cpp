// Whole-buffer fills, one per format.
#include <algorithm>
#include <cstring>

#include "engine/graphics/RowKernels.h"
#include "engine/graphics/Surface.h"
#include "engine/graphics/SurfaceRoutines.h"

namespace {

// The fills treat the buffer as one run of pixels, with no gap between rows.
long PixelCount(const SurfaceView& v) { return static_cast<long>(v.width) * v.height; }

// Only the pixel size is checked, not the format: the caller chooses the packing that suits the
// surface, which must not be null.
void FillWords(Surface* surface, uint16_t colour) {
  SurfaceView v = surface->View();
  if (!v.pixels || v.bytesPerPixel != 2) return;
  FillRow16(v.Words(), PixelCount(v), colour);
}

// The step is the pixel size but only three bytes are written, so the fourth byte of a 32-bit
// pixel keeps its value.
void FillBytes(Surface* surface, int r, int g, int b, int bytesPerPixel) {
  SurfaceView v = surface->View();
  if (!v.pixels || v.bytesPerPixel != bytesPerPixel) return;
  uint8_t* p = v.pixels;
  for (long i = PixelCount(v); i > 0; --i, p += bytesPerPixel) {
    p[0] = static_cast<uint8_t>(b);
    p[1] = static_cast<uint8_t>(g);
    p[2] = static_cast<uint8_t>(r);
  }
}

}  // namespace

void Fill565(Surface* surface, int r, int g, int b) { FillWords(surface, Pack565(r, g, b)); }

void Fill555(Surface* surface, int r, int g, int b) { FillWords(surface, Pack555(r, g, b)); }

void Fill444(Surface* surface, int r, int g, int b) {
  SurfaceView v = surface->View();
  if (!v.pixels || v.bytesPerPixel != 2) return;
  // Written as pairs of pixels: an odd last pixel keeps its value.
  long pairs = PixelCount(v) / 2;
  // A buffer of 5 by 3 has 15 pixels, so 7 pairs are made and 14 pixels written.
  FillRow16(v.Words(), pairs * 2, Pack444(r, g, b));
}

void Fill24(Surface* surface, int r, int g, int b) { FillBytes(surface, r, g, b, 3); }

void Fill32(Surface* surface, int r, int g, int b) { FillBytes(surface, r, g, b, 4); }
