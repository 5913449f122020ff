// Surface's drawing operations: turn the destination for a rotated surface,
// then hand over to the routine of the pixel format.
#include <algorithm>

#include "engine/graphics/Orientation.h"
#include "engine/graphics/RowKernels.h"
#include "engine/graphics/RectHelpers.h"
#include "engine/graphics/Surface.h"

namespace {

// A run of n pixels in one colour at alpha 1..255 (255 writes), in the
// layout of a 444 or 565 surface.
template <class L>
void ColourRun(uint16_t* out, int n, int r, int g, int b, int alpha) {
  uint16_t colour = L::PackColour(r, g, b);
  // Full alpha needs no read of the destination, so the colour is simply written; lower values mix
  // it with what is there.
  if (alpha >= 255) {
    FillRow16(out, n, colour);
    return;
  }
  RowSource row;
  row.kind = RowSourceKind::Colour;
  row.colour = colour;
  row.constantAlpha = alpha;
  CombineRow<L, BlendRule::Linear>(out, row, n);
}

// Every format but 444 is packed as 565, so callers must first let DrawsLines turn the others
// away.
void ColourRunOf(PixelFormat format, uint16_t* out, int n, int r, int g, int b, int alpha) {
  if (format == kPixelFormat444) {
    ColourRun<Layout444>(out, n, r, g, b, alpha);
  } else {
    ColourRun<Layout565>(out, n, r, g, b, alpha);
  }
}

// The line code addresses rows as 16-bit words and can pack only these two layouts. A 555 surface
// also has two bytes per pixel, hence the test of the format as well.
bool DrawsLines(const SurfaceView& v) {
  return v.pixels && v.bytesPerPixel == 2 &&
         (v.format == kPixelFormat565 || v.format == kPixelFormat444);
}

}  // namespace

void Surface::Draw(Surface* dst, int x, int y, int w, int h, int flip, int alphaOffset) {
  if (!pixels) return;
  // Only when both are zero does the whole picture get drawn; w = 0 with h = 10 is passed on as it
  // is.
  if (w == 0 && h == 0) {
    w = Width();
    h = Height();
  }
  DrawSubRect(dst, x, y, w, h, 0, 0, alphaOffset);
}

// The routine expects a destination point and flip bits already turned for this surface's
// orientation, so both are turned before the call. The offset 0 draws the alpha as stored.
void Surface::Blit(Surface* dst, int x, int y, int w, int h, int flip) {
  if (!dst) return;
  OrientPoint(this, dst, x, y);
  blitRoutine(this, dst, x, y, w, h, OrientFlip(this, flip), 0);
}

// Only the destination point and the flip bits are turned here; both sizes and the source
// rectangle reach the routine as the caller gave them.
void Surface::DrawScaled(Surface* dst, int x, int y, int w, int h, int sx, int sy, int sw, int sh,
                         int flip, int alphaOffset) {
  if (!dst) return;
  OrientPoint(this, dst, x, y);
  scaledRoutine(this, dst, x, y, w, h, sx, sy, sw, sh, OrientFlip(this, flip), alphaOffset);
}

void Surface::DrawMask(Surface* dst, int r, int g, int b, int x, int y, int w, int h, int flip,
                       int alphaOffset) {
  if (!dst) return;
  OrientPoint(this, dst, x, y);
  maskRoutine(this, dst, r, g, b, x, y, w, h, OrientFlip(this, flip), alphaOffset);
}

void Surface::DrawAdditive(Surface* dst, int r, int g, int b, int x, int y, int w, int h, int flip,
                           int alphaOffset) {
  if (!dst) return;
  OrientPoint(this, dst, x, y);
  additiveRoutine(this, dst, r, g, b, x, y, w, h, OrientFlip(this, flip), alphaOffset);
}

void Surface::DrawSubRect(Surface* dst, int x, int y, int w, int h, int sx, int sy,
                          int alphaOffset) {
  if (!dst || !pixels || alphaOffset < -255) return;
  // The routines below work in buffer coordinates, so the destination and source rectangles are
  // turned together first.
  OrientRectPair(this, dst, x, y, w, h, sx, sy);
  // The key is tested before the format, because a keyed surface marks its see-through pixels by
  // colour. Without a key, formats other than 565 and 444 draw nothing here.
  if (colourKeyOn) {
    DrawSubRectKey(this, dst, x, y, w, h, sx, sy, alphaOffset);
  } else if (pixelFormat == kPixelFormat565) {
    DrawSubRect565(this, dst, x, y, w, h, sx, sy, alphaOffset);
  } else if (pixelFormat == kPixelFormat444) {
    DrawSubRect444(this, dst, x, y, w, h, sx, sy, alphaOffset);
  }
}

void Surface::DrawSubRectTinted(Surface* dst, int r, int g, int b, int x, int y, int w, int h,
                                int sx, int sy, int alphaOffset) {
  // White leaves the colours unchanged, so the plain draw does the work. This must come before
  // OrientRectPair: DrawSubRect turns the rectangles itself, and they would otherwise be turned
  // twice.
  if (r == 255 && g == 255 && b == 255) {
    DrawSubRect(dst, x, y, w, h, sx, sy, alphaOffset);
    return;
  }
  if (!dst || !pixels || alphaOffset < -255) return;
  OrientRectPair(this, dst, x, y, w, h, sx, sy);
  // A keyed surface is therefore drawn only with a white tint, through the branch above.
  if (colourKeyOn) return;
  if (pixelFormat == kPixelFormat565) {
    TintSubRect565(this, dst, r, g, b, x, y, w, h, sx, sy, alphaOffset);
  } else if (pixelFormat == kPixelFormat444) {
    TintSubRect444(this, dst, r, g, b, x, y, w, h, sx, sy, alphaOffset);
  }
}

