/*
 * Draws coloured rectangles and nearest-neighbour scaled copies on 16-bit surfaces, turning
 * coordinates by each surface's orientation before clipping them to its buffer. The coloured draws
 * share one path: the rectangle is placed and clipped, then a row kernel combines one constant
 * colour with each row. The copy turns both rectangles first, plans a clipped fixed-point walk
 * over the views, and then copies or blends pixel by pixel.
 */
#include "engine/graphics/RectHelpers.h"

#include <algorithm>

#include "engine/graphics/ClipMath.h"
#include "engine/graphics/Orientation.h"
#include "engine/graphics/RowKernels.h"
#include "engine/graphics/ScaledWalk.h"
#include "engine/graphics/Surface.h"

bool PlaceSurfaceRect(const Surface* s, int x, int y, int w, int h, int& x0, int& y0, int& x1,
                      int& y1) {
  // The far corner is summed in 64 bits so that x + w cannot overflow. A turn or a negative size
  // can swap the corners, hence the sorting below: upright, x 10 with w -4 gives 10 and 6, clipped
  // as 6 to 10.
  int64_t ax = x, ay = y, bx = int64_t{x} + w, by = int64_t{y} + h;
  OrientSurfacePoint(s, ax, ay);
  OrientSurfacePoint(s, bx, by);
  // If the horizontal span fails, the vertical one is not computed, so y0 and y1 may stay unset;
  // use the outputs only after a true result.
  return ClipSpan(std::min(ax, bx), std::max(ax, bx), s->BufferWidth(), x0, x1) &&
         ClipSpan(std::min(ay, by), std::max(ay, by), s->BufferHeight(), y0, y1);
}

namespace {

// Steps 2 to 5 shared by the coloured rectangles: a 16-bit surface with
// pixels and a rectangle that touches it, clipped.
bool PlaceColourRect(Surface* s, int x, int y, int w, int h, int& x0, int& y0, int& x1, int& y1) {
  if (!s || !s->Pixels() || !PlaceSurfaceRect(s, x, y, w, h, x0, y0, x1, y1)) return false;
  return s->BitsPerPixel() == 16 && s->BytesPerPixel() == 2 && x0 < x1 && y0 < y1;
}

template <BlendRule R>
void ColourRect(Surface* s, int x0, int y0, int x1, int y1, int r, int g, int b, int e) {
  // The bounds must already be clipped, since rows are addressed straight from x0 without another
  // check.
  SurfaceView v = s->View();
  RowSource row;
  row.kind = RowSourceKind::Colour;
  row.colour = Pack565(r, g, b);
  row.constantAlpha = e;
  for (int y = y0; y < y1; ++y) CombineRow<Layout565, R>(v.WordRow(y) + x0, row, x1 - x0);
}

}  // namespace

void BlendRect(AppServices* app, Surface* surface, int x, int y, int w, int h, int r, int g, int b,
               int alpha) {
  if (!surface) return;
  if (alpha >= 255) {
    surface->FillRect(x, y, w, h, r, g, b);
    return;
  }
  int x0, y0, x1, y1;
  // Only alphas 1 to 254 get past this line, and the corners are read only once the placing has
  // succeeded.
  if (alpha <= 0 || !PlaceColourRect(surface, x, y, w, h, x0, y0, x1, y1)) return;
  ColourRect<BlendRule::Linear>(surface, x0, y0, x1, y1, r, g, b, alpha);
}

void AddColourRect(AppServices* app, Surface* surface, int x, int y, int w, int h, int r, int g,
                   int b) {
  int x0, y0, x1, y1;
  if (!PlaceColourRect(surface, x, y, w, h, x0, y0, x1, y1)) return;
  ColourRect<BlendRule::AddSaturate>(surface, x0, y0, x1, y1, r, g, b, 256);
}

void CopyClipped(Surface* dst, Surface* src, int x, int y, int w, int h, int sx, int sy, int sw,
                 int sh) {
  if (!dst || !src || !src->Pixels()) return;
  RotateRectPair(dst, src, x, y, w, h, sx, sy, sw, sh);
  SurfaceView s = src->View(), d = dst->View();
  if (!s.IsWordImage() || !d.IsWordImage()) return;
  // A zero size stands for the source view's full size, for the destination rectangle too. It is
  // filled in after the turn, so it counts along the buffer's axes.
  if (w == 0) w = s.width;
  if (h == 0) h = s.height;
  if (sw == 0) sw = s.width;
  if (sh == 0) sh = s.height;
  ScaledWalk walk;
  if (!PlanScaledWalk(x, y, w, h, sx, sy, sw, sh, s.width, s.height, d.width, d.height, 0, walk)) {
    return;
  }
  const AlphaRule rule = {10, 10, 245};
  // Positions carry 8 fraction bits. From 0 with a step of 128, successive columns read source
  // pixels 0, 0, 1, 1, which doubles the image.
  int64_t positionY = walk.startY;
  for (int row = walk.rowBegin; row < walk.rowEnd; ++row, positionY += walk.stepY) {
    const int v = static_cast<int>(positionY >> 8);
    const uint16_t* from = s.WordRow(v);
    const uint8_t* alphaRow = s.AlphaRow(v);
    uint16_t* out = d.WordRow(row);
    int64_t positionX = walk.startX;
    for (int c = walk.colBegin; c < walk.colEnd; ++c, positionX += walk.stepX) {
      const long u = static_cast<long>(positionX >> 8);
      if (!alphaRow) {
        out[c] = from[u];
        continue;
      }
      // The weight runs to 256: there the source pixel is copied whole, at 0 the destination
      // stays, and values between are blended.
      int e = EffectiveAlpha(alphaRow[u], 0, rule);
      if (e == 256) {
        out[c] = from[u];
      } else if (e != 0) {
        out[c] = BlendLinearPixel<Layout565>(out[c], from[u], e);
      }
    }
  }
}

void RotateRectPair(Surface* dst, Surface* src, int& x, int& y, int& w, int& h, int& sx, int& sy,
                    int& sw, int& sh) {
  // The destination alone decides whether anything turns; each rectangle then follows its own
  // surface's orientation, so an upright source keeps its rectangle.
  if (!dst || (dst->Orientation() != 1 && dst->Orientation() != 2)) return;
  RotateRect(src, sx, sy, sw, sh);
  RotateRect(dst, x, y, w, h);
}

bool RotateRect(Surface* surface, int& x, int& y, int& w, int& h) {
  if (!surface || surface->Orientation() == 0) return false;
  OrientRect(surface, x, y, w, h);
  return true;
}
