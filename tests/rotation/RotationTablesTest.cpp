// The sine and cosine tables, the angle-to-index mapping and the angle fold.
#include <gtest/gtest.h>

#include <climits>

#include "engine/graphics/RotationTables.h"

namespace {

// Checks the sine and cosine tables against known values, and the path from an angle to a table
// index. Angles count 256 to the degree; they are folded into one turn and then scaled to a step
// number. The fixture builds 3600 steps, ten to the degree, while the later tests make tables of
// their own.
class Tables : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(tables.Build()); }
  RotationTables tables{nullptr, 3600};
};

TEST_F(Tables, KnownEntries) {
  EXPECT_EQ(tables.Steps(), 3600);
  // 3600 steps * 256 / 360 degrees. Angle 256 times 2560 is 655360, and shifted down by 16 bits
  // that is step 10.
  EXPECT_EQ(tables.AngleScale(), 2560);
  struct Entry {
    int index, sin8, cos8, sin16, cos16;
  };
  // The index is in tenths of a degree. At step 1 the sine is 0.001745: times 256 it rounds to 0,
  // times 65536 to 114.
  const Entry entries[] = {
      {0, 0, 256, 0, 65536},
      {900, 256, 0, 65536, 0},
      {1800, 0, -256, 0, -65536},
      {2700, -256, 0, -65536, 0},
      {300, 128, 222, 32768, 56756},
      {450, 181, 181, 46341, 46341},
      {2100, -128, -222, -32768, -56756},
      {1, 0, 256, 114, 65536},
  };
  for (const Entry& e : entries) {
    EXPECT_EQ(tables.Sin8(e.index), e.sin8) << e.index;
    EXPECT_EQ(tables.Cos8(e.index), e.cos8) << e.index;
    EXPECT_EQ(tables.Sin16(e.index), e.sin16) << e.index;
    EXPECT_EQ(tables.Cos16(e.index), e.cos16) << e.index;
  }
}

// Rounding half away from zero keeps the tables odd about half a turn; a
// floor-based rounding would make the negative half one larger in places.
TEST_F(Tables, HalfTurnNegatesEveryEntry) {
  for (int i = 0; i < 1800; ++i) {
    ASSERT_EQ(tables.Sin8(i + 1800), -tables.Sin8(i)) << i;
    ASSERT_EQ(tables.Cos16(i + 1800), -tables.Cos16(i)) << i;
    ASSERT_EQ(tables.Sin16(i + 1800), -tables.Sin16(i)) << i;
  }
}

TEST_F(Tables, OneDegreeIsTenSteps) {
  EXPECT_EQ(tables.TableIndex(256), 10);
  int a = 256;
  // Changes its argument in place and leaves 8 fraction bits, hence the shift below.
  tables.AngleToIndex(a);
  EXPECT_EQ(a, 2560);
  EXPECT_EQ(a >> 8, 10);
  EXPECT_EQ(tables.TableIndex(kFullTurn - 1), 3599);
  EXPECT_EQ(tables.TableIndex(kRightAngle), 900);
}

TEST(AngleFold, ReducesModuloOneTurn) {
  struct Case {
    int angle, folded;
  };
  // C++ remainders keep the sign of the angle: -92161 leaves -1, and one turn more gives 92159. An
  // exact negative turn must give 0, not 92160.
  const Case cases[] = {
      {0, 0},
      {-23040, 69120},
      {92160, 0},
      {184319, 92159},
      {-92160, 0},
      // Beyond what one fold either way would bring into the tables.
      {184320, 0},
      {-92161, 92159},
      {5 * 92160 + 23040, 23040},
      {-7 * 92160 - 1, 92159},
      {INT_MAX, INT_MAX % 92160},
      {INT_MIN, INT_MIN % 92160 + 92160},
  };
  for (const Case& c : cases) EXPECT_EQ(RotationTables::FoldAngle(c.angle), c.folded) << c.angle;
}

TEST_F(Tables, EveryAngleIndexesInsideTheTables) {
  for (int a : {INT_MIN, INT_MIN + 1, -184321, -92161, 184320, 1 << 30, INT_MAX}) {
    const int index = tables.TableIndex(a);
    EXPECT_GE(index, 0) << a;
    EXPECT_LT(index, 3600) << a;
    // AngleToIndex overwrites its argument, so it works on a copy and the message can still show
    // the angle.
    int scaled = a;
    tables.AngleToIndex(scaled);
    EXPECT_EQ(scaled >> 8, index) << a;
  }
}

TEST(TablesOfOtherSizes, StepCountSetsTheScale) {
  RotationTables t(nullptr, 360);
  ASSERT_TRUE(t.Build());
  // With 360 steps a degree is one step, so index 90 is the quarter turn.
  EXPECT_EQ(t.AngleScale(), 256);
  EXPECT_EQ(t.TableIndex(256), 1);
  EXPECT_EQ(t.TableIndex(kFullTurn - 1), 359);
  EXPECT_EQ(t.Sin8(90), 256);
}

TEST(TablesOfOtherSizes, NoStepsBuildsNothing) {
  RotationTables t(nullptr, 0);
  EXPECT_FALSE(t.Build());
  EXPECT_FALSE(t.IsBuilt());
}

TEST(TablesFlag, EnabledOnlyWhenSet) {
  RotationTables t(nullptr, 3600);
  EXPECT_FALSE(t.IsEnabled());
  t.SetEnabled(true);
  EXPECT_TRUE(t.IsEnabled());
}

}  // namespace
