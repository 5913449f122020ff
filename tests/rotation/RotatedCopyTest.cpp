// The turned, scaled copy of a whole surface.
#include <gtest/gtest.h>

#include <memory>

#include "engine/graphics/RotatedBlit.h"
#include "engine/graphics/RotationTables.h"
#include "engine/graphics/Surface.h"
#include "tests/graphics/SurfaceTestSupport.h"

namespace {

// Checks MakeRotatedCopy, which turns and scales a whole surface into a new one that the caller
// has to free. The fixture builds the 3600-step tables first, because a copy asked of unbuilt
// tables comes back null. The tests then compare size, pixels and alpha with the source.
class Copy : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(tables.Build()); }
  RotationTables tables{nullptr, 3600};
};

TEST_F(Copy, UnturnedCopyKeepsTheInsideAndClearsTheLastColumnAndRow) {
  auto src = MakeSurface(8, 6, kBlack, 200);
  for (int y = 0; y < 6; ++y) {
    // Gives each position its own value: a column adds 2049, while all the rows together add at
    // most 5 * 37 = 185. A copy shifted by one pixel therefore cannot pass.
    for (int x = 0; x < 8; ++x) SetPixel(*src, x, y, static_cast<uint16_t>(x * 2049 + y * 37));
  }
  // Scale 256 means full size here, where DrawRotated takes 65536 for it.
  std::unique_ptr<Surface> copy(MakeRotatedCopy(tables, src.get(), 0, 256));
  ASSERT_TRUE(copy);
  ASSERT_EQ(copy->BufferWidth(), 8);
  ASSERT_EQ(copy->BufferHeight(), 6);
  for (int y = 0; y < 6; ++y) {
    for (int x = 0; x < 8; ++x) {
      const bool inside = x < 7 && y < 5;
      EXPECT_EQ(PixelAt(*copy, x, y), inside ? PixelAt(*src, x, y) : 0) << x << "," << y;
      EXPECT_EQ(AlphaAt(*copy, x, y), inside ? 200 : 0) << x << "," << y;
    }
  }
}

TEST_F(Copy, QuarterTurnSwapsTheSizeAndScaleMultiplies) {
  auto src = MakeSurface(8, 4, kWhite, 255);
  std::unique_ptr<Surface> turned(MakeRotatedCopy(tables, src.get(), kRightAngle, 256));
  ASSERT_TRUE(turned);
  EXPECT_EQ(turned->BufferWidth(), 4);
  EXPECT_EQ(turned->BufferHeight(), 8);
  std::unique_ptr<Surface> doubled(MakeRotatedCopy(tables, src.get(), 0, 512));
  ASSERT_TRUE(doubled);
  EXPECT_EQ(doubled->BufferWidth(), 16);
  EXPECT_EQ(doubled->BufferHeight(), 8);
}

TEST_F(Copy, RefusedInputs) {
  auto src = MakeSurface(8, 4, kWhite, 255);
  EXPECT_EQ(MakeRotatedCopy(tables, nullptr, 0, 256), nullptr);
  EXPECT_EQ(MakeRotatedCopy(tables, src.get(), 0, 15), nullptr);
  Surface empty(nullptr);
  EXPECT_EQ(MakeRotatedCopy(tables, &empty, 0, 256), nullptr);
  RotationTables unbuilt(nullptr, 3600);
  EXPECT_EQ(MakeRotatedCopy(unbuilt, src.get(), 0, 256), nullptr);
  // At this scale 8 pixels would become 8 * 4194304 = 33554432, so the size has to be refused
  // before it is used.
  EXPECT_EQ(MakeRotatedCopy(tables, src.get(), 0, 1 << 30), nullptr);
}

TEST_F(Copy, OpaqueSourceGivesAnOpaqueCopy) {
  // Alpha -1 makes a surface without an alpha plane, and the copy must not gain one even though
  // the turn leaves corners uncovered.
  auto src = MakeSurface(6, 6, kWhite, -1);
  std::unique_ptr<Surface> copy(MakeRotatedCopy(tables, src.get(), 1000, 256));
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy->Alpha(), nullptr);
  EXPECT_NE(copy->Pixels(), nullptr);
}

}  // namespace
