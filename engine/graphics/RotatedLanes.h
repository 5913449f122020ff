// What the vector walks of the rotated draws share: the texel copy of the
// source and the test that a draw's source points fit 32-bit lanes.
//
// A texel holds four 16-bit entries: pixel and alpha of one source row, then
// of the row below. Texel (t, c) belongs to the sample at iy = t - 1,
// ix = c - 1: its rows are iy and iy + 1 and its column ix, each held to the
// source, so the tap doubling at the border is built in. One 16-byte load at
// (iy + 1, ix + 1) brings all four taps and their alphas.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/graphics/RotatedPlan.h"

inline int RotatedTexelStride(const RotatedPlan& p) { return p.width + 2; }
inline long RotatedTexelCount(const RotatedPlan& p) {
  return static_cast<long>(p.width + 2) * (p.height + 1);
}

// Texel of column c (already held to the source) over the two given rows.
inline uint64_t RotatedTexel(const RotatedPlan& p, int topRow, int bottomRow, int c) {
  const long t = static_cast<long>(topRow) * p.width + c,
             b = static_cast<long>(bottomRow) * p.width + c;
  const uint64_t ta = p.alpha ? p.alpha[t] : 255, ba = p.alpha ? p.alpha[b] : 255;
  return uint64_t{p.pixels[t]} | ta << 16 | uint64_t{p.pixels[b]} << 32 | ba << 48;
}

// A buffer of at least count texels, kept per thread for the next draw; null
// when memory runs out.
uint64_t* RotatedTexelBuffer(size_t count);

// Every source point the walk meets, with room for up to sixteen lanes past
// a row's end, stays within 2^30, and texel columns and rows fit 16 bits.
bool RotatedFitsInLanes(const RotatedPlan& p);
