// Creation, attached and borrowed planes, ownership and the plane copies.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/graphics/Surface.h"
#include "engine/base/EngineAlloc.h"
#include "tests/graphics/SurfaceTestSupport.h"
#include "tests/graphics/TestAllocator.h"

namespace {

// The plane comes from the engine's allocator because an accepted one passes to the surface, while
// a refused one has to go back through EngineFree in the test.
uint8_t* NewPlane(int bytes, uint8_t value) {
  auto* p = static_cast<uint8_t*>(EngineAlloc(bytes));
  std::memset(p, value, bytes);
  return p;
}

// A 16-bit surface keeps alpha in a plane of its own, one byte a pixel: 7 x 3 gives the 21 bytes
// checked here.
TEST(SurfacePlanes, CreateGivesAnOpaqueAlphaPlaneOfTheBufferSize) {
  Surface s(nullptr);
  ASSERT_TRUE(s.Create(7, 3));
  EXPECT_EQ(s.BufferWidth(), 7);
  EXPECT_EQ(s.BufferHeight(), 3);
  EXPECT_EQ(s.BitsPerPixel(), 16);
  EXPECT_EQ(s.Format(), kPixelFormat565);
  ASSERT_NE(s.Alpha(), nullptr);
  for (int i = 0; i < 21; ++i) EXPECT_EQ(s.Alpha()[i], 255);
}

// Alpha and pixels are one buffer of 4 x 4 x 4 = 64 bytes, cleared to zero. Its alpha therefore
// starts at 0, not at 255 as in the separate plane of a 16-bit surface.
TEST(SurfacePlanes, FourBytePixelsCarryTheirOwnAlpha) {
  Surface s(nullptr, kPixelFormat32, 32);
  ASSERT_TRUE(s.Create(4, 4));
  EXPECT_EQ(s.Alpha(), s.Pixels());
  const auto* p = static_cast<const uint8_t*>(s.Pixels());
  for (int i = 0; i < 64; ++i) EXPECT_EQ(p[i], 0);
  long before = OutstandingAllocations();
  s.Release();
  EXPECT_EQ(OutstandingAllocations(), before - 1);  // one shared buffer, freed once
}

TEST(SurfacePlanes, FailedCreateLeavesNoPlanesAndNoSize) {
  // Create allocates two planes for this layout, so failing the first and then the second covers
  // both. In the second round one new plane already exists when the failure comes, and it must be
  // given back too.
  for (int failing = 1; failing <= 2; ++failing) {
    Surface s(nullptr);
    ASSERT_TRUE(s.Create(8, 8));
    long before = OutstandingAllocations();
    // Armed only after the 8 x 8 Create, so that the count starts with the allocations of the 16 x
    // 16 one.
    FailAllocationNumber(failing);
    EXPECT_FALSE(s.Create(16, 16)) << "allocation " << failing;
    FailAllocationNumber(0);
    EXPECT_EQ(s.Pixels(), nullptr);
    EXPECT_EQ(s.Alpha(), nullptr);
    EXPECT_EQ(s.BufferWidth(), 0);
    EXPECT_EQ(s.BufferHeight(), 0);
    EXPECT_EQ(OutstandingAllocations(), before - 2) << "the old planes are gone, nothing new kept";
  }
}

TEST(SurfacePlanes, AttachAlphaOfAnotherSizeIsRefused) {
  Surface s(nullptr);
  ASSERT_TRUE(s.Create(10, 10));
  uint8_t* oldAlpha = s.Alpha();
  uint8_t* plane = NewPlane(5 * 10, 7);
  EXPECT_FALSE(s.AttachAlpha(plane, 5, 10));
  EXPECT_EQ(s.Alpha(), oldAlpha);
  EXPECT_EQ(s.BufferWidth(), 10);
  EngineFree(plane);  // refused buffers stay the caller's

  uint8_t* fitting = NewPlane(100, 7);
  // Once accepted, the plane belongs to the surface, so the test does not free it.
  EXPECT_TRUE(s.AttachAlpha(fitting, 10, 10));
  EXPECT_EQ(s.Alpha(), fitting);
}

TEST(SurfacePlanes, AttachPixelsOfAnotherSizeThanTheAlphaIsRefused) {
  Surface s(nullptr);
  ASSERT_TRUE(s.Create(4, 4));
  void* oldPixels = s.Pixels();
  uint8_t* pixels = NewPlane(8 * 4 * 2, 0);
  EXPECT_FALSE(s.AttachPixels(pixels, 8, 4));
  EXPECT_EQ(s.Pixels(), oldPixels);
  EngineFree(pixels);

  s.FreeAlpha();  // without the other plane any size goes
  uint8_t* wide = NewPlane(8 * 4 * 2, 0);
  EXPECT_TRUE(s.AttachPixels(wide, 8, 4));
  EXPECT_EQ(s.BufferWidth(), 8);
  uint8_t* narrowAlpha = NewPlane(4 * 4, 0);
  // The attached pixels now set the size to 8 x 4, and the check works the other way round: a 4 x
  // 4 alpha plane no longer fits.
  EXPECT_FALSE(s.AttachAlpha(narrowAlpha, 4, 4));
  EngineFree(narrowAlpha);
}

// Attach takes the logical size. With orientation 1 the sides are swapped for the buffer, so 100 x
// 50 is recorded as 50 wide and 100 high, while Width and Height still give 100 and 50.
TEST(SurfacePlanes, AttachOnATurnedSurfaceRecordsTheTurnedBuffer) {
  Surface s(nullptr);
  s.SetOrientation(1);
  uint8_t* pixels = NewPlane(100 * 50 * 2, 0);
  ASSERT_TRUE(s.AttachPixels(pixels, 100, 50));
  EXPECT_EQ(s.BufferWidth(), 50);
  EXPECT_EQ(s.BufferHeight(), 100);
  EXPECT_EQ(s.Width(), 100);
  EXPECT_EQ(s.Height(), 50);
  // The alpha plane of the same logical size fits; the buffer-sized one does not.
  uint8_t* wrong = NewPlane(5000, 0);
  // Both calls pass the same 5000 bytes, so the refusal rests on the sides given and not on the
  // byte count.
  EXPECT_FALSE(s.AttachAlpha(wrong, 50, 100));
  EXPECT_TRUE(s.AttachAlpha(wrong, 100, 50));
}

// The count falls by one when borrowing replaces the owned pixels and by one more when Release
// frees the alpha plane. The borrowed array is on the stack: it must never reach the allocator,
// and the surface still points to it after Release.
TEST(SurfacePlanes, BorrowedPixelsOutliveRelease) {
  uint16_t memory[6] = {};
  Surface s(nullptr);
  ASSERT_TRUE(s.Create(3, 2));
  long before = OutstandingAllocations();
  ASSERT_TRUE(s.BorrowPixels(memory, 3, 2));
  EXPECT_EQ(OutstandingAllocations(), before - 1);  // the owned pixels went
  EXPECT_TRUE(s.PixelsBorrowed());
  s.Release();
  EXPECT_EQ(s.Pixels(), memory);
  EXPECT_EQ(s.Alpha(), nullptr);  // the owned alpha plane is freed
  EXPECT_EQ(OutstandingAllocations(), before - 2);
}

TEST(SurfacePlanes, BorrowedAlphaIsNeverFreed) {
  uint8_t plane[4] = {1, 2, 3, 4};
  Surface s(nullptr);
  ASSERT_TRUE(s.Create(2, 2));
  long before = OutstandingAllocations();
  s.SetAlphaBuffer(plane);
  EXPECT_EQ(OutstandingAllocations(), before - 1);
  EXPECT_TRUE(s.AlphaBorrowed());
  // For a borrowed plane this only drops the pointer and the borrowed mark; the allocation count
  // stays where SetAlphaBuffer left it after freeing the owned plane.
  s.FreeAlpha();
  EXPECT_EQ(s.Alpha(), nullptr);
  EXPECT_FALSE(s.AlphaBorrowed());
  EXPECT_EQ(OutstandingAllocations(), before - 1);
}

// The source starts with alpha 10, which would leave the red almost invisible on black. Full red
// in the result shows that a missing plane counts as opaque.
TEST(SurfacePlanes, SurfaceWithoutAlphaDrawsOpaque) {
  auto src = MakeSurface(2, 2, Rgb565(31, 0, 0), 10);
  src->FreeAlpha();
  auto dst = MakeSurface(2, 2, kBlack);
  src->Blit(dst.get(), 0, 0, 0, 0, 0);
  EXPECT_EQ(AllPixels(*dst), std::vector<uint16_t>(4, Rgb565(31, 0, 0)));
}

// Without an application the threshold is 128: alpha 127 is keyed and 128 keeps its colour. The
// key 0xF81F is full red and blue in RGB565. The alpha plane is dropped afterwards, as the key now
// marks the transparent pixels.
TEST(SurfacePlanes, AlphaToColourKeyKeysPixelsBelowTheThreshold) {
  auto s = MakeSurface(2, 1, Rgb565(3, 4, 5));
  SetAlpha(*s, 0, 0, 127);
  SetAlpha(*s, 1, 0, 128);
  s->AlphaToColourKey();
  EXPECT_EQ(PixelAt(*s, 0, 0), 0xF81F);
  EXPECT_EQ(PixelAt(*s, 1, 0), Rgb565(3, 4, 5));
  EXPECT_EQ(s->Alpha(), nullptr);
  EXPECT_TRUE(s->IsColourKeyed());
  EXPECT_EQ(s->ColourKey(), 0xF81F);
}

TEST(SurfacePlanes, CopyPixelsToCutsAFrameOutOfAStrip) {
  auto strip = std::make_unique<Surface>(nullptr);
  ASSERT_TRUE(strip->Create(64, 2));
  for (int y = 0; y < 2; ++y) {
    // Each pixel holds its own position, so a copy from the wrong column or row shows up as a
    // wrong number.
    for (int x = 0; x < 64; ++x) SetPixel(*strip, x, y, static_cast<uint16_t>(y * 100 + x));
  }
  auto frame = MakeSurface(16, 2, kBlack);
  // The offset places the strip relative to the frame: at -16, strip column 16 lands on frame
  // column 0, so frame pixel (0, 1) reads 116. Strip columns 0 to 15 and 32 to 63 fall outside the
  // frame and are cut off.
  strip->CopyPixelsTo(frame.get(), -16, 0, 0, 0);
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 16; ++x) EXPECT_EQ(PixelAt(*frame, x, y), y * 100 + 16 + x);
  }
}

