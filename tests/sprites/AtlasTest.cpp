// Atlas data files, sets that take their frames from an atlas, and strips
// loaded as atlas frames.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/graphics/SpriteSet.h"
#include "engine/graphics/SpriteSetManager.h"
#include "tests/sprites/SpriteTestSupport.h"

namespace {

// Wraps text as a file in memory. The block comes from EngineAlloc and is handed to AdoptBuffer,
// so it is not freed here. The copy is skipped for empty text, where the block has no bytes to
// write to.
std::unique_ptr<MemoryFile> FileOf(const std::string& text) {
  auto file = std::make_unique<MemoryFile>();
  void* block = EngineAlloc(text.size());
  if (!text.empty()) std::memcpy(block, text.data(), text.size());
  file->AdoptBuffer(block, static_cast<int32_t>(text.size()));
  return file;
}

// One rectangle in the data format: the name, x, y, width and height, each on a line of its own.
std::string Rect(const std::string& name, int x, int y, int w, int h) {
  return name + "\r\n" + std::to_string(x) + "\r\n" + std::to_string(y) + "\r\n" +
         std::to_string(w) + "\r\n" + std::to_string(h) + "\r\n";
}

// Joins the names in list order, so a single comparison checks number and order together; two
// rectangles A and B give "A,B".
std::string Names(const SpriteSet& set) {
  std::string out;
  for (int i = 0; i < set.atlasRects.Count(); ++i) {
    out += (i ? "," : "") + Text(set.atlasRects.At(i)->name);
  }
  return out;
}

// The count is compared only after a rectangle has been stored. So 0 and -4 still yield one
// rectangle, while 5 with two rectangles in the file ends at the end of the text. Reading answers
// true in all these cases, even for empty text.
TEST(AtlasData, TheCountStopsReadingOnlyAfterARectangle) {
  const std::string a = Rect("A", 1, 2, 3, 4), b = Rect("B", 5, 6, 7, 8), c = Rect("C", 0, 0, 1, 1);
  struct Case {
    std::string text;
    const char* names;
  } cases[] = {
      {"2\r\n" + a + b + c, "A,B"},
      {"5\r\n" + a + b, "A,B"},  // a short file is no error
      {"1\r\n" + a + b, "A"},
      {"0\r\n" + a + b, "A"},
      {"-4\r\n" + a + b, "A"},
      {"", ""},
      {"3\r\n", ""},
      {"3\r\nA\r\n1\r\n2\r\n3\r\n", ""},  // an incomplete rectangle is dropped
      {"// rectangles\r\n\r\n2   // two\r\n" + a + "\r\n// next\r\n" + b, "A,B"},
      {"1\nbig icon\n10\n20\n30\n40", "big icon"},  // names are whole lines
  };
  for (const Case& k : cases) {
    SpriteSet set;
    auto file = FileOf(k.text);
    EXPECT_TRUE(set.ReadAtlasRects(*file)) << k.text;
    EXPECT_EQ(Names(set), k.names) << k.text;
  }
}

// Reading keeps a negative x and a zero width as they are; the clipping is done later, when frames
// are cut. The lookup needs the whole name in the same case and answers null for a null name.
TEST(AtlasData, RectanglesKeepTheirValuesAndHashes) {
  SpriteSet set;
  auto file = FileOf("2\n" + Rect("digit_1", -3, 20, 12, 16) + Rect("digit_2", 12, 0, 0, 7));
  ASSERT_TRUE(set.ReadAtlasRects(*file));
  AtlasRect* one = set.FindAtlasRect("digit_1");
  ASSERT_NE(one, nullptr);
  EXPECT_EQ(one->x, -3);
  EXPECT_EQ(one->y, 20);
  EXPECT_EQ(one->w, 12);
  EXPECT_EQ(one->h, 16);
  EXPECT_EQ(one->nameHash, NameHash("digit_1"));
  EXPECT_EQ(set.FindAtlasRect("digit_2"), set.atlasRects.At(1));
  EXPECT_EQ(set.FindAtlasRect("Digit_1"), nullptr);
  EXPECT_EQ(set.FindAtlasRect("digit_"), nullptr);
  EXPECT_EQ(set.FindAtlasRect(nullptr), nullptr);
}

TEST(AtlasData, ReadingAgainReplacesTheList) {
  SpriteSet set;
  auto first = FileOf("2\n" + Rect("A", 0, 0, 1, 1) + Rect("B", 0, 0, 1, 1));
  ASSERT_TRUE(set.ReadAtlasRects(*first));
  auto second = FileOf("1\n" + Rect("C", 0, 0, 1, 1));
  ASSERT_TRUE(set.ReadAtlasRects(*second));
  // Appending would give "A,B,C"; the second read must drop the earlier rectangles first.
  EXPECT_EQ(Names(set), "C");
}

// A 64x32 atlas whose red channel counts x, and sets that use it.
class AtlasLoad : public ::testing::Test {
 protected:
  void SetUp() override { app_.atlasMode = 1; }

