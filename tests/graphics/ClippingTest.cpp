// Where draws land when they overlap the edges of either surface.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>

#include "engine/graphics/Surface.h"
#include "engine/graphics/SurfaceRoutines.h"
#include "tests/graphics/SurfaceTestSupport.h"

namespace {

using Points = std::vector<std::pair<int, int>>;

enum WholeImageDraw { kBlitOpaque, kBlitAlpha, kMask, kAdditive, kDraw, kBlendTo, kScaled };

void DrawWhole(WholeImageDraw kind, Surface* src, Surface* dst, int x, int y) {
  switch (kind) {
    case kBlitOpaque:
      src->FreeAlpha();
      src->Blit(dst, x, y, 0, 0, 0);
      break;
    case kBlitAlpha:
      src->Blit(dst, x, y, 0, 0, 0);
      break;
    case kMask:
      src->DrawMask(dst, 255, 255, 255, x, y, 0, 0, 0, 0);
      break;
    case kAdditive:
      src->DrawAdditive(dst, 255, 255, 255, x, y, 0, 0, 0, 0);
      break;
    case kDraw:
      src->Draw(dst, x, y, 0, 0, 0, 0);
      break;
    case kBlendTo:
      src->BlendTo(dst, x, y);
      break;
    case kScaled:
      src->DrawScaled(dst, x, y, 0, 0, 0, 0, 0, 0, 0, 0);
      break;
  }
}

struct ClipCase {
  int x, y;
  Points covered;  // destination pixels of a 4 x 3 surface that a 2 x 2 image covers
};

const ClipCase kClipCases[] = {
    {0, 0, {{0, 0}, {1, 0}, {0, 1}, {1, 1}}},
    {-1, -1, {{0, 0}}},
    {3, 2, {{3, 2}}},
    {3, -1, {{3, 0}}},
    {-1, 2, {{0, 2}}},
    {2, 1, {{2, 1}, {3, 1}, {2, 2}, {3, 2}}},
    {4, 0, {}},
    {0, 3, {}},
    {-2, 0, {}},
    {0, -2, {}},
    {-100, -100, {}},
};

class WholeImageClipping : public testing::TestWithParam<WholeImageDraw> {};

TEST_P(WholeImageClipping, CoversOnlyTheOverlap) {
  for (const ClipCase& c : kClipCases) {
    auto src = MakeSurface(2, 2, kWhite);
    auto dst = MakeSurface(4, 3, kBlack);
    DrawWhole(GetParam(), src.get(), dst.get(), c.x, c.y);
    EXPECT_EQ(ChangedPixels(*dst, kBlack), c.covered) << "at " << c.x << "," << c.y;
  }
}

std::string DrawName(const testing::TestParamInfo<WholeImageDraw>& info) {
  static const char* const kDraws[] = {"BlitOpaque", "BlitAlpha", "Mask",  "Additive",
                                       "Draw",       "BlendTo",   "Scaled"};
  return kDraws[info.param];
}

INSTANTIATE_TEST_SUITE_P(Draws, WholeImageClipping,
                         testing::Values(kBlitOpaque, kBlitAlpha, kMask, kAdditive, kDraw, kBlendTo,
                                         kScaled),
                         DrawName);

// A 4 x 4 source whose pixel (x, y) is 1 + x + 16 y.
std::unique_ptr<Surface> Numbered(int w, int h) {
  auto s = MakeSurface(w, h, 0);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) SetPixel(*s, x, y, static_cast<uint16_t>(1 + x + 16 * y));
  }
  return s;
}

uint16_t Number(int x, int y) { return static_cast<uint16_t>(1 + x + 16 * y); }

struct SubRectCase {
  int x, y, w, h, sx, sy;
  // Destination (x, y) receives source (sx', sy') for every listed mapping.
  std::vector<std::array<int, 4>> lands;
};

TEST(SubRectClipping, ClipsAgainstBothSurfaces) {
  const SubRectCase cases[] = {
      {0, 0, 2, 2, 1, 1, {{0, 0, 1, 1}, {1, 0, 2, 1}, {0, 1, 1, 2}, {1, 1, 2, 2}}},
      {-1, 0, 2, 2, 1, 1, {{0, 0, 2, 1}, {0, 1, 2, 2}}},
      // Larger than what is left of the source: only the source part.
      {0, 0, 4, 4, 2, 2, {{0, 0, 2, 2}, {1, 0, 3, 2}, {0, 1, 2, 3}, {1, 1, 3, 3}}},
      // A source corner above and left of the picture moves the picture down.
      {1, 1, 2, 2, -1, -1, {{2, 2, 0, 0}}},
      {5, 0, 2, 2, 0, 0, {{5, 0, 0, 0}, {5, 1, 0, 1}}},
      {0, 0, 2, 2, 4, 0, {}},
      {6, 0, 2, 2, 0, 0, {}},
      {0, 0, -2, 2, 0, 0, {}},
  };
  for (const SubRectCase& c : cases) {
    auto src = Numbered(4, 4);
    auto dst = MakeSurface(6, 6, kBlack);
    src->DrawSubRect(dst.get(), c.x, c.y, c.w, c.h, c.sx, c.sy, 0);
    Points expectedPoints;
    for (const auto& m : c.lands) {
      EXPECT_EQ(PixelAt(*dst, m[0], m[1]), Number(m[2], m[3]))
          << "rect " << c.x << "," << c.y << " " << c.w << "x" << c.h << " from " << c.sx << ","
          << c.sy;
      expectedPoints.emplace_back(m[0], m[1]);
    }
    std::sort(expectedPoints.begin(), expectedPoints.end(), [](auto a, auto b) {
      return a.second != b.second ? a.second < b.second : a.first < b.first;
    });
    EXPECT_EQ(ChangedPixels(*dst, kBlack), expectedPoints);
  }
}

