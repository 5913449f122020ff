/*
 * Checks the bookkeeping around sprite sets: name hashing, ordered storage and lookup in
 * SpriteSetManager, and the settings a SpriteSet stores before it is loaded. No picture is loaded,
 * and the few attempts to acquire something are expected to fail. The manager owns what is added
 * to it, so the tests create sets with new and never delete them. Position matters throughout:
 * lookup returns the first match, removal closes the gap, and clearing works from the back.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/graphics/SpriteSet.h"
#include "engine/graphics/SpriteSetManager.h"
#include "tests/sprites/SpriteTestSupport.h"

namespace {

// Worked through by hand from the hash's definition: h = (h << 4) + c, the top
// nibble folded back in from the seventh character on, bytes taken as signed.
TEST(NameHash, KnownValues) {
  // In the long text the seventh character gives 0x6789ABC7. Its top nibble 6 is folded in as 0x60
  // and then cleared, leaving 0x0789ABA7. The eighth gives 0x789ABAD8, which folds with 0x70 to
  // 0x089ABAA8.
  struct Case {
    const char* text;
    int hash;
  } cases[] = {
      {nullptr, 0},
      {"", 0},
      {"A", 0x41},
      {"AB", 0x452},    // 0x410 + 0x42
      {"abc", 0x6783},  // (0x610 + 0x62) << 4 + 0x63
      {"Abc", 0x4783},  // a different first letter, a different hash: case counts
      {"abcdefgh", 0x089ABAA8},
      // 0xE9 is -23 as a signed byte: 0xFFFFFFE9 folds to 0x0FFFFF19, where an
      // unsigned byte would give 0xE9.
      {"\xE9", 0x0FFFFF19},
  };
  for (const Case& c : cases) EXPECT_EQ(NameHash(c.text), c.hash) << (c.text ? c.text : "null");
}

// Records the order in which sets are destroyed.
class RecordingSet : public SpriteSet {
 public:
  RecordingSet(const char* setName, bool atlasData, std::vector<std::string>* log) : log_(log) {
    SetName(setName);
    if (atlasData) SetAtlasData("rects.txt");
  }
  // The name can still be read here because base class members are destroyed only after this body
  // has run.
  ~RecordingSet() override { log_->push_back(Text(name)); }

 private:
  // Not owned; the log has to outlive every set that writes to it.
  std::vector<std::string>* log_;
};

TEST(SpriteSetManager, ClearDeletesSetsWithoutAtlasDataFirstEachFromTheBack) {
  // Declared outside the inner block because the manager's destructor still writes to it at the
  // closing brace.
  std::vector<std::string> log;
  {
    SpriteSetManager manager(nullptr, 40);
    for (auto [name, data] : std::vector<std::pair<const char*, bool>>{
             {"A", false}, {"T", true}, {"B", false}, {"U", true}, {"C", false}}) {
      ASSERT_TRUE(manager.Add(new RecordingSet(name, data, &log)));
    }
    manager.Clear();
    // From A, T, B, U, C the first pass takes C, B and A, and the second takes U and T, the two
    // with atlas data.
    EXPECT_EQ(log, (std::vector<std::string>{"C", "B", "A", "U", "T"}));
    EXPECT_EQ(manager.Count(), 0);
    EXPECT_EQ(manager.Last(), nullptr);
    log.clear();
    ASSERT_TRUE(manager.Add(new RecordingSet("A", false, &log)));
    ASSERT_TRUE(manager.Add(new RecordingSet("T", true, &log)));
    ASSERT_TRUE(manager.Add(new RecordingSet("B", false, &log)));
  }
  // The destructor clears in the same order.
  EXPECT_EQ(log, (std::vector<std::string>{"B", "A", "T"}));
}

TEST(SpriteSetManager, FindIsExactAndCaseSensitive) {
  SpriteApp app;
  SpriteSetManager& m = app.manager;
  ASSERT_TRUE(m.AddStrip("expl_big", "expl.jpg", nullptr, 4, 4, 0, 0));
  ASSERT_TRUE(m.AddMulti("Tank", "tank%d", nullptr, 3, 1, 1, 0));
  // Names need not be unique, and the null name in the next call is accepted too.
  ASSERT_TRUE(m.AddStrip("expl_big", "other.jpg", nullptr, 1, 1, 0, 0));  // a duplicate name
  ASSERT_TRUE(m.AddStrip(nullptr, "x.jpg", nullptr, 1, 1, 0, 0));

  EXPECT_EQ(m.Find("expl_big"), m.At(0));  // the first of equal names
  EXPECT_EQ(m.Find("Tank"), m.At(1));
  EXPECT_EQ(m.Find("tank"), nullptr);
  EXPECT_EQ(m.Find("TANK"), nullptr);
  EXPECT_EQ(m.Find("expl_bi"), nullptr);
  EXPECT_EQ(m.Find("expl_big "), nullptr);
  // A null name finds nothing, even though the set at index 3 has an empty name and the same hash
  // of 0.
  EXPECT_EQ(m.Find(nullptr), nullptr);
  EXPECT_EQ(m.IndexOf("Tank"), 1);
  EXPECT_EQ(m.IndexOf("tank"), -1);
  EXPECT_FALSE(m.AcquireByName("nothing"));

  SpriteSet* tank = m.At(1);
  EXPECT_EQ(tank->kind, SpriteKindMulti);
  EXPECT_EQ(tank->nameHash, NameHash("Tank"));
  EXPECT_EQ(tank->removeRgbaIn3d, 1);
  EXPECT_EQ(tank->force8888Texture, 0);
  EXPECT_EQ(tank->app, &app);
  EXPECT_EQ(m.At(3)->nameHash, 0);
  EXPECT_TRUE(m.At(3)->name.IsEmpty());
  EXPECT_EQ(m.At(4), nullptr);
  EXPECT_EQ(m.At(-1), nullptr);
  EXPECT_EQ(m.Last(), m.At(3));
  EXPECT_FALSE(m.Add(nullptr));
}

TEST(SpriteSetManager, RemovalKeepsTheOrder) {
  // The 2 is not an upper limit: all four sets are accepted.
  SpriteSetManager m(nullptr, 2);
  for (const char* name : {"a", "b", "c", "d"}) {
    auto* set = new SpriteSet;
    set->SetName(name);
    ASSERT_TRUE(m.Add(set));
  }
  // a, b, c, d becomes a, c, d, so the valid indexes are now 0 to 2 and 3 is just past the end.
  m.RemoveAt(1);
  ASSERT_EQ(m.Count(), 3);
  EXPECT_EQ(Text(m.At(1)->name), "c");
  m.RemoveAt(3);  // outside: nothing
  m.RemoveAt(-1);
  EXPECT_EQ(m.Count(), 3);
  m.RemoveByName("D");
  EXPECT_EQ(m.Count(), 3);
  m.RemoveByName("d");
  EXPECT_EQ(m.Count(), 2);
  m.Remove(m.At(0));
  ASSERT_EQ(m.Count(), 1);
  EXPECT_EQ(Text(m.At(0)->name), "c");
}

TEST(SpriteSet, ConfigureNeedsAnApplication) {
  SpriteSet set;
  // Without an application the call changes nothing: kind and file keep their initial values, and
  // the set cannot be acquired.
  EXPECT_FALSE(set.ConfigureStrip(nullptr, "a.jpg", nullptr, 4, 4));
  EXPECT_EQ(set.kind, SpriteKindUnset);
  EXPECT_TRUE(set.file.IsEmpty());
  EXPECT_FALSE(set.Acquire());  // kind 0

  SpriteApp app;
  // Only stores the values; the named files do not exist and are not looked for.
  EXPECT_TRUE(set.ConfigureCommonAlpha(&app, "a.jpg", "b.jpg", 5, 2));
  EXPECT_EQ(set.kind, SpriteKindCommonAlpha);
  EXPECT_EQ(Text(set.afile), "b.jpg");
  EXPECT_EQ(set.n, 5);
  EXPECT_EQ(set.m, 2);
}

TEST(SpriteSet, AtlasSettings) {
  SpriteSet set;
  EXPECT_EQ(set.atlasRects.GrowthStep(), 50);
  EXPECT_EQ(set.SetAtlasData(""), 0);
  EXPECT_EQ(set.hasAtlasData, 0);
  // Returns the length of the stored name, 7 for "hud.txt". An empty name returns 0 and leaves the
  // flag down.
  EXPECT_EQ(set.SetAtlasData("hud.txt"), 7);
  EXPECT_EQ(set.hasAtlasData, 1);

  // The flag needs both a non-empty pattern and a count above 0; this call lacks the count and the
  // next one the pattern.
  set.SetAtlasReference("hud", "digit_%d", 0, 0);
  EXPECT_EQ(set.usesAtlas, 0);  // no frames to take
  set.SetAtlasReference("hud", "", 0, 10);
  EXPECT_EQ(set.usesAtlas, 0);
  set.SetAtlasReference("hud", "digit_%d", 2, 10);
  EXPECT_EQ(set.usesAtlas, 1);
  EXPECT_EQ(set.atlasStart, 2);
  set.SetAtlasReference(nullptr, nullptr, 0, 0);
  EXPECT_EQ(set.usesAtlas, 1);  // never lowered
}

}  // namespace
