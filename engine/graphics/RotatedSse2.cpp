// The vector walk of the rotated draws for processors without AVX2: eight
// destination pixels a step, in SSE2 alone. It follows the AVX2 walk: source
// points in two halves of four 32-bit lanes, one 16-byte texel load per
// sample, a transpose into eight 16-bit lanes where the filter's integers
// fit. The few SSE4 operations that walk uses are built from SSE2 ones here.
#include <cstdint>
#include <cstring>

#include "engine/graphics/RotatedLanes.h"
#include "engine/graphics/RotatedPixel.h"
#include "engine/graphics/RotatedPlan.h"

#if defined(__SSE2__)
#include <emmintrin.h>

// Tells the two public functions at the end, which are compiled either way, that the walk exists.
#define BRASTLE_ROTATED_SSE2 1

namespace {

#define BRASTLE_INLINE inline __attribute__((always_inline))

using V = __m128i;

BRASTLE_INLINE V Set32(int v) { return _mm_set1_epi32(v); }
BRASTLE_INLINE V Add32(V a, V b) { return _mm_add_epi32(a, b); }
BRASTLE_INLINE V Gt32(V a, V b) { return _mm_cmpgt_epi32(a, b); }
BRASTLE_INLINE V Set(int v) { return _mm_set1_epi16(static_cast<short>(v)); }
BRASTLE_INLINE V Add(V a, V b) { return _mm_add_epi16(a, b); }
BRASTLE_INLINE V Sub(V a, V b) { return _mm_sub_epi16(a, b); }
// Keeps the low 16 bits, which are the same for signed and unsigned lanes. The largest weight
// product, 255 * 255 = 65025, fits when read as unsigned.
BRASTLE_INLINE V Mul(V a, V b) { return _mm_mullo_epi16(a, b); }
BRASTLE_INLINE V Gt(V a, V b) { return _mm_cmpgt_epi16(a, b); }
template <int k>
BRASTLE_INLINE V Shr(V a) {
  // A logical shift, so products above 32767 are not taken for negative numbers. The blend, whose
  // differences can be negative, uses an arithmetic shift instead.
  return _mm_srli_epi16(a, k);
}
BRASTLE_INLINE V And(V a, V b) { return _mm_and_si128(a, b); }
BRASTLE_INLINE V Or(V a, V b) { return _mm_or_si128(a, b); }
// The first operand is the one inverted: this keeps b where a is clear.
BRASTLE_INLINE V AndNot(V a, V b) { return _mm_andnot_si128(a, b); }
// b where mask (whole 16-bit lanes) is set, else a.
BRASTLE_INLINE V Select(V a, V b, V mask) { return Or(AndNot(mask, a), And(mask, b)); }
BRASTLE_INLINE bool None(V mask) { return _mm_movemask_epi8(mask) == 0; }

// Four 32-bit values each half, all within 16 bits with sign, as eight
// 16-bit lanes in pixel order.
BRASTLE_INLINE V Pack(V a, V b) { return _mm_packs_epi32(a, b); }

// Filtered sum of four taps by four weights, >> 8; the true sum stays below
// 2^16, so the wrapping adds lose nothing.
BRASTLE_INLINE V Filter(V t00, V t01, V t10, V t11, V w00, V w01, V w10, V w11) {
  // With fx = fy = 0 the weights are 254, 0, 0, 0, so four taps of 255 give 255 * 254 >> 8 = 253.
  // The weights never add up to more than 254, which is what keeps the sum in range.
  return Shr<8>(Add(Add(Mul(t00, w00), Mul(t01, w01)), Add(Mul(t10, w10), Mul(t11, w11))));
}

// Passed to RotatedTexelSource as its build callback. It must fill the whole (w + 2) by (h + 1)
// grid, since a kept copy may serve later draws that touch other parts of the source.
void BuildTexels(const RotatedPlan& p, uint64_t* texels) {
  const int w = p.width, h = p.height;
  const V zero = _mm_setzero_si128(), opaque = Set(255);
  for (int t = 0; t <= h; ++t) {
    // For a height of 4, t = 0 pairs row 0 with itself, t = 2 pairs rows 1 and 2, and t = 4 pairs
    // row 3 with itself.
    const int above = t > 0 ? t - 1 : 0, below = t < h ? t : h - 1;
    const uint16_t* top = p.pixels + static_cast<long>(above) * w;
    const uint16_t* bottom = p.pixels + static_cast<long>(below) * w;
    const uint8_t* topAlpha = p.alpha ? p.alpha + static_cast<long>(above) * w : nullptr;
    const uint8_t* bottomAlpha = p.alpha ? p.alpha + static_cast<long>(below) * w : nullptr;
    uint64_t* row = texels + static_cast<long>(t) * RotatedTexelStride(p);
    // The two border columns repeat the first and last source columns, and the source's own
    // columns start one texel in, at out.
    row[0] = RotatedTexel(p, above, below, 0);
    row[w + 1] = RotatedTexel(p, above, below, w - 1);
    uint64_t* out = row + 1;
    int c = 0;
    // Reads exactly eight pixels and eight alpha bytes of each row and writes eight texels, so the
    // bound keeps both reads and writes inside the row.
    for (; c + 8 <= w; c += 8) {
      const V p0 = _mm_loadu_si128(reinterpret_cast<const V*>(top + c));
      const V p1 = _mm_loadu_si128(reinterpret_cast<const V*>(bottom + c));
      V a0 = opaque, a1 = opaque;
      if (topAlpha) {
        a0 = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const V*>(topAlpha + c)), zero);
        a1 = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const V*>(bottomAlpha + c)), zero);
      }
      // Interleaving words puts each pixel beside its alpha; interleaving the resulting pairs then
      // sets the lower row's pair after the upper one's, the order RotatedTexel packs.
      const V x0 = _mm_unpacklo_epi16(p0, a0), x1 = _mm_unpackhi_epi16(p0, a0);
      const V y0 = _mm_unpacklo_epi16(p1, a1), y1 = _mm_unpackhi_epi16(p1, a1);
      V* o = reinterpret_cast<V*>(out + c);
      _mm_storeu_si128(o, _mm_unpacklo_epi32(x0, y0));
      _mm_storeu_si128(o + 1, _mm_unpackhi_epi32(x0, y0));
      _mm_storeu_si128(o + 2, _mm_unpacklo_epi32(x1, y1));
      _mm_storeu_si128(o + 3, _mm_unpackhi_epi32(x1, y1));
    }
    // Finishes the last w % 8 columns, or the whole row when the source is narrower than eight.
    for (; c < w; ++c) out[c] = RotatedTexel(p, above, below, c);
  }
}