void Surface::DrawSubRectAdditive(Surface* dst, int x, int y, int w, int h, int sx, int sy,
                                  int alphaOffset) {
  if (!dst || !pixels || alphaOffset < -255) return;
  OrientRectPair(this, dst, x, y, w, h, sx, sy);
  if (pixelFormat == kPixelFormat565) {
    AddSubRect565(this, dst, x, y, w, h, sx, sy, alphaOffset);
  } else if (pixelFormat == kPixelFormat444) {
    AddSubRect444(this, dst, x, y, w, h, sx, sy, alphaOffset);
  }
}

void Surface::BlendTo(Surface* dst, int x, int y) {
  if (!dst) return;
  OrientPoint(this, dst, x, y);
  // The choice goes by bit depth, not by pixelFormat; a depth without a case, such as 12, draws
  // nothing.
  switch (bitsPerPixel) {
    case 32:
      Blend32(this, dst, x, y);
      break;
    case 15:
      Blit555(this, dst, x, y, 0, 0, 0, 0);
      break;
    case 16:
      Blend16(this, dst, x, y);
      break;
    case 24:
      Blend24(this, dst, x, y);
      break;
    default:
      break;
  }
}

void Surface::FillRect(int x, int y, int w, int h, int r, int g, int b) {
  SurfaceView v = View();
  if (!v.pixels) return;
  int x0, y0, x1, y1;
  if (!PlaceSurfaceRect(this, x, y, w, h, x0, y0, x1, y1) || x0 >= x1) return;
  // Rows of full width follow each other without a gap, so they are filled as one run: rows 10 to
  // 29 of a 240-pixel-wide buffer are 4800 pixels in one call.
  if (bytesPerPixel == 2 && x0 == 0 && x1 == bufferWidth) {
    FillRow16(v.WordRow(y0), static_cast<long>(y1 - y0) * bufferWidth,
              PackColour(pixelFormat, r, g, b));
    return;
  }
  for (int row = y0; row < y1; ++row) {
    if (bytesPerPixel == 2) {
      FillRow16(v.WordRow(row) + x0, x1 - x0, PackColour(pixelFormat, r, g, b));
    } else {
      uint8_t* p = v.ByteRow(row) + static_cast<long>(x0) * bytesPerPixel;
      for (int c = x0; c < x1; ++c, p += bytesPerPixel) {
        // Wider pixels are stored blue, green, red. The fourth byte of a 32-bit pixel is stepped
        // over and keeps its value.
        p[0] = static_cast<uint8_t>(b);
        p[1] = static_cast<uint8_t>(g);
        p[2] = static_cast<uint8_t>(r);
      }
    }
  }
}

// Turns two opposite corners and sorts them again, since a rotation can swap which one is left or
// top. The sums are 64-bit so that x + w can't overflow.
void Surface::DrawRect(int x, int y, int w, int h, int r, int g, int b) {
  int64_t ax = x, ay = y, bx = int64_t{x} + w, by = int64_t{y} + h;
  OrientSurfacePoint(this, ax, ay);
  OrientSurfacePoint(this, bx, by);
  // Held one pixel beyond each edge: the lines clip the same, and x1 - 1 and
  // y1 - 1 stay in range.
  auto hold = [](int64_t v, int side) {
    return static_cast<int>(std::clamp<int64_t>(v, -1, int64_t{side} + 1));
  };
  // The end is exclusive, so an upright x = 2, w = 5 has its right line in column 6. At width 240,
  // an x1 of 5000 is held at 241 and its line at 240 is refused by DrawVLine; holding it at 240
  // would wrongly draw a line in column 239.
  int x0 = hold(std::min(ax, bx), bufferWidth), x1 = hold(std::max(ax, bx), bufferWidth);
  int y0 = hold(std::min(ay, by), bufferHeight), y1 = hold(std::max(ay, by), bufferHeight);
  DrawHLine(x0, x1, y0, r, g, b, 255);
  DrawHLine(x0, x1, y1 - 1, r, g, b, 255);
  DrawVLine(x0, y0, y1, r, g, b, 255);
  DrawVLine(x1 - 1, y0, y1, r, g, b, 255);
}

// Takes buffer coordinates, not turned ones, with x1 exclusive; reversed ends draw nothing.
// Refusing alpha 0 and below keeps ColourRun within its range.
void Surface::DrawHLine(int x0, int x1, int y, int r, int g, int b, int alpha) {
  SurfaceView v = View();
  if (!DrawsLines(v) || y < 0 || y >= bufferHeight || alpha <= 0) return;
  x0 = std::clamp(x0, 0, bufferWidth);
  x1 = std::clamp(x1, 0, bufferWidth);
  if (x0 >= x1) return;
  ColourRunOf(pixelFormat, v.WordRow(y) + x0, x1 - x0, r, g, b, alpha);
}

void Surface::DrawVLine(int x, int y0, int y1, int r, int g, int b, int alpha) {
  SurfaceView v = View();
  if (!DrawsLines(v) || x < 0 || x >= bufferWidth || alpha <= 0) return;
  y0 = std::clamp(y0, 0, bufferHeight);
  y1 = std::clamp(y1, 0, bufferHeight);
  // The pixels of a column lie a whole row apart in memory, so each is a run of its own, of length
  // 1.
  for (int row = y0; row < y1; ++row) {
    ColourRunOf(pixelFormat, v.WordRow(row) + x, 1, r, g, b, alpha);
  }
}
