// The demo archive's sprite configuration, with the pictures it names.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/graphics/SpriteConfig.h"
#include "engine/graphics/SpriteSet.h"
#include "engine/graphics/SpriteSetManager.h"
#include "tests/sprites/SpriteTestSupport.h"
#include "tools/pakgen/DemoArchive.h"

namespace {

// Each test runs once per atlasMode value with its own SpriteApp, so no set or count carries over
// from one run to the next.
class DemoSprites : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    // A function static: the archive is built on first use and then shared by every later test of
    // this fixture.
    static const std::vector<uint8_t> archive = BuildDemoArchive();
    // A fatal failure in SetUp keeps the test body from running, so the tests can rely on a parsed
    // configuration.
    ASSERT_TRUE(app_.UseArchive(archive));
    app_.atlasMode = static_cast<uint8_t>(GetParam());
    ASSERT_TRUE(ParseSpriteConfig(&app_, "\\game\\Settings\\sprites_obj.txt"));
  }
  SpriteApp app_;
};

TEST_P(DemoSprites, EveryDeclaredSetLoads) {
  SpriteSetManager& m = app_.manager;
  ASSERT_GE(m.Count(), 10);
  std::set<int> kinds;
  int withData = 0, usingAtlas = 0, forced = 0;
  for (int i = 0; i < m.Count(); ++i) {
    SpriteSet* set = m.At(i);
    // Checked just before the set's own Acquire, so it also catches an earlier Acquire in this
    // loop that left this set loaded.
    ExpectUnloaded(*set);
    ASSERT_TRUE(set->Acquire()) << Text(set->name);
    EXPECT_GE(set->frameCount, 1) << Text(set->name);
    kinds.insert(set->kind);
    withData += set->hasAtlasData;
    usingAtlas += set->usesAtlas;
    forced += set->sourceSet != nullptr;
    // Optional sets may hold null frames and still acquire, so their frames are not walked here.
    if (set->kind != SpriteKindMultiOptional) {
      for (int f = 0; f < set->frameCount; ++f) {
        ASSERT_NE(set->Frame(f), nullptr) << Text(set->name) << " " << f;
        EXPECT_GT(set->Frame(f)->Width(), 0);
      }
    }
  }
  EXPECT_EQ(kinds, (std::set<int>{1, 2, 3, 4}));
  EXPECT_GE(withData, 1);
  EXPECT_GE(usingAtlas, 2);
  // sourceSet is filled in for exactly one demo set when atlasMode is 1 and for none when it is 0.
  EXPECT_EQ(forced, GetParam() ? 1 : 0);
  // Releasing and checking are two passes, so no set is judged while others are still acquired.
  for (int i = 0; i < m.Count(); ++i) m.At(i)->Release();
  for (int i = 0; i < m.Count(); ++i) ExpectUnloaded(*m.At(i));
}

TEST_P(DemoSprites, SetsHaveTheirShapes) {
  SpriteSetManager& m = app_.manager;
  struct Shape {
    const char* name;
    int frames, width, height;
    bool alpha;
  } shapes[] = {
      {"bonus_icons", 4, 32, 32, true},  {"expl_small", 6, 32, 32, true},
      {"smoke_puff", 4, 32, 32, true},   {"tank_turn", 3, 24, 24, true},
      {"muzzle_flash", 5, 20, 20, true}, {"hud_atlas", 1, 128, 48, true},
      {"hud_digits", 10, 12, 16, true},  {"hud_icons", 3, 24, 24, true},
      {"sparks", 8, 16, 16, true},       {"Shield Glow", 2, 40, 40, true},
  };
  for (const Shape& s : shapes) {
    SpriteSet* set = m.Find(s.name);
    ASSERT_NE(set, nullptr) << s.name;
    ASSERT_TRUE(set->Acquire()) << s.name;
    ASSERT_EQ(set->frameCount, s.frames) << s.name;
    // The last frame proves the range: for hud_digits this is Frame(9). The frame count is
    // asserted first to keep the index valid.
    Surface* last = set->Frame(s.frames - 1);
    EXPECT_EQ(last->Width(), s.width) << s.name;
    EXPECT_EQ(last->Height(), s.height) << s.name;
    EXPECT_EQ(last->Alpha() != nullptr, s.alpha) << s.name;
    set->Release();
  }
  SpriteSet* wreck = m.Find("wreck_parts");
  ASSERT_TRUE(wreck->Acquire());
  // Acquire succeeds despite the gap at index 2, and the picture after the gap stays at index 3
  // instead of moving down.
  EXPECT_NE(wreck->Frame(1), nullptr);
  EXPECT_EQ(wreck->Frame(2), nullptr);  // the demo data leaves this one out
  EXPECT_NE(wreck->Frame(3)->Alpha(), nullptr);
  EXPECT_EQ(m.Find("Shield Glow")->removeRgbaIn3d, 1);
  EXPECT_EQ(m.Find("Shield Glow")->force8888Texture, 1);
  EXPECT_EQ(m.Find("Shield Glow")->forceAtlas, 0);
  EXPECT_EQ(Text(m.Find("hud_icons")->atlasTextureName), "hud_atlas");
}

INSTANTIATE_TEST_SUITE_P(AtlasMode, DemoSprites, ::testing::Values(1, 0), [](const auto& info) {
  return std::string(info.param ? "AtlasOn" : "AtlasOff");
});

}  // namespace
