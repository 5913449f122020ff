// Loading sets of the four kinds from pictures in a test archive.
#include <gtest/gtest.h>

#include <vector>

#include "engine/graphics/SpriteSet.h"
#include "engine/graphics/SpriteSetManager.h"
#include "tests/sprites/SpriteTestSupport.h"

namespace {

// Tests first fill an archive and pass it to Use, then declare sets with Add and load them with
// Acquire. The manager owns the sets, so the returned pointers are never deleted here.
class SpriteLoad : public ::testing::Test {
 protected:
  // Finishes the archive, so all pictures must have been added before this call.
  void Use(TestArchive& archive) { ASSERT_TRUE(app_.UseArchive(archive.Finish())); }

  // Picks the manager call for the kind and passes n and m on unchecked, which lets tests declare
  // impossible counts. All sets are called "s", since tests work with the returned pointer and not
  // the name. The two trailing zeros leave removeRgbaIn3d and force8888Texture off.
  SpriteSet* Add(int kind, const char* file, const char* afile, int n, int m) {
    SpriteSetManager& mgr = app_.manager;
    bool added = false;
    switch (kind) {
      case SpriteKindMulti:
        added = mgr.AddMulti("s", file, afile, n, m, 0, 0);
        break;
      case SpriteKindMultiOptional:
        added = mgr.AddMultiOptional("s", file, afile, n, m, 0, 0);
        break;
      case SpriteKindCommonAlpha:
        added = mgr.AddCommonAlpha("s", file, afile, n, m, 0, 0);
        break;
      default:
        added = mgr.AddStrip("s", file, afile, n, m, 0, 0);
        break;
    }
    // Not an ASSERT, because those can only be used in functions returning void.
    EXPECT_TRUE(added);
    return mgr.Last();
  }

  SpriteApp app_;
};

TEST_F(SpriteLoad, AcquireLoadsOnceAndTheLastReleaseUnloads) {
  TestArchive archive;
  archive.Picture("strip.png", SolidPng(40, 10, 255, 0, 0));
  Use(archive);
  // 40 pixels over 4 columns make frames 10 wide; 4 frames in 4 columns make one row, so the
  // height stays 10.
  SpriteSet* set = Add(SpriteKindStrip, "strip.png", nullptr, 4, 4);
  ExpectUnloaded(*set);  // declaring loads nothing
  // Taken after the declaration, so the set's own memory is not counted as part of the load.
  const long before = EngineAllocOutstanding();

  ASSERT_TRUE(set->Acquire());
  EXPECT_EQ(set->referenceCount, 1);
  ASSERT_EQ(set->frameCount, 4);
  Surface* first = set->Frame(0);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->Width(), 10);
  EXPECT_EQ(first->Height(), 10);
  EXPECT_EQ(first->Alpha(), nullptr);  // no afile: no alpha

  ASSERT_TRUE(set->Acquire());
  EXPECT_EQ(set->referenceCount, 2);
  EXPECT_EQ(set->Frame(0), first);  // counted, not loaded again

  set->Release();
  EXPECT_EQ(set->referenceCount, 1);
  EXPECT_EQ(set->Frame(0), first);
  set->Release();
  ExpectUnloaded(*set);
  // A Release too many must not push the count below zero; otherwise the Acquire at the end would
  // not bring it to 1.
  set->Release();
  ExpectUnloaded(*set);
  EXPECT_EQ(EngineAllocOutstanding(), before);

  ASSERT_TRUE(set->Acquire());  // loaded again after the unload
  EXPECT_EQ(set->frameCount, 4);
  EXPECT_EQ(set->referenceCount, 1);
}

TEST_F(SpriteLoad, StripAlphaComesFromTheAfile) {
  TestArchive archive;
  archive.Picture("glow.png", SolidPng(20, 10, 0, 255, 0, 90));
  archive.Picture("mask.jpg", GreyJpeg(20, 10, 200));
  Use(archive);
  // The same picture serves as colour and alpha, so the PNG's own alpha of 90 is used. A JPEG has
  // no alpha channel, so for the second set the grey value 200 becomes the alpha.
  SpriteSet* own = Add(SpriteKindStrip, "glow.png", "glow.png", 2, 2);
  SpriteSet* other = Add(SpriteKindStrip, "glow.png", "mask.jpg", 2, 2);
  ASSERT_TRUE(own->Acquire());
  ASSERT_TRUE(other->Acquire());
  ASSERT_NE(own->Frame(1)->Alpha(), nullptr);
  EXPECT_EQ(own->Frame(1)->Alpha()[0], 90);
  ASSERT_NE(other->Frame(1)->Alpha(), nullptr);
  // JPEG is lossy, so the decoded grey may differ slightly; the PNG value above is compared
  // exactly.
  EXPECT_NEAR(other->Frame(1)->Alpha()[0], 200, 2);
}

