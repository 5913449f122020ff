// Atlas frames: a clipped copy of a rectangle of another surface.
#include <gtest/gtest.h>

#include "engine/graphics/Surface.h"
#include "tests/graphics/SurfaceTestSupport.h"
#include "tests/graphics/TestAllocator.h"

namespace {

// Each pixel has a colour and an alpha of its own, so a copy shifted by one row or column shows
// up. Pixel (3,2) holds colour 1 + 3 + 32 = 36 and alpha 100 + 3 + 20 = 123.
std::unique_ptr<Surface> Atlas() {
  auto s = MakeSurface(6, 4, 0);
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 6; ++x) {
      SetPixel(*s, x, y, static_cast<uint16_t>(1 + x + 16 * y));
      SetAlpha(*s, x, y, static_cast<uint8_t>(100 + x + 10 * y));
    }
  }
  return s;
}

struct SubImageCase {
  int x, y, w, h;
  bool made;
  int left, top, width, height;  // the part of the atlas the frame holds
};

TEST(AttachSubImage, CopiesTheClippedRectangle) {
  // Clipping cuts the rectangle and does not move it: {-1, -1, 3, 3} covers columns and rows -1 to
  // 1, so only 2 x 2 pixels remain. A rectangle with nothing left, or with a zero or negative
  // size, is refused.
  const SubImageCase cases[] = {
      {2, 1, 3, 2, true, 2, 1, 3, 2},   {4, 2, 5, 5, true, 4, 2, 2, 2},
      {-1, -1, 3, 3, true, 0, 0, 2, 2}, {0, 0, 6, 4, true, 0, 0, 6, 4},
      {6, 0, 2, 2, false, 0, 0, 0, 0},  {0, 4, 2, 2, false, 0, 0, 0, 0},
      {-2, 0, 2, 2, false, 0, 0, 0, 0}, {0, 0, 0, 3, false, 0, 0, 0, 0},
      {0, 0, 3, -1, false, 0, 0, 0, 0},
  };
  for (const SubImageCase& c : cases) {
    auto atlas = Atlas();
    Surface frame(nullptr);
    EXPECT_EQ(frame.AttachSubImage(atlas.get(), c.x, c.y, c.w, c.h), c.made)
        << c.x << "," << c.y << " " << c.w << "x" << c.h;
    if (!c.made) {
      EXPECT_EQ(frame.Pixels(), nullptr);
      continue;
    }
    ASSERT_EQ(frame.BufferWidth(), c.width);
    ASSERT_EQ(frame.BufferHeight(), c.height);
    for (int y = 0; y < c.height; ++y) {
      for (int x = 0; x < c.width; ++x) {
        EXPECT_EQ(PixelAt(frame, x, y), PixelAt(*atlas, c.left + x, c.top + y));
        EXPECT_EQ(AlphaAt(frame, x, y), AlphaAt(*atlas, c.left + x, c.top + y));
      }
    }
  }
}

TEST(AttachSubImage, TheFrameOwnsItsCopyAndDraws) {
  auto atlas = Atlas();
  Surface frame(nullptr);
  ASSERT_TRUE(frame.AttachSubImage(atlas.get(), 1, 1, 2, 2));
  atlas.reset();  // the frame does not depend on the atlas any more
  auto dst = MakeSurface(2, 2, kBlack);
  // The copied alpha here is 111, which would blend with the black below; 255 lets the atlas
  // colour arrive unchanged.
  SetAlpha(frame, 0, 0, 255);
  frame.Draw(dst.get(), 0, 0, 0, 0, 0, 0);
  // The frame's corner is atlas pixel (1,1), whose colour is 1 + 1 + 16 = 18.
  EXPECT_EQ(PixelAt(*dst, 0, 0), 1 + 1 + 16);
}

TEST(AttachSubImage, CarriesTheColourKey) {
  auto atlas = MakeSurface(4, 1, Rgb565(1, 2, 3), 255);
  // The one transparent pixel turns into the key colour, and the alpha plane is given up. The
  // frame must take over the key, or this pixel would be drawn in that colour.
  SetAlpha(*atlas, 1, 0, 0);
  atlas->AlphaToColourKey();
  Surface frame(nullptr);
  ASSERT_TRUE(frame.AttachSubImage(atlas.get(), 0, 0, 3, 1));
  EXPECT_TRUE(frame.IsColourKeyed());
  EXPECT_EQ(frame.ColourKey(), 0xF81F);
  EXPECT_EQ(frame.Alpha(), nullptr);
  auto dst = MakeSurface(3, 1, kBlack);
  frame.Draw(dst.get(), 0, 0, 0, 0, 0, 0);
  EXPECT_EQ(AllPixels(*dst), (std::vector<uint16_t>{Rgb565(1, 2, 3), kBlack, Rgb565(1, 2, 3)}));
}

TEST(AttachSubImage, ReplacesWhatTheFrameHad) {
  auto atlas = Atlas();
  auto frame = MakeSurface(9, 9, kWhite);
  ASSERT_TRUE(frame->AttachSubImage(atlas.get(), 0, 0, 1, 1));
  EXPECT_EQ(frame->BufferWidth(), 1);
  EXPECT_EQ(PixelAt(*frame, 0, 0), 1);
}

TEST(AttachSubImage, AFailedCopyLeavesTheFrameAsItWas) {
  for (int failing = 1; failing <= 2; ++failing) {
    auto atlas = Atlas();
    auto frame = MakeSurface(3, 3, kWhite, 77);
    void* pixels = frame->Pixels();
    // Counted after the atlas and the frame exist, so only what the failed attach leaves behind
    // can change the number.
    long before = OutstandingAllocations();
    FailAllocationNumber(failing);
    // When the second allocation fails the first has already succeeded, so it has to be released
    // again, and the frame's old planes may not be given up before both are there.
    EXPECT_FALSE(frame->AttachSubImage(atlas.get(), 0, 0, 2, 2)) << "allocation " << failing;
    FailAllocationNumber(0);
    EXPECT_EQ(OutstandingAllocations(), before);
    EXPECT_EQ(frame->Pixels(), pixels);
    EXPECT_EQ(frame->BufferWidth(), 3);
    EXPECT_EQ(AlphaAt(*frame, 2, 2), 77);
  }
}

}  // namespace
