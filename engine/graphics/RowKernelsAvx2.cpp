// The AVX2 form of the RGB565 row kernel, 16 pixels at a time. Only this
// file's functions are compiled for AVX2, and they run only on processors that
// report it, so the rest of the program stays plain x86-64.
#include "engine/graphics/RowKernels.h"

#if defined(__SSE2__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>

namespace {

// Stands before the AVX2 target region on purpose: it must run on processors that lack AVX2. The
// init call makes the feature queries valid even during static initialisation. All three AVX-512
// features are required together; a processor missing one is then tested for plain AVX2.
RowKernelLevel AskProcessor() {
  __builtin_cpu_init();
  if (__builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
      __builtin_cpu_supports("avx512vl")) {
    return RowKernelLevel::Avx512;
  }
  if (__builtin_cpu_supports("avx2")) return RowKernelLevel::Avx2;
  return RowKernelLevel::Sse2;
}

}  // namespace

// The local static is initialised once, even when several threads make the first call together, so
// later calls only read the stored level.
RowKernelLevel BestRowKernels() {
  static const RowKernelLevel level = AskProcessor();
  return level;
}

// True for the AVX-512 level as well, so those processors also get the AVX2 fill.
bool RowKernelsHaveAvx2() { return BestRowKernels() != RowKernelLevel::Sse2; }
bool RowKernelsHaveAvx512() { return BestRowKernels() == RowKernelLevel::Avx512; }

#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx2")
#endif

namespace {

// The half vectors at a row's ends, encoded for AVX2.
#include "engine/graphics/Sse2LaneOps.inc"
using Avx2HalfOps = Sse2LaneOps;

// Operations the shared vector kernel is instantiated with, on 16 lanes of 16 bits. The unnamed
// namespace gives this code internal linkage, so the linker cannot swap an AVX2-encoded copy into
// the SSE2 file, which includes the same kernel text.
struct Avx2Ops {
  using V = __m256i;
  using M = int;  // no lane masks
  static constexpr bool kMasked = false;
  static constexpr int kHalfLanes = 8;
  using Half = Avx2HalfOps;
  static constexpr int kLanes = 16;
  // Keeps the low 16 bits of v, so a mask such as 0xF800 keeps its bit pattern although the lane
  // is signed.
  static V Set(int v) { return _mm256_set1_epi16(static_cast<short>(v)); }
  static V Load(const uint16_t* p) { return _mm256_loadu_si256(reinterpret_cast<const V*>(p)); }
  static void Store(uint16_t* p, V v) { _mm256_storeu_si256(reinterpret_cast<V*>(p), v); }
  // Reads exactly 16 bytes and widens each with zeros, giving lanes of 0..255.
  static V LoadAlpha(const uint8_t* p) {
    return _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)));
  }
  static V Add(V a, V b) { return _mm256_add_epi16(a, b); }
  static V Sub(V a, V b) { return _mm256_sub_epi16(a, b); }
  static V And(V a, V b) { return _mm256_and_si256(a, b); }
  static V Or(V a, V b) { return _mm256_or_si256(a, b); }
  // The first operand is the inverted one: the result is ~a & b.
  static V AndNot(V a, V b) { return _mm256_andnot_si256(a, b); }
  // True lanes become 0xFFFF and false ones 0, ready for And and AndNot. The comparison is signed,
  // so a lane of 0x8000 or more counts as negative.
  static V CmpGt(V a, V b) { return _mm256_cmpgt_epi16(a, b); }
  static V CmpEq(V a, V b) { return _mm256_cmpeq_epi16(a, b); }
  static V Min(V a, V b) { return _mm256_min_epi16(a, b); }
  static V MulLo(V a, V b) { return _mm256_mullo_epi16(a, b); }
  // Upper half of the signed 32-bit product, that is a * b >> 16: 16384 times 8 gives 2.
  static V MulHi(V a, V b) { return _mm256_mulhi_epi16(a, b); }
  // The shift count is a template argument because the instruction form takes it as a constant.
  template <int k>
  static V Srli(V a) {
    return _mm256_srli_epi16(a, k);
  }
  template <int k>
  static V Slli(V a) {
    return _mm256_slli_epi16(a, k);
  }
  // Copies the sign bit in from the left, where Srli brings in zeros.
  template <int k>
  static V Srai(V a) {
    return _mm256_srai_epi16(a, k);
  }
  static bool AllZero(V a) { return _mm256_testz_si256(a, a) != 0; }
  // The byte mask has 32 bits, two for each lane, so only a match in all 16 lanes gives -1.
  static bool AllEqual(V a, V b) { return _mm256_movemask_epi8(_mm256_cmpeq_epi16(a, b)) == -1; }
  static bool AnyAnd(V a, V b) { return _mm256_testz_si256(a, b) == 0; }
};

