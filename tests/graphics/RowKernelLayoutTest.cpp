// The vector RGB565 kernels against the scalar one where their shortcuts
// live: every pair of channel values under every alpha, and rows starting at
// every position against the vector boundaries (half vectors at the ends).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "engine/graphics/RowKernels.h"

namespace {

enum class Form { Sse2, Avx2, Avx512 };

// googletest finds this function through the namespace of its argument, so it must stay in the
// same namespace as Form for the parameter to print by name.
void PrintTo(Form form, std::ostream* os) {
  *os << (form == Form::Sse2 ? "Sse2" : form == Form::Avx2 ? "Avx2" : "Avx512");
}

// False when this build or processor lacks that form.
template <BlendRule R>
bool RunForm(Form form, uint16_t* dst, const RowSource& src, int n) {
#if defined(BRASTLE_ROW_KERNELS_SSE2)
  if (form == Form::Sse2) {
    CombineRow565Sse2<R>(dst, src, n);
    return true;
  }
  // The two wider forms also ask the processor at run time, since executing an instruction it
  // lacks would end the whole test program.
  if (form == Form::Avx2 && RowKernelsHaveAvx2()) {
    CombineRow565Avx2<R>(dst, src, n);
    return true;
  }
  if (form == Form::Avx512 && RowKernelsHaveAvx512()) {
    CombineRow565Avx512<R>(dst, src, n);
    return true;
  }
#endif
  (void)form, (void)dst, (void)src, (void)n;
  // Nothing has been drawn here, so dst still holds its old pixels. Callers must test the result
  // before comparing and turn false into a skip.
  return false;
}

class RowKernelLayout : public testing::TestWithParam<Form> {};

TEST_P(RowKernelLayout, EveryChannelPairUnderEveryAlpha) {
  // 4096 pixels hold every (source, destination) pair of green values and,
  // four times over, of red and of blue values.
  constexpr int kPairs = 4096;
  std::vector<uint16_t> src(kPairs), dst(kPairs);
  // The twelve bits of j are shared out per channel. Green takes the low six for the destination
  // and the high six for the source, so each pair occurs once. Red leaves the top two bits unused
  // and blue the bottom two, so their pairs occur four times. For j = 100 the destination is red
  // 4, green 36, blue 25 and the source red 3, green 1, blue 0.
  for (int j = 0; j < kPairs; ++j) {
    dst[j] = static_cast<uint16_t>((j & 31) << 11 | (j & 63) << 5 | ((j >> 2) & 31));
    src[j] = static_cast<uint16_t>(((j >> 5) & 31) << 11 | (j >> 6) << 5 | ((j >> 7) & 31));
  }
  std::vector<uint8_t> alpha(kPairs);
  RowSource row;
  row.pixels = src.data();
  row.alpha = alpha.data();
  // With offset 7, bytes 249 to 255 give sums of 256 or more, so the kernels must also agree on
  // sums that no longer fit in a byte.
  for (int offset : {0, 7}) {
    row.offset = offset;
    for (int byte = 0; byte < 256; ++byte) {
      // The plane is refilled in place and never resized, because row.alpha keeps pointing at its
      // storage.
      std::fill(alpha.begin(), alpha.end(), static_cast<uint8_t>(byte));
      // The kernels blend into the buffer they read, so each pass needs two fresh copies of the
      // same starting pixels.
      std::vector<uint16_t> scalar = dst, vector = dst;
      CombineRowScalar<Layout565, BlendRule::Linear>(scalar.data(), row, kPairs);
      if (!RunForm<BlendRule::Linear>(GetParam(), vector.data(), row, kPairs)) {
        GTEST_SKIP() << "this processor lacks the kernel";
      }
      for (int j = 0; j < kPairs; ++j) {
        ASSERT_EQ(vector[j], scalar[j]) << "byte " << byte << " offset " << offset << " pair " << j;
      }
    }
  }
}

TEST_P(RowKernelLayout, RowsAtEveryStartAndLength) {
  std::mt19937 random(77);
  constexpr int kRoom = 128;
  std::vector<uint16_t> pixels(kRoom + 64), dst(kRoom + 64);
  std::vector<uint8_t> alpha(kRoom + 64);
  for (auto& p : pixels) p = static_cast<uint16_t>(random());
  for (auto& p : dst) p = static_cast<uint16_t>(random());
  // Runs of skipped and copied pixels between blended ones, so that whole
  // vectors, half vectors and mixed ones all take their shortcuts.
  for (size_t i = 0; i < alpha.size(); ++i) {
    // Runs are 12 pixels long in a cycle of 48. The fourth run and the first of the next cycle are
    // both zero, which gives stretches of 24 skipped pixels, for example indices 36 to 59.
    int run = static_cast<int>(i / 12) % 4;
    alpha[i] = run == 0 ? 0 : run == 1 ? 255 : run == 2 ? static_cast<uint8_t>(random()) : 0;
  }
  // The destination's first pixel on a 64-byte boundary, then moved by start.
  const int lead = static_cast<int>((-reinterpret_cast<uintptr_t>(dst.data()) & 63) / 2);
  struct Setup {
    BlendRule rule;
    RowSourceKind kind;
    bool alphaRow;
    bool keyed;
    int offset;
  };
  const Setup setups[] = {
      {BlendRule::Linear, RowSourceKind::Pixels, true, false, 0},
      {BlendRule::Linear, RowSourceKind::Pixels, true, false, -20},
      {BlendRule::Linear, RowSourceKind::Pixels, true, true, 0},
      {BlendRule::Linear, RowSourceKind::Colour, false, true, 0},
      {BlendRule::Split, RowSourceKind::Pixels, true, false, 0},
      {BlendRule::AddSaturate, RowSourceKind::Tinted, true, false, 0},
  };
  for (const Setup& setup : setups) {
    // Every lead a 64-byte vector can have.
    for (int start = 0; start < 32; ++start) {
      // The longest row is two 32-pixel vectors and 8 pixels more, so the lengths cover rows
      // shorter than a vector, exact multiples and left-over ends.
      for (int n = 1; n <= 72; ++n) {
        const int at = lead + start;
        RowSource row;
        row.kind = setup.kind;
        // The pixels are set for the Colour setup too: its colour comes from row.colour, but the
        // key is still compared with the pixel row.
        row.pixels = pixels.data() + at;
        row.alpha = setup.alphaRow ? alpha.data() + at : nullptr;
        row.constantAlpha = 100;
        row.offset = setup.offset;
        row.keyed = setup.keyed;
        // The key is taken from the row itself, so a keyed row of six pixels or more has at least
        // one pixel to skip.
        row.key = pixels[at + 5];
        row.colour = 0x7BEF;
        row.tintRed = 20, row.tintGreen = 50, row.tintBlue = 31;
        std::vector<uint16_t> scalar = dst, vector = dst;
        bool ran = false;
        // The blend rule is a template argument, so the run-time value has to be mapped to an
        // instantiation here; the source kind, key and alpha travel in the row.
        switch (setup.rule) {
          case BlendRule::Linear:
            CombineRowScalar<Layout565, BlendRule::Linear>(scalar.data() + at, row, n);
            ran = RunForm<BlendRule::Linear>(GetParam(), vector.data() + at, row, n);
            break;
          case BlendRule::Split:
            CombineRowScalar<Layout565, BlendRule::Split>(scalar.data() + at, row, n);
            ran = RunForm<BlendRule::Split>(GetParam(), vector.data() + at, row, n);
            break;
          case BlendRule::AddSaturate:
            CombineRowScalar<Layout565, BlendRule::AddSaturate>(scalar.data() + at, row, n);
            ran = RunForm<BlendRule::AddSaturate>(GetParam(), vector.data() + at, row, n);
            break;
        }
        if (!ran) GTEST_SKIP() << "this processor lacks the kernel";
        // Also nothing written outside the row.
        ASSERT_EQ(vector, scalar) << "rule " << static_cast<int>(setup.rule) << " start "
                                  << start << " n " << n;
      }
    }
  }
}

// Rectangles as the routines hand them over: one call for every row, rows
// walked downwards or upwards, odd widths, sources narrower than the
// destination; each row must come out as the scalar kernel draws it.
template <BlendRule R>
bool RunRectForm(Form form, uint16_t* dst, const RowSource& src, int n, int rows,
                 const RectStrides& strides) {
#if defined(BRASTLE_ROW_KERNELS_SSE2)
  if (form == Form::Sse2) {
    CombineRect565Sse2<R>(dst, src, n, rows, strides);
    return true;
  }
  if (form == Form::Avx2 && RowKernelsHaveAvx2()) {
    CombineRect565Avx2<R>(dst, src, n, rows, strides);
    return true;
  }
  if (form == Form::Avx512 && RowKernelsHaveAvx512()) {
    CombineRect565Avx512<R>(dst, src, n, rows, strides);
    return true;
  }
#endif
  (void)form, (void)dst, (void)src, (void)n, (void)rows, (void)strides;
  return false;
}

TEST_P(RowKernelLayout, RectanglesDrawEachRowAsTheScalarKernel) {
  std::mt19937 random(91);
  constexpr int kSrcWidth = 101, kDstWidth = 133, kRows = 9;
  std::vector<uint16_t> pixels(kSrcWidth * kRows), dst(kDstWidth * kRows);
  std::vector<uint8_t> alpha(kSrcWidth * kRows);
  for (auto& p : pixels) p = static_cast<uint16_t>(random());
  for (auto& p : dst) p = static_cast<uint16_t>(random());
  // Runs of nine repeat every 27 pixels. A source row of 101 pixels moves 20 further into that
  // cycle, so neighbouring rows meet skipped, copied and blended pixels at different columns.
  for (size_t i = 0; i < alpha.size(); ++i) {
    int run = static_cast<int>(i / 9) % 3;
    alpha[i] = run == 0 ? 0 : run == 1 ? 255 : static_cast<uint8_t>(random());
  }
  struct Shape {
    int n;
    int rows;
    bool upwards;
    bool alphaRow;
    int offset;
    // The destination's rows, and the source planes' rows, follow one another
    // without a gap, as in a whole picture.
    bool packedDst = false;
    // Both packing flags default to false, so the shorter entries below describe rows with gaps on
    // either side.
    bool packedSrc = false;
  };
  const Shape shapes[] = {{64, 9, false, true, 0},        {37, 9, false, true, 0},
                          {101, 9, true, true, 0},        {7, 5, false, true, -40},
                          {95, 9, true, true, 30},        {33, 3, false, false, 0},
                          {1, 9, true, true, 0},          {70, 1, false, true, -3},
                          {101, 9, false, true, 0, true, true},
                          {45, 7, false, true, 0, true, true},
                          {13, 9, false, true, -9, true, true},
                          {50, 4, false, false, 0, true, true},
                          {45, 7, false, true, 0, true, false},
                          {45, 7, false, true, 0, false, true},
                          {45, 7, false, false, 0, true, false}};
  for (const Shape& shape : shapes) {
    for (int column : {0, 3, 17}) {
      if (column + shape.n > kDstWidth) continue;
      // Packing changes only the stride: the same storage is read as a picture exactly n pixels
      // wide.
      const int srcWidth = shape.packedSrc ? shape.n : kSrcWidth;
      // For a packed destination, column shifts the whole block instead of indenting each row in a
      // wider one. The largest case ends at 9 * 101 + 17 = 926 pixels, within the 1197 allocated.
      const int dstWidth = shape.packedDst ? shape.n : kDstWidth;
      RowSource src;
      // An upwards walk starts on the last stored row and steps back with a negative stride, so
      // rows may not exceed kRows.
      const int firstRow = shape.upwards ? kRows - 1 : 0;
      src.pixels = pixels.data() + firstRow * srcWidth;
      src.alpha = shape.alphaRow ? alpha.data() + firstRow * srcWidth : nullptr;
      src.constantAlpha = 77;
      src.offset = shape.offset;
      RectStrides strides;
      strides.dst = dstWidth;
      strides.pixels = shape.upwards ? -srcWidth : srcWidth;
      strides.alpha = strides.pixels;
      std::vector<uint16_t> scalar = dst, vector = dst;
      RowSource row = src;
      for (int r = 0; r < shape.rows; ++r) {
        CombineRowScalar<Layout565, BlendRule::Linear>(scalar.data() + r * dstWidth + column, row,
                                                       shape.n);
        row.pixels += strides.pixels;
        // A null alpha stays null: it selects constantAlpha, and stepping it would turn it into an
        // invalid non-null pointer.
        if (row.alpha) row.alpha += strides.alpha;
      }
      if (!RunRectForm<BlendRule::Linear>(GetParam(), vector.data() + column, src, shape.n,
                                          shape.rows, strides)) {
        GTEST_SKIP() << "this processor lacks the kernel";
      }
      // The whole buffers are compared, so a write into the gap between rows fails as well.
      ASSERT_EQ(vector, scalar) << "n " << shape.n << " rows " << shape.rows << " column "
                                << column << (shape.upwards ? " upwards" : "");
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Forms, RowKernelLayout,
                         testing::Values(Form::Sse2, Form::Avx2, Form::Avx512),
                         [](const testing::TestParamInfo<Form>& info) {
                           // These strings become part of the test names, so they must be unique
                           // and hold only letters, digits and underscores.
                           return info.param == Form::Sse2   ? std::string("Sse2")
                                  : info.param == Form::Avx2 ? std::string("Avx2")
                                                             : std::string("Avx512");
                         });

}  // namespace
