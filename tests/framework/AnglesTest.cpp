#include "engine/base/Angles.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>

namespace {

struct AngleCase {
  int x;
  int y;
  int coarse;
  int fine;
};

// One vector on each side of every octant boundary, the axes and diagonals.
const AngleCase kAngleCases[] = {
    {1, 0, 360, 360},    {0, 1, 90, 90},      {-1, 0, 180, 180},   {0, -1, 270, 270},
    {0, 0, 270, 270},    {1, 1, 45, 45},      {-1, 1, 135, 135},   {-1, -1, 225, 225},
    {1, -1, 315, 315},   {3, 1, 17, 18},      {1, 3, 73, 72},      {-3, 1, 163, 162},
    {-1, 3, 107, 108},   {-3, -1, 197, 198},  {-1, -3, 253, 252},  {3, -1, 343, 342},
    {1, -3, 287, 288},   {100, 0, 360, 360},  {-100, 0, 180, 180},
};

TEST(AngleFromVectorTest, Octants) {
  for (const AngleCase& c : kAngleCases) {
    EXPECT_EQ(AngleFromVector(c.x, c.y), c.coarse) << c.x << "," << c.y;
    EXPECT_EQ(AngleFromVectorFine(c.x, c.y), c.fine) << c.x << "," << c.y;
  }
}

// Around a whole circle the table answer stays near the true direction, which
// catches a swapped octant anywhere.
TEST(AngleFromVectorTest, FollowsTheTrueDirectionAllRound) {
  const double pi = std::acos(-1.0);
  for (int degree = 0; degree < 360; ++degree) {
    double radians = degree * pi / 180.0;
    int x = static_cast<int>(std::lround(1000.0 * std::cos(radians)));
    int y = static_cast<int>(std::lround(1000.0 * std::sin(radians)));
    double truth = std::atan2(y, x) * 180.0 / pi;
    if (truth <= 0) truth += 360.0;  // the routine answers 360, not 0, along +x
    EXPECT_NEAR(AngleFromVector(x, y), truth, 4.0) << "at " << degree;
    EXPECT_NEAR(AngleFromVectorFine(x, y), truth, 2.5) << "at " << degree;
  }
}

TEST(AngleFromVectorTest, ExtremeComponentsDoNotOverflow) {
  EXPECT_EQ(AngleFromVector(INT_MIN, 0), 180);
  EXPECT_EQ(AngleFromVector(INT_MAX, INT_MAX), 45);
  EXPECT_EQ(AngleFromVector(INT_MIN, INT_MIN), 225);
}

}  // namespace