// Frames numbered from 1 with two digits; the widths tell the files apart.
class MultiGap : public SpriteLoad {
 protected:
  // Each width is 10 plus the file's number. anim00 is a decoy: a loader that counted from 0 would
  // return a frame 10 wide.
  void MakeFiles(bool withSecond) {
    TestArchive archive;
    archive.Picture("anim01.png", SolidPng(11, 4, 10, 10, 10));
    if (withSecond) archive.Picture("anim02.png", SolidPng(12, 4, 10, 10, 10));
    archive.Picture("anim03.png", SolidPng(13, 4, 10, 10, 10));
    archive.Picture("anim00.png", SolidPng(10, 4, 10, 10, 10));  // before the start
    Use(archive);
  }
};

TEST_F(MultiGap, EveryFileLoadsByItsNumber) {
  MakeFiles(true);
  // For a multi set m is the first file number, so frame i comes from file 1 + i. The pattern has
  // no extension, yet the .png entries are found.
  SpriteSet* set = Add(SpriteKindMulti, "anim%02d", nullptr, 3, 1);
  ASSERT_TRUE(set->Acquire());
  ASSERT_EQ(set->frameCount, 3);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(set->Frame(i)->Width(), 11 + i);
}

TEST_F(MultiGap, OneMissingFileFailsAMultiSetWhole) {
  MakeFiles(false);
  SpriteSet* set = Add(SpriteKindMulti, "anim%02d", nullptr, 3, 1);
  // Measured with the set already declared, so the later comparison shows that whatever was
  // allocated before the gap was found is given back.
  const long before = EngineAllocOutstanding();
  EXPECT_FALSE(set->Acquire());
  ExpectUnloaded(*set);
  EXPECT_EQ(EngineAllocOutstanding(), before);
}

TEST_F(MultiGap, AnOptionalSetKeepsTheGap) {
  MakeFiles(false);
  SpriteSet* set = Add(SpriteKindMultiOptional, "anim%02d", nullptr, 3, 1);
  ASSERT_TRUE(set->Acquire());
  // The count includes the missing picture, so callers must test each frame of such a set for
  // null.
  ASSERT_EQ(set->frameCount, 3);
  EXPECT_EQ(set->Frame(0)->Width(), 11);
  EXPECT_EQ(set->Frame(1), nullptr);
  EXPECT_EQ(set->Frame(2)->Width(), 13);

  SpriteSet* none = Add(SpriteKindMultiOptional, "gone%d", nullptr, 2, 0);
  ASSERT_TRUE(none->Acquire());  // even with every entry null
  EXPECT_EQ(none->frameCount, 2);
  EXPECT_EQ(none->Frame(0), nullptr);
  EXPECT_EQ(none->Frame(1), nullptr);
}

TEST_F(SpriteLoad, MultiTakesASeparateAlphaPattern) {
  TestArchive archive;
  archive.Picture("f1.png", SolidPng(8, 8, 0, 0, 255));
  archive.Picture("f2.png", SolidPng(8, 8, 0, 0, 255));
  archive.Picture("a1.jpg", GreyJpeg(8, 8, 60));
  archive.Picture("a2.jpg", GreyJpeg(8, 8, 180));
  Use(archive);
  // Both patterns are filled with the same number, so frame 0 pairs f1 with a1. The greys 60 and
  // 180 lie far enough apart to reveal a swapped pair.
  SpriteSet* set = Add(SpriteKindMulti, "f%d.png", "a%d.jpg", 2, 1);
  ASSERT_TRUE(set->Acquire());
  ASSERT_NE(set->Frame(1)->Alpha(), nullptr);
  EXPECT_NEAR(set->Frame(0)->Alpha()[0], 60, 2);
  EXPECT_NEAR(set->Frame(1)->Alpha()[0], 180, 2);
  EXPECT_NE(set->Frame(1)->Pixels(), nullptr);
}

