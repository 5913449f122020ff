// Row kernels shared by every 16-bit routine: one run of n destination pixels
// combined with a source row (plain, tinted, or one colour) under an alpha row
// or one constant alpha, optionally skipping colour-key pixels. The RGB565
// kernel has an SSE2 form that computes the same integers eight pixels at a
// time; the scalar form is the reference and the portable fallback.
#pragma once

#include <algorithm>
#include <cstdint>
#include <type_traits>

#include "engine/graphics/BlendRules.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#define BRASTLE_ROW_KERNELS_SSE2 1
#endif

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

#if defined(BRASTLE_ROW_KERNELS_SSE2)
namespace row_kernels_detail {

template <BlendRule R>
inline __m128i CombineChannels565(__m128i d, __m128i sr, __m128i sg, __m128i sb, __m128i e) {
  const __m128i m31 = _mm_set1_epi16(31);
  const __m128i m63 = _mm_set1_epi16(63);
  __m128i dr = _mm_srli_epi16(d, 11);
  __m128i dg = _mm_and_si128(_mm_srli_epi16(d, 5), m63);
  __m128i db = _mm_and_si128(d, m31);
  __m128i r, g, b;
  if constexpr (R == BlendRule::Linear) {
    // (s - d) * e stays within +-63 * 256, so 16-bit lanes hold it.
    r = _mm_add_epi16(dr, _mm_srai_epi16(_mm_mullo_epi16(_mm_sub_epi16(sr, dr), e), 8));
    g = _mm_add_epi16(dg, _mm_srai_epi16(_mm_mullo_epi16(_mm_sub_epi16(sg, dg), e), 8));
    b = _mm_add_epi16(db, _mm_srai_epi16(_mm_mullo_epi16(_mm_sub_epi16(sb, db), e), 8));
  } else if constexpr (R == BlendRule::Split) {
    r = _mm_add_epi16(_mm_sub_epi16(dr, _mm_srli_epi16(_mm_mullo_epi16(dr, e), 8)),
                      _mm_srli_epi16(_mm_mullo_epi16(sr, e), 8));
    g = _mm_add_epi16(_mm_sub_epi16(dg, _mm_srli_epi16(_mm_mullo_epi16(dg, e), 8)),
                      _mm_srli_epi16(_mm_mullo_epi16(sg, e), 8));
    b = _mm_add_epi16(_mm_sub_epi16(db, _mm_srli_epi16(_mm_mullo_epi16(db, e), 8)),
                      _mm_srli_epi16(_mm_mullo_epi16(sb, e), 8));
  } else {
    r = _mm_min_epi16(_mm_add_epi16(dr, _mm_srli_epi16(_mm_mullo_epi16(sr, e), 8)), m31);
    g = _mm_min_epi16(_mm_add_epi16(dg, _mm_srli_epi16(_mm_mullo_epi16(sg, e), 8)), m63);
    b = _mm_min_epi16(_mm_add_epi16(db, _mm_srli_epi16(_mm_mullo_epi16(sb, e), 8)), m31);
  }
  return _mm_or_si128(_mm_or_si128(_mm_slli_epi16(r, 11), _mm_slli_epi16(g, 5)), b);
}

template <BlendRule R, RowSourceKind K, bool kAlphaRow, bool kKeyed>
void CombineRow565Sse2(uint16_t* dst, const RowSource& src, int n) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i m31 = _mm_set1_epi16(31);
  const __m128i m63 = _mm_set1_epi16(63);
  const __m128i v255 = _mm_set1_epi16(255);
  const __m128i v256 = _mm_set1_epi16(256);
  const __m128i offset = _mm_set1_epi16(static_cast<short>(src.offset));
  const __m128i skipByte = _mm_set1_epi16(static_cast<short>(src.rule.skipByte));
  const __m128i skipAlpha = _mm_set1_epi16(static_cast<short>(src.rule.skipAlpha));
  // a > copyAlpha - 1 copies; copyAlpha beyond any reachable a never does.
  const __m128i copyBelow =
      _mm_set1_epi16(static_cast<short>(std::min(src.rule.copyAlpha, 1024) - 1));
  const __m128i constantE = _mm_set1_epi16(static_cast<short>(src.constantAlpha));
  const __m128i colour = _mm_set1_epi16(static_cast<short>(src.colour));
  const __m128i key = _mm_set1_epi16(static_cast<short>(src.key));
  const __m128i tintR = _mm_set1_epi16(static_cast<short>(src.tintRed));
  const __m128i tintG = _mm_set1_epi16(static_cast<short>(src.tintGreen));
  const __m128i tintB = _mm_set1_epi16(static_cast<short>(src.tintBlue));

