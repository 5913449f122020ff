// Row kernels shared by every 16-bit routine: one run of n destination pixels
// combined with a source row (plain, tinted, or one colour) under an alpha row
// or one constant alpha, optionally skipping colour-key pixels. The RGB565
// kernel has vector forms (SSE2, and AVX2 where the processor has it) that
// compute the same integers 8 or 16 pixels at a time; the scalar form is the
// reference and the portable fallback.
#pragma once

#include <algorithm>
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

// Vector forms of the RGB565 kernel. Each computes the same integers as
// CombineRowScalar<Layout565, R>; they exist only where the build targets x86.
#if defined(__SSE2__)
#define BRASTLE_ROW_KERNELS_SSE2 1
template <BlendRule R>
void CombineRow565Sse2(uint16_t* dst, const RowSource& src, int n);
// Only to be called when RowKernelsHaveAvx2() answers true.
template <BlendRule R>
void CombineRow565Avx2(uint16_t* dst, const RowSource& src, int n);
// Whether this processor runs the AVX2 forms (asked once).
bool RowKernelsHaveAvx2();
void FillRow16Avx2(uint16_t* dst, long n, uint16_t value);
#endif

// n copies of one 16-bit value.
void FillRow16(uint16_t* dst, long n, uint16_t value);

// The kernel the routines call: vectorised for RGB565 where the machine can.
template <class L, BlendRule R>
void CombineRow(uint16_t* dst, const RowSource& src, int n) {
#if defined(BRASTLE_ROW_KERNELS_SSE2)
  if constexpr (std::is_same_v<L, Layout565>) {
    if (n >= 16 && RowKernelsHaveAvx2()) {
      CombineRow565Avx2<R>(dst, src, n);
      return;
    }
    if (n >= 8) {
      CombineRow565Sse2<R>(dst, src, n);
      return;
    }
  }
#endif
  CombineRowScalar<L, R>(dst, src, n);
}