  // Builds the archive and declares "T", the set the others refer to. Last() must be read straight
  // after AddStrip, before another set is added. Without withData the archive lacks atlas.txt
  // while the set still names it, which is how a missing data file is produced.
  void Use(const std::string& rects, bool withData = true) {
    TestArchive archive;
    archive.Picture("atlas.png", RampPng(64, 32));
    archive.Picture("fallback.png", SolidPng(30, 10, 0, 0, 255));
    archive.Picture("sheet.png", RampPng(40, 20));
    if (withData)
      archive.Add("Images\\atlas.txt", std::vector<uint8_t>(rects.begin(), rects.end()));
    ASSERT_TRUE(app_.UseArchive(archive.Finish()));
    ASSERT_TRUE(app_.manager.AddStrip("T", "atlas.png", "atlas.png", 1, 1, 0, 0));
    texture_ = app_.manager.Last();
    texture_->SetAtlasData("atlas.txt");
  }

  // Declares a set "R" that has pictures of its own but also names an atlas. The pattern is filled
  // with count numbers from start, so "r%d", 1, 3 asks for r1, r2 and r3. The fallback picture is
  // 30x10 in three cells, which tells its frames from atlas frames by their size.
  SpriteSet* Referrer(const char* texture, const char* pattern, int start, int count) {
    EXPECT_TRUE(app_.manager.AddStrip("R", "fallback.png", nullptr, 3, 3, 0, 0));
    SpriteSet* set = app_.manager.Last();
    set->SetAtlasReference(texture, pattern, start, count);
    return set;
  }

  SpriteApp app_;
  SpriteSet* texture_ = nullptr;
};

const std::string kThreeRects =
    "3\n" + Rect("r1", 8, 0, 4, 6) + Rect("r2", 16, 4, 8, 2) + Rect("r3", 40, 10, 5, 5);

TEST_F(AtlasLoad, FramesAreTheNamedRectangles) {
  Use(kThreeRects);
  SpriteSet* set = Referrer("T", "r%d", 1, 3);
  ASSERT_TRUE(set->Acquire());
  // However many frames it cuts, a set takes one reference on the texture and gives it back when
  // it is unloaded.
  EXPECT_EQ(texture_->referenceCount, 1);  // held for the frames
  EXPECT_EQ(texture_->atlasRects.Count(), 3);
  ASSERT_EQ(set->frameCount, 3);
  const int xs[] = {8, 16, 40}, ws[] = {4, 8, 5}, hs[] = {6, 2, 5};
  for (int i = 0; i < 3; ++i) {
    Surface* frame = set->Frame(i);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->Width(), ws[i]);
    EXPECT_EQ(frame->Height(), hs[i]);
    // Red counts x in the atlas, so the first pixel of a frame tells where it was cut: r2 starts
    // at 16 and must read 16.
    EXPECT_EQ(RampX(*frame, 0, 0), xs[i]);
  }
  set->Release();
  ExpectUnloaded(*set);
  ExpectUnloaded(*texture_);
}