TEST(SurfacePlanes, CopyAlphaToNeedsAPlaneOnBothSides) {
  auto src = MakeSurface(4, 4, kBlack, 9);
  auto dst = MakeSurface(4, 4, kBlack, 1);
  // Source (0, 0) lands on (2, 1). Pixels left of or above that keep their 1, and what would pass
  // the right or lower edge is clipped. The result is 1 for a copy made and 0 when a plane is
  // missing.
  EXPECT_EQ(src->CopyAlphaTo(dst.get(), 2, 1, 0, 0), 1);
  EXPECT_EQ(AlphaAt(*dst, 1, 1), 1);
  EXPECT_EQ(AlphaAt(*dst, 2, 1), 9);
  EXPECT_EQ(AlphaAt(*dst, 3, 3), 9);
  dst->FreeAlpha();
  EXPECT_EQ(src->CopyAlphaTo(dst.get(), 0, 0, 0, 0), 0);
}

// Setting the depth to 32 gives three bytes a pixel, unlike a surface made as kPixelFormat32,
// whose 4 x 4 buffer above takes 64 bytes.
TEST(SurfacePlanes, SetBitsPerPixelPicksThreeBytesFor32) {
  Surface s(nullptr);
  s.SetBitsPerPixel(32);
  EXPECT_EQ(s.BitsPerPixel(), 32);
  EXPECT_EQ(s.BytesPerPixel(), 3);
  s.SetBitsPerPixel(16);
  EXPECT_EQ(s.BytesPerPixel(), 2);
}

