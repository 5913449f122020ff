// The rotated draws keep a texel copy of their source between draws. After
// any change to the picture, the next draw must show the new pixels: each row
// changes a sprite that was just drawn, draws it again and compares with the
// scalar walk, which reads the picture itself.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/base/EngineAlloc.h"
#include "engine/graphics/RotatedPlan.h"
#include "engine/graphics/RotationTables.h"
#include "engine/graphics/Surface.h"
#include "tests/graphics/SurfaceTestSupport.h"

namespace {

// Draws a sprite, changes it and draws it again, expecting the second draw to match a reference
// made from the changed picture. Each entry of kChanges pairs a name with one way to alter a
// surface, and the parameterised test runs once for each. The order matters: the first draw has to
// come before the change, or there would be no earlier copy to go stale. A last test draws a
// sprite into itself and compares it with a twin.
constexpr int kSize = 40;
constexpr int kScreen = 96;

// The same seed gives the same sprite, which the twin in the last test relies on. Alpha grows by 6
// a column and 1 a row and wraps at 256: the corner (39, 39) gets 273 - 256 = 17.
std::unique_ptr<Surface> Sprite(unsigned seed) {
  auto s = MakeSurface(kSize, kSize, kBlack, 255);
  std::mt19937 random(seed);
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      SetPixel(*s, x, y, static_cast<uint16_t>(random()));
      SetAlpha(*s, x, y, static_cast<uint8_t>(x * 6 + y));
    }
  }
  return s;
}

// The name ends up in the test's name, so it must be unique and hold only letters and digits. The
// change is a plain function pointer, so its lambda cannot capture anything.
struct Change {
  const char* name;
  void (*apply)(Surface& sprite);
};

const Change kChanges[] = {
    {"WritePixels",
     [](Surface& s) {
       const uint16_t row[6] = {0xF800, 0x07E0, 0x001F, 0xFFFF, 0x1234, 0x4321};
       s.WritePixels(15, 18, row, 6);
     }},
    {"WriteAlpha",
     [](Surface& s) {
       const uint8_t row[8] = {255, 255, 0, 0, 255, 255, 0, 0};
       s.WriteAlpha(14, 20, row, 8);
     }},
    {"PixelPointer", [](Surface& s) { static_cast<uint16_t*>(s.Pixels())[20 * kSize + 20] = 0xFFE0; }},
    {"AlphaPointer", [](Surface& s) { std::memset(s.Alpha() + 19 * kSize, 255, kSize); }},
    {"ViewForWriting", [](Surface& s) { s.View().Words()[21 * kSize + 19] = 0x07FF; }},
    {"FillRect", [](Surface& s) { s.FillRect(10, 10, 12, 7, 255, 128, 0); }},
    {"Clear", [](Surface& s) { s.Clear(30, 200, 90); }},
    {"DrawHLine", [](Surface& s) { s.DrawHLine(0, kSize, 17, 0, 0, 255, 200); }},
    {"DrawnInto",
     [](Surface& s) {
       auto other = MakeSurface(16, 16, Rgb565(31, 0, 0), 200);
       // Here the sprite is the destination, so its pixels change through a call on another
       // surface.
       other->Blit(&s, 12, 12, 0, 0, 0);
     }},
    {"CopiedInto",
     [](Surface& s) {
       auto other = MakeSurface(10, 10, Rgb565(0, 63, 0), 255);
       other->CopyPixelsTo(&s, 15, 15, 0, 0);
     }},
    {"AlphaCopiedInto",
     [](Surface& s) {
       // Alpha 0 over 20 x 20 pixels cuts a transparent hole in the middle, while the colours stay
       // as they were.
       auto other = MakeSurface(20, 20, kWhite, 0);
       other->CopyAlphaTo(&s, 10, 10, 0, 0);
     }},
    {"ShiftColour", [](Surface& s) { s.ShiftColour(40, 0, 10); }},
    {"SetBrightness", [](Surface& s) { s.SetBrightness(120); }},
    {"FreeAlpha", [](Surface& s) { s.FreeAlpha(); }},
    {"Resized",
     [](Surface& s) {
       // Often the same memory again, with another shape.
       ASSERT_TRUE(s.Create(kSize / 2, kSize + 8));
       // Both planes are filled again at the new shape. The products wrap at 16 bits from i = 68,
       // where 66436 is stored as 900.
       for (int i = 0; i < s.BufferWidth() * s.BufferHeight(); ++i) {
         static_cast<uint16_t*>(s.Pixels())[i] = static_cast<uint16_t>(i * 977);
         s.Alpha()[i] = static_cast<uint8_t>(i);
       }
     }},
    {"Reloaded",
     [](Surface& s) {
       // Two bytes a pixel. The size stays 40 x 40, so only the buffer and its contents tell the
       // new picture from the old.
       auto* buffer = static_cast<uint16_t*>(EngineAlloc(kSize * kSize * 2));
       ASSERT_NE(buffer, nullptr);
       for (int i = 0; i < kSize * kSize; ++i) buffer[i] = static_cast<uint16_t>(i * 31);
       ASSERT_TRUE(s.AttachPixels(buffer, kSize, kSize));
     }},
};

