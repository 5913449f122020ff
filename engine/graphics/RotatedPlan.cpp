/*
 * Works out a rotated draw by mapping destination pixels back into the source, then runs it with
 * the widest walk available. PlanRotated turns the picture's corners to find a clipped destination
 * box, then applies the inverse turn and scale to get the source point of the box's first pixel
 * and its steps. The walks just add those steps, so all trigonometry and division is done once per
 * draw.
 */
#include "engine/graphics/RotatedPlan.h"

#include <algorithm>

#include "engine/graphics/RotatedPixel.h"
#include "engine/graphics/RotationTables.h"
#include "engine/graphics/Surface.h"

namespace {

// a x inv as a 16.16 multiply.
int64_t MulInverse(int64_t a, int64_t inv) { return a * inv >> 16; }

}  // namespace

// x and y give the picture's centre on the destination in 1/256 pixel. The box fields may already
// be written when this returns false, so the plan is usable only after true.
bool PlanRotated(const RotationTables& tables, const Surface* src, Surface* dst, int x, int y,
                 int angle, int scale, RotatedPlan& plan) {
  if (!src || !dst || !tables.IsBuilt() || scale <= 0) return false;
  const SurfaceView s = src->View(), d = dst->View();
  if (!s.IsWordImage() || !d.pixels || d.bytesPerPixel != 2) return false;
  if (s.width < 1 || s.height < 1 || d.width < 1 || d.height < 1) return false;
  const bool unit = scale == kUnitScale;
  // Below 1/16 the steps would pass 2^20 per pixel.
  if (!unit && scale < 4096) return false;

  const int index = tables.TableIndex(angle);
  const int64_t sn = tables.Sin8(index), cs = tables.Cos8(index);
  const int64_t w = s.width, h = s.height;
  // Half the size in 1/256 pixel, measured from the centre: a width of 100 gives -12800 to 12800,
  // or 50 pixels each way.
  int64_t left = -w * 128, right = w * 128, top = -h * 128, bottom = h * 128;
  if (!unit) {
    left = left * scale >> 16;
    right = right * scale >> 16;
    top = top * scale >> 16;
    bottom = bottom * scale >> 16;
  }
  // Top-left and top-right turned; the other two corners are their negatives.
  const int64_t ax = (left * cs >> 8) - (top * sn >> 8), ay = (top * cs >> 8) + (left * sn >> 8);
  const int64_t bx = (right * cs >> 8) - (top * sn >> 8), by = (top * cs >> 8) + (right * sn >> 8);
  const int64_t spanX = std::max({ax, bx, -ax, -bx}), spanY = std::max({ay, by, -ay, -by});
  const int64_t minX = x + std::min({ax, bx, -ax, -bx}), maxX = x + spanX;
  const int64_t minY = y + std::min({ay, by, -ay, -by}), maxY = y + spanY;
  const int64_t dw = static_cast<int64_t>(d.width) * 256, dh = static_cast<int64_t>(d.height) * 256;
  if (minX >= dw || minY >= dh || maxX + 512 < 0 || maxY + 512 < 0) return false;
  // Two pixels of margin on the far sides for the filter.
  plan.firstCol = static_cast<int>(std::max<int64_t>(minX, 0) >> 8);
  plan.firstRow = static_cast<int>(std::max<int64_t>(minY, 0) >> 8);
  plan.lastCol = static_cast<int>(std::min(maxX + 512, dw - 256) >> 8);
  plan.lastRow = static_cast<int>(std::min(maxY + 512, dh - 256) >> 8);
  if (plan.firstCol > plan.lastCol || plan.firstRow > plan.lastRow) return false;

  const int64_t dx = static_cast<int64_t>(plan.firstCol) * 256 - x;
  const int64_t dy = static_cast<int64_t>(plan.firstRow) * 256 - y;
  // A distance in 1/256 pixel times a sine in 1/256 is already 16.16, so no shift is needed here.
  int64_t u = dx * cs + dy * sn, v = dy * cs - dx * sn;
  int64_t du = 256 * cs, dv = -256 * sn, duRow = 256 * sn, dvRow = 256 * cs;
  if (!unit) {
    // The 16.16 reciprocal of scale: 32768 (one half) gives 32768 * 4 = 131072, or 2.0, so the
    // source is stepped through twice as fast.
    const int64_t inv = (int64_t{1} << 30) / scale * 4;
    u = MulInverse(u, inv);
    v = MulInverse(v, inv);
    du = MulInverse(du, inv);
    dv = MulInverse(dv, inv);
    duRow = MulInverse(duRow, inv);
    dvRow = MulInverse(dvRow, inv);
  }
  // Moves the origin from the picture's centre to its top-left corner; w * 32768 is half the width
  // in 16.16.
  plan.u = u + w * 32768;
  plan.v = v + h * 32768;
  plan.du = du;
  plan.dv = dv;
  plan.duRow = duRow;
  plan.dvRow = dvRow;
  plan.source = src;
  plan.pixels = s.Words();
  plan.alpha = s.alpha;
  plan.width = s.width;
  plan.height = s.height;
  plan.dst = d.Words();
  plan.dstWidth = d.width;
  return true;
}

void RunRotatedScalar(const RotatedPlan& plan) {
  // Row starts are kept apart from the column steps, so a pixel's source point is exactly u + c *
  // du + r * duRow, and a walk that jumps straight to a column gets the same integers.
  int64_t rowU = plan.u, rowV = plan.v;
  for (int row = plan.firstRow; row <= plan.lastRow; ++row) {
    uint16_t* out = plan.dst + static_cast<long>(row) * plan.dstWidth;
    int64_t u = rowU, v = rowV;
    for (int col = plan.firstCol; col <= plan.lastCol; ++col) {
      int coverage;
      uint16_t colour;
      if (SampleRotated(plan, u, v, coverage, colour)) {
        out[col] = ApplyRotated(plan.op, out[col], colour, coverage);
      }
      u += plan.du;
      v += plan.dv;
    }
    rowU += plan.duRow;
    rowV += plan.dvRow;
  }
}

void RunRotated(const RotatedPlan& plan) {
  if (RotatedAvx512Available()) {
    RunRotatedAvx512(plan);
  } else if (RotatedVectorAvailable()) {
    RunRotatedVector(plan);
  } else if (RotatedSse2Available()) {
    RunRotatedSse2(plan);
  } else {
    RunRotatedScalar(plan);
  }
}
