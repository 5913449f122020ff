// What the vector walks of the rotated draws share: the texel copy of the
// source and the test that a draw's source points fit 32-bit lanes.
//
// A texel holds four 16-bit entries: pixel and alpha of one source row, then
// of the row below. Texel (t, c) belongs to the sample at iy = t - 1,
// ix = c - 1: its rows are iy and iy + 1 and its column ix, each held to the
// source, so the tap doubling at the border is built in. One 16-byte load at
// (iy + 1, ix + 1) brings all four taps and their alphas.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>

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

// The source columns and rows outside which every alpha byte is 0; empty
// (right < left) when all are.
struct RotatedContent {
  int left = 0, top = 0, right = -1, bottom = -1;
};

// A buffer of at least count texels, kept per thread for the next draw; null
// when memory runs out.
uint64_t* RotatedTexelBuffer(size_t count);

// The texel copy a surface keeps for its rotated draws, with what it was
// built from.
struct RotatedTexelCache {
  std::atomic<bool> inUse{false};
  bool built = false;
  uint64_t generation = 0;
  const uint16_t* pixels = nullptr;
  const uint8_t* alpha = nullptr;
  int width = 0;
  int height = 0;
  std::unique_ptr<uint64_t[]> texels;
  size_t capacity = 0;
  RotatedContent content;
};

// The texels of one draw's source. The copy kept with the source surface is
// used as it is while the surface has not changed since it was built, and
// rebuilt by build when it has. A per-thread copy, built afresh, serves a
// plan without a surface, a surface whose planes are someone else's or are
// the destination's, and a draw that finds the surface's copy in use by
// another thread.
class RotatedTexelSource {
 public:
  using Build = void (*)(const RotatedPlan&, uint64_t*);
  RotatedTexelSource(const RotatedPlan& p, Build build);
  ~RotatedTexelSource();
  RotatedTexelSource(const RotatedTexelSource&) = delete;
  RotatedTexelSource& operator=(const RotatedTexelSource&) = delete;
  // Null when memory runs out.
  const uint64_t* Texels() const { return texels_; }
  // Where the source's alpha is not 0, when known (kept with the surface's
  // copy); null otherwise.
  const RotatedContent* Content() const { return content_; }

 private:
  RotatedTexelCache* held_ = nullptr;
  const uint64_t* texels_ = nullptr;
  const RotatedContent* content_ = nullptr;
};

#if defined(__GNUC__) || defined(__clang__)
#define BRASTLE_SPANS_INLINE inline __attribute__((always_inline))
#else
#define BRASTLE_SPANS_INLINE inline
#endif

// Where the rows of one draw can meet the source. Folded into the vector
// walks, which compute it in their own instruction set beside the previous
// row's blocks.
class RotatedSpans {
 public:
  // With content, columns whose samples have four taps of alpha 0 (they
  // draw nothing) are left out too.
  explicit RotatedSpans(const RotatedPlan& p, const RotatedContent* content = nullptr);
  // Columns [first, last] (from the box's first column, within 0..n-1) of
  // the row starting at source point (u, v) that may meet the source; false
  // when none can. Every column outside draws nothing, so walking only these
  // changes no pixel; a few columns more than needed may be included.
  BRASTLE_SPANS_INLINE bool Row(int64_t u, int64_t v, int n, int& first, int& last) const {
    // A sample needs -1 <= u >> 16 <= width - 1, and the same for v.
    int64_t from = 0, to = n - 1;
    return Narrow(u, plan.du, inverseDu, uLow, uHigh, from, to) &&
           Narrow(v, plan.dv, inverseDv, vLow, vHigh, from, to) &&
           (first = static_cast<int>(from), last = static_cast<int>(to), true);
  }
  // The same for the row at (u, v) and the one at (u + uRow, v + vRow)
  // together: their columns that may meet the source, and perhaps a few
  // more. For one row, uRow and vRow are 0.
  BRASTLE_SPANS_INLINE bool RowPair(int64_t u, int64_t v, int64_t uRow, int64_t vRow, int n,
                                    int& first, int& last) const {
    int64_t from = 0, to = n - 1;
    return NarrowPair(u, uRow, plan.du, inverseDu, uLow, uHigh, from, to) &&
           NarrowPair(v, vRow, plan.dv, inverseDv, vLow, vHigh, from, to) &&
           (first = static_cast<int>(from), last = static_cast<int>(to), true);
  }

 private:
  // Narrows [first, last] to the columns c where lo <= a + c * da <= hi, with
  // two more on either side for the rounded reciprocal and the truncation.
  BRASTLE_SPANS_INLINE static bool Narrow(int64_t a, int64_t da, double inverse, int64_t lo, int64_t hi,
                     int64_t& first, int64_t& last) {
    if (da == 0) return a >= lo && a <= hi;
    double from = static_cast<double>(lo - a) * inverse;
    double to = static_cast<double>(hi - a) * inverse;
    if (da < 0) {
      const double t = from;
      from = to;
      to = t;
    }
    return Clip(from, to, first, last);
  }

  // Narrow for two rows whose a differ by aRow: the second row's columns are
  // the first's moved by -aRow / da, and [first, last] keeps both.
  BRASTLE_SPANS_INLINE static bool NarrowPair(int64_t a, int64_t aRow, int64_t da, double inverse,
                                              int64_t lo, int64_t hi, int64_t& first,
                                              int64_t& last) {
    if (da == 0) return (a >= lo && a <= hi) || (a + aRow >= lo && a + aRow <= hi);
    double from = static_cast<double>(lo - a) * inverse;
    double to = static_cast<double>(hi - a) * inverse;
    if (da < 0) {
      const double t = from;
      from = to;
      to = t;
    }
    const double shift = -static_cast<double>(aRow) * inverse;
    if (shift < 0) {
      from += shift;
    } else {
      to += shift;
    }
    return Clip(from, to, first, last);
  }

  // Narrows [first, last] to columns from..to, two more on either side.
  BRASTLE_SPANS_INLINE static bool Clip(double from, double to, int64_t& first, int64_t& last) {
    // Held far outside any row before the conversion.
    constexpr double kFar = 1e9;
    from = from < -kFar ? -kFar : from > kFar ? kFar : from;
    to = to < -kFar ? -kFar : to > kFar ? kFar : to;
    const int64_t f = static_cast<int64_t>(from) - 2, t = static_cast<int64_t>(to) + 2;
    if (f > first) first = f;
    if (t < last) last = t;
    return first <= last;
  }

  const RotatedPlan& plan;
  double inverseDu, inverseDv;
  // The source points that can draw: u and v within these, both ends included.
  int64_t uLow, uHigh, vLow, vHigh;
};

// Every source point the walk meets, with room for up to sixteen lanes past
// a row's end, stays within 2^30, and texel columns and rows fit 16 bits.
bool RotatedFitsInLanes(const RotatedPlan& p);
