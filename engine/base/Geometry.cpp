/*
 * Reduces the tests to one inclusive range check in the rectangle's own units. A zero width still
 * holds the points at x; a negative one holds none.
 */
#include "engine/base/Geometry.h"

#include <cstdint>

namespace {

// In 64 bits, so neither the scaled point nor the far edge can overflow.
bool Inside(int64_t x, int64_t y, const Rect& rect) {
  int64_t left = rect.x, top = rect.y;
  return left <= x && x <= left + rect.w && top <= y && y <= top + rect.h;
}

}  // namespace

bool PointInRect(int x, int y, const Rect& rect) { return Inside(x, y, rect); }

bool PointInFixedRect(int x, int y, const Rect& rect) {
  return Inside(int64_t{x} * 256, int64_t{y} * 256, rect);
}

bool PointInFixedRect16(int x, int y, const Rect& rect) {
  return Inside(int64_t{x} * 65536, int64_t{y} * 65536, rect);
}

bool FixedPointInFixedRect(int fixedX, int fixedY, const Rect& rect) {
  // The shift drops the fraction: 511 becomes pixel 1, which PointInFixedRect scales back to 256.
  return PointInFixedRect(fixedX >> 8, fixedY >> 8, rect);
}

bool FixedPointInRect(int fixedX, int fixedY, const Rect& rect) {
  return PointInRect(fixedX >> 8, fixedY >> 8, rect);
}
