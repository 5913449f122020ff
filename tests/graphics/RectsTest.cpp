// Fills, rectangles and lines at the edges of a surface, and the blended and
// additive coloured rectangles.
#include <gtest/gtest.h>

#include "engine/graphics/RectHelpers.h"
#include "engine/graphics/Surface.h"
#include "tests/graphics/SurfaceTestSupport.h"

namespace {

using Points = std::vector<std::pair<int, int>>;

// The box is half-open: x1 and y1 are left out, and x1 at or below x0 gives an empty list. Points
// come row by row, and the tests compare whole vectors, so the order counts. Box(1, 1, 3, 3) is
// (1,1), (2,1), (1,2), (2,2).
Points Box(int x0, int y0, int x1, int y1) {
  Points p;
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) p.emplace_back(x, y);
  }
  return p;
}

struct FillCase {
  int x, y, w, h;
  Points filled;  // on a 5 x 4 surface
};

TEST(FillRect, FillsTheClippedRectangle) {
  const FillCase cases[] = {
      {1, 1, 2, 2, Box(1, 1, 3, 3)},
      {-2, -2, 4, 4, Box(0, 0, 2, 2)},
      {3, 2, 10, 10, Box(3, 2, 5, 4)},
      {4, 1, -3, 2, Box(1, 1, 4, 3)},  // negative width: the mirrored rectangle
      {1, 3, 2, -2, Box(1, 1, 3, 3)},  // negative height
      {5, 0, 2, 2, {}},                // starts exactly at the buffer width
      {0, 4, 2, 2, {}},
      {-3, 0, 2, 2, {}},
      {0, 0, 0, 3, {}},
  };
  for (const FillCase& c : cases) {
    // Each case gets a fresh surface, so pixels filled by an earlier case cannot count as changed.
    auto s = MakeSurface(5, 4, kBlack);
    s->FillRect(c.x, c.y, c.w, c.h, 255, 255, 255);
    EXPECT_EQ(ChangedPixels(*s, kBlack), c.filled) << c.x << "," << c.y << " " << c.w << "x" << c.h;
  }
}

TEST(FillRect, PacksByTruncation) {
  auto s = MakeSurface(1, 1, kBlack);
  // The low bits are dropped: 15 >> 3 is 1 and 7 >> 2 is 1, where rounding to the nearest level
  // would give 2 for both.
  s->FillRect(0, 0, 1, 1, 0x0F, 0x07, 0xFF);
  EXPECT_EQ(PixelAt(*s, 0, 0), Rgb565(1, 1, 31));
}

TEST(Clear, FillsEveryPixel) {
  auto s = MakeSurface(9, 3, kBlack);
  s->Clear(255, 0, 255);
  EXPECT_EQ(AllPixels(*s), std::vector<uint16_t>(27, 0xF81F));
}

TEST(Clear, Fill444WritesPairsAndLeavesAnOddLastPixel) {
  Surface s(nullptr, kPixelFormat444, 12);
  ASSERT_TRUE(s.Create(3, 3));
  // The starting value differs from the fill, so a pixel that Clear leaves out can be told from
  // one it wrote. Nine pixels make four pairs, indices 0 to 7, and index 8 keeps 0x0123.
  for (int i = 0; i < 9; ++i) static_cast<uint16_t*>(s.Pixels())[i] = 0x0123;
  s.Clear(255, 255, 255);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(static_cast<uint16_t*>(s.Pixels())[i], 0x0FFF);
  EXPECT_EQ(static_cast<uint16_t*>(s.Pixels())[8], 0x0123);
}

TEST(DrawRect, OutlinesTheRectangle) {
  auto s = MakeSurface(6, 5, kBlack);
  // The surface is one column and one row larger than the rectangle, which exposes a side drawn at
  // x + w or y + h instead of one before it.
  s->DrawRect(0, 0, 5, 4, 255, 255, 255);
  Points expected;
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 5; ++x) {
      if (y == 0 || y == 3 || x == 0 || x == 4) expected.emplace_back(x, y);
    }
  }
  EXPECT_EQ(ChangedPixels(*s, kBlack), expected);
}

TEST(DrawRect, SidesOutsideTheSurfaceAreDropped) {
  auto s = MakeSurface(4, 4, kBlack);
  // This covers columns and rows -1 to 1. The left and top sides fall outside and are not moved to
  // the edge, so the inner point (0,0) stays black; what is left of the right side at x 1 and the
  // bottom at y 1 is drawn.
  s->DrawRect(-1, -1, 3, 3, 255, 255, 255);
  EXPECT_EQ(ChangedPixels(*s, kBlack), (Points{{1, 0}, {0, 1}, {1, 1}}));
}

