// The vector walk of the rotated draws: sixteen destination pixels a step.
// Source points, tap indices and edge tests are worked out in two halves of
// eight 32-bit lanes. The source is first copied into texels that hold a
// pixel, its alpha and the two below it, so one 16-byte load per sample
// brings all its taps (plain loads: gathers are slower here); a transpose
// turns them into sixteen 16-bit lanes, where every weight, sum and product
// of the filter fits. Each lane computes the same integers as SampleRotated.
// Only this file is compiled for AVX2, and it runs only where the processor
// reports it.
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>

#include "engine/graphics/RotatedLanes.h"
#include "engine/graphics/RotatedPixel.h"
#include "engine/graphics/RotatedPlan.h"
#include "engine/graphics/RowKernels.h"

#if defined(__SSE2__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>

#define BRASTLE_ROTATED_AVX2 1

#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx2")
#endif

namespace {

// Every helper is folded into the walk: a call per lane load costs more than
// the load.
#define BRASTLE_INLINE inline __attribute__((always_inline))

using V = __m256i;

// 32-bit lanes.
BRASTLE_INLINE V Set32(int v) { return _mm256_set1_epi32(v); }
BRASTLE_INLINE V Add32(V a, V b) { return _mm256_add_epi32(a, b); }
BRASTLE_INLINE V Gt32(V a, V b) { return _mm256_cmpgt_epi32(a, b); }
// 16-bit lanes.
BRASTLE_INLINE V Set(int v) { return _mm256_set1_epi16(static_cast<short>(v)); }
BRASTLE_INLINE V Add(V a, V b) { return _mm256_add_epi16(a, b); }
BRASTLE_INLINE V Sub(V a, V b) { return _mm256_sub_epi16(a, b); }
BRASTLE_INLINE V Mul(V a, V b) { return _mm256_mullo_epi16(a, b); }
BRASTLE_INLINE V Gt(V a, V b) { return _mm256_cmpgt_epi16(a, b); }
template <int k>
BRASTLE_INLINE V Shr(V a) {
  return _mm256_srli_epi16(a, k);
}
BRASTLE_INLINE V And(V a, V b) { return _mm256_and_si256(a, b); }
BRASTLE_INLINE V Or(V a, V b) { return _mm256_or_si256(a, b); }
BRASTLE_INLINE V AndNot(V a, V b) { return _mm256_andnot_si256(a, b); }
// b where mask is set, else a.
BRASTLE_INLINE V Select(V a, V b, V mask) { return _mm256_blendv_epi8(a, b, mask); }

// Two halves of eight 32-bit lanes as sixteen 16-bit lanes: a0-3 b0-3 a4-7
// b4-7. Half a holds pixels 0-3 and 8-11 of a block, half b pixels 4-7 and
// 12-15, so the 16-bit lanes come out in pixel order.
BRASTLE_INLINE V PackValues(V a, V b) { return _mm256_packus_epi32(a, b); }
BRASTLE_INLINE V PackMasks(V a, V b) { return _mm256_packs_epi32(a, b); }

// Filtered sum of four taps by four weights, >> 8; the true sum stays below
// 2^16, so the wrapping adds lose nothing.
BRASTLE_INLINE V Filter(V t00, V t01, V t10, V t11, V w00, V w01, V w10, V w11) {
  return Shr<8>(Add(Add(Mul(t00, w00), Mul(t01, w01)), Add(Mul(t10, w10), Mul(t11, w11))));
}

// The texel layout is in RotatedLanes.h.
int TexelStride(const RotatedPlan& p) { return RotatedTexelStride(p); }

uint64_t Texel(const RotatedPlan& p, int topRow, int bottomRow, int c) {
  return RotatedTexel(p, topRow, bottomRow, c);
}

void BuildTexels(const RotatedPlan& p, uint64_t* texels) {
  const int w = p.width, h = p.height;
  const __m128i opaque = _mm_set1_epi16(255);
  for (int t = 0; t <= h; ++t) {
    const int above = t > 0 ? t - 1 : 0, below = t < h ? t : h - 1;
    const uint16_t* top = p.pixels + static_cast<long>(above) * w;
    const uint16_t* bottom = p.pixels + static_cast<long>(below) * w;
    const uint8_t* topAlpha = p.alpha ? p.alpha + static_cast<long>(above) * w : nullptr;
    const uint8_t* bottomAlpha = p.alpha ? p.alpha + static_cast<long>(below) * w : nullptr;
    uint64_t* row = texels + static_cast<long>(t) * TexelStride(p);
    row[0] = Texel(p, above, below, 0);
    row[w + 1] = Texel(p, above, below, w - 1);
    uint64_t* out = row + 1;
    int c = 0;
    for (; c + 16 <= w; c += 16) {
      // In-lane unpacks give texels c..c+1 | c+8..c+9 and so on; the 128-bit
      // exchanges put them back in column order.
      const V p0 = _mm256_loadu_si256(reinterpret_cast<const V*>(top + c));
      const V p1 = _mm256_loadu_si256(reinterpret_cast<const V*>(bottom + c));
      V a0 = _mm256_set1_epi16(255), a1 = a0;
      if (topAlpha) {
        a0 = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(topAlpha + c)));
        a1 = _mm256_cvtepu8_epi16(
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(bottomAlpha + c)));
      }
      const V x0 = _mm256_unpacklo_epi16(p0, a0), x1 = _mm256_unpackhi_epi16(p0, a0);
      const V y0 = _mm256_unpacklo_epi16(p1, a1), y1 = _mm256_unpackhi_epi16(p1, a1);
      const V t0 = _mm256_unpacklo_epi32(x0, y0), t1 = _mm256_unpackhi_epi32(x0, y0);
      const V t2 = _mm256_unpacklo_epi32(x1, y1), t3 = _mm256_unpackhi_epi32(x1, y1);
      V* o = reinterpret_cast<V*>(out + c);
      _mm256_storeu_si256(o, _mm256_permute2x128_si256(t0, t1, 0x20));
      _mm256_storeu_si256(o + 1, _mm256_permute2x128_si256(t2, t3, 0x20));
      _mm256_storeu_si256(o + 2, _mm256_permute2x128_si256(t0, t1, 0x31));
      _mm256_storeu_si256(o + 3, _mm256_permute2x128_si256(t2, t3, 0x31));
    }
    for (; c + 8 <= w; c += 8) {
      const __m128i p0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(top + c));
      const __m128i p1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bottom + c));
      __m128i a0 = opaque, a1 = opaque;
      if (topAlpha) {
        a0 = _mm_cvtepu8_epi16(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(topAlpha + c)));
        a1 = _mm_cvtepu8_epi16(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(bottomAlpha + c)));
      }
      const __m128i x0 = _mm_unpacklo_epi16(p0, a0), x1 = _mm_unpackhi_epi16(p0, a0);
      const __m128i y0 = _mm_unpacklo_epi16(p1, a1), y1 = _mm_unpackhi_epi16(p1, a1);
      __m128i* o = reinterpret_cast<__m128i*>(out + c);
      _mm_storeu_si128(o, _mm_unpacklo_epi32(x0, y0));
      _mm_storeu_si128(o + 1, _mm_unpackhi_epi32(x0, y0));
      _mm_storeu_si128(o + 2, _mm_unpacklo_epi32(x1, y1));
      _mm_storeu_si128(o + 3, _mm_unpackhi_epi32(x1, y1));
    }
    for (; c < w; ++c) out[c] = Texel(p, above, below, c);
  }
}

