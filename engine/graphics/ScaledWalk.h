// Nearest-neighbour stretch of a source rectangle onto a destination
// rectangle in 8.8 steps, shared by the scaled routines and CopyClipped.
// Destination pixels whose source point falls outside the source buffer are
// not drawn, so any rectangle is safe to pass.
#pragma once

#include <algorithm>
#include <cstdint>

#include "engine/graphics/ClipMath.h"

struct ScaledWalk {
  int64_t stepX = 0;
  int64_t stepY = 0;
  int64_t startX = 0;  // 8.8 source x of column colBegin, before mirroring
  int64_t startY = 0;
  int colBegin = 0;  // destination columns [colBegin, colEnd)
  int colEnd = 0;
  int rowBegin = 0;
  int rowEnd = 0;
  bool mirrorX = false;
  bool mirrorY = false;
  int64_t mirrorBaseX = 0;  // 2 * sx + sw - 1
  int64_t mirrorBaseY = 0;

  int64_t SourceColumn(int64_t position) const {
    int64_t u = position >> 8;
    return mirrorX ? mirrorBaseX - u : u;
  }
  int64_t SourceRow(int64_t position) const {
    int64_t v = position >> 8;
    return mirrorY ? mirrorBaseY - v : v;
  }
};

// Sizes must have their defaults already; a negative size draws nothing.
// False when nothing is drawn.
inline bool PlanScaledWalk(int x, int y, int w, int h, int sx, int sy, int sw, int sh, int srcW,
                           int srcH, int dstW, int dstH, int flip, ScaledWalk& walk) {
  if (w <= 0 || h <= 0 || sw <= 0 || sh <= 0) return false;
  int x0, y0, x1, y1;
  if (!ClipSpan(x, int64_t{x} + w, dstW, x0, x1) || !ClipSpan(y, int64_t{y} + h, dstH, y0, y1)) {
    return false;
  }
  walk.stepX = static_cast<int64_t>(sw) * 256 / w;
  walk.stepY = static_cast<int64_t>(sh) * 256 / h;
  walk.mirrorX = (flip & 1) != 0;
  walk.mirrorY = (flip & 2) != 0;
  walk.mirrorBaseX = 2 * static_cast<int64_t>(sx) + sw - 1;
  walk.mirrorBaseY = 2 * static_cast<int64_t>(sy) + sh - 1;
  int64_t startX = static_cast<int64_t>(sx) * 256 + static_cast<int64_t>(x0 - x) * walk.stepX;
  int64_t startY = static_cast<int64_t>(sy) * 256 + static_cast<int64_t>(y0 - y) * walk.stepY;
  // The source point moves monotonically, so the columns (rows) that land
  // inside the source buffer form one run: trim both ends to it.
  auto columnInside = [&](int c) {
    int64_t u = walk.SourceColumn(startX + (c - x0) * walk.stepX);
    return u >= 0 && u < srcW;
  };
  auto rowInside = [&](int r) {
    int64_t v = walk.SourceRow(startY + (r - y0) * walk.stepY);
    return v >= 0 && v < srcH;
  };
  int c0 = x0, c1 = x1, r0 = y0, r1 = y1;
  while (c0 < c1 && !columnInside(c0)) ++c0;
  while (c1 > c0 && !columnInside(c1 - 1)) --c1;
  while (r0 < r1 && !rowInside(r0)) ++r0;
  while (r1 > r0 && !rowInside(r1 - 1)) --r1;
  if (c0 >= c1 || r0 >= r1) return false;
  walk.startX = startX + (c0 - x0) * walk.stepX;
  walk.startY = startY + (r0 - y0) * walk.stepY;
  walk.colBegin = c0;
  walk.colEnd = c1;
  walk.rowBegin = r0;
  walk.rowEnd = r1;
  return true;
}