TEST(Lines, ClampedToTheSurfaceAndBlendedByAlpha) {
  auto s = MakeSurface(5, 3, kWhite);
  s->DrawHLine(-3, 10, 1, 0, 0, 0, 128);
  // Black at 128 halves white and rounds down: 31 becomes 15 and 63 becomes 31.
  for (int x = 0; x < 5; ++x) EXPECT_EQ(PixelAt(*s, x, 1), Rgb565(15, 31, 15));
  EXPECT_EQ(PixelAt(*s, 0, 0), kWhite);

  // The end is exclusive: rows -1 to 1 are asked for, and rows 0 and 1 are drawn.
  s->DrawVLine(4, -1, 2, 0, 0, 0, 255);
  EXPECT_EQ(PixelAt(*s, 4, 0), kBlack);
  EXPECT_EQ(PixelAt(*s, 4, 1), kBlack);
  EXPECT_EQ(PixelAt(*s, 4, 2), kWhite);

  auto before = AllPixels(*s);
  s->DrawHLine(0, 5, 3, 0, 0, 0, 255);  // row outside
  s->DrawVLine(5, 0, 3, 0, 0, 0, 255);  // column outside
  s->DrawHLine(0, 5, 0, 0, 0, 0, 0);    // alpha 0
  s->DrawHLine(4, 2, 0, 0, 0, 0, 255);  // ends swapped: nothing
  EXPECT_EQ(AllPixels(*s), before);
}

TEST(Lines, OnlyThe565And444LayoutsDrawThem) {
  Surface s(nullptr, kPixelFormat555, 15);
  ASSERT_TRUE(s.Create(4, 1));
  s.Clear(0, 0, 0);
  s.DrawHLine(0, 4, 0, 255, 255, 255, 255);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(static_cast<uint16_t*>(s.Pixels())[i], 0);
}

TEST(BlendRectHelper, BlendsBlackAtHalfAlphaOverWhite) {
  auto s = MakeSurface(12, 2, kWhite);
  BlendRect(nullptr, s.get(), 0, 0, 12, 2, 0, 0, 0, 128);
  EXPECT_EQ(AllPixels(*s), std::vector<uint16_t>(24, Rgb565(15, 31, 15)));
}

TEST(BlendRectHelper, NegativeWidthCoversTheColumnsToTheLeft) {
  auto s = MakeSurface(6, 2, kWhite);
  BlendRect(nullptr, s.get(), 4, 0, -3, 1, 0, 0, 0, 255);
  EXPECT_EQ(ChangedPixels(*s, kWhite), Box(1, 0, 4, 1));
  s = MakeSurface(6, 2, kWhite);
  // The same rectangle at partial alpha, because 255 is handled apart from blending, as the 12-bit
  // surface below shows, and both ways must mirror a negative width.
  BlendRect(nullptr, s.get(), 4, 0, -3, 1, 0, 0, 0, 100);
  EXPECT_EQ(ChangedPixels(*s, kWhite), Box(1, 0, 4, 1));
}

TEST(BlendRectHelper, ClipsAndLeavesPixelsAtAlphaZero) {
  auto s = MakeSurface(4, 4, kWhite);
  BlendRect(nullptr, s.get(), -2, 3, 4, 5, 0, 0, 0, 200);
  EXPECT_EQ(ChangedPixels(*s, kWhite), Box(0, 3, 2, 4));
  auto before = AllPixels(*s);
  BlendRect(nullptr, s.get(), 0, 0, 4, 4, 0, 0, 0, 0);
  BlendRect(nullptr, s.get(), 4, 0, 2, 2, 0, 0, 0, 100);
  EXPECT_EQ(AllPixels(*s), before);
}

TEST(BlendRectHelper, FullAlphaFillsEvenA12BitSurface) {
  Surface s(nullptr, kPixelFormat444, 12);
  ASSERT_TRUE(s.Create(2, 2));
  s.Clear(0, 0, 0);
  BlendRect(nullptr, &s, 0, 0, 2, 2, 255, 255, 255, 254);  // only 16-bit surfaces blend
  EXPECT_EQ(static_cast<uint16_t*>(s.Pixels())[0], 0);
  BlendRect(nullptr, &s, 0, 0, 2, 2, 255, 255, 255, 255);
  EXPECT_EQ(static_cast<uint16_t*>(s.Pixels())[3], 0x0FFF);
}

TEST(AddColourRectHelper, SaturatesEachChannel) {
  auto s = MakeSurface(10, 1, Rgb565(30, 1, 3));
  // In 565 levels this adds 2 to each channel (16 >> 3, 8 >> 2, 16 >> 3): red 30 + 2 stops at 31,
  // green 1 + 2 is 3, blue 3 + 2 is 5.
  AddColourRect(nullptr, s.get(), 0, 0, 10, 1, 16, 8, 16);
  EXPECT_EQ(PixelAt(*s, 9, 0), Rgb565(31, 3, 5));
  AddColourRect(nullptr, s.get(), 0, 0, 10, 1, 255, 255, 255);
  EXPECT_EQ(AllPixels(*s), std::vector<uint16_t>(10, kWhite));
}

TEST(RotateRectHelper, UprightSurfacesAreLeftAlone) {
  auto s = MakeSurface(10, 20, kBlack);
  int x = 1, y = 2, w = 3, h = 4;
  EXPECT_FALSE(RotateRect(s.get(), x, y, w, h));
  EXPECT_EQ(x, 1);
  s->SetOrientation(1);
  // The rectangle is rewritten through its references, starting from the values the first call
  // left. The new x is the old y, the new y is the height less the old w and x, 20 - 3 - 1 = 16,
  // and w and h change places.
  EXPECT_TRUE(RotateRect(s.get(), x, y, w, h));
  EXPECT_EQ(x, 2);
  EXPECT_EQ(y, 20 - 3 - 1);
  EXPECT_EQ(w, 4);
  EXPECT_EQ(h, 3);
}

}  // namespace
