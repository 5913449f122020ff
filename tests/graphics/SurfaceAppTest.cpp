// A surface takes its layout, orientation and colour key from its application.
#include <gtest/gtest.h>

#include <memory>

#include "engine/graphics/Surface.h"
#include "tests/graphics/GraphicsTestApp.h"
#include "tests/graphics/SurfaceTestSupport.h"

namespace {

TEST(SurfaceOfAnApplication, IsRgb565) {
  GraphicsTestApp app;
  std::unique_ptr<Surface> s(app.NewSurface());
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->App(), &app);
  EXPECT_EQ(s->Format(), kPixelFormat565);
  EXPECT_EQ(s->BitsPerPixel(), 16);
  EXPECT_EQ(s->BytesPerPixel(), 2);
  EXPECT_EQ(s->Pixels(), nullptr);
  EXPECT_EQ(s->Alpha(), nullptr);
  EXPECT_FALSE(s->IsColourKeyed());
}

// The application changes its mode after making the surface, so the 1 read back can come only from
// a value taken at construction.
TEST(SurfaceOfAnApplication, CopiesTheOrientationAtConstruction) {
  GraphicsTestApp app;
  app.orientationMode = OrientationTurned90;
  std::unique_ptr<Surface> s(app.NewSurface());
  app.orientationMode = OrientationNormal;
  EXPECT_EQ(s->Orientation(), 1);
}

// Alpha below the threshold is keyed and alpha equal to it is kept: with 200, the pixel of alpha
// 199 takes the key and the one of 200 stays white. The key is given as 8-bit channels and packed
// to RGB565, so green 255 becomes 63.
TEST(SurfaceOfAnApplication, KeysWithTheApplicationsColourAndThreshold) {
  GraphicsTestApp app;
  app.colourKeyThreshold = 200;
  app.colourKeyRed = 0;
  app.colourKeyGreen = 255;
  app.colourKeyBlue = 0;
  std::unique_ptr<Surface> s(app.NewSurface());
  ASSERT_TRUE(s->Create(2, 1));
  SetPixel(*s, 0, 0, kWhite);
  SetPixel(*s, 1, 0, kWhite);
  SetAlpha(*s, 0, 0, 199);
  SetAlpha(*s, 1, 0, 200);
  s->AlphaToColourKey();
  EXPECT_EQ(PixelAt(*s, 0, 0), Rgb565(0, 63, 0));
  EXPECT_EQ(PixelAt(*s, 1, 0), kWhite);
  EXPECT_EQ(s->ColourKey(), Rgb565(0, 63, 0));
}

// With no application the default key applies. Red and blue are full and green is zero, which in
// four bits a channel packs to 0x0F0F.
TEST(SurfaceOfAnApplication, TwelveBitKeysPackAs444) {
  Surface s(nullptr, kPixelFormat444, 12);
  ASSERT_TRUE(s.Create(1, 1));
  s.Alpha()[0] = 0;
  s.AlphaToColourKey();
  EXPECT_EQ(s.ColourKey(), 0x0F0F);
}

}  // namespace
