// The AVX-512 form of the RGB565 row kernel, 32 pixels at a time, with lane
// masks for the row's ends: no scalar tail, and every whole-vector store on a
// 64-byte boundary. Only this file's functions are compiled for AVX-512
// (F, BW, VL), and they run only on processors that report it.
#include "engine/graphics/RowKernels.h"

#if defined(__SSE2__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>

#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2,avx512f,avx512bw,avx512vl"))), \
                             apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx2,avx512f,avx512bw,avx512vl")
#endif

namespace {

struct Avx512Ops {
  using V = __m512i;
  using M = __mmask32;
  static constexpr bool kMasked = true;
  static constexpr int kHalfLanes = 0;
  static constexpr int kLanes = 32;
  static M FirstLanes(int n) { return n >= 32 ? ~M{0} : static_cast<M>((1u << n) - 1); }
  static V Set(int v) { return _mm512_set1_epi16(static_cast<short>(v)); }
  static V Load(const uint16_t* p) { return _mm512_loadu_si512(p); }
  static void Store(uint16_t* p, V v) { _mm512_storeu_si512(p, v); }
  static V LoadAlpha(const uint8_t* p) {
    return _mm512_cvtepu8_epi16(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)));
  }
  // Lanes outside m read as 0 and are never touched in memory.
  static V LoadPart(const uint16_t* p, M m) { return _mm512_maskz_loadu_epi16(m, p); }
  static void StorePart(uint16_t* p, V v, M m) { _mm512_mask_storeu_epi16(p, m, v); }
  static V LoadAlphaPart(const uint8_t* p, M m) {
    return _mm512_cvtepu8_epi16(_mm256_maskz_loadu_epi8(m, p));
  }
  // Alpha bytes tested before they are widened.
  static constexpr bool kByteMasks = true;
  using Bytes = __m256i;
  static Bytes LoadAlphaBytes(const uint8_t* p) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
  }
  static Bytes LoadAlphaBytesPart(const uint8_t* p, M m) { return _mm256_maskz_loadu_epi8(m, p); }
  static M BytesFull(Bytes b) { return _mm256_cmpeq_epi8_mask(b, _mm256_set1_epi8(-1)); }
  // Any byte from 1 to 254: byte - 1 is then at most 253, unsigned.
  static bool AnyBytesBetween(Bytes b) {
    return _mm256_cmple_epu8_mask(_mm256_add_epi8(b, _mm256_set1_epi8(-1)),
                                  _mm256_set1_epi8(static_cast<char>(253))) != 0;
  }
  static V WidenBytes(Bytes b) { return _mm512_cvtepu8_epi16(b); }
  // a where m is set, b elsewhere.
  static V Select(M m, V a, V b) { return _mm512_mask_mov_epi16(b, m, a); }
  static V Add(V a, V b) { return _mm512_add_epi16(a, b); }
  static V Sub(V a, V b) { return _mm512_sub_epi16(a, b); }
  static V And(V a, V b) { return _mm512_and_si512(a, b); }
  static V Or(V a, V b) { return _mm512_or_si512(a, b); }
  // As the vector operators: GCC 12 warns on the intrinsic's undefined operand.
  static V AndNot(V a, V b) { return ~a & b; }
  static V CmpGt(V a, V b) { return _mm512_movm_epi16(_mm512_cmpgt_epi16_mask(a, b)); }
  static V CmpEq(V a, V b) { return _mm512_movm_epi16(_mm512_cmpeq_epi16_mask(a, b)); }
  static V Min(V a, V b) { return _mm512_min_epi16(a, b); }
  static V MulLo(V a, V b) { return _mm512_mullo_epi16(a, b); }
  static V MulHi(V a, V b) { return _mm512_mulhi_epi16(a, b); }
  template <int k>
  static V Srli(V a) {
    return _mm512_srli_epi16(a, k);
  }
  template <int k>
  static V Slli(V a) {
    return _mm512_slli_epi16(a, k);
  }
  template <int k>
  static V Srai(V a) {
    return _mm512_srai_epi16(a, k);
  }
  static bool AllZero(V a) { return _mm512_test_epi16_mask(a, a) == 0; }
  static bool AllEqual(V a, V b) { return _mm512_cmpeq_epi16_mask(a, b) == ~M{0}; }
  static bool AnyAnd(V a, V b) { return _mm512_test_epi16_mask(a, b) != 0; }
};

#include "engine/graphics/VectorRowKernel.inc"

}  // namespace

template <BlendRule R>
void CombineRect565Avx512(uint16_t* dst, const RowSource& src, int n, int rows,
                          const RectStrides& strides) {
  VectorRect565ByKind<Avx512Ops, R>(dst, src, n, rows, strides);
}

#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif

#else

template <BlendRule R>
void CombineRect565Avx512(uint16_t* dst, const RowSource& src, int n, int rows,
                          const RectStrides& strides) {
  CombineRect565Sse2<R>(dst, src, n, rows, strides);
}

#endif

#if defined(__SSE2__)
template void CombineRect565Avx512<BlendRule::Linear>(uint16_t*, const RowSource&, int, int,
                                                      const RectStrides&);
template void CombineRect565Avx512<BlendRule::Split>(uint16_t*, const RowSource&, int, int,
                                                     const RectStrides&);
template void CombineRect565Avx512<BlendRule::AddSaturate>(uint16_t*, const RowSource&, int, int,
                                                           const RectStrides&);
#endif
