// Translucent, silhouette and additive rotated draws, the turned-screen
// placement, the pivot draws and what draws nothing.
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <random>

#include "engine/graphics/PixelFormat.h"
#include "engine/graphics/RotatedBlit.h"
#include "engine/graphics/RotationTables.h"
#include "engine/graphics/Surface.h"
#include "tests/graphics/GraphicsTestApp.h"
#include "tests/graphics/SurfaceTestSupport.h"

namespace {

constexpr uint16_t kFilteredWhite = Rgb565(30, 62, 30);
// The middle of a 10 x 10 image in 1/256 pixels. Drawn there unturned at unit scale, the image
// covers pixels 0 to 9, so the tests use pixels 10 and 12 as points outside it.
constexpr int kCentre = 5 * 256;

// The standard fixes the generator's sequence for a given seed, so an image is the same on each
// run. The last argument of MakeSurface asks for an alpha plane filled with 255; the destinations
// pass -1 and have none.
std::unique_ptr<Surface> RandomImage(int w, int h, unsigned seed) {
  auto s = MakeSurface(w, h, kBlack, 255);
  std::mt19937 random(seed);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      SetPixel(*s, x, y, static_cast<uint16_t>(random()));
      SetAlpha(*s, x, y, static_cast<uint8_t>(random()));
    }
  }
  return s;
}

class Combine : public ::testing::Test {
 protected:
  // Tables that are not built draw nothing, so without this assertion the checks for an unchanged
  // destination could pass for the wrong reason.
  void SetUp() override { ASSERT_TRUE(tables.Build()); }
  RotationTables tables{nullptr, 3600};
  std::unique_ptr<Surface> white = MakeSurface(10, 10, kWhite, 255);
};

struct FadeCase {
  int offset;
  uint16_t inside;  // pixel (4, 4): alpha 253 from the filter
  uint16_t border;  // pixel (9, 4): an edge sample, alpha 255
};

TEST_F(Combine, TranslucentFadesBySubtractingTheOffset) {
  // Coverage is the filtered alpha plus the offset, and the filtered white (30, 62, 30) is scaled
  // by it. For -100 the inside has 253 - 100 = 153, giving 30 * 153 >> 8 = 17 and 62 * 153 >> 8 =
  // 37; the border has 155, giving 18 and 37. For -244 the inside coverage is 9, just enough to
  // draw.
  const FadeCase cases[] = {
      {-100, Rgb565(17, 37, 17), Rgb565(18, 37, 18)},
      {-244, Rgb565(1, 2, 1), Rgb565(1, 2, 1)},
      {-245, kBlack, Rgb565(1, 2, 1)},  // 8 skips, 10 draws
      {-250, kBlack, kBlack},
      {-254, kBlack, kBlack},
  };
  for (const FadeCase& c : cases) {
    auto dst = MakeSurface(16, 16, kBlack, -1);
    tables.DrawRotatedTranslucent(white.get(), dst.get(), kCentre, kCentre, 0, kUnitScale,
                                  c.offset);
    EXPECT_EQ(PixelAt(*dst, 4, 4), c.inside) << c.offset;
    EXPECT_EQ(PixelAt(*dst, 9, 4), c.border) << c.offset;
    EXPECT_EQ(PixelAt(*dst, 10, 4), kBlack) << c.offset;
  }
}

