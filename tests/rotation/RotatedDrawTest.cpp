// Rotated and scaled draws: placement, the filter's edge rules, the scale
// limits and the four ways of combining with the destination.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <memory>

#include "engine/graphics/RotatedBlit.h"
#include "engine/graphics/RotationTables.h"
#include "engine/graphics/Surface.h"
#include "tests/graphics/GraphicsTestApp.h"
#include "tests/graphics/SurfaceTestSupport.h"

namespace {

// White filtered by the weights' total of 254 / 256.
constexpr uint16_t kFilteredWhite = Rgb565(30, 62, 30);

struct Box {
  int minX = INT_MAX, minY = INT_MAX, maxX = INT_MIN, maxY = INT_MIN;
};

Box ChangedBox(const Surface& s, uint16_t background) {
  Box b;
  for (auto [x, y] : ChangedPixels(s, background)) {
    b.minX = std::min(b.minX, x);
    b.maxX = std::max(b.maxX, x);
    b.minY = std::min(b.minY, y);
    b.maxY = std::max(b.maxY, y);
  }
  return b;
}

class RotatedDraw : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(tables.Build()); }
  RotationTables tables{nullptr, 3600};
};

TEST_F(RotatedDraw, OpaqueWhiteSquareAtAngleZeroFillsItsPixelsDarkened) {
  auto src = MakeSurface(10, 10, kWhite, 255);
  auto dst = MakeSurface(16, 16, kBlack, -1);
  tables.DrawRotated(src.get(), dst.get(), 5 * 256, 5 * 256, 0, kUnitScale);
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) {
      EXPECT_EQ(PixelAt(*dst, x, y), x < 10 && y < 10 ? kFilteredWhite : kBlack) << x << "," << y;
    }
  }
}

TEST_F(RotatedDraw, WholeTurnsAndNegativeAnglesDrawLikeTheirFold) {
  auto src = MakeSurface(9, 5, kWhite, 255);
  SetPixel(*src, 0, 0, Rgb565(31, 0, 0));
  auto reference = MakeSurface(24, 24, kBlack, -1);
  tables.DrawRotated(src.get(), reference.get(), 12 * 256, 12 * 256, 69120, kUnitScale);
  for (int angle : {-23040, 69120 + 92160, 69120 - 3 * 92160, 69120 + 20 * 92160}) {
    auto dst = MakeSurface(24, 24, kBlack, -1);
    tables.DrawRotated(src.get(), dst.get(), 12 * 256, 12 * 256, angle, kUnitScale);
    EXPECT_EQ(AllPixels(*dst), AllPixels(*reference)) << angle;
  }
  // A full turn is angle 0; the blitters themselves fold too.
  auto zero = MakeSurface(24, 24, kBlack, -1);
  auto turn = MakeSurface(24, 24, kBlack, -1);
  BlitRotated(tables, src.get(), zero.get(), 12 * 256, 12 * 256, 0, kUnitScale);
  BlitRotated(tables, src.get(), turn.get(), 12 * 256, 12 * 256, 7 * 92160, kUnitScale);
  EXPECT_EQ(AllPixels(*turn), AllPixels(*zero));
}

// At 90 degrees source column c, row r lands on (x0 + 2 - r, y0 - 4 + c) for
// an 8 x 4 image centred on (x0, y0): its top-left corner goes top right.
TEST_F(RotatedDraw, QuarterTurnLandsTheMarkedCornerTopRight) {
  const uint16_t red = Rgb565(31, 0, 0), filteredRed = Rgb565(30, 0, 0);
  auto src = MakeSurface(8, 4, kWhite, 255);
  SetPixel(*src, 0, 0, red);
  auto dst = MakeSurface(20, 20, kBlack, -1);
  const int x0 = 10, y0 = 10;
  tables.DrawRotated(src.get(), dst.get(), x0 * 256, y0 * 256, kRightAngle, kUnitScale);
  EXPECT_EQ(PixelAt(*dst, x0 + 2, y0 - 4), filteredRed);
  EXPECT_EQ(PixelAt(*dst, x0 + 1, y0 - 4), kFilteredWhite);
  EXPECT_EQ(PixelAt(*dst, x0 + 2, y0 - 3), kFilteredWhite);
  EXPECT_EQ(PixelAt(*dst, x0 - 1, y0 + 3), kFilteredWhite);  // the bottom-right corner
  // The sample just above the top row is an edge sample of an opaque border,
  // drawn at full alpha from row 0.
  EXPECT_EQ(PixelAt(*dst, x0 + 3, y0 - 4), filteredRed);
  EXPECT_EQ(PixelAt(*dst, x0 + 3, y0 + 3), kFilteredWhite);
  const Box b = ChangedBox(*dst, kBlack);
  EXPECT_EQ(b.minX, x0 - 1);
  EXPECT_EQ(b.maxX, x0 + 3);
  EXPECT_EQ(b.minY, y0 - 4);
  EXPECT_EQ(b.maxY, y0 + 3);
}

