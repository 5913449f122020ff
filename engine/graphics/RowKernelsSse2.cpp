// The SSE2 form of the RGB565 row kernel (every x86-64 processor has it).
#include <cstring>

#include "engine/graphics/RowKernels.h"

#if defined(__SSE2__)
#include <emmintrin.h>

namespace {

#include "engine/graphics/Sse2LaneOps.inc"

#include "engine/graphics/VectorRowKernel.inc"

}  // namespace

template <BlendRule R>
void CombineRect565Sse2(uint16_t* dst, const RowSource& src, int n, int rows,
                        const RectStrides& strides) {
  VectorRect565ByKind<Sse2LaneOps, R>(dst, src, n, rows, strides);
}

// CombineRect reaches the SSE2 kernel from other files through these instantiations, one for each
// BlendRule value.
template void CombineRect565Sse2<BlendRule::Linear>(uint16_t*, const RowSource&, int, int,
                                                    const RectStrides&);
template void CombineRect565Sse2<BlendRule::Split>(uint16_t*, const RowSource&, int, int,
                                                   const RectStrides&);
template void CombineRect565Sse2<BlendRule::AddSaturate>(uint16_t*, const RowSource&, int, int,
                                                         const RectStrides&);

// Picks the cheapest way to repeat the value; each path writes the same n pixels. n must not be
// negative, since the byte count is converted to size_t.
void FillRow16(uint16_t* dst, long n, uint16_t value) {
  // When both bytes match, as in 0x4545, a plain byte fill gives the right pixels; the length
  // doubles because each pixel takes two bytes.
  if ((value >> 8) == (value & 0xFF)) {
    std::memset(dst, value & 0xFF, static_cast<size_t>(n) * 2);  // black, white, ...
    return;
  }
  // 64 pixels is one full pass of the AVX2 fill's widest loop; shorter runs stay here.
  if (n >= 64 && RowKernelsHaveAvx2()) {
    FillRow16Avx2(dst, n, value);
    return;
  }
  const __m128i v = _mm_set1_epi16(static_cast<short>(value));
  long i = 0;
  // For n = 50 this loop writes 32 pixels, the next one 16 and the last one 2.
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