TEST(SubRectClipping, OversizedRectangleAboveTheTopStaysInsideTheSource) {
  // Taken literally, a rectangle taller than the source that starts above the
  // destination would read two rows past the source's end.
  auto src = Numbered(4, 4);
  auto dst = MakeSurface(8, 8, kBlack);
  src->DrawSubRect(dst.get(), 0, -2, 4, 8, 0, 0, 0);
  Points changed = ChangedPixels(*dst, kBlack);
  ASSERT_EQ(changed.size(), 8u);
  for (int x = 0; x < 4; ++x) {
    EXPECT_EQ(PixelAt(*dst, x, 0), Number(x, 2));
    EXPECT_EQ(PixelAt(*dst, x, 1), Number(x, 3));
  }
}

struct ScaledCase {
  int x, y, w, h, sx, sy, sw, sh, flip;
  std::vector<std::array<int, 4>> lands;  // destination (x, y) <- source (u, v)
};

TEST(ScaledClipping, OnlySourcePixelsInsideTheBufferAreDrawn) {
  const ScaledCase cases[] = {
      // 1:1, the source rectangle sticks out on the right: its inside part only.
      {0, 0, 4, 1, 2, 0, 4, 1, 0, {{0, 0, 2, 0}, {1, 0, 3, 0}}},
      // and on the left
      {0, 0, 4, 1, -1, 0, 4, 1, 0, {{1, 0, 0, 0}, {2, 0, 1, 0}, {3, 0, 2, 0}}},
      // below the picture
      {0, 0, 1, 3, 0, 3, 1, 3, 0, {{0, 0, 0, 3}}},
      // mirrored inside a rectangle that sticks out: u = 2 * 2 + 4 - 1 - u
      {0, 0, 4, 1, 2, 0, 4, 1, 1, {{2, 0, 3, 0}, {3, 0, 2, 0}}},
      // doubled
      {0,
       0,
       4,
       2,
       1,
       1,
       2,
       1,
       0,
       {{0, 0, 1, 1},
        {1, 0, 1, 1},
        {2, 0, 2, 1},
        {3, 0, 2, 1},
        {0, 1, 1, 1},
        {1, 1, 1, 1},
        {2, 1, 2, 1},
        {3, 1, 2, 1}}},
      // wholly outside the source
      {0, 0, 2, 2, 4, 4, 2, 2, 0, {}},
      // negative sizes draw nothing
      {4, 0, -4, 1, 0, 0, 4, 1, 0, {}},
      {0, 0, 4, -1, 0, 0, 4, 1, 0, {}},
      {0, 0, 4, 1, 4, 0, -4, 1, 0, {}},
      {0, 0, 4, 1, 0, 1, 4, -1, 0, {}},
  };
  for (const ScaledCase& c : cases) {
    for (int alpha : {-1, 255, 128}) {
      auto src = Numbered(4, 4);
      if (alpha < 0) src->FreeAlpha();
      auto dst = MakeSurface(6, 6, kBlack);
      BlitScaled565(src.get(), dst.get(), c.x, c.y, c.w, c.h, c.sx, c.sy, c.sw, c.sh, c.flip, 0);
      Points expectedPoints;
      for (const auto& m : c.lands) {
        if (alpha != 128) {
          EXPECT_EQ(PixelAt(*dst, m[0], m[1]), Number(m[2], m[3]))
              << "case " << (&c - cases) << " alpha " << alpha;
        }
        expectedPoints.emplace_back(m[0], m[1]);
      }
      std::sort(expectedPoints.begin(), expectedPoints.end(), [](auto a, auto b) {
        return a.second != b.second ? a.second < b.second : a.first < b.first;
      });
      EXPECT_EQ(ChangedPixels(*dst, kBlack), expectedPoints)
          << "case " << (&c - cases) << " alpha " << alpha;
    }
  }
}

TEST(ScaledClipping, DestinationEdgesClipWithTheRightSourceStart) {
  // 2x stretch of the top row, starting one destination pixel off the left
  // edge: the first drawn pixel is the second half of source column 0.
  auto src = Numbered(4, 4);
  auto dst = MakeSurface(3, 1, kBlack);
  src->DrawScaled(dst.get(), -1, 0, 8, 1, 0, 0, 4, 1, 0, 0);
  EXPECT_EQ(PixelAt(*dst, 0, 0), Number(0, 0));
  EXPECT_EQ(PixelAt(*dst, 1, 0), Number(1, 0));
  EXPECT_EQ(PixelAt(*dst, 2, 0), Number(1, 0));
}

}  // namespace
