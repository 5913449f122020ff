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
      // Red encodes x, green encodes y, and alpha runs from 10 to 15 in reading order. Pixel (2,
      // 1) is 200, 200, 8 with alpha 15, so swapped axes cannot go unnoticed.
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
      // For (2, 0) in this 3x2 picture the index is 2 upright, (3-1-2)*2 + 0 = 0 in mode 1 and 2*2
      // + (2-1-0) = 5 in mode 2.
      const size_t i = BufferIndex(orientation, 3, 2, x, y);
      EXPECT_EQ(pixels[i], Rgb565(x * 100, y * 200, 8)) << x << "," << y;
      EXPECT_EQ(s->Alpha()[i], 10 + x + 3 * y) << x << "," << y;
    }
  }
  Surface* plane = DecodePngAlpha(&app_, Name("p.png"));
  ASSERT_NE(plane, nullptr);
  // The alpha decoder has to follow the same rule: the alpha of (2, 0) is 10 + 2 = 12.
  EXPECT_EQ(plane->Alpha()[BufferIndex(orientation, 3, 2, 2, 0)], 12);
  delete plane;
}

TEST_P(PlacementTest, JpegPixelsAndAlphaFollowTheOrientationRule) {
  const int orientation = GetParam();
  app_.orientationMode = static_cast<OrientationMode>(orientation);
  // 16x8: the left block dark, the right one light.
  std::vector<uint8_t> grey(16 * 8);
  // JPEG codes blocks of 8x8 pixels, and the edge between dark and light falls on a block border.
  // Each block is flat, which is what lets the checks below ask for exact values.
  for (int i = 0; i < 16 * 8; ++i) grey[i] = i % 16 < 8 ? 16 : 240;
  Serve({{"g.jpg", EncodeJpeg(16, 8, 1, grey, 100)}});
  Surface* s = Keep(DecodeJpeg(&app_, Name("g.jpg")));
  ASSERT_NE(s, nullptr);
  const auto* pixels = static_cast<const uint16_t*>(s->Pixels());
  // Pixel (1, 7) sits at 7*16 + 1 = 113 upright, at (16-1-1)*8 + 7 = 119 in mode 1 and at 1*8 + 0
  // = 8 in mode 2.
  EXPECT_EQ(pixels[BufferIndex(orientation, 16, 8, 1, 7)], Rgb565(16, 16, 16));
  EXPECT_EQ(pixels[BufferIndex(orientation, 16, 8, 15, 0)], Rgb565(240, 240, 240));
  // Given a surface, the alpha decoder fills that surface's plane and returns the same pointer, so
  // pixels and alpha end up together.
  ASSERT_EQ(DecodeJpegAlpha(&app_, Name("g.jpg"), s), s);
  EXPECT_EQ(s->Alpha()[BufferIndex(orientation, 16, 8, 0, 0)], 16);
  EXPECT_EQ(s->Alpha()[BufferIndex(orientation, 16, 8, 14, 6)], 240);
}

INSTANTIATE_TEST_SUITE_P(Orientations, PlacementTest, ::testing::Values(0, 1, 2), OrientationName);

TEST_F(ImageTest, TurnedThreeByTwoPutsItsTopLeftPixelAtBufferRowTwo) {
  app_.orientationMode = OrientationTurned90;
  Serve({{"p.png", EncodePng(3, 2, PngColour::Rgba, Distinct3x2())}});
  Surface* s = Keep(DecodePng(&app_, Name("p.png")));
  ASSERT_NE(s, nullptr);
  ASSERT_EQ(s->BufferWidth(), 2);  // rows of 2 pixels
  ASSERT_EQ(s->BufferHeight(), 3);
  // The index is (3-1-0)*2 + 0 = 4, the first pixel of the last buffer row.
  EXPECT_EQ(static_cast<const uint16_t*>(s->Pixels())[2 * 2 + 0], Rgb565(0, 0, 8));
}

}  // namespace

namespace {

// Upright rows take the vectorised conversion, turned ones the plain loop:
// both must give the same pixel for every logical position.
TEST_F(ImageTest, UprightAndTurnedDecodesAgreeOnEveryPixel) {
  const int w = 37, h = 21;  // not a multiple of any block length
  std::vector<uint8_t> rgb(w * h * 3), rgba(w * h * 4);
  // Arithmetic noise is the same on each run, so a failure can be repeated, and its neighbouring
  // samples differ enough to expose a shifted pixel.
  for (size_t i = 0; i < rgb.size(); ++i) rgb[i] = static_cast<uint8_t>((i * 2654435761u) >> 11);
  for (size_t i = 0; i < rgba.size(); ++i) rgba[i] = static_cast<uint8_t>((i * 40503u) >> 3);
  Serve({{"c.jpg", EncodeJpeg(w, h, 3, rgb, 90)},
         {"g.jpg", EncodeJpeg(w, h, 1, std::vector<uint8_t>(rgb.begin(), rgb.begin() + w * h))},
         {"p.png", EncodePng(w, h, PngColour::Rgba, rgba)}});
  for (const char* name : {"c.jpg", "g.jpg", "p.png"}) {
    // The mode must be set before each load, because the decoder places the pixels by it. Both
    // loads read the same bytes, so JPEG loss cancels out and equality can be exact.
    app_.orientationMode = OrientationNormal;
    Surface* upright = Keep(LoadImage(&app_, Name(name)));
    app_.orientationMode = OrientationTurned90;
    Surface* turned = LoadImage(&app_, Name(name));
    ASSERT_NE(upright, nullptr);
    ASSERT_NE(turned, nullptr);
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        ASSERT_EQ(PixelAt(*upright, x, y), PixelAt(*turned, x, y)) << name << " " << x << "," << y;
        // Only the PNG brings alpha here: no "_a" member is served for the two JPEGs.
        if (upright->Alpha()) {
          ASSERT_EQ(AlphaAt(*upright, x, y), AlphaAt(*turned, x, y));
        }
      }
    }
    delete turned;
  }
  // And the PNG's upright pixels are exactly the packing of its samples.
  app_.orientationMode = OrientationNormal;
  Surface* png = Keep(DecodePng(&app_, Name("p.png")));
  for (int i = 0; i < w * h; ++i) {
    const uint8_t* s = &rgba[i * 4];
    // With the upright layout the buffer index equals the sample order, y*37 + x, so the source
    // can be compared without BufferIndex. PNG is lossless, which allows exact equality with the
    // input.
    ASSERT_EQ(static_cast<const uint16_t*>(png->Pixels())[i], Rgb565(s[0], s[1], s[2])) << i;
    ASSERT_EQ(png->Alpha()[i], s[3]) << i;
  }
}

}  // namespace