// 16-bit lanes, apart from the last two.
struct Consts {
  V w, h, wm1, hm1, minus1, minus2, one;
  V columnRow;  // pairs (1, texel stride)
  V byte32;
};

// Sixteen source points: where they fall, and the texels of their taps.
struct Samples {
  V valid, atLeft, atRight, atTop, atBottom, fx, fy;
  // Texel indices of pixels 0-3 and 8-11, then of pixels 4-7 and 12-15.
  alignas(32) int low[8];
  alignas(32) int high[8];
};

// Whole parts of 16.16 values below 2^30 in size fit 16 bits.
BRASTLE_INLINE V WholePart(V a, V b) {
  return PackMasks(_mm256_srai_epi32(a, 16), _mm256_srai_epi32(b, 16));
}

BRASTLE_INLINE V Fraction(V a, V b, V byte32) {
  return PackValues(_mm256_and_si256(_mm256_srli_epi32(a, 8), byte32),
                    _mm256_and_si256(_mm256_srli_epi32(b, 8), byte32));
}

BRASTLE_INLINE void Locate(const Consts& k, V uA, V vA, V uB, V vB, V lanesOn, Samples& s) {
  const V ix = WholePart(uA, uB), iy = WholePart(vA, vB);
  s.valid =
      And(And(And(Gt(ix, k.minus2), Gt(k.w, ix)), And(Gt(iy, k.minus2), Gt(k.h, iy))), lanesOn);
  s.atLeft = _mm256_cmpeq_epi16(ix, k.minus1);
  s.atRight = _mm256_cmpeq_epi16(ix, k.wm1);
  s.atTop = _mm256_cmpeq_epi16(iy, k.minus1);
  s.atBottom = _mm256_cmpeq_epi16(iy, k.hm1);
  s.fx = Fraction(uA, uB, k.byte32);
  s.fy = Fraction(vA, vB, k.byte32);
  // Texel (iy + 1, ix + 1) as column x 1 + row x stride; lanes off the source
  // read texel 0.
  const V column = And(Add(ix, k.one), s.valid), row = And(Add(iy, k.one), s.valid);
  _mm256_store_si256(reinterpret_cast<V*>(s.low),
                     _mm256_madd_epi16(_mm256_unpacklo_epi16(column, row), k.columnRow));
  _mm256_store_si256(reinterpret_cast<V*>(s.high),
                     _mm256_madd_epi16(_mm256_unpackhi_epi16(column, row), k.columnRow));
}

