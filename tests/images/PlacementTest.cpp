// Pictures land in their buffers already turned for the surface's
// orientation: (x, y) goes to y*W + x, (W-1-x)*H + y or x*H + (H-1-y).
#include <vector>

#include "engine/graphics/ImageLoader.h"
#include "tests/images/ImageTestSupport.h"

namespace {

// 3x2, every pixel its own colour and alpha.
std::vector<uint8_t> Distinct3x2() {
  std::vector<uint8_t> p;
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 3; ++x) {
      p.insert(p.end(), {static_cast<uint8_t>(x * 100), static_cast<uint8_t>(y * 200), 8,
                         static_cast<uint8_t>(10 + x + 3 * y)});
    }
  }
  return p;
}

class PlacementTest : public ImageTest, public ::testing::WithParamInterface<int> {};

TEST_P(PlacementTest, PngPixelsAndAlphaFollowTheOrientationRule) {
  const int orientation = GetParam();
  app_.orientationMode = static_cast<OrientationMode>(orientation);
  Serve({{"p.png", EncodePng(3, 2, PngColour::Rgba, Distinct3x2())}});
  Surface* s = Keep(DecodePng(&app_, Name("p.png")));
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->Width(), 3);
  EXPECT_EQ(s->Height(), 2);
  EXPECT_EQ(s->BufferWidth(), orientation == 0 ? 3 : 2);
  const auto* pixels = static_cast<const uint16_t*>(s->Pixels());
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 3; ++x) {
      const size_t i = BufferIndex(orientation, 3, 2, x, y);
      EXPECT_EQ(pixels[i], Rgb565(x * 100, y * 200, 8)) << x << "," << y;
      EXPECT_EQ(s->Alpha()[i], 10 + x + 3 * y) << x << "," << y;
    }
  }
  Surface* plane = DecodePngAlpha(&app_, Name("p.png"));
  ASSERT_NE(plane, nullptr);
  EXPECT_EQ(plane->Alpha()[BufferIndex(orientation, 3, 2, 2, 0)], 12);
  delete plane;
}

TEST_P(PlacementTest, JpegPixelsAndAlphaFollowTheOrientationRule) {
  const int orientation = GetParam();
  app_.orientationMode = static_cast<OrientationMode>(orientation);
  // 16x8: the left block dark, the right one light.
  std::vector<uint8_t> grey(16 * 8);
  for (int i = 0; i < 16 * 8; ++i) grey[i] = i % 16 < 8 ? 16 : 240;
  Serve({{"g.jpg", EncodeJpeg(16, 8, 1, grey, 100)}});
  Surface* s = Keep(DecodeJpeg(&app_, Name("g.jpg")));
  ASSERT_NE(s, nullptr);
  const auto* pixels = static_cast<const uint16_t*>(s->Pixels());
  EXPECT_EQ(pixels[BufferIndex(orientation, 16, 8, 1, 7)], Rgb565(16, 16, 16));
  EXPECT_EQ(pixels[BufferIndex(orientation, 16, 8, 15, 0)], Rgb565(240, 240, 240));
  ASSERT_EQ(DecodeJpegAlpha(&app_, Name("g.jpg"), s), s);
  EXPECT_EQ(s->Alpha()[BufferIndex(orientation, 16, 8, 0, 0)], 16);
  EXPECT_EQ(s->Alpha()[BufferIndex(orientation, 16, 8, 14, 6)], 240);
}

INSTANTIATE_TEST_SUITE_P(Orientations, PlacementTest, ::testing::Values(0, 1, 2));

TEST_F(ImageTest, TurnedThreeByTwoPutsItsTopLeftPixelAtBufferRowTwo) {
  app_.orientationMode = OrientationTurned90;
  Serve({{"p.png", EncodePng(3, 2, PngColour::Rgba, Distinct3x2())}});
  Surface* s = Keep(DecodePng(&app_, Name("p.png")));
  ASSERT_NE(s, nullptr);
  ASSERT_EQ(s->BufferWidth(), 2);  // rows of 2 pixels
  ASSERT_EQ(s->BufferHeight(), 3);
  EXPECT_EQ(static_cast<const uint16_t*>(s->Pixels())[2 * 2 + 0], Rgb565(0, 0, 8));
}

}  // namespace
