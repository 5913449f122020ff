#include "engine/platform/FrameCopy.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

void CopyPixelByPixel(const uint16_t* source, int width, int height, ptrdiff_t sourcePitch,
                      uint8_t* destination, ptrdiff_t xStep, ptrdiff_t yStep) {
  for (int y = 0; y < height; ++y) {
    uint8_t* out = destination + yStep * y;
    const uint16_t* in = source + sourcePitch * y;
    for (int x = 0; x < width; ++x, out += xStep) std::memcpy(out, &in[x], 2);
  }
}

// An 8x8 block whose source rows become destination runs: source (x, y) of
// the block goes to destination + 2 * y + x * xStep.
#if defined(__SSE2__)
// Written out: as loops over arrays the compiler keeps the rows on the stack.
inline void TransposeBlock(const uint16_t* source, ptrdiff_t sourcePitch, uint8_t* destination,
                           ptrdiff_t xStep) {
  auto load = [&](int k) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + sourcePitch * k));
  };
  auto store = [&](int k, __m128i v) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(destination + xStep * k), v);
  };
  const __m128i r0 = load(0), r1 = load(1), r2 = load(2), r3 = load(3);
  const __m128i r4 = load(4), r5 = load(5), r6 = load(6), r7 = load(7);
  // Pairs of rows, then pairs of pairs, then halves: column k of the block
  // ends up as one vector.
  const __m128i a0 = _mm_unpacklo_epi16(r0, r1), a1 = _mm_unpackhi_epi16(r0, r1);
  const __m128i a2 = _mm_unpacklo_epi16(r2, r3), a3 = _mm_unpackhi_epi16(r2, r3);
  const __m128i a4 = _mm_unpacklo_epi16(r4, r5), a5 = _mm_unpackhi_epi16(r4, r5);
  const __m128i a6 = _mm_unpacklo_epi16(r6, r7), a7 = _mm_unpackhi_epi16(r6, r7);
  const __m128i b0 = _mm_unpacklo_epi32(a0, a2), b1 = _mm_unpackhi_epi32(a0, a2);
  const __m128i b2 = _mm_unpacklo_epi32(a1, a3), b3 = _mm_unpackhi_epi32(a1, a3);
  const __m128i b4 = _mm_unpacklo_epi32(a4, a6), b5 = _mm_unpackhi_epi32(a4, a6);
  const __m128i b6 = _mm_unpacklo_epi32(a5, a7), b7 = _mm_unpackhi_epi32(a5, a7);
  store(0, _mm_unpacklo_epi64(b0, b4));
  store(1, _mm_unpackhi_epi64(b0, b4));
  store(2, _mm_unpacklo_epi64(b1, b5));
  store(3, _mm_unpackhi_epi64(b1, b5));
  store(4, _mm_unpacklo_epi64(b2, b6));
  store(5, _mm_unpackhi_epi64(b2, b6));
  store(6, _mm_unpacklo_epi64(b3, b7));
  store(7, _mm_unpackhi_epi64(b3, b7));
}
#else
inline void TransposeBlock(const uint16_t* source, ptrdiff_t sourcePitch, uint8_t* destination,
                           ptrdiff_t xStep) {
  for (int x = 0; x < 8; ++x) {
    uint16_t run[8];
    for (int y = 0; y < 8; ++y) run[y] = source[sourcePitch * y + x];
    std::memcpy(destination + xStep * x, run, sizeof run);
  }
}
#endif

// Source (x, y) to destination + 2 * y + x * xStep. Pixel by pixel, every
// write of a source row lands on another destination row; in blocks, each
// destination row gets runs of eight.
void CopyTransposed(const uint16_t* source, int width, int height, ptrdiff_t sourcePitch,
                    uint8_t* destination, ptrdiff_t xStep) {
  constexpr int kBlock = 8;
  const int blockedWidth = width / kBlock * kBlock, blockedHeight = height / kBlock * kBlock;
  for (int y = 0; y < blockedHeight; y += kBlock) {
    const uint16_t* in = source + sourcePitch * y;
    uint8_t* out = destination + 2 * static_cast<ptrdiff_t>(y);
    for (int x = 0; x < blockedWidth; x += kBlock) {
      TransposeBlock(in + x, sourcePitch, out + xStep * x, xStep);
    }
  }
  CopyPixelByPixel(source + blockedWidth, width - blockedWidth, blockedHeight, sourcePitch,
                   destination + xStep * blockedWidth, xStep, 2);
  CopyPixelByPixel(source + sourcePitch * blockedHeight, width, height - blockedHeight,
                   sourcePitch, destination + 2 * static_cast<ptrdiff_t>(blockedHeight), xStep, 2);
}

}  // namespace

void CopyPixelsStrided(const uint16_t* source, int width, int height, ptrdiff_t sourcePitch,
                       uint8_t* destination, ptrdiff_t xStride, ptrdiff_t yStride) {
  if (width <= 0 || height <= 0) return;
  if (xStride == 2) {
    // Padded rows: each row is still one run.
    const size_t rowBytes = static_cast<size_t>(width) * 2;
    for (int y = 0; y < height; ++y)
      std::memcpy(destination + yStride * y, source + sourcePitch * y, rowBytes);
    return;
  }
  if (yStride == 2) {
    CopyTransposed(source, width, height, sourcePitch, destination, xStride);
    return;
  }
  CopyPixelByPixel(source, width, height, sourcePitch, destination, xStride, yStride);
}

void CopyPixelsTurned(const uint16_t* source, int width, int height, ptrdiff_t sourcePitch,
                      uint8_t* destination, ptrdiff_t xStride, ptrdiff_t yStride) {
  if (width <= 0 || height <= 0) return;
  if (xStride == 2) {
    CopyTransposed(source, width, height, sourcePitch, destination, -yStride);
    return;
  }
  CopyPixelByPixel(source, width, height, sourcePitch, destination, -yStride, xStride);
}
