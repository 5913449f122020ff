// Tinted and additive draws, their saturation, and colour-keyed pictures.
#include <gtest/gtest.h>

#include <random>

#include "engine/graphics/Surface.h"
#include "engine/graphics/SurfaceRoutines.h"
#include "tests/graphics/SurfaceTestSupport.h"

namespace {

// Both the pixels and the alpha plane come from one generator, so the same size and seed give the
// same surface each time. Pixel and alpha are drawn in turn; swapping the two lines changes the
// picture but not that property.
std::unique_ptr<Surface> Noise(int w, int h, unsigned seed) {
  std::mt19937 random(seed);
  auto s = MakeSurface(w, h, 0);
  for (int i = 0; i < w * h; ++i) {
    static_cast<uint16_t*>(s->Pixels())[i] = static_cast<uint16_t>(random());
    s->Alpha()[i] = static_cast<uint8_t>(random());
  }
  return s;
}

TEST(TintedDraw, WhiteTintDrawsLikeThePlainSubRect) {
  // The offset is added to each pixel's alpha, so -200 leaves at most 55 and reaches the weak end
  // of the blend.
  for (int offset : {0, -40, -200}) {
    auto src = Noise(20, 9, 7);
    // Both destinations use seed 8 and so start equal; a difference afterwards can only come from
    // the draws.
    auto plain = Noise(20, 9, 8), tinted = Noise(20, 9, 8);
    src->DrawSubRect(plain.get(), 1, 2, 15, 5, 3, 1, offset);
    src->DrawSubRectTinted(tinted.get(), 255, 255, 255, 1, 2, 15, 5, 3, 1, offset);
    EXPECT_EQ(AllPixels(*tinted), AllPixels(*plain)) << "offset " << offset;
  }
}

TEST(TintedDraw, BlendsTheTintedSourceEvenAtFullAlpha) {
  auto src = MakeSurface(9, 1, kWhite, 255);
  auto dst = MakeSurface(9, 1, kBlack);
  // Blue 254 keeps this from being the pure white tint, which must match the plain draw. It still
  // reduces to 31, so white becomes 31 * 31 >> 5 = 30 and 63 * 63 >> 6 = 62, and 255 then blends
  // as 30 * 255 >> 8 = 29 instead of copying.
  src->DrawSubRectTinted(dst.get(), 255, 255, 254, 0, 0, 0, 0, 0, 0, 0);
  // Tinted (30, 62, 30), then rule L at 255.
  EXPECT_EQ(AllPixels(*dst), std::vector<uint16_t>(9, Rgb565(29, 61, 29)));
}

TEST(TintedDraw, MultipliesEachChannelByItsTint) {
  auto src = MakeSurface(9, 1, Rgb565(20, 40, 10), 128);
  auto dst = MakeSurface(9, 1, Rgb565(2, 4, 6));
  src->DrawSubRectTinted(dst.get(), 128, 64, 255, 0, 0, 0, 0, 0, 0, -28);
  // Tint (16, 16, 31): t = (20*16 >> 5, 40*16 >> 6, 10*31 >> 5) = (10, 10, 9); a = 100.
  auto blend = [](int d, int s) { return d + ((s - d) * 100 >> 8); };
  // The blend works out to (5, 6, 7): 2 + (8 * 100 >> 8), 4 + (6 * 100 >> 8) and 6 + (3 * 100 >>
  // 8).
  EXPECT_EQ(PixelAt(*dst, 8, 0), Rgb565(blend(2, 10), blend(4, 10), blend(6, 9)));
}

TEST(TintedDraw, KeyedPicturesAreNotTinted) {
  auto src = MakeSurface(4, 1, kWhite, 255);
  src->AlphaToColourKey();
  auto dst = MakeSurface(4, 1, kBlack);
  // Black must remain: an untinted draw would leave white and a tinted one red, so the keyed
  // picture is skipped altogether.
  src->DrawSubRectTinted(dst.get(), 255, 0, 0, 0, 0, 0, 0, 0, 0, 0);
  EXPECT_EQ(AllPixels(*dst), std::vector<uint16_t>(4, kBlack));
}

TEST(AdditiveSubRect, EachChannelSaturatesOnItsOwn) {
  auto src = MakeSurface(10, 1, Rgb565(31, 10, 5), 255);
  auto dst = MakeSurface(10, 1, Rgb565(20, 10, 5));
  // Alpha 255 adds the whole channel: 10 + 10 is 20, where a 255/256 share would give 19. Red
  // reaches 51 and is held at 31 without disturbing green.
  src->DrawSubRectAdditive(dst.get(), 0, 0, 0, 0, 0, 0, 0);
  EXPECT_EQ(AllPixels(*dst), std::vector<uint16_t>(10, Rgb565(31, 20, 10)));
}

TEST(AdditiveSubRect, WeakAlphaAddsAPart) {
  auto src = MakeSurface(10, 1, Rgb565(16, 32, 16), 128);
  auto dst = MakeSurface(10, 1, Rgb565(1, 1, 1));
  src->DrawSubRectAdditive(dst.get(), 0, 0, 0, 0, 0, 0, 0);
  // Half of the source is added: 1 + (16 * 128 >> 8) = 9 and 1 + (32 * 128 >> 8) = 17.
  EXPECT_EQ(PixelAt(*dst, 9, 0), Rgb565(9, 17, 9));
}

struct AdditiveCase {
  int r, g, b;  // colour argument
  int alphaByte;
  uint16_t before;
  uint16_t after;
};

TEST(AdditiveImage, SpreadFormSaturation) {
  const AdditiveCase cases[] = {
      // Red overflows: the pixel turns white (green's lowest bit is dropped).
      {255, 0, 0, 255, Rgb565(31, 0, 0), Rgb565(31, 62, 31)},
      // Green overflows: green and blue saturate, red keeps its sum.
      {0, 255, 0, 255, Rgb565(3, 63, 0), Rgb565(3, 62, 31)},
      // Blue overflows alone.
      {0, 0, 255, 255, Rgb565(3, 8, 31), Rgb565(3, 8, 31)},
      // Weight 255 >> 4 = 15: 16 * 15 >> 4 = 15 added to each five-bit field.
      {128, 128, 128, 255, Rgb565(1, 2, 1), Rgb565(16, 32, 16)},
      // Weight 128 >> 4 = 8.
      {80, 80, 80, 128, Rgb565(1, 3, 1), Rgb565(6, 12, 6)},
      // No colour still drops the destination's lowest green bit.
      {0, 0, 0, 255, Rgb565(1, 63, 1), Rgb565(1, 62, 1)},
      // Alpha 0 leaves the pixel.
      {255, 255, 255, 0, Rgb565(1, 63, 1), Rgb565(1, 63, 1)},
  };
  for (const AdditiveCase& c : cases) {
    // The source pixel is black, so any brightening comes from the colour arguments, with the
    // alpha byte supplying only the weight.
    auto src = MakeSurface(1, 1, kBlack, c.alphaByte);
    auto dst = MakeSurface(1, 1, c.before);
    src->DrawAdditive(dst.get(), c.r, c.g, c.b, 0, 0, 0, 0, 0, 0);
    EXPECT_EQ(PixelAt(*dst, 0, 0), c.after)
        << std::hex << "colour " << c.r << "," << c.g << "," << c.b << " over " << c.before;
  }
}

TEST(AdditiveImage, SaturatingAddOnTheSpreadWord) {
  // Red 31 + 31 * 15 >> 4 overflows bit 25: everything below becomes ones.
  EXPECT_EQ(SaturatingAdd565(31u << 20, 31u << 20, 15), 0x1FFFFFFu);
  // The middle field gives (16 * 15 >> 4) + 20 = 35, above 31, so it and the bits below fill while
  // the field at bit 20 stays clear.
  EXPECT_EQ(SaturatingAdd565(16u << 10, 20u << 10, 15), 0x7FFFu);
  // The weight belongs to the first argument: (2 * 8 >> 4) + 3 = 4. Weighting the second would
  // give 3.
  EXPECT_EQ(SaturatingAdd565(2, 3, 8), 4u);
}

TEST(KeyedPicture, KeyPixelsAreTransparentToEveryKeyAwareDraw) {
  auto src = MakeSurface(10, 1, Rgb565(1, 2, 3), 255);
  // The conversion to a key takes its transparency from the alpha plane, so this has to be set
  // beforehand.
  SetAlpha(*src, 2, 0, 0);
  SetPixel(*src, 5, 0, 0xF81F);  // magenta drawn by the artist is transparent too
  src->AlphaToColourKey();
  for (int offset : {0, -5, -100}) {
    auto dst = MakeSurface(10, 1, kBlack);
    src->Draw(dst.get(), 0, 0, 0, 0, 0, offset);
    EXPECT_EQ(PixelAt(*dst, 2, 0), kBlack);
    EXPECT_EQ(PixelAt(*dst, 5, 0), kBlack);
    // Only a difference from black is asked for, because the shade varies with the offset. At a =
    // 155 green still leaves 2 * 155 >> 8 = 1.
    EXPECT_NE(PixelAt(*dst, 0, 0), kBlack) << "offset " << offset;
  }
  auto dst = MakeSurface(10, 1, kBlack);
  src->DrawMask(dst.get(), 255, 255, 255, 0, 0, 0, 0, 0, 0);
  EXPECT_EQ(PixelAt(*dst, 2, 0), kBlack);
  EXPECT_EQ(PixelAt(*dst, 0, 0), kWhite);
}

TEST(KeyedPicture, FadesAtOneAlpha) {
  auto src = MakeSurface(10, 1, kWhite, 255);
  src->AlphaToColourKey();
  auto dst = MakeSurface(10, 1, kBlack);
  src->Draw(dst.get(), 0, 0, 0, 0, 0, -127);  // a = 128
  EXPECT_EQ(PixelAt(*dst, 9, 0), Rgb565(15, 31, 15));
  dst = MakeSurface(10, 1, kBlack);
  // A plain blend would leave 31 * 10 >> 8 = 1, so black shows that weak alphas are cut off.
  src->Draw(dst.get(), 0, 0, 0, 0, 0, -245);  // a = 10: nothing
  EXPECT_EQ(PixelAt(*dst, 9, 0), kBlack);
  // Blending at 245 would give 29 in red; white shows that the mask writes its colour outright
  // here.
  src->DrawMask(dst.get(), 255, 255, 255, 0, 0, 0, 0, 0, -10);  // a = 245 writes
  EXPECT_EQ(PixelAt(*dst, 9, 0), kWhite);
}

}  // namespace
