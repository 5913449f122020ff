/*
 * Checks how a widget darkens the application's back buffer in place. The fixture writes known
 * 16-bit pixels, a test calls DimBackBuffer with a factor where 256 means unchanged, and the same
 * pixels are read back.
 */
#include <gtest/gtest.h>

#include "engine/graphics/Surface.h"
#include "tests/framework/WidgetTestSupport.h"

namespace {

// Red takes the top five bits, green the middle six and blue the low five. The arguments are not
// masked, so they must fit their fields.
uint16_t Pack565(int r5, int g6, int b5) { return static_cast<uint16_t>(r5 << 11 | g6 << 5 | b5); }

class DimTest : public ::testing::Test {
 protected:
  DimTest() {
    app.backBuffer = new Surface(&app);
    app.backBuffer->Create(3, 2);
    Pixels()[0] = 0xFFFF;
    Pixels()[1] = Pack565(10, 21, 3);
    // Index 5 is the last of the 3 by 2 pixels.
    Pixels()[5] = Pack565(1, 1, 1);
  }
  uint16_t* Pixels() { return static_cast<uint16_t*>(app.backBuffer->Pixels()); }

  TestApp app;
  Widget screen{&app};
};

// At 128 of 256, red 31 gives 15.5 and is cut to 15, green 63 gives 31, blue 3 gives 1, and a
// channel of 1 drops to 0.
TEST_F(DimTest, ScalesEachChannelAndTruncates) {
  screen.DimBackBuffer(128);
  EXPECT_EQ(Pixels()[0], Pack565(15, 31, 15));
  EXPECT_EQ(Pixels()[1], Pack565(5, 10, 1));
  EXPECT_EQ(Pixels()[5], 0);  // the last pixel is reached too
}

TEST_F(DimTest, FullFactorKeepsAndZeroBlanks) {
  screen.DimBackBuffer(256);
  EXPECT_EQ(Pixels()[1], Pack565(10, 21, 3));
  screen.DimBackBuffer(0);
  EXPECT_EQ(Pixels()[0], 0);
  EXPECT_EQ(Pixels()[1], 0);
}

// Factors are clamped: 1000 acts as 256 and -5 as 0.
TEST_F(DimTest, FactorsOutsideTheRangeCannotCarryIntoOtherChannels) {
  screen.DimBackBuffer(1000);
  EXPECT_EQ(Pixels()[0], 0xFFFF);
  EXPECT_EQ(Pixels()[1], Pack565(10, 21, 3));
  screen.DimBackBuffer(-5);
  EXPECT_EQ(Pixels()[0], 0);
}

TEST_F(DimTest, OnlySixteenBitBuffersAreTouched) {
  app.backBuffer->SetBitsPerPixel(24);
  screen.DimBackBuffer(0);
  EXPECT_EQ(Pixels()[0], 0xFFFF);
}

// There is nothing to compare: the test passes if both calls return.
TEST(DimWithoutBufferTest, NothingHappensWithoutAnAppOrBuffer) {
  Widget lone;
  lone.DimBackBuffer(10);
  TestApp app;
  Widget screen(&app);
  screen.DimBackBuffer(10);
}

}  // namespace
