// The SSSE3 row packer against the packing rule, for both pixel formats and
// every width around its eight-pixel steps.
#include "engine/graphics/JpegRowPacking.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/graphics/ImagePlacement.h"

namespace {

class JpegRowPacking : public ::testing::TestWithParam<int> {};

TEST_P(JpegRowPacking, PacksWholeStepsByTheRuleAndWritesNothingMore) {
  if (!JpegPackingHasSsse3()) GTEST_SKIP() << "no SSSE3 on this processor";
  const int format = GetParam();
  for (int w = 0; w <= 41; ++w) {
    // Exactly 3 * w bytes: a read past the last pixel shows under the sanitizer.
    std::vector<uint8_t> row(static_cast<size_t>(w) * 3);
    for (size_t i = 0; i < row.size(); ++i) row[i] = static_cast<uint8_t>(i * 89 + w * 13 + 5);
    std::vector<uint16_t> out(static_cast<size_t>(w) + 8, 0xBEEF);
    const int done = PackRgbRowSsse3(row.data(), out.data(), w, format == kPixelFormat444);
    ASSERT_EQ(done, w / 8 * 8) << w;
    for (int x = 0; x < done; ++x) {
      const uint8_t* p = &row[static_cast<size_t>(x) * 3];
      ASSERT_EQ(out[x], PackDecoded(format, p[0], p[1], p[2])) << "width " << w << ", pixel " << x;
    }
    for (size_t x = static_cast<size_t>(done); x < out.size(); ++x) ASSERT_EQ(out[x], 0xBEEF) << w;
  }
}

INSTANTIATE_TEST_SUITE_P(Formats, JpegRowPacking,
                         ::testing::Values(kPixelFormat565, kPixelFormat444),
                         [](const auto& info) {
                           return std::string(info.param == kPixelFormat444 ? "Rgb444" : "Rgb565");
                         });

}  // namespace