// The two texels at i in the low half, at j in the high half.
BRASTLE_INLINE V LoadTexels(const uint64_t* texels, int i, int j) {
  const __m128i lo = _mm_loadu_si128(reinterpret_cast<const __m128i*>(texels + i));
  const __m128i hi = _mm_loadu_si128(reinterpret_cast<const __m128i*>(texels + j));
  return _mm256_inserti128_si256(_mm256_castsi128_si256(lo), hi, 1);
}

// Every tap of sixteen samples, one entry per 16-bit lane in the packing
// order: the top and bottom pixels and alphas of the left and right columns.
struct Taps {
  V topLeft, topLeftAlpha, bottomLeft, bottomLeftAlpha;
  V topRight, topRightAlpha, bottomRight, bottomRightAlpha;
};

// Pixels 0-7 go to the low halves, 8-15 to the high ones; an 8 x 8 transpose
// of 16-bit entries in each half then leaves them in pixel order.
BRASTLE_INLINE Taps FetchTaps(const uint64_t* texels, const Samples& s) {
  const V r0 = LoadTexels(texels, s.low[0], s.low[4]);
  const V r1 = LoadTexels(texels, s.low[1], s.low[5]);
  const V r2 = LoadTexels(texels, s.low[2], s.low[6]);
  const V r3 = LoadTexels(texels, s.low[3], s.low[7]);
  const V r4 = LoadTexels(texels, s.high[0], s.high[4]);
  const V r5 = LoadTexels(texels, s.high[1], s.high[5]);
  const V r6 = LoadTexels(texels, s.high[2], s.high[6]);
  const V r7 = LoadTexels(texels, s.high[3], s.high[7]);
  const V t0 = _mm256_unpacklo_epi16(r0, r1), t1 = _mm256_unpackhi_epi16(r0, r1);
  const V t2 = _mm256_unpacklo_epi16(r2, r3), t3 = _mm256_unpackhi_epi16(r2, r3);
  const V t4 = _mm256_unpacklo_epi16(r4, r5), t5 = _mm256_unpackhi_epi16(r4, r5);
  const V t6 = _mm256_unpacklo_epi16(r6, r7), t7 = _mm256_unpackhi_epi16(r6, r7);
  const V s0 = _mm256_unpacklo_epi32(t0, t2), s1 = _mm256_unpackhi_epi32(t0, t2);
  const V s2 = _mm256_unpacklo_epi32(t1, t3), s3 = _mm256_unpackhi_epi32(t1, t3);
  const V s4 = _mm256_unpacklo_epi32(t4, t6), s5 = _mm256_unpackhi_epi32(t4, t6);
  const V s6 = _mm256_unpacklo_epi32(t5, t7), s7 = _mm256_unpackhi_epi32(t5, t7);
  Taps taps;
  taps.topLeft = _mm256_unpacklo_epi64(s0, s4);
  taps.topLeftAlpha = _mm256_unpackhi_epi64(s0, s4);
  taps.bottomLeft = _mm256_unpacklo_epi64(s1, s5);
  taps.bottomLeftAlpha = _mm256_unpackhi_epi64(s1, s5);
  taps.topRight = _mm256_unpacklo_epi64(s2, s6);
  taps.topRightAlpha = _mm256_unpackhi_epi64(s2, s6);
  taps.bottomRight = _mm256_unpacklo_epi64(s3, s7);
  taps.bottomRightAlpha = _mm256_unpackhi_epi64(s3, s7);
  return taps;
}