struct Consts {
  V w, h, wm1, hm1, minus1, minus2, one;
  V columnRow;  // pairs (1, texel stride)
  V byte32;
};

struct Samples {
  V valid, atLeft, atRight, atTop, atBottom, fx, fy;
  alignas(16) int index[8];  // texel of each pixel's taps
};

BRASTLE_INLINE void Locate(const Consts& k, V uA, V vA, V uB, V vB, V lanesOn, Samples& s) {
  // The arithmetic shift rounds down, so u = -1 gives column -1 and not 0. Points that passed
  // RotatedFitsInLanes give values within 16 bits, so the pack does not saturate.
  const V ix = Pack(_mm_srai_epi32(uA, 16), _mm_srai_epi32(uB, 16));
  const V iy = Pack(_mm_srai_epi32(vA, 16), _mm_srai_epi32(vB, 16));
  s.valid =
      And(And(And(Gt(ix, k.minus2), Gt(k.w, ix)), And(Gt(iy, k.minus2), Gt(k.h, iy))), lanesOn);
  // These flags ignore valid, so a lane off the source may raise one. That merely selects the edge
  // form of Shade, and the lane is still not drawn.
  s.atLeft = _mm_cmpeq_epi16(ix, k.minus1);
  s.atRight = _mm_cmpeq_epi16(ix, k.wm1);
  s.atTop = _mm_cmpeq_epi16(iy, k.minus1);
  s.atBottom = _mm_cmpeq_epi16(iy, k.hm1);
  // The upper eight of the sixteen fraction bits, as in SampleRotated; the mask also removes the
  // whole part.
  s.fx = Pack(And(_mm_srli_epi32(uA, 8), k.byte32), And(_mm_srli_epi32(uB, 8), k.byte32));
  s.fy = Pack(And(_mm_srli_epi32(vA, 8), k.byte32), And(_mm_srli_epi32(vB, 8), k.byte32));
  // Lanes off the source read texel 0.
  const V column = And(Add(ix, k.one), s.valid), row = And(Add(iy, k.one), s.valid);
  // Multiplies and adds each (column, row) pair with (1, stride). For a width of 100 the stride is
  // 102, so ix = 4, iy = 2 gives 5 + 3 * 102 = 311.
  _mm_store_si128(reinterpret_cast<V*>(s.index),
                  _mm_madd_epi16(_mm_unpacklo_epi16(column, row), k.columnRow));
  _mm_store_si128(reinterpret_cast<V*>(s.index + 4),
                  _mm_madd_epi16(_mm_unpackhi_epi16(column, row), k.columnRow));
}