TEST_F(Combine, TranslucentWithoutFadeIsThePlainDraw) {
  auto src = RandomImage(23, 17, 5);
  auto plain = MakeSurface(40, 40, kWhite, -1);
  tables.DrawRotated(src.get(), plain.get(), 5000, 5200, 31111, 80000);
  // Positive offsets count as 0, so the result must match the plain draw at the random alphas of
  // the source too.
  for (int offset : {0, 7, 255}) {
    auto faded = MakeSurface(40, 40, kWhite, -1);
    tables.DrawRotatedTranslucent(src.get(), faded.get(), 5000, 5200, 31111, 80000, offset);
    EXPECT_EQ(AllPixels(*faded), AllPixels(*plain)) << offset;
  }
  auto none = MakeSurface(40, 40, kWhite, -1);
  // -255 takes even full alpha down to 0. The destination stays white and can serve for the next
  // check.
  tables.DrawRotatedTranslucent(src.get(), none.get(), 5000, 5200, 31111, 80000, -255);
  EXPECT_TRUE(ChangedPixels(*none, kWhite).empty());
  // Without an alpha plane there is nothing to fade.
  auto opaque = MakeSurface(10, 10, kWhite, -1);
  tables.DrawRotatedTranslucent(opaque.get(), none.get(), kCentre, kCentre, 0, kUnitScale, 0);
  EXPECT_TRUE(ChangedPixels(*none, kWhite).empty());
}

TEST_F(Combine, MaskDrawsTheAlphaPlaneInOneColour) {
  auto src = RandomImage(10, 10, 9);
  // Coverage is made full while the colours stay random, so a source colour leaking into the mask
  // would show up as a mismatch.
  for (int i = 0; i < 100; ++i) src->Alpha()[i] = 255;
  struct Case {
    int offset;
    uint16_t inside;
  };
  // 255, 130 and 7 become 255 >> 3 = 31, 130 >> 2 = 32 and 7 >> 3 = 0. Without a fade the colour
  // is written whole; for -100 it is scaled by 153, giving 31 * 153 >> 8 = 18 and 32 * 153 >> 8 =
  // 19.
  const Case cases[] = {
      {0, Rgb565(31, 32, 0)}, {60, Rgb565(31, 32, 0)}, {-100, Rgb565(18, 19, 0)}, {-255, kBlack}};
  for (const Case& c : cases) {
    auto dst = MakeSurface(16, 16, kBlack, -1);
    tables.DrawRotatedMask(src.get(), dst.get(), kCentre, kCentre, 0, kUnitScale, 255, 130, 7,
                           c.offset);
    EXPECT_EQ(PixelAt(*dst, 4, 4), c.inside) << c.offset;
    EXPECT_EQ(PixelAt(*dst, 12, 4), kBlack) << c.offset;
  }
  auto opaque = MakeSurface(10, 10, kWhite, -1);
  auto dst = MakeSurface(16, 16, kBlack, -1);
  tables.DrawRotatedMask(opaque.get(), dst.get(), kCentre, kCentre, 0, kUnitScale, 255, 0, 0, 0);
  EXPECT_TRUE(ChangedPixels(*dst, kBlack).empty());
}

TEST_F(Combine, AdditiveAddsTheFilteredSourceEachChannelSaturating) {
  // (16, 32, 16) filters to (15, 31, 15).
  auto src = MakeSurface(10, 10, Rgb565(16, 32, 16), 255);
  struct Case {
    uint16_t before;
    int offset;
    uint16_t after;
  };
  // Without a fade the filtered source is added whole, although its alpha is 253: green is 20 + 31
  // = 51, where scaling by 253 would give 50. For -100 green gains 31 * 153 >> 8 = 18.
  const Case cases[] = {
      {Rgb565(10, 20, 10), 0, Rgb565(25, 51, 25)},
      {Rgb565(10, 20, 10), 40, Rgb565(25, 51, 25)},    // positive offsets count as 0
      {Rgb565(30, 10, 0), 0, Rgb565(31, 41, 15)},      // red alone saturates
      {Rgb565(10, 20, 10), -100, Rgb565(18, 38, 18)},  // scaled by 153 >> 8
      {Rgb565(10, 20, 10), -245, Rgb565(10, 20, 10)},  // coverage 8 adds nothing
  };
  for (const Case& c : cases) {
    // The colour arguments must have no influence: black and white give the same sum.
    for (int colour : {0, 255}) {
      auto dst = MakeSurface(16, 16, c.before, -1);
      tables.DrawRotatedAdditive(src.get(), dst.get(), kCentre, kCentre, 0, kUnitScale, colour,
                                 colour, colour, c.offset);
      EXPECT_EQ(PixelAt(*dst, 4, 4), c.after) << c.offset << " colour " << colour;
      EXPECT_EQ(PixelAt(*dst, 12, 12), c.before);
    }
  }
}

