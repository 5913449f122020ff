// Mirrored drawing on an asymmetric picture: every pixel of the source is
// different, so any wrong column or row shows.
#include <gtest/gtest.h>

#include <string>

#include "engine/graphics/Surface.h"
#include "tests/graphics/SurfaceTestSupport.h"

namespace {

constexpr int kW = 11;  // wide enough for the vector kernel, odd for its tail
constexpr int kH = 3;

// Values run from 1 to 43. A column adds at most 10, less than the row step of 16, so no two
// pixels share a value and none is zero.
uint16_t Original(int x, int y) { return static_cast<uint16_t>(1 + x + 16 * y); }

// alpha < 0: no alpha plane; otherwise an opaque plane.
std::unique_ptr<Surface> Asymmetric(int alpha) {
  auto s = MakeSurface(kW, kH, 0, alpha);
  for (int y = 0; y < kH; ++y) {
    for (int x = 0; x < kW; ++x) SetPixel(*s, x, y, Original(x, y));
  }
  return s;
}

uint16_t Mirrored(int x, int y, int flip) {
  // Bit 1 mirrors the columns and bit 2 the rows; with both set, (0, 0) shows source pixel (10,
  // 2).
  return Original(flip & 1 ? kW - 1 - x : x, flip & 2 ? kH - 1 - y : y);
}

class BlitFlips : public testing::TestWithParam<int> {};

TEST_P(BlitFlips, MirrorOverTheWholeImage) {
  const int flip = GetParam();
  // Without an alpha plane and with an opaque one the pixels must arrive unchanged, so both cases
  // share one expectation.
  for (int alpha : {-1, 255}) {
    auto src = Asymmetric(alpha);
    auto dst = MakeSurface(kW, kH, kBlack);
    src->Blit(dst.get(), 0, 0, 0, 0, flip);
    for (int y = 0; y < kH; ++y) {
      for (int x = 0; x < kW; ++x) {
        EXPECT_EQ(PixelAt(*dst, x, y), Mirrored(x, y, flip))
            << "flip " << flip << " alpha " << alpha << " at " << x << "," << y;
      }
    }
  }
}

TEST_P(BlitFlips, PartialDrawShowsTheMirroredImagesTopLeft) {
  const int flip = GetParam();
  for (int alpha : {-1, 255}) {
    auto src = Asymmetric(alpha);
    auto dst = MakeSurface(kW, kH, kBlack);
    src->Blit(dst.get(), 0, 0, 4, 2, flip);
    for (int y = 0; y < kH; ++y) {
      for (int x = 0; x < kW; ++x) {
        // The picture is mirrored as a whole and then cut: a horizontal flip shows source columns
        // 10 to 7, not 3 to 0. Pixels outside the 4 x 2 part must stay black.
        uint16_t expected = x < 4 && y < 2 ? Mirrored(x, y, flip) : kBlack;
        EXPECT_EQ(PixelAt(*dst, x, y), expected) << "flip " << flip << " at " << x << "," << y;
      }
    }
  }
}

TEST_P(BlitFlips, MaskMirrorsTheAlphaPlane) {
  const int flip = GetParam();
  auto src = MakeSurface(kW, kH, kBlack, 0);
  // The picture itself is black, so the one white pixel can only come from the mask colour and
  // shows where this corner went.
  SetAlpha(*src, 0, 0, 255);  // one opaque corner
  auto dst = MakeSurface(kW, kH, kBlack);
  src->DrawMask(dst.get(), 255, 255, 255, 0, 0, 0, 0, flip, 0);
  int cx = flip & 1 ? kW - 1 : 0, cy = flip & 2 ? kH - 1 : 0;
  EXPECT_EQ(ChangedPixels(*dst, kBlack), (std::vector<std::pair<int, int>>{{cx, cy}}));
}

TEST_P(BlitFlips, AdditiveMirrorsTheAlphaPlane) {
  const int flip = GetParam();
  auto src = MakeSurface(kW, kH, kBlack, 0);
  SetAlpha(*src, 0, 0, 255);
  auto dst = MakeSurface(kW, kH, kBlack);
  // The single opaque corner again marks the mirroring, this time through the additive path.
  src->DrawAdditive(dst.get(), 255, 255, 255, 0, 0, 0, 0, flip, 0);
  int cx = flip & 1 ? kW - 1 : 0, cy = flip & 2 ? kH - 1 : 0;
  EXPECT_EQ(ChangedPixels(*dst, kBlack), (std::vector<std::pair<int, int>>{{cx, cy}}));
}

TEST_P(BlitFlips, DrawIgnoresTheFlipBits) {
  auto src = Asymmetric(255);
  auto dst = MakeSurface(kW, kH, kBlack);
  // The flip value is passed in, yet each pixel must stay in its original place for all four
  // values.
  src->Draw(dst.get(), 0, 0, 0, 0, GetParam(), 0);
  for (int y = 0; y < kH; ++y) {
    for (int x = 0; x < kW; ++x) EXPECT_EQ(PixelAt(*dst, x, y), Original(x, y));
  }
}

TEST_P(BlitFlips, ScaledMirrorsInsideItsSourceRectangle) {
  const int flip = GetParam();
  auto src = Asymmetric(255);
  auto dst = MakeSurface(4, 2, kBlack);
  // Source columns 3..6 of rows 1..2, drawn 1:1.
  src->DrawScaled(dst.get(), 0, 0, 4, 2, 3, 1, 4, 2, flip, 0);
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 4; ++x) {
      // Mirroring stays within columns 3 to 6: x = 0 reads column 6 and x = 3 reads column 3.
      // Mirroring over the full width would start from column 7 instead.
      int u = flip & 1 ? 3 + 3 - x : 3 + x;
      // Rows 1 and 2 trade places in the same way.
      int v = flip & 2 ? 1 + 1 - y : 1 + y;
      EXPECT_EQ(PixelAt(*dst, x, y), Original(u, v)) << "flip " << flip;
    }
  }
}

std::string FlipName(const testing::TestParamInfo<int>& info) {
  static const char* const kFlips[] = {"Unflipped", "Horizontal", "Vertical", "BothWays"};
  // The parameter is the index, so the order of the names must follow the flip bits: 1 horizontal,
  // 2 vertical, 3 both.
  return kFlips[info.param];
}

INSTANTIATE_TEST_SUITE_P(AllFlips, BlitFlips, testing::Values(0, 1, 2, 3), FlipName);

}  // namespace
