// One table for the blend rules and thresholds of every routine: a source
// colour S over a destination colour D at one alpha byte and transparency
// offset gives the listed RGB565 value. S = (25, 50, 20), D = (4, 10, 30).
#include <gtest/gtest.h>

#include "engine/graphics/RectHelpers.h"
#include "engine/graphics/Surface.h"
#include "engine/graphics/SurfaceRoutines.h"
#include "tests/graphics/SurfaceTestSupport.h"
#include "tests/support/RowNames.h"

namespace {

constexpr uint16_t kS = Rgb565(25, 50, 20);
constexpr uint16_t kD = Rgb565(4, 10, 30);

enum Routine {
  kBlit,         // Blit565: rule L, byte 0 and a <= 0 skip, a >= 255 copies
  kScaled,       // BlitScaled565: rule S, same thresholds
  kSubRect,      // DrawSubRect: <= 10 skip, a >= 245 copies (bytes >= 240 at offset 0)
  kBlendTo,      // Blend16: <= 9 skip, >= 245 copies
  kCopyClipped,  // <= 10 skip, >= 245 copies
  kMask,         // BlitMask565 in (200, 100, 50): as kBlit with the colour
  kAddSubRect,   // AddSubRect565: channel sums held at their maximum
};

struct BlendCase {
  Routine routine;
  int alphaByte;
  int offset;
  uint16_t expected;
};

// "SubRectByte250OffsetMinus5"
std::string BlendCaseName(const BlendCase& c) {
  static const char* const kRoutines[] = {"Blit", "Scaled", "SubRect", "BlendTo",
                                          "CopyClipped", "Mask", "AddSubRect"};
  return std::string(kRoutines[c.routine]) + "Byte" + std::to_string(c.alphaByte) + "Offset" +
         NumberAsName(c.offset);
}

void PrintTo(const BlendCase& c, std::ostream* os) {
  *os << BlendCaseName(c) << " gives 0x" << std::hex << c.expected << std::dec;
}

// 19 x 2 pixels: long rows go through the vector kernel, the last three
// pixels of each row through the scalar tail.
void RunRoutine(Routine routine, Surface* src, Surface* dst, int offset) {
  switch (routine) {
    case kBlit:
      Blit565(src, dst, 0, 0, 0, 0, 0, offset);
      break;
    case kScaled:
      BlitScaled565(src, dst, 0, 0, 0, 0, 0, 0, 0, 0, 0, offset);
      break;
    case kSubRect:
      src->DrawSubRect(dst, 0, 0, 0, 0, 0, 0, offset);
      break;
    case kBlendTo:
      src->BlendTo(dst, 0, 0);
      break;
    case kCopyClipped:
      CopyClipped(dst, src, 0, 0, 0, 0, 0, 0, 0, 0);
      break;
    case kMask:
      src->DrawMask(dst, 200, 100, 50, 0, 0, 0, 0, 0, offset);
      break;
    case kAddSubRect:
      src->DrawSubRectAdditive(dst, 0, 0, 0, 0, 0, 0, offset);
      break;
  }
}

class BlendTable : public testing::TestWithParam<BlendCase> {};

TEST_P(BlendTable, GivesTheListedPixel) {
  const BlendCase& c = GetParam();
  auto src = MakeSurface(19, 2, kS, c.alphaByte);
  auto dst = MakeSurface(19, 2, kD);
  RunRoutine(c.routine, src.get(), dst.get(), c.offset);
  EXPECT_EQ(AllPixels(*dst), std::vector<uint16_t>(38, c.expected))
      << "routine " << c.routine << " byte " << c.alphaByte << " offset " << c.offset;
}

INSTANTIATE_TEST_SUITE_P(
    Rules, BlendTable,
    testing::Values(BlendCase{kBlit, 0, 0, kD}, BlendCase{kBlit, 0, 50, kD},
                    BlendCase{kBlit, 1, 0, 0x215D}, BlendCase{kBlit, 128, 0, 0x73D9},
                    BlendCase{kBlit, 128, -128, kD}, BlendCase{kBlit, 128, -127, 0x215D},
                    BlendCase{kBlit, 254, 0, 0xC634}, BlendCase{kBlit, 255, 0, kS},
                    BlendCase{kBlit, 200, 55, kS}, BlendCase{kBlit, 200, 54, 0xC634},
                    BlendCase{kBlit, 255, -256, kD}, BlendCase{kScaled, 1, 0, kD},
                    BlendCase{kScaled, 128, 0, 0x73D9}, BlendCase{kScaled, 254, 0, kS},
                    BlendCase{kScaled, 255, 0, kS}, BlendCase{kScaled, 0, 10, kD},
                    BlendCase{kScaled, 100, -100, kD}, BlendCase{kSubRect, 10, -1, kD},
                    BlendCase{kSubRect, 11, -1, kD}, BlendCase{kSubRect, 12, -1, 0x217D},
                    BlendCase{kSubRect, 250, -5, kS}, BlendCase{kSubRect, 250, -6, 0xC614},
                    BlendCase{kSubRect, 128, -64, 0x4A9B}, BlendCase{kSubRect, 240, 0, kS},
                    BlendCase{kSubRect, 239, 0, 0xBDF4}, BlendCase{kSubRect, 10, 0, kD},
                    BlendCase{kSubRect, 11, 0, 0x217D}, BlendCase{kBlendTo, 9, 0, kD},
                    BlendCase{kBlendTo, 10, 0, 0x217D}, BlendCase{kBlendTo, 244, 0, 0xC614},
                    BlendCase{kBlendTo, 245, 0, kS}, BlendCase{kCopyClipped, 10, 0, kD},
                    BlendCase{kCopyClipped, 11, 0, 0x217D}, BlendCase{kCopyClipped, 244, 0, 0xC614},
                    BlendCase{kCopyClipped, 245, 0, kS}, BlendCase{kMask, 128, 0, 0x7232},
                    BlendCase{kMask, 255, 0, 0xCB26}, BlendCase{kMask, 254, 0, 0xC306},
                    BlendCase{kMask, 0, 0, kD}, BlendCase{kMask, 100, -100, kD},
                    BlendCase{kAddSubRect, 128, 0, 0x847F}, BlendCase{kAddSubRect, 244, 0, 0xDF3F},
                    BlendCase{kAddSubRect, 245, 0, 0xEF9F}, BlendCase{kAddSubRect, 11, 0, 0x299E},
                    BlendCase{kAddSubRect, 10, 0, kD}, BlendCase{kAddSubRect, 200, -100, 0x6BBF}),
    [](const auto& info) { return BlendCaseName(info.param); });

// A picture without an alpha plane drawn by DrawSubRect fades as a whole at
// a = offset + 255: from 10 it blends, from 245 it is copied.
TEST(BlendTableWithoutAlpha, SubRectFadesAtOneAlpha) {
  const struct {
    int offset;
    uint16_t expected;
  } cases[] = {{-200, 0x425B}, {-250, kD}, {-245, 0x217D}, {-246, kD}, {-11, 0xC614}, {-10, kS}};
  for (const auto& c : cases) {
    auto src = MakeSurface(19, 2, kS, -1);
    auto dst = MakeSurface(19, 2, kD);
    src->DrawSubRect(dst.get(), 0, 0, 0, 0, 0, 0, c.offset);
    EXPECT_EQ(AllPixels(*dst), std::vector<uint16_t>(38, c.expected)) << "offset " << c.offset;
  }
}

TEST(BlendTableWithoutAlpha, BlitIgnoresTheOffset) {
  auto src = MakeSurface(3, 3, kS, -1);
  auto dst = MakeSurface(3, 3, kD);
  Blit565(src.get(), dst.get(), 0, 0, 0, 0, 0, -200);
  EXPECT_EQ(AllPixels(*dst), std::vector<uint16_t>(9, kS));
}

// The worked cases: white over black and black over white at alpha 128.
TEST(BlendTableWorkedCases, HalfAlphaByRuleLAndRuleS) {
  auto white = MakeSurface(1, 1, kWhite, 128);
  auto black = MakeSurface(1, 1, kBlack, 128);
  auto dst = MakeSurface(1, 1, kBlack);
  white->Blit(dst.get(), 0, 0, 0, 0, 0);
  EXPECT_EQ(PixelAt(*dst, 0, 0), Rgb565(15, 31, 15));

  dst = MakeSurface(1, 1, kWhite);
  black->Blit(dst.get(), 0, 0, 0, 0, 0);
  EXPECT_EQ(PixelAt(*dst, 0, 0), Rgb565(15, 31, 15));

  dst = MakeSurface(1, 1, kWhite);
  black->DrawScaled(dst.get(), 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
  EXPECT_EQ(PixelAt(*dst, 0, 0), Rgb565(16, 32, 16));
}

}  // namespace
