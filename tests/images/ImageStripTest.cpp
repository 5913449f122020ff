// Strip pictures cut into frames: the grid, the alpha rules of the three
// loaders, the shared state, and the roll-back of every failure.
#include <climits>
#include <string>
#include <vector>

#include "engine/graphics/ImageStrip.h"
#include "tests/images/ImageTestSupport.h"
#include "tests/support/RowNames.h"

namespace {

// Every pixel's 565 value is its own index y * w + x, so a frame's pixel
// tells exactly which picture pixel it came from.
std::vector<uint8_t> IndexRgb(int w, int h) {
  // The index is split as 565 packing stores it: bits 11 and up to red, the next six to green, the
  // low five to blue, each shifted up so that packing drops only zero bits. Index 2087 gives 8, 4,
  // 56, which packs to 2048 + 32 + 7 = 2087. This holds while w * h stays within 65536.
  std::vector<uint8_t> rgb;
  for (int i = 0; i < w * h; ++i) {
    rgb.insert(rgb.end(),
               {static_cast<uint8_t>((i >> 11) << 3), static_cast<uint8_t>(((i >> 5) & 63) << 2),
                static_cast<uint8_t>((i & 31) << 3)});
  }
  return rgb;
}

// Wraps at 256. A step right adds 7 and a step down adds 13, so a cut that is off by one pixel
// reads a different value.
uint8_t AlphaPattern(int x, int y) { return static_cast<uint8_t>(x * 7 + y * 13); }

std::vector<uint8_t> PatternGrey(int w, int h) {
  std::vector<uint8_t> grey;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) grey.push_back(AlphaPattern(x, y));
  }
  return grey;
}

// A PNG's alpha is its alpha channel, so an alpha picture carries the
// pattern there.
std::vector<uint8_t> PatternAlphaPng(int w, int h) {
  std::vector<uint8_t> ga;
  // Two bytes a pixel, grey first; the grey is 0, so a loader that took it for the alpha would not
  // match the pattern.
  for (uint8_t a : PatternGrey(w, h)) ga.insert(ga.end(), {0, a});
  return EncodePng(w, h, PngColour::GreyAlpha, ga);
}

std::vector<uint8_t> IndexRgba(int w, int h) {
  const std::vector<uint8_t> rgb = IndexRgb(w, h), grey = PatternGrey(w, h);
  std::vector<uint8_t> rgba;
  for (int i = 0; i < w * h; ++i) {
    rgba.insert(rgba.end(), {rgb[i * 3], rgb[i * 3 + 1], rgb[i * 3 + 2], grey[i]});
  }
  return rgba;
}

class StripTest : public ImageTest {
 protected:
  // Runs after a failed ASSERT too, so a test may leave its strip loaded. It also runs on states
  // that never loaded or were already freed, which FreeImageStrip has to accept.
  void TearDown() override {
    FreeImageStrip(state_);
    ImageTest::TearDown();
  }

  // Only for a state that holds no live strip: the count must be the one set before the load,
  // while the frame count and both arrays must be empty even if the test had put pointers there.
  void ExpectUnchanged(int references) {
    EXPECT_EQ(state_.referenceCount, references);
    EXPECT_EQ(state_.frameCount, 0);
    EXPECT_EQ(state_.frames, nullptr);
    EXPECT_EQ(state_.offsets, nullptr);
  }

  ImageStripState state_;
};

// The cell is the picture width over the columns and the height over the rows, both rounded down,
// where the rows are n over columns rounded up. For 7 frames in 3 columns of a 30x31 picture that
// is 3 rows and a 10x10 cell, with one pixel row left over.
struct GridCase {
  int n, columns, width, height;
  int cellWidth, cellHeight;
};

const GridCase kGrids[] = {
    {5, 5, 100, 20, 20, 20},  // one row
    {8, 3, 90, 90, 30, 30},   // three rows, the ninth cell unused
    {3, 2, 61, 41, 30, 20},   // the last column and row of pixels unused
    {1, 1, 7, 5, 7, 5},      {4, 1, 10, 40, 10, 10}, {7, 3, 30, 31, 10, 10},
};