TEST(SurfacePlanes, WiderPixelsThanTheBufferHoldsAreNeverWalked) {
  // A 16-bit buffer told it has 3-byte pixels would be read and written a
  // half past its end; every operation leaves it alone instead.
  auto a = MakeSurface(4, 4, Rgb565(1, 2, 3), 100);
  auto b = MakeSurface(4, 4, Rgb565(4, 5, 6), 100);
  // The 4 x 4 buffers hold 32 bytes, but at three bytes a pixel a walk over them would cover 48.
  a->SetBitsPerPixel(24);
  b->SetBitsPerPixel(24);
  EXPECT_EQ(a->BytesPerPixel(), 3);
  a->BlendTo(b.get(), 0, 0);
  a->CopyPixelsTo(b.get(), 0, 0, 0, 0);
  a->CopyRowTo(b.get(), 0, 0, 10);
  b->FillRect(0, 0, 4, 4, 255, 255, 255);
  b->Clear(255, 255, 255);
  b->ShiftColour(10, 0, 0);
  b->AlphaToColourKey();
  Surface frame(nullptr);
  frame.SetBitsPerPixel(24);
  EXPECT_TRUE(frame.AttachSubImage(a.get(), 0, 0, 2, 2));  // the alpha plane alone
  EXPECT_EQ(frame.Pixels(), nullptr);
  b->SetBitsPerPixel(16);
  EXPECT_EQ(AllPixels(*b), std::vector<uint16_t>(16, Rgb565(4, 5, 6)));
  EXPECT_FALSE(b->IsColourKeyed());
}

TEST(SurfacePlanes, WritesOutsideTheBufferAreIgnored) {
  auto s = MakeSurface(2, 2, kBlack);
  const uint16_t row[3] = {1, 2, 3};
  // Writing starts at index 3, the last of the four pixels, so only one of the three would fit.
  // The whole write is dropped, not shortened.
  s->WritePixels(1, 1, row, 3);  // would run past the last pixel
  EXPECT_EQ(AllPixels(*s), std::vector<uint16_t>(4, kBlack));
  s->WritePixels(0, 1, row, 2);
  EXPECT_EQ(PixelAt(*s, 1, 1), 2);
  const uint8_t alpha[2] = {5, 6};
  // The run covers indexes 1 and 2 of the plane, and index 2 is pixel (0, 1), which takes the 6.
  s->WriteAlpha(1, 0, alpha, 2);  // wraps onto the next row, still inside
  EXPECT_EQ(AlphaAt(*s, 0, 1), 6);
}

}  // namespace