  int i = 0;
  for (; i + 8 <= n; i += 8) {
    __m128i e;
    if constexpr (kAlphaRow) {
      __m128i bytes = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(src.alpha + i));
      __m128i b = _mm_unpacklo_epi8(bytes, zero);
      __m128i a = _mm_add_epi16(b, offset);
      __m128i keep = _mm_and_si128(_mm_cmpgt_epi16(b, skipByte), _mm_cmpgt_epi16(a, skipAlpha));
      __m128i copy = _mm_cmpgt_epi16(a, copyBelow);
      e = _mm_or_si128(_mm_andnot_si128(copy, _mm_min_epi16(a, v255)), _mm_and_si128(copy, v256));
      e = _mm_and_si128(e, keep);
    } else {
      e = constantE;
    }
    __m128i s;
    if constexpr (K == RowSourceKind::Colour) {
      s = colour;
    } else {
      s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src.pixels + i));
    }
    if constexpr (kKeyed) {
      __m128i keyPixels =
          K == RowSourceKind::Colour
              ? _mm_loadu_si128(reinterpret_cast<const __m128i*>(src.pixels + i))
              : s;
      e = _mm_andnot_si128(_mm_cmpeq_epi16(keyPixels, key), e);
    }
    int none = _mm_movemask_epi8(_mm_cmpeq_epi16(e, zero));
    if (none == 0xFFFF) continue;
    __m128i sr = _mm_srli_epi16(s, 11);
    __m128i sg = _mm_and_si128(_mm_srli_epi16(s, 5), m63);
    __m128i sb = _mm_and_si128(s, m31);
    if constexpr (K == RowSourceKind::Tinted) {
      sr = _mm_srli_epi16(_mm_mullo_epi16(sr, tintR), 5);
      sg = _mm_srli_epi16(_mm_mullo_epi16(sg, tintG), 6);
      sb = _mm_srli_epi16(_mm_mullo_epi16(sb, tintB), 5);
    }
    __m128i* out = reinterpret_cast<__m128i*>(dst + i);
    if constexpr (R != BlendRule::AddSaturate && K != RowSourceKind::Tinted) {
      if (_mm_movemask_epi8(_mm_cmpeq_epi16(e, v256)) == 0xFFFF) {
        _mm_storeu_si128(out, s);
        continue;
      }
    }
    __m128i d = _mm_loadu_si128(out);
    _mm_storeu_si128(out, CombineChannels565<R>(d, sr, sg, sb, e));
  }
  if (i < n) CombineRowScalar<Layout565, R>(dst + i, src.Advanced(i), n - i);
}

template <BlendRule R, RowSourceKind K>
void CombineRow565Sse2Dispatch(uint16_t* dst, const RowSource& src, int n) {
  if (src.alpha) {
    if (src.keyed) {
      CombineRow565Sse2<R, K, true, true>(dst, src, n);
    } else {
      CombineRow565Sse2<R, K, true, false>(dst, src, n);
    }
  } else if (src.keyed) {
    CombineRow565Sse2<R, K, false, true>(dst, src, n);
  } else {
    CombineRow565Sse2<R, K, false, false>(dst, src, n);
  }
}

}  // namespace row_kernels_detail

template <BlendRule R>
void CombineRow565Simd(uint16_t* dst, const RowSource& src, int n) {
  using namespace row_kernels_detail;
  switch (src.kind) {
    case RowSourceKind::Pixels:
      CombineRow565Sse2Dispatch<R, RowSourceKind::Pixels>(dst, src, n);
      break;
    case RowSourceKind::Colour:
      CombineRow565Sse2Dispatch<R, RowSourceKind::Colour>(dst, src, n);
      break;
    case RowSourceKind::Tinted:
      CombineRow565Sse2Dispatch<R, RowSourceKind::Tinted>(dst, src, n);
      break;
  }
}
#endif

// The kernel the routines call: vectorised for RGB565 where the machine can.
template <class L, BlendRule R>
void CombineRow(uint16_t* dst, const RowSource& src, int n) {
#if defined(BRASTLE_ROW_KERNELS_SSE2)
  if constexpr (std::is_same_v<L, Layout565>) {
    if (n >= 8) {
      CombineRow565Simd<R>(dst, src, n);
      return;
    }
  }
#endif
  CombineRowScalar<L, R>(dst, src, n);
}