// "8FramesIn3Columns_90x90"
std::string GridName(const GridCase& g) {
  return std::to_string(g.n) + "FramesIn" + std::to_string(g.columns) + "Columns_" +
         std::to_string(g.width) + "x" + std::to_string(g.height);
}

// googletest finds this by the argument's namespace and prints the name for a failing row instead
// of the raw bytes.
void PrintTo(const GridCase& g, std::ostream* os) { *os << GridName(g); }

class StripGridTest : public StripTest,
                      public ::testing::WithParamInterface<std::tuple<GridCase, int>> {};

TEST_P(StripGridTest, FramesAreTheGridCellsInOrder) {
  const GridCase g = std::get<0>(GetParam());
  // Has to be set before the load so that the frames are made under it; PixelAt then undoes the
  // turn by each frame's own orientation.
  app_.orientationMode = static_cast<OrientationMode>(std::get<1>(GetParam()));
  Serve({{"strip.png", EncodePng(g.width, g.height, PngColour::Rgb, IndexRgb(g.width, g.height))}});
  ASSERT_TRUE(LoadImageStrip(state_, g.n, g.columns, "strip.png", nullptr, true, &app_));
  EXPECT_EQ(state_.frameCount, g.n);
  EXPECT_EQ(state_.referenceCount, 1);
  for (int i = 0; i < g.n; ++i) {
    const Surface* f = state_.frames[i];
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->Width(), g.cellWidth);
    EXPECT_EQ(f->Height(), g.cellHeight);
    EXPECT_EQ(f->Alpha(), nullptr);  // no alpha name: opaque
    // Frames run left to right, then down. Frame 4 of the 8-in-3 grid is at column 1, row 1, so
    // left and top are both 30, and its pixel (29, 0) must hold 30 * 90 + 30 + 29 = 2759.
    const int left = (i % g.columns) * g.cellWidth, top = (i / g.columns) * g.cellHeight;
    for (const auto& [x, y] : {std::pair{0, 0},
                               {g.cellWidth - 1, g.cellHeight - 1},
                               {g.cellWidth - 1, 0},
                               {0, g.cellHeight - 1}}) {
      // The row step is the whole picture width, unused columns included: frame 2 of the 61x41
      // picture starts at 20 * 61 = 1220, not 20 * 60.
      EXPECT_EQ(PixelAt(*f, x, y), (top + y) * g.width + left + x)
          << "frame " << i << " at " << x << "," << y;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Grids, StripGridTest,
                         ::testing::Combine(::testing::ValuesIn(kGrids),
                                            ::testing::Values(0, 1, 2)),
                         [](const auto& info) {
                           return GridName(std::get<0>(info.param)) + "_Orientation" +
                                  std::to_string(std::get<1>(info.param));
                         });

TEST_F(StripTest, SeparateAlphaPictureIsCutByItsOwnGrid) {
  Serve({{"c.png", EncodePng(40, 10, PngColour::Rgb, IndexRgb(40, 10))},
         {"a.png", PatternAlphaPng(80, 20)}});
  ASSERT_TRUE(LoadImageStrip(state_, 4, 4, "c.png", "a.png", true, &app_));
  // The 80x20 alpha picture in four columns has cells 20 wide. Pixel (9, 9) of frame 3 is alpha
  // pixel (69, 9), 600 wrapped to 88; cutting by the colour cell would read (39, 9), which is 134.
  for (int i = 0; i < 4; ++i) {
    const Surface* f = state_.frames[i];
    ASSERT_NE(f->Alpha(), nullptr);
    // Alpha cells are 20x20 from the alpha picture; the 10x10 frame takes
    // the top-left part of its own.
    EXPECT_EQ(AlphaAt(*f, 0, 0), AlphaPattern(i * 20, 0));
    EXPECT_EQ(AlphaAt(*f, 9, 9), AlphaPattern(i * 20 + 9, 9));
    EXPECT_EQ(PixelAt(*f, 3, 2), 2 * 40 + i * 10 + 3);
  }
}

TEST_F(StripTest, AlphaNameEqualToTheColourNameTakesThePicturesOwnAlpha) {
  Serve({{"c.png", EncodePng(20, 10, PngColour::Rgba, IndexRgba(20, 10))}});
  ASSERT_TRUE(LoadImageStrip(state_, 2, 2, "c.png", "c.png", true, &app_));
  // Frame 1 starts at x = 10, so its (4, 5) is picture pixel (14, 5), with alpha 98 + 65 = 163.
  EXPECT_EQ(AlphaAt(*state_.frames[1], 4, 5), AlphaPattern(14, 5));
}

TEST_F(StripTest, NoAlphaNameIsOpaqueEvenWithAnAlphaCompanion) {
  Serve({{"c.jpg", EncodeJpeg(16, 8, 3, Flat(16, 8, {90, 90, 90}))},
         {"c_a.jpg", EncodeJpeg(16, 8, 1, Flat(16, 8, {10}))}});
  // The colour name has no extension, so the loader has to find c.jpg itself; a c_a.jpg picked up
  // on the way would show as an alpha plane.
  ASSERT_TRUE(LoadImageStrip(state_, 2, 2, "c", nullptr, true, &app_));
  EXPECT_EQ(state_.frames[0]->Alpha(), nullptr);
  EXPECT_EQ(state_.frames[1]->Alpha(), nullptr);
}

TEST_F(StripTest, ColourWithoutAlphaUnderItsOwnNameIsOpaqueByLoader) {
  Serve({{"c.png", EncodePng(20, 10, PngColour::Rgb, IndexRgb(20, 10))}});
  // The general loader drops the planes; the PNG loader keeps them opaque.
  ASSERT_TRUE(LoadImageStrip(state_, 2, 2, "c.png", "c.png", true, &app_));
  EXPECT_EQ(state_.frames[0]->Alpha(), nullptr);
  // Without this the second load would find a loaded strip and only count it, and the PNG loader
  // would never run.
  FreeImageStrip(state_);
  ASSERT_TRUE(LoadImageStripPng(state_, 2, 2, "c.png", "c.png", true, &app_));
  ASSERT_NE(state_.frames[0]->Alpha(), nullptr);
  EXPECT_EQ(AlphaAt(*state_.frames[0], 3, 3), 255);
}

TEST_F(StripTest, JpegLoaderReadsTheColourFileAgainAsItsAlpha) {
  std::vector<uint8_t> rgb;
  for (int y = 0; y < 8; ++y) {
    // Each half is one frame with its own red, so the alpha tells both which file was read and
    // which cell was cut: 60 and 200 come from c.jpg, 5 would come from the companion.
    for (int x = 0; x < 16; ++x)
      rgb.insert(rgb.end(), {static_cast<uint8_t>(x < 8 ? 60 : 200), 0, 0});
  }
  Serve({{"c.jpg", EncodeJpeg(16, 8, 3, rgb, 100)},
         {"c_a.jpg", EncodeJpeg(16, 8, 1, Flat(16, 8, {5}))}});
  ASSERT_TRUE(LoadImageStripJpeg(state_, 2, 2, "c.jpg", "c.jpg", true, &app_));
  EXPECT_NEAR(AlphaAt(*state_.frames[0], 3, 3), 60, 3);
  EXPECT_NEAR(AlphaAt(*state_.frames[1], 3, 3), 200, 3);
  FreeImageStrip(state_);
  // Without an alpha name the companion file is not read.
  ASSERT_TRUE(LoadImageStripJpeg(state_, 2, 2, "c.jpg", nullptr, true, &app_));
  EXPECT_EQ(state_.frames[0]->Alpha(), nullptr);
}

TEST_F(StripTest, OnlyAnAlphaNameGivesAlphaOnlyFrames) {
  Serve({{"a.png", PatternAlphaPng(30, 10)}});
  ASSERT_TRUE(LoadImageStrip(state_, 3, 3, nullptr, "a.png", true, &app_));
  for (int i = 0; i < 3; ++i) {
    // With no colour picture the frames have no pixel buffer, so nothing may call PixelAt on them.
    EXPECT_EQ(state_.frames[i]->Pixels(), nullptr);
    EXPECT_EQ(AlphaAt(*state_.frames[i], 2, 7), AlphaPattern(i * 10 + 2, 7));
  }
}

TEST_F(StripTest, WithoutKeepAlphaTheAlphaBecomesTheColourKey) {
  Serve({{"c.png", EncodePng(20, 10, PngColour::Rgba, IndexRgba(20, 10))},
         {"o.png", EncodePng(20, 10, PngColour::Rgb, IndexRgb(20, 10))}});
  ASSERT_TRUE(LoadImageStrip(state_, 2, 2, "c.png", "c.png", false, &app_));
  const Surface* f = state_.frames[1];
  EXPECT_EQ(f->Alpha(), nullptr);
  EXPECT_TRUE(f->IsColourKeyed());
  for (int y = 0; y < 10; ++y) {
    for (int x = 0; x < 10; ++x) {
      // Alpha below 128 turns into the key. Pixel (0, 0) has alpha 70 and becomes 0xF81F; (0, 5)
      // has 135 and keeps its index 110. The indices end at 199, so none can be mistaken for the
      // key.
      const uint16_t expected = AlphaPattern(10 + x, y) < 128 ? 0xF81F : y * 20 + 10 + x;
      EXPECT_EQ(PixelAt(*f, x, y), expected) << x << "," << y;
    }
  }
  FreeImageStrip(state_);
  // A frame without an alpha plane is left as it is.
  ASSERT_TRUE(LoadImageStrip(state_, 2, 2, "o.png", nullptr, false, &app_));
  EXPECT_FALSE(state_.frames[0]->IsColourKeyed());
  EXPECT_EQ(PixelAt(*state_.frames[0], 1, 1), 21);
}

TEST_F(StripTest, LoadedStateIsOnlyCounted) {
  Serve({{"c.png", EncodePng(20, 10, PngColour::Rgb, IndexRgb(20, 10))}});
  ASSERT_TRUE(LoadImageStrip(state_, 2, 2, "c.png", nullptr, true, &app_));
  // The same array after the second call shows that the frames were not built again.
  Surface** frames = state_.frames;
  Serve({});  // a second load would fail now
  ASSERT_TRUE(LoadImageStrip(state_, 2, 2, "c.png", nullptr, true, &app_));
  EXPECT_EQ(state_.referenceCount, 2);
  EXPECT_EQ(state_.frames, frames);
}

TEST_F(StripTest, OffsetsAreMadeOnlyWhenAsked) {
  Serve({{"c.png", EncodePng(20, 10, PngColour::Rgb, IndexRgb(20, 10))}});
  ASSERT_TRUE(LoadImageStrip(state_, 2, 2, "c.png", nullptr, true, &app_, false));
  EXPECT_EQ(state_.offsets, nullptr);
  // A strip still loaded would only be counted, and its offsets would stay null.
  FreeImageStrip(state_);
  ASSERT_TRUE(LoadImageStrip(state_, 2, 2, "c.png", nullptr, true, &app_, true));
  ASSERT_NE(state_.offsets, nullptr);
  EXPECT_EQ(state_.offsets[1].x, 0);
  EXPECT_EQ(state_.offsets[1].y, 0);
}

TEST_F(StripTest, ColumnsBelowOneFailWithoutCounting) {
  Serve({{"c.png", EncodePng(20, 10, PngColour::Rgb, IndexRgb(20, 10))}});
  // The picture is good, so the column count alone must cause the failure; zero would otherwise be
  // a divisor when the rows and cells are worked out.
  EXPECT_FALSE(LoadImageStrip(state_, 2, 0, "c.png", nullptr, true, &app_));
  EXPECT_FALSE(LoadImageStrip(state_, 2, -3, "c.png", nullptr, true, &app_));
  ExpectUnchanged(0);
}

struct BadStrip {
  const char* what;
  int n, columns;
  const char* colour;
  const char* alpha;
};

// Sizes refer to the 20x10 c.png. 1000 frames in 10 columns need 100 rows, and 10 / 100 is 0; 200
// columns make 20 / 200 = 0. The 20x1 thin.png fails only for the alpha, as two rows fit the
// colour picture. With INT_MAX - 1 frames in 7 columns, rounding the rows up by adding 6 would
// overflow an int.
const BadStrip kBadStrips[] = {
    {"no frames", 0, 1, "c.png", nullptr},
    {"negative frames", -4, 2, "c.png", nullptr},
    {"huge frame count", INT_MAX, 1, "c.png", nullptr},
    {"huge frame count, alpha only", INT_MAX - 1, 7, nullptr, "c.png"},
    {"rows thinner than a pixel", 1000, 10, "c.png", nullptr},
    {"columns narrower than a pixel", 5, 200, "c.png", nullptr},
    {"alpha grid thinner than a pixel", 4, 2, "c.png", "thin.png"},
    {"missing colour", 2, 2, "missing.png", nullptr},
    {"missing alpha", 2, 2, "c.png", "missing.png"},
    {"broken colour", 2, 2, "broken.png", nullptr},
};

void PrintTo(const BadStrip& c, std::ostream* os) { *os << c.what; }

class BadStripTest : public StripTest, public ::testing::WithParamInterface<BadStrip> {};

TEST_P(BadStripTest, FailsAndRollsBack) {
  const BadStrip& c = GetParam();
  Serve({{"c.png", EncodePng(20, 10, PngColour::Rgb, IndexRgb(20, 10))},
         {"thin.png", PatternAlphaPng(20, 1)},
         {"broken.png", std::vector<uint8_t>(30, 1)}});
  // A count other than zero shows that a failure restores the old value and does not just clear
  // it.
  state_.referenceCount = 3;
  // Taken after Serve, because the archive's own bytes are in engine memory and would count as a
  // leak.
  const long before = EngineAllocOutstanding();
  EXPECT_FALSE(LoadImageStrip(state_, c.n, c.columns, c.colour, c.alpha, false, &app_, true))
      << c.what;
  ExpectUnchanged(3);
  EXPECT_EQ(EngineAllocOutstanding(), before) << c.what;
}

// googletest allows no spaces or commas in test names, so the descriptions have to be converted.
INSTANTIATE_TEST_SUITE_P(Cases, BadStripTest, ::testing::ValuesIn(kBadStrips),
                         [](const auto& info) { return WordsAsName(info.param.what); });

// An unloaded state's arrays are cleared by a failed load, as a load replaces them.
TEST_F(StripTest, FailedLoadClearsStaleArrayPointers) {
  Serve({{"c.png", EncodePng(20, 10, PngColour::Rgb, IndexRgb(20, 10))}});
  Surface* stale[1] = {};
  // Both arrays are on the stack, so the load may drop the pointers but must not free them.
  FrameOffset staleOffsets[1];
  // With 0 the load refuses the frame count although the file is good; with 2 the count is fine
  // and the file is missing. Both ways out must clear the arrays.
  for (int n : {0, 2}) {
    // Set again in each round, since the failure before left null. A frames pointer with a frame
    // count of 0 must not pass for a loaded strip, or the call would succeed.
    state_.frames = stale;
    state_.offsets = staleOffsets;
    EXPECT_FALSE(LoadImageStrip(state_, n, 2, n ? "missing.png" : "c.png", nullptr, false, &app_,
                                false));
    ExpectUnchanged(0);
  }
}

// Whichever allocation fails, the state is as before and nothing leaks.
TEST_F(StripTest, EveryFailedAllocationRollsBack) {
  // A PNG for colour and a JPEG for alpha take the failures through both decoders in one load.
  Serve({{"c.png", EncodePng(20, 10, PngColour::Rgb, IndexRgb(20, 10))},
         {"a.jpg", EncodeJpeg(20, 10, 1, PatternGrey(20, 10))}});
  int successes = 0;
  for (int k = 1; k <= 120; ++k) {
    const long before = EngineAllocOutstanding();
    FailEngineAllocNumber(k);
    const bool ok = LoadImageStrip(state_, 2, 2, "c.png", "a", true, &app_, true);
    // Switched off at once, so that an armed failure cannot hit an allocation outside the load.
    FailEngineAllocNumber(0);
    if (ok) {
      ++successes;
      EXPECT_EQ(state_.frameCount, 2);
      FreeImageStrip(state_);
      // Put back by hand, so that a later round that fails can again be checked against a count of
      // 0.
      state_.referenceCount = 0;
    } else {
      ExpectUnchanged(0);
    }
    EXPECT_EQ(EngineAllocOutstanding(), before) << "failing allocation " << k;
  }
  // With no success at all, 120 rounds might be too few to reach the load's last allocation.
  EXPECT_GT(successes, 0);
}

}  // namespace
