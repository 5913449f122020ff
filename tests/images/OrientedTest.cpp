// Copies and new surfaces for a turned screen: positions are logical, the
// buffers are turned.
#include "engine/graphics/Oriented.h"
#include "tests/images/ImageTestSupport.h"

namespace {

// Writes one logical pixel into both planes at the same buffer index. The surface must already
// have pixels and an alpha plane, as neither pointer is checked.
void WriteLogical(Surface& s, int x, int y, uint16_t v, uint8_t a) {
  const size_t i = BufferIndex(s.Orientation(), s.Width(), s.Height(), x, y);
  static_cast<uint16_t*>(s.Pixels())[i] = v;
  s.Alpha()[i] = a;
}

class OrientedTest : public ImageTest, public ::testing::WithParamInterface<int> {
 protected:
  // The mode is set before the test body runs, so the surfaces created there are laid out for the
  // orientation under test.
  void SetUp() override { app_.orientationMode = static_cast<OrientationMode>(GetParam()); }
};

TEST_P(OrientedTest, CreateOrientedTurnsTheBufferOnly) {
  Surface s(&app_);
  ASSERT_TRUE(CreateOriented(&app_, &s, 7, 3));
  EXPECT_EQ(s.Width(), 7);
  EXPECT_EQ(s.Height(), 3);
  // Modes 1 and 2 swap the sides: a logical 7x3 surface has rows of 3 pixels, while Width() still
  // says 7.
  EXPECT_EQ(s.BufferWidth(), GetParam() == 0 ? 7 : 3);
  EXPECT_FALSE(CreateOriented(nullptr, &s, 7, 3));
  EXPECT_FALSE(CreateOriented(&app_, nullptr, 7, 3));
}

TEST_P(OrientedTest, BlitOrientedLandsAtTheLogicalPosition) {
  Surface* dst = Keep(CreateOrientedSurface(&app_, 10, 6, true));
  ASSERT_NE(dst, nullptr);
  dst->Clear(0, 0, 0);
  // One alpha byte per pixel, 10 * 6 = 60, whichever way the buffer is turned.
  std::memset(dst->Alpha(), 0, 60);
  Surface src(&app_);
  ASSERT_TRUE(CreateOriented(&app_, &src, 3, 2));
  for (int y = 0; y < 2; ++y) {
    // The six pixels get the values 100 to 105, so a mirrored or transposed copy shows up as a
    // wrong number and not only as a wrong area.
    for (int x = 0; x < 3; ++x) WriteLogical(src, x, y, static_cast<uint16_t>(100 + y * 3 + x), 50);
  }
  // Colour and alpha are copied by separate calls, which need the same position to stay aligned.
  BlitOriented(&app_, &src, dst, 4, 1, 0, 0);
  BlitAlphaOriented(&app_, &src, dst, 4, 1, 0, 0);
  for (int y = 0; y < 6; ++y) {
    for (int x = 0; x < 10; ++x) {
      const bool inside = x >= 4 && x < 7 && y >= 1 && y < 3;
      // Logical (5, 2) comes from source pixel (1, 1): 100 + 1 * 3 + 1 = 104.
      EXPECT_EQ(PixelAt(*dst, x, y), inside ? 100 + (y - 1) * 3 + (x - 4) : 0) << x << "," << y;
      EXPECT_EQ(AlphaAt(*dst, x, y), inside ? 50 : 0) << x << "," << y;
    }
  }
}

TEST_P(OrientedTest, CreateOrientedSurfaceDropsTheAlphaUnlessKept) {
  Surface* kept = Keep(CreateOrientedSurface(&app_, 5, 4, true));
  ASSERT_NE(kept, nullptr);
  EXPECT_NE(kept->Alpha(), nullptr);
  EXPECT_EQ(kept->Width(), 5);
  Surface* plain = CreateOrientedSurface(&app_, 5, 4, false);
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(plain->Alpha(), nullptr);
  EXPECT_EQ(plain->Height(), 4);
  delete plain;
  EXPECT_EQ(CreateOrientedSurface(nullptr, 5, 4, true), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Orientations, OrientedTest, ::testing::Values(0, 1, 2), OrientationName);

// The buffer positions themselves, for one turned screen.
TEST_F(ImageTest, BlitOrientedUsesTheTurnedBufferPosition) {
  app_.orientationMode = OrientationTurned90;
  Surface* dst = Keep(CreateOrientedSurface(&app_, 10, 6, false));
  dst->Clear(0, 0, 0);
  Surface src(&app_);
  ASSERT_TRUE(CreateOriented(&app_, &src, 3, 2));
  src.Clear(255, 255, 255);
  BlitOriented(&app_, &src, dst, 4, 1, 0, 0);
  // At buffer (y, destination buffer height - source buffer height - x).
  const auto* p = static_cast<const uint16_t*>(dst->Pixels());
  const int bw = dst->BufferWidth();
  EXPECT_EQ(bw, 6);
  // The turned source is 2 wide and 3 high and covers columns 1 to 2 of rows 3 to 5, so its first
  // pixel is at 3 * 6 + 1 = 19. The next two checks look just left of it and just above it.
  EXPECT_EQ(p[(10 - 3 - 4) * bw + 1], 0xFFFF);
  EXPECT_EQ(p[(10 - 3 - 4) * bw + 0], 0);
  EXPECT_EQ(p[(10 - 3 - 4 - 1) * bw + 1], 0);
}

TEST_F(ImageTest, UnknownOrientationCopiesNothing) {
  Surface* dst = Keep(CreateOrientedSurface(&app_, 4, 4, false));
  dst->Clear(0, 0, 0);
  Surface src(&app_);
  ASSERT_TRUE(src.Create(2, 2));
  src.Clear(255, 255, 255);
  // Set after both surfaces exist, so the blit alone meets the unknown mode. An upright copy would
  // have turned buffer pixel 0 white.
  app_.orientationMode = static_cast<OrientationMode>(3);
  BlitOriented(&app_, &src, dst, 0, 0, 0, 0);
  EXPECT_EQ(static_cast<const uint16_t*>(dst->Pixels())[0], 0);
}

}  // namespace
