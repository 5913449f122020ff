/*
 * Exercises the display side of the headless host: raw frame buffer memory, window bitmaps, and
 * the screen that shows one or the other. The tests write through the pointer and strides from
 * QueryRawFrameBuffer, or paint a bitmap into the window, then read the result back as a Picture.
 * Frame buffer writes reach the screen through FlushFrameBuffer, a window paint reaches it
 * directly, and the later of the two is what ReadScreen returns.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "host/headless/HeadlessHost.h"

namespace {

using host::FrameBufferInfo;
using host::FrameBufferLayout;
using host::HeadlessHost;
using host::Picture;

// Writes pixel (x, y) = a value unique to it the way a strided copy does.
void FillThroughStrides(const FrameBufferInfo& info) {
  for (int y = 0; y < info.height; ++y) {
    for (int x = 0; x < info.width; ++x) {
      // The low bit of a stride is masked off, so 3 steps 2 bytes and 481 steps 480, while -480
      // stays as it is. With a negative stride the offset runs backwards from info.pixels, which
      // is the address of pixel (0, 0) and not the lowest address of the buffer.
      uint8_t* at = info.pixels + static_cast<ptrdiff_t>(x) * (info.xStride & ~1) +
                    static_cast<ptrdiff_t>(y) * (info.yStride & ~1);
      // A 240x320 buffer has 76800 indexes, more than 16 bits can hold: index 65536, at (16, 273),
      // is stored as 0. The read-back check must use the same cast.
      uint16_t v = static_cast<uint16_t>(y * info.width + x);
      std::memcpy(at, &v, 2);
    }
  }
}

TEST(HeadlessFrameBufferTest, DefaultMatchesTheScreen) {
  HeadlessHost h;
  FrameBufferInfo info;
  ASSERT_TRUE(h.QueryRawFrameBuffer(info));
  EXPECT_EQ(info.format, 1);
  EXPECT_EQ(info.bitsPerPixel, 16);
  EXPECT_EQ(info.width, 240);
  EXPECT_EQ(info.height, 320);
  EXPECT_EQ(info.xStride, 2);
  EXPECT_EQ(info.yStride, 480);
  // Once the buffer is made unavailable the query must report failure, even though it succeeded
  // before on the same host.
  h.SetRawFrameBufferAvailable(false);
  EXPECT_FALSE(h.QueryRawFrameBuffer(info));
}

TEST(HeadlessFrameBufferTest, ReadBackHonoursEveryStrideLayout) {
  // A layout is width, height, x stride, y stride, with strides in bytes. The column-major panel
  // steps 640 bytes per x, which is one column of 320 two-byte pixels, and 2 bytes per y.
  struct Case {
    const char* what;
    FrameBufferLayout layout;
  } cases[] = {
      {"rows down", {240, 320, 2, 480}},
      {"padded rows", {240, 320, 2, 512}},
      {"rows up (negative y stride)", {240, 320, 2, -480}},
      {"mirrored columns (negative x stride)", {240, 320, -2, 480}},
      {"both negative", {240, 320, -2, -480}},
      {"column-major panel", {240, 320, 640, 2}},
      {"turned panel", {320, 240, -480, 2}},
      {"odd stride bit ignored", {240, 320, 3, 481}},
  };
  for (const Case& c : cases) {
    HeadlessHost h;
    h.SetFrameBufferLayout(c.layout);
    FrameBufferInfo info;
    ASSERT_TRUE(h.QueryRawFrameBuffer(info));
    // The query hands out the strides exactly as set, odd bit included, so code that walks the
    // memory has to do the masking itself.
    EXPECT_EQ(info.xStride, c.layout.xStride) << c.what;
    EXPECT_EQ(info.yStride, c.layout.yStride) << c.what;
    FillThroughStrides(info);
    Picture p = h.ReadFrameBuffer();
    ASSERT_EQ(p.width, c.layout.width) << c.what;
    ASSERT_EQ(p.height, c.layout.height) << c.what;
    // Both loops stop at the first wrong pixel, so a broken layout gives one failure with its name
    // instead of thousands.
    bool same = true;
    for (int y = 0; y < p.height && same; ++y) {
      for (int x = 0; x < p.width && same; ++x) {
        same = p.At(x, y) == static_cast<uint16_t>(y * p.width + x);
      }
    }
    EXPECT_TRUE(same) << c.what;
  }
}

TEST(HeadlessFrameBufferTest, NegativeStridePointsIntoTheAllocation) {
  HeadlessHost h;
  h.SetFrameBufferLayout({240, 320, 2, -480});
  FrameBufferInfo info;
  ASSERT_TRUE(h.QueryRawFrameBuffer(info));
  // Row 0 is the last row of the memory: writing row 0 then row 1 goes upwards.
  uint16_t first = 0x1234, second = 0xABCD;
  std::memcpy(info.pixels, &first, 2);
  // With a y stride of -480, row 1 lies 480 bytes below row 0 in memory, so this write stays
  // inside the buffer.
  std::memcpy(info.pixels - 480, &second, 2);
  Picture p = h.ReadFrameBuffer();
  EXPECT_EQ(p.At(0, 0), 0x1234);
  EXPECT_EQ(p.At(0, 1), 0xABCD);
}

TEST(HeadlessWindowTest, PaintStretchesNearestNeighbourAndClips) {
  HeadlessHost h;
  host::WindowBitmap* bitmap = h.CreateWindowBitmap(2, 2);
  ASSERT_NE(bitmap, nullptr);
  EXPECT_EQ(h.LiveWindowBitmaps(), 1);
  const uint16_t colours[4] = {0xF800, 0x07E0, 0x001F, 0xFFFF};
  std::memcpy(bitmap->pixels, colours, sizeof colours);
  // 2x2 to 4x4 at (238, 0): the right half falls off the 240-wide screen.
  h.PaintWindowBitmap(*bitmap, 236, 0, 4, 4, 2, 2);
  Picture p = h.ReadWindowPicture();
  EXPECT_EQ(p.At(236, 0), 0xF800);
  EXPECT_EQ(p.At(237, 1), 0xF800);
  EXPECT_EQ(p.At(238, 0), 0x07E0);
  EXPECT_EQ(p.At(239, 3), 0xFFFF);
  EXPECT_EQ(p.At(236, 2), 0x001F);
  EXPECT_EQ(p.At(235, 0), 0x0000);
  ASSERT_NE(h.LastPaint(), nullptr);
  EXPECT_EQ(h.LastPaint()->w, 4);
  EXPECT_EQ(h.LastPaint()->source.At(1, 1), 0xFFFF);

  h.PaintWindowBitmap(*bitmap, -1, -1, 2, 2, 2, 2);  // only (1, 1) of the source shows
  EXPECT_EQ(h.ReadWindowPicture().At(0, 0), 0xFFFF);
  h.FillWindowBlack(0, 0, 1, 1);
  EXPECT_EQ(h.ReadWindowPicture().At(0, 0), 0x0000);
  h.DestroyWindowBitmap(bitmap);
  EXPECT_EQ(h.LiveWindowBitmaps(), 0);
  // Two paints were made; the black fill does not count as one.
  EXPECT_EQ(h.PaintCount(), 2);
}

TEST(HeadlessWindowTest, ScreenShowsWhatWasOutputLast) {
  HeadlessHost h;
  FrameBufferInfo info;
  ASSERT_TRUE(h.QueryRawFrameBuffer(info));
  uint16_t red = 0xF800;
  std::memcpy(info.pixels, &red, 2);
  // The write above went straight to memory, so the host learns of it through this call.
  h.FlushFrameBuffer();
  EXPECT_EQ(h.ReadScreen().At(0, 0), 0xF800);
  host::WindowBitmap* bitmap = h.CreateWindowBitmap(240, 320);
  bitmap->pixels[0] = 0x001F;
  h.PaintWindowBitmap(*bitmap, 0, 0, 240, 320, 240, 320);
  EXPECT_EQ(h.ReadScreen().At(0, 0), 0x001F);
  EXPECT_EQ(h.ReadFrameBuffer().At(0, 0), 0xF800);  // painting leaves the frame buffer
  h.FlushFrameBuffer();
  EXPECT_EQ(h.ReadScreen().At(0, 0), 0xF800);
  EXPECT_EQ(h.FlushCount(), 2);
  h.DestroyWindowBitmap(bitmap);
}

TEST(HeadlessWindowTest, BadBitmapSizesGiveNull) {
  HeadlessHost h;
  EXPECT_EQ(h.CreateWindowBitmap(0, 10), nullptr);
  EXPECT_EQ(h.CreateWindowBitmap(10, -1), nullptr);
  h.SetWindowBitmapsFail(true);
  EXPECT_EQ(h.CreateWindowBitmap(10, 10), nullptr);
  // Destroying null has to be harmless, because creation can return null.
  h.DestroyWindowBitmap(nullptr);
}

}  // namespace