TEST_F(AtlasLoad, RectanglesAreClippedToTheTexture) {
  // "over" runs to 70 and 38 on a 64x32 texture, which leaves 4x4. "before" loses 2 columns and 3
  // rows at the top left, and 6x5 becomes 4x2 starting at 0. "outside" begins at the right edge,
  // so nothing is left and the load fails.
  Use("3\n" + Rect("over", 60, 28, 10, 10) + Rect("before", -2, -3, 6, 5) +
      Rect("outside", 64, 0, 4, 4));
  SpriteSet* over = Referrer("T", "over", 0, 1);
  ASSERT_TRUE(over->Acquire());
  EXPECT_EQ(over->Frame(0)->Width(), 4);
  EXPECT_EQ(over->Frame(0)->Height(), 4);
  EXPECT_EQ(RampX(*over->Frame(0), 0, 0), 60);

  SpriteSet* before = Referrer("T", "before", 0, 1);
  ASSERT_TRUE(before->Acquire());
  EXPECT_EQ(before->Frame(0)->Width(), 4);
  EXPECT_EQ(before->Frame(0)->Height(), 2);
  EXPECT_EQ(RampX(*before->Frame(0), 0, 0), 0);

  SpriteSet* outside = Referrer("T", "outside", 0, 1);
  EXPECT_FALSE(outside->Acquire());
  ExpectUnloaded(*outside);
  // The two holds are those of "over" and "before", which are still loaded.
  EXPECT_EQ(texture_->referenceCount, 2);  // the failed load gave its hold back
}

TEST_F(AtlasLoad, FailuresReleaseTheTextureAgain) {
  Use(kThreeRects);
  // The cases fail at different depths: some before the texture is touched, others such as r4
  // after three rectangles were found. Each must end with both sets fully unloaded.
  struct Case {
    const char* texture;
    const char* pattern;
    int start, count;
  } cases[] = {
      {"U", "r%d", 1, 3},   // a texture set that is not declared
      {"t", "r%d", 1, 3},   // names are exact
      {"T", "r%d", 1, 4},   // r4 is not in the data
      {"T", "r%d", -1, 2},  // a start below 0
      {"T", "r%s", 1, 1},   // a refused pattern
      {"T", "r%d", 1, kMaxSpriteFrames + 1},
  };
  for (const Case& c : cases) {
    SpriteSet* set = Referrer(c.texture, c.pattern, c.start, c.count);
    EXPECT_FALSE(set->Acquire()) << c.texture << " " << c.pattern << " " << c.count;
    ExpectUnloaded(*set);
    ExpectUnloaded(*texture_);
  }
}

// A set that names a data file cannot load without it, although its picture is there. A set
// referring to it then fails as well, and neither keeps anything.
TEST_F(AtlasLoad, AMissingOrUnreadableDataFileFailsTheTextureSet) {
  Use("", false);
  EXPECT_FALSE(texture_->Acquire());  // no "frames loaded, answer false"
  ExpectUnloaded(*texture_);
  SpriteSet* set = Referrer("T", "r%d", 1, 1);
  EXPECT_FALSE(set->Acquire());
  ExpectUnloaded(*set);
  ExpectUnloaded(*texture_);
}

TEST_F(AtlasLoad, ReloadingTheTextureReadsItsDataOnce) {
  Use(kThreeRects);
  for (int round = 0; round < 3; ++round) {
    ASSERT_TRUE(texture_->Acquire());
    // The list must hold three entries in every round; reading that added to an older list would
    // give 6 and then 9.
    EXPECT_EQ(texture_->atlasRects.Count(), 3);
    texture_->Release();
  }
}

TEST_F(AtlasLoad, ExtraReleasesDoNotLetGoOfTheTextureTwice) {
  Use(kThreeRects);
  SpriteSet* set = Referrer("T", "r%d", 1, 2);
  ASSERT_TRUE(texture_->Acquire());
  ASSERT_TRUE(set->Acquire());
  // One reference is the test's own, the other is held by the set.
  EXPECT_EQ(texture_->referenceCount, 2);
  set->Release();
  set->Release();
  set->Release();
  // Only the first Release unloads the set and gives up its hold. If the extra ones did so too,
  // the texture would vanish under its other user.
  EXPECT_EQ(texture_->referenceCount, 1);
  EXPECT_EQ(texture_->frameCount, 1);
}

