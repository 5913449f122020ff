/*
 * Checks the app's random numbers, which follow the generator of the Microsoft C run-time library.
 * The state lives in the app, so each new one starts the same row until SeedRandom takes the
 * clock.
 */
#include <cstdint>
#include <vector>

#include "tests/app/AppFixture.h"

namespace {

std::vector<int> Draw(TestApp& app, int n, int count) {
  std::vector<int> values;
  for (int i = 0; i < count; ++i) values.push_back(app.Random(n));
  return values;
}

TEST_F(AppTest, RandomStartsFromTheRunTimeDefaultSeed) {
  TestApp app;
  EXPECT_EQ(Draw(app, 32768, 5), (std::vector<int>{41, 18467, 6334, 26500, 19169}));
  // Every application starts over, so headless runs repeat exactly.
  TestApp again;
  // The same draws as above, modulo 100.
  EXPECT_EQ(Draw(again, 100, 3), (std::vector<int>{41, 67, 34}));
}

TEST_F(AppTest, RandomBelowTwoIsZeroAndDrawsNothing) {
  TestApp app;
  EXPECT_EQ(app.Random(1), 0);
  EXPECT_EQ(app.Random(0), 0);
  EXPECT_EQ(app.Random(-5), 0);
  // Still the first number of the row, so the three calls before left the state alone.
  EXPECT_EQ(app.Random(32768), 41);
}

TEST_F(AppTest, SeedRandomOncePerRunFromTheClock) {
  TestApp app;
  host_->AdvanceTime(1234);
  app.SeedRandom();
  uint32_t state = 1234;
  std::vector<int> expected;
  for (int i = 0; i < 3; ++i) {
    state = state * 214013u + 2531011u;
    expected.push_back(static_cast<int>((state >> 16) & 0x7FFF));
  }
  EXPECT_EQ(Draw(app, 32768, 3), expected);

  uint32_t before = app.randomState;
  host_->AdvanceTime(99);
  // The clock has moved on to 1333, but a second call keeps the state.
  app.SeedRandom();
  EXPECT_EQ(app.randomState, before);
}

}  // namespace
