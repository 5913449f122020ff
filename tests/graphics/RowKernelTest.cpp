// The vector RGB565 kernel against the scalar one and against the blend rules
// written out pixel by pixel, over every alpha byte and offset.
#include <gtest/gtest.h>

#include <climits>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "engine/graphics/RowKernels.h"

namespace {

// Red needs no mask, since a 16-bit value shifted right by 11 is at most 31. The pixel 0xA5C3
// gives 20, 46 and 3.
int Channel(uint16_t p, int c) { return c == 0 ? p >> 11 : c == 1 ? (p >> 5) & 63 : p & 31; }

// The rules as written: skip, copy or blend with a; no shortcuts.
uint16_t Reference(BlendRule rule, const RowSource& src, int i, uint16_t d) {
  // The key is tested first and against the pixel row even when the colour is constant, so a keyed
  // source needs pixels of any kind.
  if (src.keyed && src.pixels[i] == src.key) return d;
  uint16_t s = src.kind == RowSourceKind::Colour ? src.colour : src.pixels[i];
  int sc[3] = {Channel(s, 0), Channel(s, 1), Channel(s, 2)};
  if (src.kind == RowSourceKind::Tinted) {
    // The tint scales the source before any blending and rounds down. With a tint of 30, full red
    // gives 31 * 30 >> 5 = 29.
    sc[0] = sc[0] * src.tintRed >> 5;
    sc[1] = sc[1] * src.tintGreen >> 6;
    sc[2] = sc[2] * src.tintBlue >> 5;
  }
  bool copy = false;
  int a;
  if (src.alpha) {
    // The order matters: the raw byte is tested first, then the sum with the offset, and the sum
    // is limited to 255 only after the copy test. Under {10, 10, 245}, byte 10 is skipped whatever
    // the offset, byte 200 with offset -190 is skipped at 10, and with offset 45 it is copied at
    // 245.
    int byte = src.alpha[i];
    if (byte <= src.rule.skipByte) return d;
    a = byte + src.offset;
    if (a <= src.rule.skipAlpha) return d;
    if (a >= src.rule.copyAlpha) copy = true;
    if (a > 255) a = 255;
  } else {
    // One alpha for the row runs from 0 to 256, where 0 skips and 256 copies; the thresholds in
    // src.rule play no part.
    if (src.constantAlpha == 0) return d;
    copy = src.constantAlpha == 256;
    a = src.constantAlpha;
  }
  const int maximum[3] = {31, 63, 31};
  int out[3];
  for (int c = 0; c < 3; ++c) {
    int dc = Channel(d, c);
    if (rule == BlendRule::AddSaturate) {
      // A copy adds the source at full strength and does not replace the destination. For 20 + (31
      // * 128 >> 8) the sum is 35, held at 31.
      int sum = copy ? dc + sc[c] : dc + (sc[c] * a >> 8);
      out[c] = sum > maximum[c] ? maximum[c] : sum;
    } else if (copy) {
      out[c] = sc[c];
    } else if (rule == BlendRule::Linear) {
      // The difference may be negative and the shift then rounds down: from 31 towards 0 at alpha
      // 128, -3968 >> 8 is -16, which gives 15.
      out[c] = dc + ((sc[c] - dc) * a >> 8);
    } else {
      // Each product is rounded down by itself, so the result can differ from Linear: the same 31
      // towards 0 at 128 gives 31 - 15 + 0 = 16. The two rules cannot stand in for each other.
      out[c] = dc - (dc * a >> 8) + (sc[c] * a >> 8);
    }
  }
  return static_cast<uint16_t>(out[0] << 11 | out[1] << 5 | out[2]);
}

enum class Kernel { Sse2, Avx2, Avx512 };

// False when this build or processor lacks that form.
template <BlendRule R>
bool VectorRow(Kernel kernel, uint16_t* dst, const RowSource& src, int n) {
#if defined(BRASTLE_ROW_KERNELS_SSE2)
  if (kernel == Kernel::Sse2) {
    CombineRow565Sse2<R>(dst, src, n);
    return true;
  }
  if (kernel == Kernel::Avx2 && RowKernelsHaveAvx2()) {
    CombineRow565Avx2<R>(dst, src, n);
    return true;
  }
  if (kernel == Kernel::Avx512 && RowKernelsHaveAvx512()) {
    CombineRow565Avx512<R>(dst, src, n);
    return true;
  }
#endif
  // The destination is untouched here, so the caller has to check for false before it compares
  // pixels.
  return false;
}

struct KernelCase {
  BlendRule rule;
  RowSourceKind kind;
  bool alphaRow;
  bool keyed;
  AlphaRule thresholds;
};

// This text also goes into the test names through PrintToString, so it may hold only characters
// that are valid there.
void PrintTo(Kernel kernel, std::ostream* os) {
  *os << (kernel == Kernel::Sse2 ? "Sse2" : kernel == Kernel::Avx2 ? "Avx2" : "Avx512");
}

class RowKernel : public testing::TestWithParam<std::tuple<Kernel, KernelCase>> {};

TEST_P(RowKernel, VectorScalarAndRulesAgree) {
  const Kernel kernel = std::get<0>(GetParam());
  const KernelCase& k = std::get<1>(GetParam());
  std::mt19937 random(1234);
  // 256 alpha bytes plus a tail that the vector loop leaves to scalar code.
  const int n = 256 + 15;
  std::vector<uint16_t> pixels(n), dst(n);
  std::vector<uint8_t> alpha(n);
  for (int i = 0; i < n; ++i) {
    pixels[i] = static_cast<uint16_t>(random());
    dst[i] = static_cast<uint16_t>(random());
    // The index wraps at 256, so the last 15 pixels carry alphas 0 to 14 again and put the skip
    // thresholds 0 and 10 into the tail as well.
    alpha[i] = static_cast<uint8_t>(i);
  }
  // Some extreme channels and some key pixels.
  pixels[3] = 0xFFFF, dst[3] = 0;
  pixels[4] = 0, dst[4] = 0xFFFF;
  // This must follow the random fill. Multiples of five become the key colour and leave the
  // extremes at 3 and 4 alone; in cases without a key they are ordinary pixels.
  for (int i = 0; i < n; i += 5) pixels[i] = 0xF81F;

  RowSource src;
  src.kind = k.kind;
  src.pixels = pixels.data();
  src.colour = 0xA5C3;
  src.rule = k.thresholds;
  src.keyed = k.keyed;
  src.key = 0xF81F;
  src.tintRed = 30, src.tintGreen = 45, src.tintBlue = 7;
  src.alpha = k.alphaRow ? alpha.data() : nullptr;

  // One counter serves both alpha sources: the offset over its whole range, or the constant alpha
  // from 0 to 256. At offset -256 even byte 255 sums to -1, so the whole row is skipped.
  for (int step = -256; step <= 256; ++step) {
    if (k.alphaRow) {
      src.offset = step;
    } else if (step < 0 || step > 256) {
      continue;
    } else {
      src.constantAlpha = step;
    }
    std::vector<uint16_t> scalar = dst, vector = dst;
    bool ran = false;
    switch (k.rule) {
      case BlendRule::Linear:
        CombineRowScalar<Layout565, BlendRule::Linear>(scalar.data(), src, n);
        ran = VectorRow<BlendRule::Linear>(kernel, vector.data(), src, n);
        break;
      case BlendRule::Split:
        CombineRowScalar<Layout565, BlendRule::Split>(scalar.data(), src, n);
        ran = VectorRow<BlendRule::Split>(kernel, vector.data(), src, n);
        break;
      case BlendRule::AddSaturate:
        CombineRowScalar<Layout565, BlendRule::AddSaturate>(scalar.data(), src, n);
        ran = VectorRow<BlendRule::AddSaturate>(kernel, vector.data(), src, n);
        break;
    }
    if (!ran) GTEST_SKIP() << "this processor lacks the kernel";
    for (int i = 0; i < n; ++i) {
      // The expected value is worked out from the untouched dst. The scalar kernel is checked
      // first, so a mistake in both kernels is reported as scalar.
      uint16_t expected = Reference(k.rule, src, i, dst[i]);
      ASSERT_EQ(scalar[i], expected) << "scalar, step " << step << " pixel " << i;
      ASSERT_EQ(vector[i], expected) << "vector, step " << step << " pixel " << i;
    }
  }
}

// The fields are skipByte, skipAlpha and copyAlpha. A sum of 242 blends under kSubRectRule but
// copies under kStoredRule, and no sum reaches INT_MAX, so kTintRule blends even at 255.
constexpr AlphaRule kBlitRule = {0, 0, 255};
constexpr AlphaRule kSubRectRule = {10, 10, 245};
constexpr AlphaRule kStoredRule = {10, 10, 240};
constexpr AlphaRule kTintRule = {10, 10, INT_MAX};

std::string ThresholdsName(const AlphaRule& r) {
  auto same = [&](const AlphaRule& o) {
    return r.skipByte == o.skipByte && r.skipAlpha == o.skipAlpha && r.copyAlpha == o.copyAlpha;
  };
  if (same(kBlitRule)) return "BlitRule";
  if (same(kSubRectRule)) return "SubRectRule";
  if (same(kStoredRule)) return "StoredRule";
  if (same(kTintRule)) return "TintRule";
  // Thresholds without a name are spelled out, so that new cases still get distinct test names:
  // {5, 6, 200} becomes Skip5_6Copy200.
  return "Skip" + std::to_string(r.skipByte) + "_" + std::to_string(r.skipAlpha) + "Copy" +
         std::to_string(r.copyAlpha);
}

// "LinearPixelsAlphaRowKeyed_SubRectRule"
std::string KernelCaseName(const KernelCase& k) {
  // Both tables are indexed by enum value, so their order must follow the declarations of
  // BlendRule and RowSourceKind.
  static const char* const kRules[] = {"Linear", "Split", "AddSaturate"};
  static const char* const kKinds[] = {"Pixels", "Colour", "Tinted"};
  return std::string(kRules[static_cast<int>(k.rule)]) + kKinds[static_cast<int>(k.kind)] +
         (k.alphaRow ? "AlphaRow" : "OneAlpha") + (k.keyed ? "Keyed" : "") + "_" +
         ThresholdsName(k.thresholds);
}

void PrintTo(const KernelCase& k, std::ostream* os) { *os << KernelCaseName(k); }

// Three kernels times fifteen cases give 45 tests. Two cases with equal fields would produce the
// same name, which googletest rejects.
INSTANTIATE_TEST_SUITE_P(
    Kernels, RowKernel,
    testing::Combine(
        testing::Values(Kernel::Sse2, Kernel::Avx2, Kernel::Avx512),
        testing::Values(
            KernelCase{BlendRule::Linear, RowSourceKind::Pixels, true, false, kBlitRule},
            KernelCase{BlendRule::Linear, RowSourceKind::Pixels, true, false, kSubRectRule},
            KernelCase{BlendRule::Linear, RowSourceKind::Pixels, true, false, kStoredRule},
            KernelCase{BlendRule::Linear, RowSourceKind::Pixels, false, false, kBlitRule},
            KernelCase{BlendRule::Linear, RowSourceKind::Pixels, false, true, kBlitRule},
            KernelCase{BlendRule::Linear, RowSourceKind::Pixels, true, true, kSubRectRule},
            KernelCase{BlendRule::Linear, RowSourceKind::Colour, true, false, kBlitRule},
            KernelCase{BlendRule::Linear, RowSourceKind::Colour, false, true, kBlitRule},
            KernelCase{BlendRule::Linear, RowSourceKind::Colour, false, false, kBlitRule},
            KernelCase{BlendRule::Linear, RowSourceKind::Tinted, true, false, kTintRule},
            KernelCase{BlendRule::Split, RowSourceKind::Pixels, true, false, kBlitRule},
            KernelCase{BlendRule::Split, RowSourceKind::Pixels, false, false, kBlitRule},
            KernelCase{BlendRule::AddSaturate, RowSourceKind::Pixels, true, false, kSubRectRule},
            KernelCase{BlendRule::AddSaturate, RowSourceKind::Colour, false, false, kBlitRule},
            KernelCase{BlendRule::AddSaturate, RowSourceKind::Pixels, true, false, kBlitRule})),
    [](const auto& info) {
      return testing::PrintToString(std::get<0>(info.param)) + "_" +
             KernelCaseName(std::get<1>(info.param));
    });

}  // namespace

namespace {

TEST(FillRow, WritesExactlyNPixels) {
  for (uint16_t value : {uint16_t{0x1234}, uint16_t{0x5A5A}, uint16_t{0}}) {
    // Steps of 7 share no factor with a power of two, so the 29 lengths reach every remainder
    // modulo 8 and 16. Length 0 leaves just the two guards, which must survive.
    for (long n = 0; n < 200; n += 7) {
      std::vector<uint16_t> row(n + 2, 0xBEEF);
      // Starting one pixel in leaves a guard on each side of the row.
      FillRow16(row.data() + 1, n, value);
      EXPECT_EQ(row.front(), 0xBEEF);
      EXPECT_EQ(row.back(), 0xBEEF);
      for (long i = 1; i <= n; ++i) ASSERT_EQ(row[i], value) << "n " << n << " at " << i;
    }
  }
}

}  // namespace
