// Coordinates and sizes reach the drawing routines as callers give them,
// anywhere in the int range. A corner plus a size, or a point turned for a
// rotated buffer, is worked out in 64 bits and comes back to int only once
// clipped, or held to the int range: a held point that was off every buffer
// stays off it, so what is drawn does not change.
#pragma once

#include <algorithm>
#include <climits>
#include <cstdint>

inline int HoldToInt(int64_t v) {
  return static_cast<int>(std::clamp<int64_t>(v, INT_MIN, INT_MAX));
}

// The span [a, b) clipped to [0, size): false when nothing of it is left
// (b <= a counts as empty).
inline bool ClipSpan(int64_t a, int64_t b, int size, int& lo, int& hi) {
  const int64_t l = std::max<int64_t>(a, 0), h = std::min<int64_t>(b, size);
  if (l >= h) return false;
  lo = static_cast<int>(l);
  hi = static_cast<int>(h);
  return true;
}
