// The layouts the game never reports share the 565 code paths; these check
// what differs: channel widths, the byte formats' thresholds and rule D.
#include <gtest/gtest.h>

#include "engine/graphics/Surface.h"
#include "tests/graphics/SurfaceTestSupport.h"

namespace {

// Gives the three colour bytes one value, so tests using it need not care about channel order.
// Returns null if the surface cannot be created.
std::unique_ptr<Surface> Bytes(PixelFormat format, int bits, int w, int h, uint8_t value,
                               int alpha) {
  auto s = std::make_unique<Surface>(nullptr, format, bits);
  if (!s->Create(w, h)) return nullptr;
  auto* p = static_cast<uint8_t*>(s->Pixels());
  const int bpp = s->BytesPerPixel();
  for (int i = 0; i < w * h; ++i) {
    for (int k = 0; k < 3; ++k) p[i * bpp + k] = value;
    // Four-byte pixels carry alpha in their last byte; the others keep it in the separate plane.
    if (bpp == 4)
      p[i * bpp + 3] = static_cast<uint8_t>(alpha);
    else
      s->Alpha()[i] = static_cast<uint8_t>(alpha);
  }
  return s;
}

uint8_t Byte(const Surface& s, int i, int k) {
  return static_cast<const uint8_t*>(s.Pixels())[i * s.BytesPerPixel() + k];
}

TEST(OtherFormats, Blit555BlendsFiveBitChannels) {
  Surface src(nullptr, kPixelFormat555, 15), dst(nullptr, kPixelFormat555, 15);
  ASSERT_TRUE(src.Create(9, 1));
  ASSERT_TRUE(dst.Create(9, 1));
  src.Clear(255, 255, 255);
  dst.Clear(0, 0, 0);
  for (int i = 0; i < 9; ++i) src.Alpha()[i] = 128;
  src.Blit(&dst, 0, 0, 0, 0, 0);
  // Each channel is 31 * 128 >> 8 = 15, read from the last of the nine pixels.
  EXPECT_EQ(static_cast<uint16_t*>(dst.Pixels())[8], 15 << 10 | 15 << 5 | 15);
}

TEST(OtherFormats, Blit24DrawsAboveEightAndCopiesAbove246) {
  // The shift rounds down, also for negative values: at 9, -1800 >> 8 is -8 and gives 192; at 246,
  // -49200 >> 8 is -193 and gives 7. At 8 the destination stays 200, and at 247 the source's 0 is
  // copied.
  const struct {
    int alpha;
    uint8_t expected;
  } cases[] = {
      {8, 200}, {9, 200 + ((0 - 200) * 9 >> 8)}, {246, 200 + ((0 - 200) * 246 >> 8)}, {247, 0}};
  for (auto format : {kPixelFormat24, kPixelFormat32}) {
    for (const auto& c : cases) {
      auto src = Bytes(format, format == kPixelFormat24 ? 24 : 32, 2, 1, 0, c.alpha);
      // Alpha 77 matches none of the source alphas, so a copied fourth byte would show.
      auto dst = Bytes(format, format == kPixelFormat24 ? 24 : 32, 2, 1, 200, 77);
      src->Blit(dst.get(), 0, 0, 0, 0, 0);
      for (int k = 0; k < 3; ++k) EXPECT_EQ(Byte(*dst, 1, k), c.expected) << "alpha " << c.alpha;
      if (format == kPixelFormat32) {
        EXPECT_EQ(Byte(*dst, 1, 3), 77);  // its own fourth byte
      }
    }
  }
}

TEST(OtherFormats, Scaled24UsesTheDividingRule) {
  auto src = Bytes(kPixelFormat24, 24, 1, 1, 0, 128);
  auto dst = Bytes(kPixelFormat24, 24, 1, 1, 255, 255);
  src->DrawScaled(dst.get(), 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
  // 255 * 128 / 255 is exactly 128, which leaves 127.
  EXPECT_EQ(Byte(*dst, 0, 0), 255 - 255 * 128 / 255);
}

TEST(OtherFormats, Mask24WritesTheColourBytesInTheirOrder) {
  auto src = Bytes(kPixelFormat24, 24, 1, 1, 0, 255);
  auto dst = Bytes(kPixelFormat24, 24, 1, 1, 0, 255);
  src->DrawMask(dst.get(), 10, 20, 30, 0, 0, 0, 0, 0, 0);
  // The colour arguments are red, green, blue, but blue is stored first, so 30 lands in byte 0.
  EXPECT_EQ(Byte(*dst, 0, 0), 30);
  EXPECT_EQ(Byte(*dst, 0, 1), 20);
  EXPECT_EQ(Byte(*dst, 0, 2), 10);
}

TEST(OtherFormats, SubRectOf444BlendsFourBitChannels) {
  Surface src(nullptr, kPixelFormat444, 12), dst(nullptr, kPixelFormat444, 12);
  ASSERT_TRUE(src.Create(10, 1));
  ASSERT_TRUE(dst.Create(10, 1));
  // An even pixel count: the 444 fill writes pixel pairs.
  src.Clear(255, 255, 255);
  dst.Clear(0, 0, 0);
  for (int i = 0; i < 10; ++i) src.Alpha()[i] = 128;
  src.Draw(&dst, 0, 0, 0, 0, 0, 0);
  // Each four-bit channel becomes 15 * 128 >> 8 = 7, and the unused top four bits stay zero.
  EXPECT_EQ(static_cast<uint16_t*>(dst.Pixels())[9], 0x0777);
}

TEST(OtherFormats, DrawsBetweenLayoutsOfDifferentSizesDoNothing) {
  auto bytes = Bytes(kPixelFormat24, 24, 4, 4, 9, 255);
  auto words = MakeSurface(4, 4, kBlack);
  // Pixels take three bytes on one side and two on the other, so the draws must refuse in both
  // directions, as must the plain copy.
  bytes->Blit(words.get(), 0, 0, 0, 0, 0);
  words->Blit(bytes.get(), 0, 0, 0, 0, 0);
  bytes->CopyPixelsTo(words.get(), 0, 0, 0, 0);
  EXPECT_EQ(AllPixels(*words), std::vector<uint16_t>(16, kBlack));
  // The last pixel still holds its 9, so the word surface was not drawn over it.
  EXPECT_EQ(Byte(*bytes, 15, 0), 9);
}

}  // namespace
