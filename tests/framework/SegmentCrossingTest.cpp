#include "engine/base/SegmentCrossing.h"

#include <gtest/gtest.h>

namespace {

TEST(SegmentCrossingTest, CrossesAVerticalSegmentInTheMiddle) {
  int y = -1;
  EXPECT_TRUE(SegmentCrossesVertical(0, 0, 20, 10, 10, 0, 100, &y));
  EXPECT_EQ(y, 5);
  // The span may be given either way round.
  EXPECT_TRUE(SegmentCrossesVertical(0, 0, 20, 10, 10, 100, 0, &y));
  EXPECT_EQ(y, 5);
}

TEST(SegmentCrossingTest, MissesWhenTheLineIsOutOfReachOrTheSpanTooShort) {
  int y = 77;
  EXPECT_FALSE(SegmentCrossesVertical(0, 0, 20, 10, 21, 0, 100, &y));
  EXPECT_FALSE(SegmentCrossesVertical(0, 0, 20, 10, -1, 0, 100, &y));
  EXPECT_FALSE(SegmentCrossesVertical(0, 0, 20, 10, 10, 6, 100, &y));
  EXPECT_EQ(y, 77);  // untouched on a miss
}

TEST(SegmentCrossingTest, TouchingEndsCount) {
  int y = 0;
  EXPECT_TRUE(SegmentCrossesVertical(0, 0, 20, 10, 20, 0, 10, &y));
  EXPECT_EQ(y, 10);
  EXPECT_TRUE(SegmentCrossesVertical(0, 0, 20, 10, 0, 0, 10, &y));
  EXPECT_EQ(y, 0);
  // The crossing lands exactly on the span's end.
  EXPECT_TRUE(SegmentCrossesVertical(0, 0, 20, 10, 10, 5, 9, &y));
  EXPECT_EQ(y, 5);
}

TEST(SegmentCrossingTest, FarEndIsExactDespiteTheCoarseSlope) {
  int y = 0;
  // A slope of 1/3 is not exact in 8.8; the end point still is.
  EXPECT_TRUE(SegmentCrossesVertical(0, 0, 3000, 1000, 3000, 1000, 1000, &y));
  EXPECT_EQ(y, 1000);
  EXPECT_TRUE(SegmentCrossesVertical(0, 0, 3000, 1000, 1500, 0, 2000, &y));
  // 1500 pixels from the start: within 1 + 1500 / 256 of the exact 500.
  EXPECT_LE(y, 500);
  EXPECT_GE(y, 494);
}

TEST(SegmentCrossingTest, ParallelSegments) {
  int y = 0;
  // On the line and overlapping: the overlap's point nearest the start.
  EXPECT_TRUE(SegmentCrossesVertical(5, 50, 5, 0, 5, 10, 20, &y));
  EXPECT_EQ(y, 20);
  EXPECT_TRUE(SegmentCrossesVertical(5, 15, 5, 40, 5, 10, 20, &y));
  EXPECT_EQ(y, 15);
  // On the line without overlap, or beside it.
  EXPECT_FALSE(SegmentCrossesVertical(5, 30, 5, 40, 5, 10, 20, &y));
  EXPECT_FALSE(SegmentCrossesVertical(6, 0, 6, 40, 5, 10, 20, &y));
}

TEST(SegmentCrossingTest, HorizontalMirrorsVertical) {
  int x = 0;
  EXPECT_TRUE(SegmentCrossesHorizontal(0, 0, 10, 20, 10, 0, 100, &x));
  EXPECT_EQ(x, 5);
  EXPECT_TRUE(SegmentCrossesHorizontal(-10, 10, 10, -10, 0, -5, 5, &x));
  EXPECT_EQ(x, 0);
  EXPECT_FALSE(SegmentCrossesHorizontal(0, 0, 10, 20, 10, 6, 100, &x));
  EXPECT_TRUE(SegmentCrossesHorizontal(0, 0, 10, 20, 10, 0, 100, nullptr));
}

}  // namespace