TEST_F(Combine, OrientPointTurnsByTheDestination) {
  Surface dst(nullptr);
  ASSERT_TRUE(dst.Create(20, 30));
  struct Case {
    int orientation, x, y;
  };
  // A quarter turn swaps the axes and counts one of them from the far edge. The extra 256 is one
  // pixel, since the last column is width - 1: in orientation 2, y = 0 would land at 19 * 256, not
  // at 20 * 256.
  const Case cases[] = {
      {0, 1000, 2000}, {1, 2000, 30 * 256 - 1000 - 256}, {2, 20 * 256 - 2000 - 256, 1000}};
  for (const Case& c : cases) {
    dst.SetOrientation(c.orientation);
    int x = 1000, y = 2000;
    tables.OrientPoint(&dst, x, y);
    EXPECT_EQ(x, c.x) << c.orientation;
    EXPECT_EQ(y, c.y) << c.orientation;
  }
}

TEST(TurnedScreen, DrawsTurnOnlyForATurnedApplication) {
  GraphicsTestApp app;
  RotationTables tables(&app, 3600);
  ASSERT_TRUE(tables.Build());
  auto src = RandomImage(7, 5, 3);
  auto expected = MakeSurface(30, 40, kBlack, -1);
  expected->SetOrientation(1);
  // BlitRotated gets the point already turned: (1200, 3000) becomes (3000, 40 * 256 - 1200 - 256).
  // The angle stays 1000, as only the position is turned.
  BlitRotated(tables, src.get(), expected.get(), 3000, 40 * 256 - 1200 - 256, 1000, kUnitScale);
  auto dst = MakeSurface(30, 40, kBlack, -1);
  dst->SetOrientation(1);
  // The mode is set after Build, so it has to be looked up when drawing and not stored with the
  // tables.
  app.orientationMode = OrientationTurned90;
  tables.DrawRotated(src.get(), dst.get(), 1200, 3000, 1000, kUnitScale);
  EXPECT_EQ(AllPixels(*dst), AllPixels(*expected));

  auto unturned = MakeSurface(30, 40, kBlack, -1);
  BlitRotated(tables, src.get(), unturned.get(), 1200, 3000, 1000, kUnitScale);
  dst = MakeSurface(30, 40, kBlack, -1);
  dst->SetOrientation(1);
  // The destination still has orientation 1, but in normal mode that alone must not move the
  // point.
  app.orientationMode = OrientationNormal;
  tables.DrawRotated(src.get(), dst.get(), 1200, 3000, 1000, kUnitScale);
  EXPECT_EQ(AllPixels(*dst), AllPixels(*unturned));
}

