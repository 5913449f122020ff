// Row kernels shared by every 16-bit routine: one run of n destination pixels
// combined with a source row (plain, tinted, or one colour) under an alpha row
// or one constant alpha, optionally skipping colour-key pixels. The RGB565
// kernel has vector forms (SSE2, and AVX2 where the processor has it) that
// compute the same integers 8 or 16 pixels at a time; the scalar form is the
// reference and the portable fallback.
#pragma once

#include <algorithm>
#include <climits>
#include <cstdint>
#include <type_traits>

#include "engine/graphics/BlendRules.h"

enum class BlendRule {
  Linear,       // rule L
  Split,        // rule S
  AddSaturate,  // d + (s * a >> 8), each channel held to its maximum
};

enum class RowSourceKind {
  Pixels,  // pixels[i]
  Colour,  // one colour for every pixel
  Tinted,  // pixels[i] with each channel times the tint, shifted by its width
};

struct RowSource {
  RowSourceKind kind = RowSourceKind::Pixels;
  const uint16_t* pixels = nullptr;  // also the pixels tested against the key
  uint16_t colour = 0;
  const uint8_t* alpha = nullptr;  // null: constantAlpha for every pixel
  int constantAlpha = 256;         // effective alpha, 0..256
  int offset = 0;                  // held by HoldOffset
  AlphaRule rule = {0, 0, 255};
  bool keyed = false;  // pixels equal to key are left alone
  uint16_t key = 0;
  int tintRed = 0, tintGreen = 0, tintBlue = 0;

  RowSource Advanced(int n) const {
    RowSource next = *this;
    if (next.pixels) next.pixels += n;
    if (next.alpha) next.alpha += n;
    return next;
  }
};

template <class L, BlendRule R>
inline int CombineChannel(int d, int s, int e, int maximum) {
  if constexpr (R == BlendRule::Linear) {
    return BlendLinear(d, s, e);
  } else if constexpr (R == BlendRule::Split) {
    return BlendSplit(d, s, e);
  } else {
    int sum = d + ((s * e) >> 8);
    return sum > maximum ? maximum : sum;
  }
}

template <class L, BlendRule R>
void CombineRowScalar(uint16_t* dst, const RowSource& src, int n) {
  for (int i = 0; i < n; ++i) {
    int e = src.alpha ? EffectiveAlpha(src.alpha[i], src.offset, src.rule) : src.constantAlpha;
    if (e == 0) continue;
    if (src.keyed && src.pixels[i] == src.key) continue;
    uint16_t s = src.kind == RowSourceKind::Colour ? src.colour : src.pixels[i];
    int sr = L::Red(s), sg = L::Green(s), sb = L::Blue(s);
    if (src.kind == RowSourceKind::Tinted) {
      sr = (sr * src.tintRed) >> L::kRedBits;
      sg = (sg * src.tintGreen) >> L::kGreenBits;
      sb = (sb * src.tintBlue) >> L::kBlueBits;
    }
    uint16_t d = dst[i];
    dst[i] = L::Pack(CombineChannel<L, R>(L::Red(d), sr, e, L::kRedMax),
                     CombineChannel<L, R>(L::Green(d), sg, e, L::kGreenMax),
                     CombineChannel<L, R>(L::Blue(d), sb, e, L::kBlueMax));
  }
}

// Where the rows of one rectangle lie, in elements from the first row's
// start (negative for a picture walked bottom-up): row r of the destination
// is at dst + r * dst, its source pixels at pixels + r * pixels and its alpha
// at alpha + r * alpha.
struct RectStrides {
  long dst = 0;
  long pixels = 0;
  long alpha = 0;
};

// `rows` runs of n pixels, each as CombineRowScalar would draw it.
template <class L, BlendRule R>
void CombineRectScalar(uint16_t* dst, const RowSource& src, int n, int rows,
                       const RectStrides& strides) {
  RowSource row = src;
  for (int r = 0; r < rows; ++r) {
    CombineRowScalar<L, R>(dst, row, n);
    dst += strides.dst;
    if (row.pixels) row.pixels += strides.pixels;
    if (row.alpha) row.alpha += strides.alpha;
  }
}

// Vector forms of the RGB565 kernel. Each computes the same integers as
// CombineRowScalar<Layout565, R>; they exist only where the build targets x86.
// A rectangle form picks its loop and builds its constants once for all rows.
#if defined(__SSE2__)
#define BRASTLE_ROW_KERNELS_SSE2 1
template <BlendRule R>
void CombineRect565Sse2(uint16_t* dst, const RowSource& src, int n, int rows,
                        const RectStrides& strides);
// Only to be called when RowKernelsHaveAvx2() answers true.
template <BlendRule R>
void CombineRect565Avx2(uint16_t* dst, const RowSource& src, int n, int rows,
                        const RectStrides& strides);
// Only to be called when RowKernelsHaveAvx512() answers true.
template <BlendRule R>
void CombineRect565Avx512(uint16_t* dst, const RowSource& src, int n, int rows,
                          const RectStrides& strides);

template <BlendRule R>
void CombineRow565Sse2(uint16_t* dst, const RowSource& src, int n) {
  CombineRect565Sse2<R>(dst, src, n, 1, RectStrides{});
}
template <BlendRule R>
void CombineRow565Avx2(uint16_t* dst, const RowSource& src, int n) {
  CombineRect565Avx2<R>(dst, src, n, 1, RectStrides{});
}
template <BlendRule R>
void CombineRow565Avx512(uint16_t* dst, const RowSource& src, int n) {
  CombineRect565Avx512<R>(dst, src, n, 1, RectStrides{});
}

// The widest kernels this processor runs, asked once.
enum class RowKernelLevel { Sse2, Avx2, Avx512 };
RowKernelLevel BestRowKernels();
// Whether this processor runs the AVX2 forms.
bool RowKernelsHaveAvx2();
// Whether it runs the AVX-512 forms (AVX512F, BW and VL).
bool RowKernelsHaveAvx512();
void FillRow16Avx2(uint16_t* dst, long n, uint16_t value);
#endif

// n copies of one 16-bit value.
void FillRow16(uint16_t* dst, long n, uint16_t value);

// The kernel the routines call for a rectangle: vectorised for RGB565 where
// the machine can, the choice made once for every row.
template <class L, BlendRule R>
void CombineRect(uint16_t* dst, const RowSource& src, int n, int rows,
                 const RectStrides& strides) {
  if (n < 1 || rows < 1) return;
#if defined(BRASTLE_ROW_KERNELS_SSE2)
  if constexpr (std::is_same_v<L, Layout565>) {
    switch (BestRowKernels()) {
      case RowKernelLevel::Avx512:
        // Masked loads and stores take any length.
        CombineRect565Avx512<R>(dst, src, n, rows, strides);
        return;
      case RowKernelLevel::Avx2:
        if (n >= 16) {
          CombineRect565Avx2<R>(dst, src, n, rows, strides);
          return;
        }
        break;
      case RowKernelLevel::Sse2:
        break;
    }
    if (n >= 8) {
      CombineRect565Sse2<R>(dst, src, n, rows, strides);
      return;
    }
  }
#endif
  CombineRectScalar<L, R>(dst, src, n, rows, strides);
}

// One row of the same.
template <class L, BlendRule R>
void CombineRow(uint16_t* dst, const RowSource& src, int n) {
  CombineRect<L, R>(dst, src, n, 1, RectStrides{});
}