// Edge false: no lane of the block samples the source's border, so no
// weight is zeroed.
template <bool HasAlpha, RotatedOp Op, bool Edge>
BRASTLE_INLINE void Shade(const RotatedPlan& p, const uint64_t* texels, const Samples& s, V edge,
                          uint16_t* out) {
  const V byte = Set(255);
  const V fx = s.fx, fy = s.fy;
  const V atLeft = s.atLeft, atRight = s.atRight, atTop = s.atTop, atBottom = s.atBottom;
  V valid = s.valid;
  const V gx = Sub(byte, fx), gy = Sub(byte, fy);
  const V w00 = Shr<8>(Mul(gx, gy)), w01 = Shr<8>(Mul(fx, gy));
  const V w10 = Shr<8>(Mul(gx, fy)), w11 = Shr<8>(Mul(fx, fy));
  V aw00 = w00, aw01 = w01, aw10 = w10, aw11 = w11;
  if constexpr (Edge) {
    aw00 = AndNot(Or(atLeft, atTop), w00);
    aw01 = AndNot(Or(atRight, atTop), w01);
    aw10 = AndNot(Or(atLeft, atBottom), w10);
    aw11 = AndNot(Or(atRight, atBottom), w11);
  }
  const Taps t = FetchTaps(texels, s);
  V cover;
  if constexpr (HasAlpha) {
    const V sum =
        Add(Add(t.topLeftAlpha, t.topRightAlpha), Add(t.bottomLeftAlpha, t.bottomRightAlpha));
    valid = And(valid, Gt(sum, Set(8)));
    cover = Filter(t.topLeftAlpha, t.topRightAlpha, t.bottomLeftAlpha, t.bottomRightAlpha, aw00,
                   aw01, aw10, aw11);
    // An opaque border is drawn hard.
    if constexpr (Edge) cover = Select(cover, Shr<2>(sum), And(edge, Gt(sum, Set(999))));
  } else if constexpr (Edge) {
    const V weights = Add(Add(aw00, aw01), Add(aw10, aw11));
    cover = Select(byte, Shr<8>(Mul(weights, byte)), edge);
  } else {
    cover = byte;
  }
  cover = Add(cover, Set(p.offset));
  const V keep = And(valid, Gt(cover, Set(8)));
  if (_mm256_testz_si256(keep, keep)) return;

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
  const V d = _mm256_loadu_si256(reinterpret_cast<const V*>(out));
  const V dr = Shr<11>(d), dg = And(Shr<5>(d), m6), db = And(d, m5);
  const V full = Gt(cover, Set(244));
  V rr, rg, rb;
  if constexpr (Op == RotatedOp::Add) {
    rr = _mm256_min_epi16(Add(dr, Select(Shr<8>(Mul(sr, cover)), sr, full)), m5);
    rg = _mm256_min_epi16(Add(dg, Select(Shr<8>(Mul(sg, cover)), sg, full)), m6);
    rb = _mm256_min_epi16(Add(db, Select(Shr<8>(Mul(sb, cover)), sb, full)), m5);
  } else {
    rr = Select(Add(dr, _mm256_srai_epi16(Mul(Sub(sr, dr), cover), 8)), sr, full);
    rg = Select(Add(dg, _mm256_srai_epi16(Mul(Sub(sg, dg), cover), 8)), sg, full);
    rb = Select(Add(db, _mm256_srai_epi16(Mul(Sub(sb, db), cover), 8)), sb, full);
  }
  const V result = Or(Or(_mm256_slli_epi16(rr, 11), _mm256_slli_epi16(rg, 5)), rb);
  _mm256_storeu_si256(reinterpret_cast<V*>(out), Select(d, result, keep));
}

template <bool HasAlpha, RotatedOp Op>
BRASTLE_INLINE void Block(const RotatedPlan& p, const uint64_t* texels, const Consts& k, V uA, V vA,
                          V uB, V vB, V lanesOn, uint16_t* out) {
  Samples s;
  Locate(k, uA, vA, uB, vB, lanesOn, s);
  if (_mm256_testz_si256(s.valid, s.valid)) return;
  const V edge = Or(Or(s.atLeft, s.atRight), Or(s.atTop, s.atBottom));
  if (_mm256_testz_si256(edge, edge)) {
    Shade<HasAlpha, Op, false>(p, texels, s, edge, out);
  } else {
    Shade<HasAlpha, Op, true>(p, texels, s, edge, out);
  }
}