TEST_F(RotatedDraw, OpaqueSourceGetsSoftBorderColumnsAlphaPlaneKeepsThemHard) {
  auto withAlpha = MakeSurface(10, 10, kWhite, 255);
  auto without = MakeSurface(10, 10, kWhite, -1);
  auto a = MakeSurface(16, 16, kBlack, -1);
  auto b = MakeSurface(16, 16, kBlack, -1);
  // Half a pixel to the right: column 0 samples between -1 and 0.
  tables.DrawRotated(withAlpha.get(), a.get(), 5 * 256 + 128, 5 * 256, 0, kUnitScale);
  tables.DrawRotated(without.get(), b.get(), 5 * 256 + 128, 5 * 256, 0, kUnitScale);
  EXPECT_EQ(PixelAt(*a, 0, 4), kFilteredWhite);
  EXPECT_EQ(PixelAt(*a, 10, 4), kFilteredWhite);
  // Coverage (0 + 127) * 255 >> 8 = 126 over black.
  EXPECT_EQ(PixelAt(*b, 0, 4), Rgb565(14, 30, 14));
  EXPECT_EQ(PixelAt(*b, 10, 4), Rgb565(14, 30, 14));
  EXPECT_EQ(PixelAt(*b, 5, 4), kFilteredWhite);
  EXPECT_EQ(PixelAt(*a, 11, 4), kBlack);
  EXPECT_EQ(PixelAt(*b, 11, 4), kBlack);
}

TEST_F(RotatedDraw, SoftAlphaBorderFades) {
  auto src = MakeSurface(10, 10, kWhite, 255);
  for (int y = 0; y < 10; ++y) SetAlpha(*src, 0, y, 0);
  auto dst = MakeSurface(16, 16, kBlack, -1);
  tables.DrawRotated(src.get(), dst.get(), 5 * 256 + 128, 5 * 256, 0, kUnitScale);
  // Column 0 samples alpha 0 at both taps: skipped; column 1 half way
  // between alpha 0 and 255: (255 * 127) >> 8 = 126 over black.
  EXPECT_EQ(PixelAt(*dst, 0, 4), kBlack);
  EXPECT_EQ(PixelAt(*dst, 1, 4), Rgb565(14, 30, 14));
}

TEST_F(RotatedDraw, ScaleLimits) {
  auto src = MakeSurface(64, 64, kWhite, 255);
  auto dst = MakeSurface(32, 32, kBlack, -1);
  tables.DrawRotated(src.get(), dst.get(), 16 * 256, 16 * 256, 0, 4095);
  EXPECT_TRUE(ChangedPixels(*dst, kBlack).empty());
  for (int scale : {0, -65536, INT_MIN}) {
    tables.DrawRotated(src.get(), dst.get(), 16 * 256, 16 * 256, 0, scale);
    EXPECT_TRUE(ChangedPixels(*dst, kBlack).empty()) << scale;
  }
  // A sixteenth: 64 pixels become 4.
  tables.DrawRotated(src.get(), dst.get(), 16 * 256, 16 * 256, 0, 4096);
  Box b = ChangedBox(*dst, kBlack);
  EXPECT_EQ(b.minX, 14);
  EXPECT_EQ(b.maxX, 17);
  EXPECT_EQ(b.minY, 14);
  EXPECT_EQ(b.maxY, 17);
  // Doubling: 10 pixels become 20.
  auto small = MakeSurface(10, 10, kWhite, 255);
  auto big = MakeSurface(32, 32, kBlack, -1);
  tables.DrawRotated(small.get(), big.get(), 16 * 256, 16 * 256, 0, 2 * kUnitScale);
  b = ChangedBox(*big, kBlack);
  EXPECT_EQ(b.minX, 6);
  EXPECT_EQ(b.maxX, 25);
  EXPECT_EQ(b.minY, 6);
  EXPECT_EQ(b.maxY, 25);
}

}  // namespace