TEST_F(Combine, PivotLandsOnThePoint) {
  auto src = RandomImage(10, 10, 4);
  for (int angle : {0, kRightAngle, 40000}) {
    // Pivot at the centre: the plain draw.
    auto a = MakeSurface(40, 40, kBlack, -1), b = MakeSurface(40, 40, kBlack, -1);
    tables.DrawRotated(src.get(), a.get(), 20 * 256, 20 * 256, angle, kUnitScale);
    // The pivot is a source position measured from the image's top-left corner in 1/256 pixels.
    // The image centre lands at the point plus the turned vector from pivot to centre, which is
    // zero here at each angle.
    tables.DrawRotatedPivot(src.get(), b.get(), 20 * 256, 20 * 256, angle, 5 * 256, 5 * 256,
                            kUnitScale);
    EXPECT_EQ(AllPixels(*b), AllPixels(*a)) << angle;
  }
  // Pivot at the top-left corner: at angle 0 the image starts on the point;
  // a quarter turn puts the centre 5 pixels left and down of it.
  auto a = MakeSurface(40, 40, kBlack, -1), b = MakeSurface(40, 40, kBlack, -1);
  tables.DrawRotated(src.get(), a.get(), 25 * 256, 25 * 256, 0, kUnitScale);
  tables.DrawRotatedPivot(src.get(), b.get(), 20 * 256, 20 * 256, 0, 0, 0, kUnitScale);
  EXPECT_EQ(AllPixels(*b), AllPixels(*a));
  a = MakeSurface(40, 40, kBlack, -1), b = MakeSurface(40, 40, kBlack, -1);
  // The vector (5, 5) from corner to centre turns into (-5, 5), so the centre lies at (20 - 5, 20
  // + 5).
  tables.DrawRotated(src.get(), a.get(), 15 * 256, 25 * 256, kRightAngle, kUnitScale);
  tables.DrawRotatedPivot(src.get(), b.get(), 20 * 256, 20 * 256, kRightAngle, 0, 0, kUnitScale);
  EXPECT_EQ(AllPixels(*b), AllPixels(*a));
}

TEST_F(Combine, PivotModesPickTheDraw) {
  auto src = RandomImage(10, 10, 6);
  const int x = 20 * 256, y = 20 * 256, p = 5 * 256, angle = 5000;
  // Draws once directly and once through the mode and compares the whole surfaces. The pivot p is
  // the image centre, so both draws share one position and can differ only in the way they
  // combine. The background is neither black nor white, so blending and adding leave different
  // results.
  auto expect = [&](int mode, int offset, auto draw) {
    auto a = MakeSurface(40, 40, Rgb565(5, 9, 3), -1), b = MakeSurface(40, 40, Rgb565(5, 9, 3), -1);
    draw(a.get());
    tables.DrawRotatedPivotMode(src.get(), b.get(), x, y, angle, p, p, kUnitScale, mode, offset,
                                200, 100, 50);
    EXPECT_EQ(AllPixels(*b), AllPixels(*a)) << mode << " " << offset;
  };
  expect(0, 0, [&](Surface* d) { tables.DrawRotated(src.get(), d, x, y, angle, kUnitScale); });
  // Mode 0 covers two draws: a negative offset turns the plain one into the translucent one.
  expect(0, -90, [&](Surface* d) {
    tables.DrawRotatedTranslucent(src.get(), d, x, y, angle, kUnitScale, -90);
  });
  expect(1, -20, [&](Surface* d) {
    tables.DrawRotatedAdditive(src.get(), d, x, y, angle, kUnitScale, 200, 100, 50, -20);
  });
  expect(3, -20, [&](Surface* d) {
    tables.DrawRotatedMask(src.get(), d, x, y, angle, kUnitScale, 200, 100, 50, -20);
  });
  // Modes without a draw must leave the background as it was, hence the empty function.
  expect(2, 0, [](Surface*) {});
  expect(9, 0, [](Surface*) {});
  auto a = MakeSurface(40, 40, kBlack, -1), b = MakeSurface(40, 40, kBlack, -1);
  tables.DrawRotatedTranslucent(src.get(), a.get(), x, y, angle, kUnitScale, -30);
  tables.DrawRotatedPivotAlpha(src.get(), b.get(), x, y, angle, p, p, kUnitScale, -30);
  EXPECT_EQ(AllPixels(*b), AllPixels(*a));
}