TEST_F(AtlasLoad, WithoutAtlasModeASetLoadsItsOwnPictures) {
  Use(kThreeRects);
  app_.atlasMode = 0;
  SpriteSet* set = Referrer("T", "r%d", 1, 3);
  ASSERT_TRUE(set->Acquire());
  // 30 / 3 = 10, where a frame cut from r1 would be 4 wide.
  EXPECT_EQ(set->Frame(0)->Width(), 10);  // the fallback strip's cells
  ExpectUnloaded(*texture_);
  set->Release();
  ExpectUnloaded(*texture_);
}

// Loading A asks for B, which asks for A while A is still loading. That inner request has to be
// refused, or the calls would never end; the failure then unwinds both. The set "R" at the end
// names itself, the shortest such loop.
TEST_F(AtlasLoad, SetsNamingEachOtherFailInsteadOfLooping) {
  Use(kThreeRects);
  ASSERT_TRUE(app_.manager.AddStrip("A", "fallback.png", nullptr, 1, 1, 0, 0));
  SpriteSet* a = app_.manager.Last();
  ASSERT_TRUE(app_.manager.AddStrip("B", "fallback.png", nullptr, 1, 1, 0, 0));
  SpriteSet* b = app_.manager.Last();
  a->SetAtlasReference("B", "r%d", 1, 1);
  b->SetAtlasReference("A", "r%d", 1, 1);
  EXPECT_FALSE(a->Acquire());
  ExpectUnloaded(*a);
  ExpectUnloaded(*b);
  SpriteSet* self = Referrer("R", "r%d", 1, 1);
  EXPECT_FALSE(self->Acquire());
  ExpectUnloaded(*self);
}

// With forceAtlas the picture is loaded whole, as the single 40x20 frame of an inner sourceSet,
// and the frames are cut from it. Four frames in two columns give cells of 20x10, numbered row by
// row, so their x runs 0, 20, 0, 20.
TEST_F(AtlasLoad, AForcedAtlasCutsOneWholePicture) {
  Use(kThreeRects);
  ASSERT_TRUE(app_.manager.AddStrip("F", "sheet.png", "sheet.png", 4, 2, 1, 0));
  SpriteSet* set = app_.manager.Last();
  set->forceAtlas = 1;
  ASSERT_TRUE(set->Acquire());
  ASSERT_NE(set->sourceSet, nullptr);
  EXPECT_EQ(set->sourceSet->kind, SpriteKindMulti);
  EXPECT_EQ(set->sourceSet->removeRgbaIn3d, 1);
  EXPECT_EQ(set->sourceSet->Frame(0)->Width(), 40);
  ASSERT_EQ(set->frameCount, 4);
  const int xs[] = {0, 20, 0, 20};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(set->Frame(i)->Width(), 20);
    EXPECT_EQ(set->Frame(i)->Height(), 10);
    EXPECT_EQ(RampX(*set->Frame(i), 0, 0), xs[i]);
  }
  EXPECT_EQ(set->referenceCount, 1);
  set->Release();
  ExpectUnloaded(*set);
}

// An inner set is made only for more than one frame and only in atlas mode. In both cases here
// sourceSet stays null and the frames come from the strip loader.
TEST_F(AtlasLoad, AForcedAtlasOfOneFrameOrWithoutAtlasModeIsAnOrdinaryStrip) {
  Use(kThreeRects);
  ASSERT_TRUE(app_.manager.AddStrip("one", "sheet.png", nullptr, 1, 1, 0, 0));
  SpriteSet* one = app_.manager.Last();
  one->forceAtlas = 1;
  ASSERT_TRUE(one->Acquire());
  EXPECT_EQ(one->sourceSet, nullptr);
  EXPECT_EQ(one->Frame(0)->Width(), 40);

  app_.atlasMode = 0;
  ASSERT_TRUE(app_.manager.AddStrip("four", "sheet.png", nullptr, 4, 2, 0, 0));
  SpriteSet* four = app_.manager.Last();
  four->forceAtlas = 1;
  ASSERT_TRUE(four->Acquire());
  EXPECT_EQ(four->sourceSet, nullptr);
  EXPECT_EQ(four->Frame(3)->Width(), 20);
}