TEST_F(SpriteLoad, RefusedPatternsFailTheSetWhateverItsKind) {
  TestArchive archive;
  // The file exists, so a missing picture is not what fails these sets. The difference matters for
  // optional sets, which forgive a missing file but not a refused pattern.
  archive.Picture("p1.png", SolidPng(4, 4, 1, 2, 3));
  Use(archive);
  for (int kind : {SpriteKindMulti, SpriteKindMultiOptional}) {
    for (const char* pattern : {"p%s", "p%x", "p%n", "p%d%d%d", "p%.1d"}) {
      SpriteSet* set = Add(kind, pattern, nullptr, 1, 1);
      EXPECT_FALSE(set->Acquire()) << kind << " " << pattern;
      ExpectUnloaded(*set);
    }
    // The picture pattern is good here; a bad alpha pattern alone is enough to fail the set.
    SpriteSet* alpha = Add(kind, "p%d.png", "m%p", 1, 1);
    EXPECT_FALSE(alpha->Acquire()) << kind;
    ExpectUnloaded(*alpha);
  }
}

TEST_F(SpriteLoad, CommonAlphaSharesOneCellOfAlpha) {
  TestArchive archive;
  archive.Picture("flash.png", SolidPng(50, 10, 255, 255, 0));
  archive.Picture("cell.jpg", GreyJpeg(10, 10, 100));
  Use(archive);
  // Five frames across 50 pixels make cells of 10 by 10, the exact size of cell.jpg.
  SpriteSet* set = Add(SpriteKindCommonAlpha, "flash.png", "cell.jpg", 5, 5);
  ASSERT_TRUE(set->Acquire());
  ASSERT_EQ(set->frameCount, 5);
  for (int i = 0; i < 5; ++i) {
    Surface* frame = set->Frame(i);
    ASSERT_NE(frame->Alpha(), nullptr) << i;
    EXPECT_NE(frame->Pixels(), nullptr);
    // Index 99 is the last of the 10 * 10 alpha values, so this checks that the copy reaches the
    // end of the cell.
    EXPECT_NEAR(frame->Alpha()[99], 100, 2);
  }
  // Each frame owns its copy.
  EXPECT_NE(set->Frame(0)->Alpha(), set->Frame(1)->Alpha());
}

TEST_F(SpriteLoad, CommonAlphaFailuresLeaveTheSetUnloaded) {
  TestArchive archive;
  archive.Picture("flash.png", SolidPng(50, 10, 255, 255, 0));
  archive.Picture("whole.jpg", GreyJpeg(50, 10, 100));  // the strip's size, not a cell's
  archive.Picture("tall.jpg", GreyJpeg(10, 11, 100));
  Use(archive);
  const long before = EngineAllocOutstanding();
  // The alpha must match one 10 by 10 cell: the first file is too wide, the second one row too
  // high, and the third does not exist.
  for (const char* afile : {"whole.jpg", "tall.jpg", "missing.jpg"}) {
    SpriteSet* set = Add(SpriteKindCommonAlpha, "flash.png", afile, 5, 5);
    // Declaring a set allocates as well, so the baseline is taken again for each one, after Add.
    const long withSet = EngineAllocOutstanding();
    EXPECT_FALSE(set->Acquire()) << afile;
    ExpectUnloaded(*set);
    EXPECT_EQ(EngineAllocOutstanding(), withSet) << afile;
  }
  EXPECT_GT(EngineAllocOutstanding(), before);  // the three sets themselves
}