struct Taps {
  V topLeft, topLeftAlpha, bottomLeft, bottomLeftAlpha;
  V topRight, topRightAlpha, bottomRight, bottomRightAlpha;
};

// Eight samples of eight entries each, transposed.
BRASTLE_INLINE Taps FetchTaps(const uint64_t* texels, const Samples& s) {
  V r[8];
  for (int i = 0; i < 8; ++i) {
    // Loads two neighbouring texels, the left and right columns of the sample. The highest index
    // in a row is column w, so the load ends on the border texel w + 1.
    r[i] = _mm_loadu_si128(reinterpret_cast<const V*>(texels + s.index[i]));
  }
  // Three rounds of interleaving, by 16, 32 and 64 bits, turn eight samples of eight entries into
  // eight vectors holding one entry each, with lane i still belonging to pixel i.
  const V t0 = _mm_unpacklo_epi16(r[0], r[1]), t1 = _mm_unpackhi_epi16(r[0], r[1]);
  const V t2 = _mm_unpacklo_epi16(r[2], r[3]), t3 = _mm_unpackhi_epi16(r[2], r[3]);
  const V t4 = _mm_unpacklo_epi16(r[4], r[5]), t5 = _mm_unpackhi_epi16(r[4], r[5]);
  const V t6 = _mm_unpacklo_epi16(r[6], r[7]), t7 = _mm_unpackhi_epi16(r[6], r[7]);
  const V s0 = _mm_unpacklo_epi32(t0, t2), s1 = _mm_unpackhi_epi32(t0, t2);
  const V s2 = _mm_unpacklo_epi32(t1, t3), s3 = _mm_unpackhi_epi32(t1, t3);
  const V s4 = _mm_unpacklo_epi32(t4, t6), s5 = _mm_unpackhi_epi32(t4, t6);
  const V s6 = _mm_unpacklo_epi32(t5, t7), s7 = _mm_unpackhi_epi32(t5, t7);
  Taps taps;
  taps.topLeft = _mm_unpacklo_epi64(s0, s4);
  taps.topLeftAlpha = _mm_unpackhi_epi64(s0, s4);
  taps.bottomLeft = _mm_unpacklo_epi64(s1, s5);
  taps.bottomLeftAlpha = _mm_unpackhi_epi64(s1, s5);
  taps.topRight = _mm_unpacklo_epi64(s2, s6);
  taps.topRightAlpha = _mm_unpackhi_epi64(s2, s6);
  taps.bottomRight = _mm_unpacklo_epi64(s3, s7);
  taps.bottomRightAlpha = _mm_unpackhi_epi64(s3, s7);
  return taps;
}