#include "engine/graphics/VectorRowKernel.inc"

}  // namespace

template <BlendRule R>
void CombineRect565Avx2(uint16_t* dst, const RowSource& src, int n, int rows,
                        const RectStrides& strides) {
  VectorRect565ByKind<Avx2Ops, R>(dst, src, n, rows, strides);
}

// Must run only where AVX2 is present; FillRow16 checks that before calling. The stores accept any
// alignment. For n = 100 the first loop writes 64 pixels, the second 32 and the last 4; n of zero
// writes nothing.
void FillRow16Avx2(uint16_t* dst, long n, uint16_t value) {
  const __m256i v = _mm256_set1_epi16(static_cast<short>(value));
  long i = 0;
  for (; i + 64 <= n; i += 64) {
    __m256i* p = reinterpret_cast<__m256i*>(dst + i);
    _mm256_storeu_si256(p, v);
    _mm256_storeu_si256(p + 1, v);
    _mm256_storeu_si256(p + 2, v);
    _mm256_storeu_si256(p + 3, v);
  }
  for (; i + 16 <= n; i += 16) _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i), v);
  for (; i < n; ++i) dst[i] = value;
}

#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif

// The template body is visible only in this file, so other files link against these
// instantiations. A new blend rule needs its own line here.
template void CombineRect565Avx2<BlendRule::Linear>(uint16_t*, const RowSource&, int, int,
                                                    const RectStrides&);
template void CombineRect565Avx2<BlendRule::Split>(uint16_t*, const RowSource&, int, int,
                                                   const RectStrides&);
template void CombineRect565Avx2<BlendRule::AddSaturate>(uint16_t*, const RowSource&, int, int,
                                                         const RectStrides&);

#elif defined(__SSE2__)

// Without the GCC or Clang processor queries the answer is fixed at SSE2, so CombineRect picks the
// SSE2 form for runs of 8 or more pixels and the scalar form for shorter ones.
RowKernelLevel BestRowKernels() { return RowKernelLevel::Sse2; }
bool RowKernelsHaveAvx2() { return false; }
bool RowKernelsHaveAvx512() { return false; }

// FillRow16 still names this function, so it must exist to link, although the fixed answer above
// keeps that branch from being taken.
void FillRow16Avx2(uint16_t* dst, long n, uint16_t value) {
  for (long i = 0; i < n; ++i) dst[i] = value;
}

// Forwards to the SSE2 form, so the AVX2 case in CombineRect still links and would give the same
// pixels.
template <BlendRule R>
void CombineRect565Avx2(uint16_t* dst, const RowSource& src, int n, int rows,
                        const RectStrides& strides) {
  CombineRect565Sse2<R>(dst, src, n, rows, strides);
}

template void CombineRect565Avx2<BlendRule::Linear>(uint16_t*, const RowSource&, int, int,
                                                    const RectStrides&);
template void CombineRect565Avx2<BlendRule::Split>(uint16_t*, const RowSource&, int, int,
                                                   const RectStrides&);
template void CombineRect565Avx2<BlendRule::AddSaturate>(uint16_t*, const RowSource&, int, int,
                                                         const RectStrides&);

#endif
