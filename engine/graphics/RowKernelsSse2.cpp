// The SSE2 form of the RGB565 row kernel (every x86-64 processor has it).
#include <cstring>

#include "engine/graphics/RowKernels.h"

#if defined(__SSE2__)
#include <emmintrin.h>

namespace {

struct Sse2Ops {
  using V = __m128i;
  static constexpr int kHalfLanes = 0;
  static constexpr int kLanes = 8;
  static V Set(int v) { return _mm_set1_epi16(static_cast<short>(v)); }
  static V Load(const uint16_t* p) { return _mm_loadu_si128(reinterpret_cast<const V*>(p)); }
  static void Store(uint16_t* p, V v) { _mm_storeu_si128(reinterpret_cast<V*>(p), v); }
  static V LoadAlpha(const uint8_t* p) {
    return _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const V*>(p)), _mm_setzero_si128());
  }
  static V Add(V a, V b) { return _mm_add_epi16(a, b); }
  static V Sub(V a, V b) { return _mm_sub_epi16(a, b); }
  static V And(V a, V b) { return _mm_and_si128(a, b); }
  static V Or(V a, V b) { return _mm_or_si128(a, b); }
  static V AndNot(V a, V b) { return _mm_andnot_si128(a, b); }
  static V CmpGt(V a, V b) { return _mm_cmpgt_epi16(a, b); }
  static V CmpEq(V a, V b) { return _mm_cmpeq_epi16(a, b); }
  static V Min(V a, V b) { return _mm_min_epi16(a, b); }
  static V MulLo(V a, V b) { return _mm_mullo_epi16(a, b); }
  static V MulHi(V a, V b) { return _mm_mulhi_epi16(a, b); }
  template <int k>
  static V Srli(V a) {
    return _mm_srli_epi16(a, k);
  }
  template <int k>
  static V Slli(V a) {
    return _mm_slli_epi16(a, k);
  }
  template <int k>
  static V Srai(V a) {
    return _mm_srai_epi16(a, k);
  }
  static bool AllZero(V a) {
    return _mm_movemask_epi8(_mm_cmpeq_epi16(a, _mm_setzero_si128())) == 0xFFFF;
  }
  static bool AllEqual(V a, V b) { return _mm_movemask_epi8(_mm_cmpeq_epi16(a, b)) == 0xFFFF; }
  static bool AnyAnd(V a, V b) {
    return _mm_movemask_epi8(_mm_cmpeq_epi16(_mm_and_si128(a, b), _mm_setzero_si128())) != 0xFFFF;
  }
  template <BlendRule R>
  static void Tail(uint16_t* dst, const RowSource& src, int n) {
    CombineRowScalar<Layout565, R>(dst, src, n);
  }
};

#include "engine/graphics/VectorRowKernel.inc"

}  // namespace

template <BlendRule R>
void CombineRow565Sse2(uint16_t* dst, const RowSource& src, int n) {
  VectorRow565ByKind<Sse2Ops, R>(dst, src, n);
}

template void CombineRow565Sse2<BlendRule::Linear>(uint16_t*, const RowSource&, int);
template void CombineRow565Sse2<BlendRule::Split>(uint16_t*, const RowSource&, int);
template void CombineRow565Sse2<BlendRule::AddSaturate>(uint16_t*, const RowSource&, int);

void FillRow16(uint16_t* dst, long n, uint16_t value) {
  if ((value >> 8) == (value & 0xFF)) {
    std::memset(dst, value & 0xFF, static_cast<size_t>(n) * 2);  // black, white, ...
    return;
  }
  if (n >= 64 && RowKernelsHaveAvx2()) {
    FillRow16Avx2(dst, n, value);
    return;
  }
  const __m128i v = _mm_set1_epi16(static_cast<short>(value));
  long i = 0;
  for (; i + 32 <= n; i += 32) {
    __m128i* p = reinterpret_cast<__m128i*>(dst + i);
    _mm_storeu_si128(p, v);
    _mm_storeu_si128(p + 1, v);
    _mm_storeu_si128(p + 2, v);
    _mm_storeu_si128(p + 3, v);
  }
  for (; i + 8 <= n; i += 8) _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), v);
  for (; i < n; ++i) dst[i] = value;
}

#else

void FillRow16(uint16_t* dst, long n, uint16_t value) {
  for (long i = 0; i < n; ++i) dst[i] = value;
}

#endif