TEST(NothingToDraw, MissingOrUnsuitableBuffersDrawNothing) {
  RotationTables unbuilt(nullptr, 3600);
  RotationTables tables(nullptr, 3600);
  ASSERT_TRUE(tables.Build());
  auto src = MakeSurface(10, 10, kWhite, 255);
  auto dst = MakeSurface(16, 16, kBlack, -1);
  // The calls up to the check all aim at the same destination or at none, so one look at it covers
  // unbuilt tables, null surfaces, surfaces without a buffer and a 32-bit source.
  unbuilt.DrawRotated(src.get(), dst.get(), kCentre, kCentre, 0, kUnitScale);
  unbuilt.DrawRotatedPivot(src.get(), dst.get(), kCentre, kCentre, 0, 0, 0, kUnitScale);
  tables.DrawRotated(nullptr, dst.get(), kCentre, kCentre, 0, kUnitScale);
  tables.DrawRotated(src.get(), nullptr, kCentre, kCentre, 0, kUnitScale);
  tables.DrawRotatedPivotMode(nullptr, dst.get(), 0, 0, 0, 0, 0, kUnitScale, 0, 0, 0, 0, 0);
  Surface empty(nullptr);
  tables.DrawRotated(&empty, dst.get(), kCentre, kCentre, 0, kUnitScale);
  tables.DrawRotated(src.get(), &empty, kCentre, kCentre, 0, kUnitScale);
  Surface wide(nullptr, kPixelFormat32, 32);
  ASSERT_TRUE(wide.Create(10, 10));
  tables.DrawRotated(&wide, dst.get(), kCentre, kCentre, 0, kUnitScale);
  EXPECT_TRUE(ChangedPixels(*dst, kBlack).empty());
  // Here the 32-bit surface is the destination; the call only has to return.
  tables.DrawRotated(src.get(), &wide, kCentre, kCentre, 0, kUnitScale);
}

TEST(NothingToDraw, FarPointsAndHugeScalesStayInBounds) {
  RotationTables tables(nullptr, 3600);
  ASSERT_TRUE(tables.Build());
  auto src = RandomImage(33, 20, 8);
  auto dst = MakeSurface(16, 16, kBlack, -1);
  // Extreme values test the arithmetic before clipping: with a source 20 high, 10 * 256 - INT_MIN
  // does not fit in 32 bits. These draws have no expected image; they must simply stay within the
  // buffers.
  for (int x : {INT_MIN, -5000, INT_MAX}) {
    for (int scale : {4096, kUnitScale, 1 << 24, INT_MAX}) {
      tables.DrawRotated(src.get(), dst.get(), x, x, 12345, scale);
      tables.DrawRotatedAdditive(src.get(), dst.get(), x, 2000, 777, scale, 0, 0, 0, 0);
      tables.DrawRotatedPivot(src.get(), dst.get(), x, x, 999, INT_MAX, INT_MIN, scale);
    }
  }
  // A huge image covering the destination paints all of it.
  tables.DrawRotated(src.get(), dst.get(), 8 * 256, 8 * 256, 3000, 1 << 24);
  // The destination has 16 * 16 = 256 pixels, and the last draw is centred on it.
  EXPECT_TRUE(ChangedPixels(*dst, kBlack).size() > 200);
}

TEST(NothingToDraw, OnePixelSourcesDraw) {
  RotationTables tables(nullptr, 3600);
  ASSERT_TRUE(tables.Build());
  // Width 1 is centred at 4.5 and covers column 4; width 2 is centred at 4 and covers columns 3
  // and 4. The single row is centred at 4.5, so it fills row 4 and the count of changed pixels
  // equals the width.
  for (int w : {1, 2}) {
    auto src = MakeSurface(w, 1, kWhite, 255);
    auto dst = MakeSurface(8, 8, kBlack, -1);
    // Centred so that the image starts on a pixel boundary.
    tables.DrawRotated(src.get(), dst.get(), 4 * 256 + (w == 1 ? 128 : 0), 4 * 256 + 128, 0,
                       kUnitScale);
    EXPECT_EQ(ChangedPixels(*dst, kBlack).size(), static_cast<size_t>(w)) << w;
  }
}

}  // namespace