template <bool HasAlpha, RotatedOp Op>
void WalkRows(const RotatedPlan& p, const uint64_t* texels) {
  const int w = p.width, h = p.height;
  Consts k;
  k.w = Set(w);
  k.h = Set(h);
  k.wm1 = Set(w - 1);
  k.hm1 = Set(h - 1);
  k.minus1 = Set(-1);
  k.minus2 = Set(-2);
  k.one = Set(1);
  k.columnRow = Set32(1 | TexelStride(p) << 16);
  k.byte32 = Set32(255);
  const V pixelsA = _mm256_setr_epi32(0, 1, 2, 3, 8, 9, 10, 11);
  const V pixelsB = _mm256_setr_epi32(4, 5, 6, 7, 12, 13, 14, 15);
  const int du = static_cast<int>(p.du), dv = static_cast<int>(p.dv);
  const V stepUA = _mm256_mullo_epi32(pixelsA, Set32(du));
  const V stepVA = _mm256_mullo_epi32(pixelsA, Set32(dv));
  const V stepUB = _mm256_mullo_epi32(pixelsB, Set32(du));
  const V stepVB = _mm256_mullo_epi32(pixelsB, Set32(dv));
  const V du16 = Set32(du * 16), dv16 = Set32(dv * 16);
  const V allOn = Set(-1);
  const int n = p.lastCol - p.firstCol + 1;
  int64_t rowU = p.u, rowV = p.v;
  const RotatedSpans spans(p);
  // Each row is walked only where it can meet the source: the box of a
  // turned picture is mostly empty at its corners.
  for (int row = p.firstRow; row <= p.lastRow; ++row, rowU += p.duRow, rowV += p.dvRow) {
    int first, last;
    if (!spans.Row(rowU, rowV, n, first, last)) continue;
    uint16_t* out = p.dst + static_cast<long>(row) * p.dstWidth + p.firstCol;
    const V u0 = Set32(static_cast<int>(rowU + first * p.du)),
            v0 = Set32(static_cast<int>(rowV + first * p.dv));
    V uA = Add32(u0, stepUA), vA = Add32(v0, stepVA), uB = Add32(u0, stepUB),
      vB = Add32(v0, stepVB);
    const int end = last + 1;
    int col = first;
    for (; col + 16 <= end; col += 16) {
      Block<HasAlpha, Op>(p, texels, k, uA, vA, uB, vB, allOn, out + col);
      uA = Add32(uA, du16);
      vA = Add32(vA, dv16);
      uB = Add32(uB, du16);
      vB = Add32(vB, dv16);
    }
    const int rest = end - col;
    if (rest <= 0) continue;
    // The row's end with the lanes past it switched off: in place while the
    // destination row has sixteen pixels left, else through a scratch copy.
    const V count = Set32(rest);
    const V lanesOn = PackMasks(Gt32(count, pixelsA), Gt32(count, pixelsB));
    if (p.firstCol + col + 16 <= p.dstWidth) {
      Block<HasAlpha, Op>(p, texels, k, uA, vA, uB, vB, lanesOn, out + col);
    } else {
      alignas(32) uint16_t scratch[16];
      std::memcpy(scratch, out + col, static_cast<size_t>(rest) * 2);
      Block<HasAlpha, Op>(p, texels, k, uA, vA, uB, vB, lanesOn, scratch);
      std::memcpy(out + col, scratch, static_cast<size_t>(rest) * 2);
    }
  }
}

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

void Walk(const RotatedPlan& p, const uint64_t* texels) {
  if (p.alpha) {
    WalkByOp<true>(p, texels);
  } else {
    WalkByOp<false>(p, texels);
  }
}

}  // namespace

#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif

#endif

bool RotatedVectorAvailable() {
#if defined(BRASTLE_ROTATED_AVX2)
  return RowKernelsHaveAvx2();
#else
  return false;
#endif
}

void RunRotatedVector(const RotatedPlan& p) {
#if defined(BRASTLE_ROTATED_AVX2)
  if (RotatedVectorAvailable() && RotatedFitsInLanes(p)) {
    const RotatedTexelSource source(p, BuildTexels);
    if (const uint64_t* texels = source.Texels()) {
      Walk(p, texels);
      return;
    }
  }
#endif
  RunRotatedScalar(p);
}
