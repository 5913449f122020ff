/*
 * Checks point-in-rectangle tests for whole pixels and for fixed-point values with 8 or 16
 * fraction bits. A rectangle is a corner and a size, and its far edges count as inside. The
 * variants differ in whether the point, the rectangle or both are fixed-point.
 */
#include "engine/base/Geometry.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

struct PointCase {
  int x;
  int y;
  bool inside;
};

TEST(PointInRectTest, BothEdgesBelongToTheRectangle) {
  const Rect rect{10, 20, 30, 40};  // spans 10..40 by 20..60
  const PointCase cases[] = {
      {10, 20, true},  {40, 60, true},  {25, 40, true},  {40, 20, true},  {10, 60, true},
      {9, 30, false},  {41, 30, false}, {20, 19, false}, {20, 61, false}, {41, 61, false},
  };
  for (const PointCase& c : cases) {
    EXPECT_EQ(PointInRect(c.x, c.y, rect), c.inside) << c.x << "," << c.y;
  }
}

TEST(PointInRectTest, EmptyRectangleStillHoldsItsCorner) {
  EXPECT_TRUE(PointInRect(5, 5, Rect{5, 5, 0, 0}));
  EXPECT_FALSE(PointInRect(6, 5, Rect{5, 5, 0, 0}));
}

TEST(PointInRectTest, FarEdgeDoesNotOverflow) {
  // The far edge, INT_MAX - 5 + 100, does not fit in an int; a wrapped sum would turn negative and
  // lose the point.
  EXPECT_TRUE(PointInRect(INT_MAX, 0, Rect{INT_MAX - 5, 0, 100, 10}));
  EXPECT_FALSE(PointInRect(INT_MIN, 0, Rect{INT_MAX - 5, 0, 100, 10}));
}

TEST(PointInFixedRectTest, WholePixelPointAgainstFixedRectangles) {
  const Rect fixed8{10 << 8, 20 << 8, 30 << 8, 40 << 8};
  EXPECT_TRUE(PointInFixedRect(10, 20, fixed8));
  EXPECT_TRUE(PointInFixedRect(40, 60, fixed8));
  EXPECT_FALSE(PointInFixedRect(41, 60, fixed8));
  // This rectangle spans -0.5 to 0.5 pixels, so it holds 0 but not -1.
  EXPECT_FALSE(PointInFixedRect(-1, 30, Rect{-(1 << 7), 0, 1 << 8, 100 << 8}));
  EXPECT_TRUE(PointInFixedRect(0, 30, Rect{-(1 << 7), 0, 1 << 8, 100 << 8}));

  const Rect fixed16{10 << 16, 20 << 16, 30 << 16, 40 << 16};
  EXPECT_TRUE(PointInFixedRect16(40, 60, fixed16));
  EXPECT_FALSE(PointInFixedRect16(9, 60, fixed16));
  // Large points would wrap a 32-bit shift.
  EXPECT_FALSE(PointInFixedRect16(70000, 0, Rect{0, 0, 1 << 30, 1 << 30}));
}

TEST(PointInFixedRectTest, FixedPointsAreCutToWholePixels) {
  const Rect pixels{10, 20, 30, 40};
  EXPECT_TRUE(FixedPointInRect((40 << 8) + 255, 20 << 8, pixels));
  EXPECT_FALSE(FixedPointInRect(41 << 8, 20 << 8, pixels));
  EXPECT_FALSE(FixedPointInRect((10 << 8) - 1, 20 << 8, pixels));
  const Rect fixed8{10 << 8, 20 << 8, 30 << 8, 40 << 8};
  // The fraction of 200 lies past the far edge at 40 << 8, but the point is first cut to pixel 40.
  EXPECT_TRUE(FixedPointInFixedRect((40 << 8) + 200, 60 << 8, fixed8));
  EXPECT_FALSE(FixedPointInFixedRect(41 << 8, 60 << 8, fixed8));
}

}  // namespace