// Edge false: no lane samples the source's border.
template <bool HasAlpha, RotatedOp Op, bool Edge>
BRASTLE_INLINE void Shade(const RotatedPlan& p, const uint64_t* texels, const Samples& s, V edge,
                          uint16_t* out) {
  const V byte = Set(255);
  const V fx = s.fx, fy = s.fy;
  V valid = s.valid;
  const V gx = Sub(byte, fx), gy = Sub(byte, fy);
  const V w00 = Shr<8>(Mul(gx, gy)), w01 = Shr<8>(Mul(fx, gy));
  const V w10 = Shr<8>(Mul(gx, fy)), w11 = Shr<8>(Mul(fx, fy));
  // Coverage has its own weights because taps beyond the border count as clear, while colour keeps
  // the full weights over the doubled texels. Sharing the reduced weights would darken the
  // picture's rim.
  V aw00 = w00, aw01 = w01, aw10 = w10, aw11 = w11;
  if constexpr (Edge) {
    aw00 = AndNot(Or(s.atLeft, s.atTop), w00);
    aw01 = AndNot(Or(s.atRight, s.atTop), w01);
    aw10 = AndNot(Or(s.atLeft, s.atBottom), w10);
    aw11 = AndNot(Or(s.atRight, s.atBottom), w11);
  }
  const Taps t = FetchTaps(texels, s);
  V cover;
  if constexpr (HasAlpha) {
    const V sum =
        Add(Add(t.topLeftAlpha, t.topRightAlpha), Add(t.bottomLeftAlpha, t.bottomRightAlpha));
    // Four alphas add up to at most 1020, so the signed compare is exact. A sum of 8 or less drops
    // the pixel even if its weighted coverage would pass.
    valid = And(valid, Gt(sum, Set(8)));
    cover = Filter(t.topLeftAlpha, t.topRightAlpha, t.bottomLeftAlpha, t.bottomRightAlpha, aw00,
                   aw01, aw10, aw11);
    // An opaque border is drawn hard.
    if constexpr (Edge) cover = Select(cover, Shr<2>(sum), And(edge, Gt(sum, Set(999))));
  } else if constexpr (Edge) {
    const V weights = Add(Add(aw00, aw01), Add(aw10, aw11));
    // Lanes inside the source must get exactly 255. Their weights add up to 254 at most, so the
    // product alone would leave them slightly short.
    cover = Select(byte, Shr<8>(Mul(weights, byte)), edge);
  } else {
    cover = byte;
  }
  cover = Add(cover, Set(p.offset));
  // The offset can push coverage below zero; the signed compare drops those lanes along with
  // coverage of 8 or less.
  const V keep = And(valid, Gt(cover, Set(8)));
  if (None(keep)) return;

  const V m6 = Set(63), m5 = Set(31);
  V sr, sg, sb;
  if constexpr (Op == RotatedOp::Mask) {
    sr = Set(p.colour >> 11);
    sg = Set((p.colour >> 5) & 63);
    sb = Set(p.colour & 31);
  } else {
    sr = Filter(Shr<11>(t.topLeft), Shr<11>(t.topRight), Shr<11>(t.bottomLeft),
                Shr<11>(t.bottomRight), w00, w01, w10, w11);
    sg = Filter(And(Shr<5>(t.topLeft), m6), And(Shr<5>(t.topRight), m6),
                And(Shr<5>(t.bottomLeft), m6), And(Shr<5>(t.bottomRight), m6), w00, w01, w10, w11);
    sb = Filter(And(t.topLeft, m5), And(t.topRight, m5), And(t.bottomLeft, m5),
                And(t.bottomRight, m5), w00, w01, w10, w11);
  }
  const V d = _mm_loadu_si128(reinterpret_cast<const V*>(out));
  const V dr = Shr<11>(d), dg = And(Shr<5>(d), m6), db = And(d, m5);
  // Lanes at 245 and above take the source value itself, as the shift by 8 would lose a step: 31 *
  // 255 >> 8 is 30.
  const V full = Gt(cover, Set(244));
  V rr, rg, rb;
  if constexpr (Op == RotatedOp::Add) {
    // The sum of two channels is at most 126, so the signed minimum is enough to saturate it.
    rr = _mm_min_epi16(Add(dr, Select(Shr<8>(Mul(sr, cover)), sr, full)), m5);
    rg = _mm_min_epi16(Add(dg, Select(Shr<8>(Mul(sg, cover)), sg, full)), m6);
    rb = _mm_min_epi16(Add(db, Select(Shr<8>(Mul(sb, cover)), sb, full)), m5);
  } else {
    // The difference may be negative, and the arithmetic shift rounds it down: from 20 towards 10
    // at coverage 100 is -1000 >> 8 = -4, giving 16. At most 63 * 255 in size, the product fits a
    // signed lane.
    rr = Select(Add(dr, _mm_srai_epi16(Mul(Sub(sr, dr), cover), 8)), sr, full);
    rg = Select(Add(dg, _mm_srai_epi16(Mul(Sub(sg, dg), cover), 8)), sg, full);
    rb = Select(Add(db, _mm_srai_epi16(Mul(Sub(sb, db), cover), 8)), sb, full);
  }
  const V result = Or(Or(_mm_slli_epi16(rr, 11), _mm_slli_epi16(rg, 5)), rb);
  // All eight pixels are stored, with the old value put back where keep is clear. The caller must
  // therefore supply eight writable pixels even when fewer lanes are on.
  _mm_storeu_si128(reinterpret_cast<V*>(out), Select(d, result, keep));
}