// n < 1 and absurd sizes never get as far as an allocation.
TEST_F(SpriteLoad, FrameCountsOutsideTheRangeFail) {
  TestArchive archive;
  archive.Picture("p.png", SolidPng(8, 8, 1, 2, 3));
  archive.Picture("p1.png", SolidPng(8, 8, 1, 2, 3));
  Use(archive);
  // For strips and common alpha both n and m must lie between 1 and kMaxSpriteFrames. For the
  // multi kinds m is the first file number, so 0 is fine but -1 is not. With n = 2 and m =
  // 0x7FFFFFFF the second file's number would overflow an int.
  struct Case {
    int kind, n, m;
  } cases[] = {
      {SpriteKindStrip, 0, 1},
      {SpriteKindStrip, -1, 1},
      {SpriteKindStrip, 1, 0},
      {SpriteKindStrip, 1, -4},
      {SpriteKindStrip, kMaxSpriteFrames + 1, 1},
      {SpriteKindStrip, 1, kMaxSpriteFrames + 1},
      {SpriteKindCommonAlpha, -3, 1},
      {SpriteKindCommonAlpha, 2, 0},
      {SpriteKindMulti, 0, 1},
      {SpriteKindMulti, -2, 1},
      {SpriteKindMulti, 1, -1},
      {SpriteKindMulti, 0x7FFFFFFF, 1},
      {SpriteKindMulti, 2, 0x7FFFFFFF},
      {SpriteKindMultiOptional, -1, 1},
      {SpriteKindMultiOptional, kMaxSpriteFrames + 1, 0},
  };
  for (const Case& c : cases) {
    // The multi kinds need a pattern with a number in it, the others a plain file name.
    const bool multi = c.kind == SpriteKindMulti || c.kind == SpriteKindMultiOptional;
    SpriteSet* set = Add(c.kind, multi ? "p%d.png" : "p.png", multi ? nullptr : "p.png", c.n, c.m);
    EXPECT_FALSE(set->Acquire()) << c.kind << " " << c.n << " " << c.m;
    ExpectUnloaded(*set);
  }
}

TEST_F(SpriteLoad, AMissingPictureFailsOnlyItsSet) {
  TestArchive archive;
  archive.Picture("here.png", SolidPng(8, 8, 1, 2, 3));
  Use(archive);
  // The sets on either side use a picture that exists, so the test shows that the failure in the
  // middle disturbs neither a loaded set nor a later load.
  SpriteSet* before = Add(SpriteKindStrip, "here.png", nullptr, 2, 2);
  SpriteSet* missing = Add(SpriteKindStrip, "gone.png", nullptr, 2, 2);
  SpriteSet* after = Add(SpriteKindStrip, "here.png", "here.png", 1, 1);
  EXPECT_TRUE(before->Acquire());
  EXPECT_FALSE(missing->Acquire());
  ExpectUnloaded(*missing);
  EXPECT_TRUE(after->Acquire());
  EXPECT_FALSE(missing->Acquire());  // and again, still cleanly
  ExpectUnloaded(*missing);
}

// Notes the application's forceTexture8888 each time a loader asks for the
// images folder, that is while a set loads.
class TextureFlagApp : public SpriteApp {
 public:
  // Records the flag and then answers as the base class does, so loading goes on as usual.
  String GetImagesFolder() override {
    seen.push_back(forceTexture8888);
    return SpriteApp::GetImagesFolder();
  }
  std::vector<int> seen;
};

TEST(SpriteLoadTexture8888, RaisedOnlyWhileAFlaggedSetLoads) {
  TextureFlagApp app;
  TestArchive archive;
  archive.Picture("p.png", SolidPng(8, 4, 1, 2, 3));
  ASSERT_TRUE(app.UseArchive(archive.Finish()));
  // The value during a load is 1 if either the set's flag or the application's is 1. The last row
  // checks that the old value also comes back after a failed load.
  struct Case {
    const char* file;
    int setFlag, appFlag;
    bool loads;
    int during;
  } cases[] = {
      {"p.png", 1, 0, true, 1},
      {"p.png", 0, 0, true, 0},
      {"p.png", 0, 1, true, 1},  // the application's own value stays
      {"gone.png", 1, 0, false, 1},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(app.manager.AddStrip("s", c.file, nullptr, 2, 2, 0, c.setFlag));
    SpriteSet* set = app.manager.Last();
    app.forceTexture8888 = static_cast<uint8_t>(c.appFlag);
    // The application is shared by all rows, so the values noted for the row before have to go.
    app.seen.clear();
    EXPECT_EQ(set->Acquire(), c.loads) << c.file << " " << c.setFlag;
    // Without this the loop below would pass without checking anything if the folder was never
    // asked for.
    ASSERT_FALSE(app.seen.empty());
    for (int v : app.seen) EXPECT_EQ(v, c.during) << c.file << " " << c.setFlag;
    EXPECT_EQ(app.forceTexture8888, c.appFlag) << "put back after the load";
  }
}

}  // namespace