// The inner set cannot load its picture, and that failure has to reach the outer set without
// leaving it half loaded.
TEST_F(AtlasLoad, AForcedAtlasWithoutItsPictureFailsCleanly) {
  Use(kThreeRects);
  ASSERT_TRUE(app_.manager.AddStrip("F", "nothing.png", nullptr, 4, 2, 0, 0));
  SpriteSet* set = app_.manager.Last();
  set->forceAtlas = 1;
  EXPECT_FALSE(set->Acquire());
  ExpectUnloaded(*set);
}

}  // namespace

namespace {

// The ramp's y at a pixel.
int RampY(const Surface& s, int x, int y) {
  // The ramp keeps y in the six bits from bit 5 of a 16-bit pixel. Rows are stepped by BufferWidth
  // and not Width, since the two need not be equal.
  return (static_cast<const uint16_t*>(s.Pixels())[y * s.BufferWidth() + x] >> 5) & 63;
}

struct GridCase {
  const char* name;
  int n;
  int columns;
};

void PrintTo(const GridCase& c, std::ostream* os) { *os << c.name; }

class ForcedAtlasGrid : public AtlasLoad, public ::testing::WithParamInterface<GridCase> {};

// A forced atlas cuts the same cells as the strip loader, also when the last
// row is short.
TEST_P(ForcedAtlasGrid, CutsTheCellsOfTheOrdinaryStrip) {
  const GridCase c = GetParam();
  Use(kThreeRects);
  ASSERT_TRUE(app_.manager.AddStrip("F", "sheet.png", nullptr, c.n, c.columns, 0, 0));
  SpriteSet* set = app_.manager.Last();
  set->forceAtlas = 1;

  // The same set is loaded twice, first by the strip loader to record what is expected. It must be
  // fully unloaded before the mode changes, because a set that is still held would keep its old
  // frames.
  app_.atlasMode = 0;
  ASSERT_TRUE(set->Acquire());
  ASSERT_EQ(set->sourceSet, nullptr);
  // Size and the ramp values of the first pixel pin down each cell: how large it is and where in
  // the sheet it was cut.
  std::vector<std::array<int, 4>> strip;
  for (int i = 0; i < set->frameCount; ++i) {
    const Surface& f = *set->Frame(i);
    strip.push_back({f.Width(), f.Height(), RampX(f, 0, 0), RampY(f, 0, 0)});
  }
  set->Release();
  ExpectUnloaded(*set);

  app_.atlasMode = 1;
  ASSERT_TRUE(set->Acquire());
  ASSERT_NE(set->sourceSet, nullptr);
  // Stops here if the counts differ, as strip is indexed by frame below.
  ASSERT_EQ(set->frameCount, static_cast<int>(strip.size()));
  for (int i = 0; i < set->frameCount; ++i) {
    const Surface& f = *set->Frame(i);
    EXPECT_EQ((std::array<int, 4>{f.Width(), f.Height(), RampX(f, 0, 0), RampY(f, 0, 0)}),
              strip[i])
        << "frame " << i;
  }
  set->Release();
  ExpectUnloaded(*set);
}

// Five in two columns makes three rows with one cell in the last, and two in three columns does
// not even fill one row. The 40x20 sheet divides evenly by neither three columns nor three rows,
// so these cases also require both loaders to round alike.
INSTANTIATE_TEST_SUITE_P(Grids, ForcedAtlasGrid,
                         ::testing::Values(GridCase{"FiveInTwoColumns", 5, 2},
                                           GridCase{"FourInTwoColumns", 4, 2},
                                           GridCase{"SevenInThreeColumns", 7, 3},
                                           GridCase{"TwoInThreeColumns", 2, 3},
                                           GridCase{"ThreeInOneRow", 3, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
