/*
 * Checks the layout tables against literal values: the display type that a screen size gets, the
 * types that have layout and speed values, and a sample of those values. ClassifyDisplay is tested
 * by itself; the other tests give a type number to FillLayoutMetrics and FillSpeedMetrics and read
 * the result through Entry and Speed.
 */
#include "game/core/LayoutMetrics.h"

#include <gtest/gtest.h>

namespace {

TEST(DisplayTypeTest, EveryAcceptedSizeHasItsType) {
  struct Case {
    int w, h, type;
  } cases[] = {
      {480, 640, 4},  {640, 480, 4},  {480, 800, 16}, {800, 480, 16}, {240, 320, 12},
      {240, 240, 6},  {240, 400, 14}, {320, 240, 2},  {320, 320, 1},  {320, 480, 19},
      {320, 401, 19}, {480, 320, 18}, {640, 320, 18}, {800, 320, 18}, {176, 220, 0},
      {320, 400, 0},  {400, 320, 0},  {480, 480, 0},  {0, 0, 0},      {-240, -320, 0},
  };
  // A size without a type gives 0, and one pixel can decide: 320x401 is type 19, 320x400 is 0.
  for (const Case& c : cases) EXPECT_EQ(ClassifyDisplay(c.w, c.h), c.type) << c.w << "x" << c.h;
}

TEST(LayoutMetricsTest, OnlyTypesWithALayoutFill) {
  // The range passes both ends, so -1 and 20 must be refused by both fill functions, like the gaps
  // 0, 3 and 17.
  for (int type = -1; type <= 20; ++type) {
    bool known = type == 1 || type == 2 || type == 4 || type == 6 || type == 12 || type == 13 ||
                 type == 14 || type == 16 || type == 18 || type == 19;
    LayoutMetrics m;
    EXPECT_EQ(FillLayoutMetrics(m, type), known) << type;
    EXPECT_EQ(FillSpeedMetrics(m, type), known) << type;
  }
}

TEST(LayoutMetricsTest, SpotValuesOf240x320) {
  LayoutMetrics m;
  ASSERT_TRUE(FillLayoutMetrics(m, 12));
  ASSERT_TRUE(FillSpeedMetrics(m, 12));
  EXPECT_EQ(m.Entry(Metric::kCellSize), 25);
  EXPECT_EQ(m.Entry(Metric::kBottomBar), 26);
  EXPECT_EQ(m.Entry(Metric::kWeaponPanelX), 149);
  EXPECT_EQ(m.Speed(SpeedMetric::kPlayerStartSpeed), 131072);
  EXPECT_EQ(m.Entry(Metric::kBigFontLineSpacing), -2);
  EXPECT_EQ(m.Entry(Metric::kShakeOffsets + 8), 1);
  EXPECT_EQ(m.Entry(Metric::kHillSize + 1), 100);
  EXPECT_EQ(m.Speed(SpeedMetric::kDriftValues + 7), -114688);
  EXPECT_EQ(m.Speed(18), 0);
}

TEST(LayoutMetricsTest, PerTypeEntries) {
  struct Case {
    int type, entry, value;
  } cases[] = {
      {1, 100, 5},    {13, 100, 5},   {2, 100, 2},    {4, 100, -2},   {16, 131, 109},
      {18, 131, 309}, {19, 131, 229}, {6, 108, 2},    {2, 121, 2},    {14, 124, -1},
      {4, 151, 440},  {6, 159, 15},   {18, 155, 120}, {18, 133, 281}, {12, 160, 140},
      {16, 145, -6},  {12, 158, 65},  {2, 153, 27},
  };
  for (const Case& c : cases) {
    LayoutMetrics m;
    ASSERT_TRUE(FillLayoutMetrics(m, c.type));
    EXPECT_EQ(m.Entry(c.entry), c.value) << "type " << c.type << " entry " << c.entry;
  }
}

TEST(LayoutMetricsTest, TheWorldIsTheSameSizeOnEveryLayout) {
  LayoutMetrics small, big;
  ASSERT_TRUE(FillLayoutMetrics(small, 12));
  ASSERT_TRUE(FillLayoutMetrics(big, 16));
  // Entry 100 lies outside this shared range: it is 5 for type 1 and -2 for type 4.
  for (int i = 0; i <= 98; ++i) EXPECT_EQ(small.Entry(i), big.Entry(i)) << i;
}

}  // namespace
