// Hue, saturation and lightness shifts of a surface's pixels, the HSL
// conversions under them, and brightening.
#include <gtest/gtest.h>

#include "engine/graphics/HslColour.h"
#include "engine/graphics/Surface.h"
#include "tests/graphics/GraphicsTestApp.h"
#include "tests/graphics/SurfaceTestSupport.h"

namespace {

struct HslCase {
  int r, g, b, h, s, l;
};

TEST(HslConversion, RgbToHsl) {
  const HslCase cases[] = {
      {0, 255, 0, 85, 255, 127},  {200, 100, 50, 14, 153, 125},
      {255, 0, 0, 255, 255, 127},  // a full turn: h = 6 before the division
      {0, 0, 0, 0, 0, 0},         {128, 128, 128, 0, 0, 128},
  };
  for (const HslCase& c : cases) {
    int h, s, l;
    RgbToHsl(c.r, c.g, c.b, h, s, l);
    EXPECT_EQ(h, c.h) << c.r << "," << c.g << "," << c.b;
    EXPECT_EQ(s, c.s);
    EXPECT_EQ(l, c.l);
  }
}

TEST(HslConversion, HslToRgb) {
  const HslCase cases[] = {
      {0, 254, 0, 85, 255, 127},  {200, 99, 49, 14, 153, 125},
      {254, 0, 0, 255, 255, 127},  // hue 255 is red again, not grey
      {254, 0, 0, 0, 255, 127},   {127, 127, 127, 40, 0, 127},
  };
  for (const HslCase& c : cases) {
    int r, g, b;
    HslToRgb(c.h, c.s, c.l, r, g, b);
    EXPECT_EQ(r, c.r) << c.h << "," << c.s << "," << c.l;
    EXPECT_EQ(g, c.g);
    EXPECT_EQ(b, c.b);
  }
}

struct ShiftCase {
  uint16_t before;
  int dh, ds, dl;
  uint16_t after;
};

TEST(ShiftColour, ShiftsEveryPixel) {
  const ShiftCase cases[] = {
      {0xF800, 0, 0, 0, 0xF800},     // pure red stays red
      {0xF800, 85, 0, 0, 0x07C0},    // a third of a turn: green
      {0xCB26, -300, 0, 0, 0xC192},  // the hue wraps around
      {0xCB26, 0, 200, 0, 0xFA80},   // saturation is held at 255
      {0xCB26, 0, 0, -300, 0x0000},  // lightness is held at 0
      {0xFFFF, 0, 0, 100, 0xFFFF},   // and at 255
  };
  for (const ShiftCase& c : cases) {
    auto s = MakeSurface(3, 1, c.before);
    s->ShiftColour(c.dh, c.ds, c.dl);
    EXPECT_EQ(AllPixels(*s), std::vector<uint16_t>(3, c.after))
        << std::hex << c.before << " by " << std::dec << c.dh << "," << c.ds << "," << c.dl;
  }
}

TEST(ShiftColour, MixedPixelsEachGetTheirOwnColour) {
  auto s = MakeSurface(3, 1, 0xF800);
  SetPixel(*s, 1, 0, 0xCB26);
  s->ShiftColour(0, 200, 0);
  EXPECT_EQ(PixelAt(*s, 0, 0), 0xF800);
  EXPECT_EQ(PixelAt(*s, 1, 0), 0xFA80);
  EXPECT_EQ(PixelAt(*s, 2, 0), 0xF800);
}

TEST(SetBrightness, BrightensOrdinarySurfacesOnEightBitChannels) {
  auto s = MakeSurface(2, 1, Rgb565(10, 20, 30));
  s->SetBrightness(-1);
  EXPECT_EQ(PixelAt(*s, 0, 0), Rgb565(10, 20, 30));
  s->SetBrightness(256);
  // 8-bit channels 80, 80, 240 doubled and held at 255.
  EXPECT_EQ(PixelAt(*s, 0, 0), Rgb565(20, 40, 31));
  s->SetBrightness(65536 - 1);  // taken as a signed 16-bit value: -1
  EXPECT_EQ(PixelAt(*s, 0, 0), Rgb565(20, 40, 31));
}

TEST(SetBrightness, TheBackBufferScalesItsChannelsDirectly) {
  GraphicsTestApp app;
  app.backBuffer = app.NewSurface();
  ASSERT_TRUE(app.backBuffer->Create(1, 1));
  SetPixel(*app.backBuffer, 0, 0, Rgb565(10, 21, 30));
  app.backBuffer->SetBrightness(128);
  // c * 384 >> 8 on the 5- and 6-bit channels, held at their maximum.
  EXPECT_EQ(PixelAt(*app.backBuffer, 0, 0), Rgb565(15, 31, 31));
}

}  // namespace
