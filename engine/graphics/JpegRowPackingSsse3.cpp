#include "engine/graphics/JpegRowPacking.h"

#if defined(__SSE2__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>

bool JpegPackingHasSsse3() {
  static const bool has = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("ssse3") != 0;
  }();
  return has;
}

#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("ssse3"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("ssse3")
#endif

namespace {

// Eight pixels are bytes 0 to 23: pixels 0 to 4 come from the load at byte 0,
// pixels 5 to 7 from the load at byte 8. Each pair of masks puts one sample
// of every pixel into a word: red into the high byte, green and blue into the
// low one (-1 gives a zero byte).
inline __m128i Gather(__m128i low, __m128i high, __m128i lowMask, __m128i highMask) {
  return _mm_or_si128(_mm_shuffle_epi8(low, lowMask), _mm_shuffle_epi8(high, highMask));
}

template <bool Is444>
int PackRows(const uint8_t* row, uint16_t* out, int w) {
  int x = 0;
  for (; x + 8 <= w; x += 8) {
    const uint8_t* p = row + 3 * x;
    const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 8));
    const __m128i r =  // R << 8
        Gather(low, high, _mm_setr_epi8(-1, 0, -1, 3, -1, 6, -1, 9, -1, 12, -1, -1, -1, -1, -1, -1),
               _mm_setr_epi8(-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, 7, -1, 10, -1, 13));
    const __m128i g =
        Gather(low, high, _mm_setr_epi8(1, -1, 4, -1, 7, -1, 10, -1, 13, -1, -1, -1, -1, -1, -1, -1),
               _mm_setr_epi8(-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, 8, -1, 11, -1, 14, -1));
    const __m128i b =
        Gather(low, high, _mm_setr_epi8(2, -1, 5, -1, 8, -1, 11, -1, 14, -1, -1, -1, -1, -1, -1, -1),
               _mm_setr_epi8(-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, 9, -1, 12, -1, 15, -1));
    const __m128i packed =
        Is444 ? _mm_or_si128(_mm_srli_epi16(_mm_and_si128(r, _mm_set1_epi16(-4096)), 4),
                             _mm_or_si128(_mm_and_si128(g, _mm_set1_epi16(0x00F0)),
                                          _mm_srli_epi16(b, 4)))
              : _mm_or_si128(_mm_and_si128(r, _mm_set1_epi16(-2048)),
                             _mm_or_si128(_mm_slli_epi16(_mm_and_si128(g, _mm_set1_epi16(0x00FC)), 3),
                                          _mm_srli_epi16(b, 3)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), packed);
  }
  return x;
}

}  // namespace

int PackRgbRowSsse3(const uint8_t* row, uint16_t* out, int w, bool is444) {
  return is444 ? PackRows<true>(row, out, w) : PackRows<false>(row, out, w);
}

#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif

#else

bool JpegPackingHasSsse3() { return false; }
int PackRgbRowSsse3(const uint8_t*, uint16_t*, int, bool) { return 0; }

#endif
