// RGB to hue, saturation and lightness and back, on the 0..255 scales.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/graphics/HslColour.h"

namespace {

struct Case {
  int r, g, b, h, s, l;
};

TEST(Hsl, KnownConversions) {
  const Case toHsl[] = {
      {0, 255, 0, 85, 255, 127},  {200, 100, 50, 14, 153, 125}, {255, 0, 0, 255, 255, 127},
      {0, 0, 255, 170, 255, 127}, {255, 255, 255, 0, 0, 255},   {0, 0, 0, 0, 0, 0},
      {40, 40, 40, 0, 0, 40},
  };
  for (const Case& c : toHsl) {
    int h, s, l;
    RgbToHsl(c.r, c.g, c.b, h, s, l);
    EXPECT_EQ(h, c.h) << c.r << "," << c.g << "," << c.b;
    EXPECT_EQ(s, c.s) << c.r << "," << c.g << "," << c.b;
    EXPECT_EQ(l, c.l) << c.r << "," << c.g << "," << c.b;
  }
  const Case toRgb[] = {
      {0, 254, 0, 85, 255, 127},
      {200, 99, 49, 14, 153, 125},
      // A full turn is red again, not grey: shifted hues wrap.
      {254, 0, 0, 255, 255, 127},
      {127, 127, 127, 100, 0, 127},
  };
  for (const Case& c : toRgb) {
    int r, g, b;
    HslToRgb(c.h, c.s, c.l, r, g, b);
    EXPECT_EQ(r, c.r) << c.h << "," << c.s << "," << c.l;
    EXPECT_EQ(g, c.g) << c.h << "," << c.s << "," << c.l;
    EXPECT_EQ(b, c.b) << c.h << "," << c.s << "," << c.l;
  }
}

// Truncation loses a little on each way; a wrong sextant or formula loses far
// more than that.
TEST(Hsl, RoundTripsStayClose) {
  int worst = 0;
  for (int r = 0; r < 256; r += 5) {
    for (int g = 0; g < 256; g += 5) {
      for (int b = 0; b < 256; b += 5) {
        int h, s, l, r2, g2, b2;
        RgbToHsl(r, g, b, h, s, l);
        ASSERT_TRUE(h >= 0 && h <= 255 && s >= 0 && s <= 255 && l >= 0 && l <= 255);
        HslToRgb(h, s, l, r2, g2, b2);
        worst = std::max({worst, std::abs(r2 - r), std::abs(g2 - g), std::abs(b2 - b)});
      }
    }
  }
  EXPECT_LE(worst, 9);
}

TEST(Hsl, GreysComeBackWithinOne) {
  for (int v = 0; v < 256; ++v) {
    int h, s, l, r, g, b;
    RgbToHsl(v, v, v, h, s, l);
    EXPECT_EQ(s, 0);
    HslToRgb(h, s, l, r, g, b);
    EXPECT_EQ(r, g);
    EXPECT_EQ(g, b);
    EXPECT_LE(v - r, 1) << v;
    EXPECT_GE(v - r, 0) << v;
  }
}

TEST(Hsl, OutOfRangeInputsAreHeldToBytes) {
  int r, g, b;
  HslToRgb(40, 400, 300, r, g, b);
  EXPECT_TRUE(r >= 0 && r <= 255 && g >= 0 && g <= 255 && b >= 0 && b <= 255);
  HslToRgb(-60, 200, 100, r, g, b);  // sextant -1 (truncated from -1.4): grey
  EXPECT_EQ(r, g);
  EXPECT_EQ(g, b);
}

}  // namespace