template <bool HasAlpha, RotatedOp Op>
BRASTLE_INLINE void Block(const RotatedPlan& p, const uint64_t* texels, const Consts& k, V uA, V vA,
                          V uB, V vB, V lanesOn, uint16_t* out) {
  Samples s;
  Locate(k, uA, vA, uB, vB, lanesOn, s);
  if (None(s.valid)) return;
  const V edge = Or(Or(s.atLeft, s.atRight), Or(s.atTop, s.atBottom));
  // Blocks with no lane on the border use the form without edge masks; for these both forms give
  // the same pixels.
  if (None(edge)) {
    Shade<HasAlpha, Op, false>(p, texels, s, edge, out);
  } else {
    Shade<HasAlpha, Op, true>(p, texels, s, edge, out);
  }
}

template <bool HasAlpha, RotatedOp Op>
void WalkRows(const RotatedPlan& p, const uint64_t* texels) {
  Consts k;
  k.w = Set(p.width);
  k.h = Set(p.height);
  k.wm1 = Set(p.width - 1);
  k.hm1 = Set(p.height - 1);
  k.minus1 = Set(-1);
  k.minus2 = Set(-2);
  k.one = Set(1);
  // Column weight 1 sits in the low half and the stride in the high half. The fit test holds the
  // stride to 32767, so it stays positive as a signed 16-bit factor.
  k.columnRow = Set32(1 | RotatedTexelStride(p) << 16);
  k.byte32 = Set32(255);
  // Narrowing is exact because the fit test holds sixteen steps below 2^30, which also covers the
  // eight-step advance.
  const int du = static_cast<int>(p.du), dv = static_cast<int>(p.dv);
  const V stepUA = _mm_setr_epi32(0, du, 2 * du, 3 * du);
  const V stepVA = _mm_setr_epi32(0, dv, 2 * dv, 3 * dv);
  const V stepUB = Add32(stepUA, Set32(4 * du)), stepVB = Add32(stepVA, Set32(4 * dv));
  const V du8 = Set32(du * 8), dv8 = Set32(dv * 8);
  const V allOn = Set(-1);
  const V lanesA = _mm_setr_epi32(0, 1, 2, 3), lanesB = _mm_setr_epi32(4, 5, 6, 7);
  const int n = p.lastCol - p.firstCol + 1;
  int64_t rowU = p.u, rowV = p.v;
  // No content box is passed, so rows are narrowed to the source rectangle and not to its visible
  // part.
  const RotatedSpans spans(p);
  // Each row is walked only where it can meet the source: the box of a
  // turned picture is mostly empty at its corners.
  for (int row = p.firstRow; row <= p.lastRow; ++row, rowU += p.duRow, rowV += p.dvRow) {
    int first, last;
    // Skipping a row still advances rowU and rowV, since their steps are in the loop header.
    if (!spans.Row(rowU, rowV, n, first, last)) continue;
    uint16_t* out = p.dst + static_cast<long>(row) * p.dstWidth + p.firstCol;
    // The row's start is computed in 64 bits and then narrowed, giving the same integers as the
    // scalar walk's repeated adding.
    const V u0 = Set32(static_cast<int>(rowU + first * p.du)),
            v0 = Set32(static_cast<int>(rowV + first * p.dv));
    V uA = Add32(u0, stepUA), vA = Add32(v0, stepVA), uB = Add32(u0, stepUB),
      vB = Add32(v0, stepVB);
    const int end = last + 1;
    int col = first;
    for (; col + 8 <= end; col += 8) {
      Block<HasAlpha, Op>(p, texels, k, uA, vA, uB, vB, allOn, out + col);
      uA = Add32(uA, du8);
      vA = Add32(vA, dv8);
      uB = Add32(uB, du8);
      vB = Add32(vB, dv8);
    }
    const int rest = end - col;
    if (rest <= 0) continue;
    // The row's end with the lanes past it switched off: in place while the
    // destination row has eight pixels left, else through a scratch copy.
    const V count = Set32(rest);
    // With rest = 3, lanes 0 to 2 compare true. The signed pack keeps their all-ones value as a
    // full 16-bit mask.
    const V lanesOn = Pack(Gt32(count, lanesA), Gt32(count, lanesB));
    // In a 640-pixel row, a tail starting at pixel 630 is drawn in place, while one starting at
    // 635 would touch pixel 642 and goes through scratch. In place, the lanes switched off write
    // back what they read.
    if (p.firstCol + col + 8 <= p.dstWidth) {
      Block<HasAlpha, Op>(p, texels, k, uA, vA, uB, vB, lanesOn, out + col);
    } else {
      alignas(16) uint16_t scratch[8];
      std::memcpy(scratch, out + col, static_cast<size_t>(rest) * 2);
      Block<HasAlpha, Op>(p, texels, k, uA, vA, uB, vB, lanesOn, scratch);
      // Copies back just the pixels of this row, so nothing past its end is written.
      std::memcpy(out + col, scratch, static_cast<size_t>(rest) * 2);
    }
  }
}