class RotatedTexelCache : public testing::TestWithParam<Change> {};

// The destination as the scalar walk draws src onto a copy of `background`.
std::vector<uint16_t> ScalarDraw(const RotationTables& tables, const Surface& src,
                                 const Surface& background, int scale) {
  // Works on its own copy of the background, so the caller can use the same one for several
  // reference draws.
  auto dst = MakeSurface(kScreen, kScreen, kBlack, -1);
  std::memcpy(dst->Pixels(), background.View().pixels, kScreen * kScreen * 2);
  RotatedPlan plan;
  // Position is in 256ths of a pixel, so 96 * 128 is the centre, pixel 48. When the plan is
  // refused nothing is drawn and the background comes back unchanged.
  if (PlanRotated(tables, &src, dst.get(), kScreen * 128, kScreen * 128, 7000, scale, plan)) {
    // After FreeAlpha the source has no alpha plane, so the scalar walk must run without an alpha
    // pointer.
    if (!src.View().alpha) plan.alpha = nullptr;
    RunRotatedScalar(plan);
  }
  return AllPixels(*dst);
}

TEST_P(RotatedTexelCache, AChangedPictureDrawsItsNewPixels) {
  if (!RotatedVectorAvailable() && !RotatedSse2Available()) {
    GTEST_SKIP() << "no vector walk keeps a texel copy here";
  }
  RotationTables tables(nullptr, 3600);
  ASSERT_TRUE(tables.Build());
  for (int scale : {65536, 32768}) {
    // A new sprite for each scale, so that the change made at the first scale is not already there
    // at the second.
    auto sprite = Sprite(5);
    auto background = MakeSurface(kScreen, kScreen, Rgb565(3, 9, 27), -1);
    auto first = MakeSurface(kScreen, kScreen, Rgb565(3, 9, 27), -1);
    tables.DrawRotated(sprite.get(), first.get(), kScreen * 128, kScreen * 128, 7000, scale);
    // The two walks must agree before the change, or a difference afterwards would say nothing
    // about a stale copy.
    ASSERT_EQ(AllPixels(*first), ScalarDraw(tables, *sprite, *background, scale));

    GetParam().apply(*sprite);
    const std::vector<uint16_t> expected = ScalarDraw(tables, *sprite, *background, scale);
    // Otherwise the row would prove nothing.
    ASSERT_NE(expected, AllPixels(*first)) << "the change does not show";
    auto second = MakeSurface(kScreen, kScreen, Rgb565(3, 9, 27), -1);
    tables.DrawRotated(sprite.get(), second.get(), kScreen * 128, kScreen * 128, 7000, scale);
    EXPECT_EQ(AllPixels(*second), expected) << "scale " << scale;
  }
}

INSTANTIATE_TEST_SUITE_P(Changes, RotatedTexelCache, testing::ValuesIn(kChanges),
                         [](const testing::TestParamInfo<Change>& info) {
                           return std::string(info.param.name);
                         });

// Drawn into itself, the picture changes under its own copy.
TEST(RotatedTexelCacheSelf, APictureDrawnIntoItselfIsReadAfresh) {
  RotationTables tables(nullptr, 3600);
  ASSERT_TRUE(tables.Build());
  auto sprite = Sprite(9);
  auto twin = Sprite(9);
  // The second and third draws start from the picture that the draw before left behind.
  for (int i = 0; i < 3; ++i) {
    tables.DrawRotated(sprite.get(), sprite.get(), kSize * 128, kSize * 128, 23040, 65536);
    // The twin goes the scalar way, reading itself as it is written.
    RotatedPlan plan;
    ASSERT_TRUE(PlanRotated(tables, twin.get(), twin.get(), kSize * 128, kSize * 128, 23040, 65536,
                            plan));
    // The destination stays the twin, but the source pointers are moved to snapshots taken before
    // the draw. The reference thus reads no pixel it has already written, and drawing a picture
    // into itself must look the same. Both vectors have to live until the walk is done.
    RotatedPlan copy = plan;
    std::vector<uint16_t> before = AllPixels(*twin);
    std::vector<uint8_t> alpha(twin->Alpha(), twin->Alpha() + kSize * kSize);
    copy.pixels = before.data();
    copy.alpha = alpha.data();
    RunRotatedScalar(copy);
    ASSERT_EQ(AllPixels(*sprite), AllPixels(*twin)) << "draw " << i;
  }
}

}  // namespace