// Turns the run-time operation into a template argument, so the row loops are compiled per
// operation and do not test it for each block.
template <bool HasAlpha>
void WalkByOp(const RotatedPlan& p, const uint64_t* texels) {
  switch (p.op) {
    case RotatedOp::Write:
      WalkRows<HasAlpha, RotatedOp::Write>(p, texels);
      break;
    case RotatedOp::Mask:
      WalkRows<HasAlpha, RotatedOp::Mask>(p, texels);
      break;
    case RotatedOp::Add:
      WalkRows<HasAlpha, RotatedOp::Add>(p, texels);
      break;
  }
}

}  // namespace

#endif

bool RotatedSse2Available() {
#if defined(BRASTLE_ROTATED_SSE2)
  return true;
#else
  return false;
#endif
}

void RunRotatedSse2(const RotatedPlan& p) {
#if defined(BRASTLE_ROTATED_SSE2)
  if (RotatedFitsInLanes(p)) {
    // Has to stay in scope for the whole walk: destroying it would let another thread rebuild the
    // surface's copy while it is being read.
    const RotatedTexelSource source(p, BuildTexels);
    if (const uint64_t* texels = source.Texels()) {
      if (p.alpha) {
        WalkByOp<true>(p, texels);
      } else {
        WalkByOp<false>(p, texels);
      }
      return;
    }
  }
#endif
  // Reached when SSE2 is not built in, the points do not fit, or no texel buffer could be had;
  // nothing has been drawn by then, so the scalar walk covers the whole box.
  RunRotatedScalar(p);
}
