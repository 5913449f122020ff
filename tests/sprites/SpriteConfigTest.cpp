/*
 * Checks how configuration text becomes declared sprite sets, without loading any picture. The
 * table test hands text straight to ParseSpriteConfigFile through a memory file and compares a
 * one-line description of each resulting set. The fixture tests put the text in an archive and go
 * through ParseSpriteConfig and UnloadSpriteSetsFromFile, which take the application and a path.
 * In both routes the sets land in the application's manager, in the order in which their blocks
 * are closed by "end".
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/graphics/SpriteConfig.h"
#include "engine/graphics/SpriteSet.h"
#include "engine/graphics/SpriteSetManager.h"
#include "tests/sprites/SpriteTestSupport.h"

namespace {

// One line per set: name, kind, file, afile, n, m, then what is set of flags
// and atlas settings.
std::string Describe(const SpriteSet& s) {
  // This part is written for every set; the words below appear only when a setting is on. An
  // expected string without them therefore also checks that the setting stayed off.
  std::string out = Text(s.name) + " k" + std::to_string(s.kind) + " file=" + Text(s.file) +
                    " afile=" + Text(s.afile) + " n" + std::to_string(s.n) + " m" +
                    std::to_string(s.m);
  if (s.removeRgbaIn3d) out += " rgba";
  if (s.force8888Texture) out += " 8888";
  if (s.forceAtlas) out += " forced";
  if (s.hasAtlasData) out += " data=" + Text(s.atlasDataName);
  // Either name is enough to print the atlas part, while "uses" depends on the flag alone, so a
  // stored name that does not raise the flag would still show up.
  if (!s.atlasTextureName.IsEmpty() || !s.atlasNamePattern.IsEmpty()) {
    out += " atlas=" + Text(s.atlasTextureName) + "/" + Text(s.atlasNamePattern) + "/" +
           std::to_string(s.atlasStart) + "/" + std::to_string(s.atlasCount) +
           (s.usesAtlas ? " uses" : "");
  }
  return out;
}

struct Parsed {
  bool ok = false;
  std::vector<std::string> sets;
};

// Each call has its own application and manager, so nothing leaks between table cases. The sets
// die with them on return, which is why their descriptions are handed back and not pointers.
Parsed Parse(const std::string& text) {
  SpriteApp app;
  MemoryFile file;
  void* block = EngineAlloc(text.size());
  // Skipped for empty text because memcpy must not be given a null pointer, even for zero bytes,
  // and an allocation of size 0 could return one.
  if (!text.empty()) std::memcpy(block, text.data(), text.size());
  file.AdoptBuffer(block, static_cast<int32_t>(text.size()));
  Parsed out;
  out.ok = ParseSpriteConfigFile(app.manager, file);
  // Runs after a failed parse too, so a failing case also shows which sets were added before the
  // bad line.
  for (int i = 0; i < app.manager.Count(); ++i) out.sets.push_back(Describe(*app.manager.At(i)));
  return out;
}

// The label is used only in failure messages; the expected descriptions must stand in the
// manager's order.
struct Case {
  const char* what;
  std::string text;
  bool ok;
  std::vector<std::string> sets;
};

TEST(SpriteConfig, ParseTable) {
  // A single number after the file name sets both n and m for a strip or common_alpha set, but
  // only n for a multi set, where m becomes 0: "pic.jpg, 4" gives n4 m4 and "p%02d, 3" gives n3
  // m0. A name alone leaves both at 1. Text that is not wholly a number reads as 0, so "four, 2b"
  // gives n0 m0. file and afile share n and m, and the later line wins.
  const Case cases[] = {
      {"empty file", "", true, {}},
      {"comments only", "// sprites\r\n\r\n   // more\r\n", true, {}},
      {"strip, n alone gives one row",
       "set = A\nfile = pic.jpg, 4\nend\n",
       true,
       {"A k1 file=pic.jpg afile= n4 m4"}},
      {"own alpha",
       "set = A\nfile = pic.jpg, 4\nafile = pic.jpg\nend\n",
       true,
       {"A k1 file=pic.jpg afile=pic.jpg n4 m4"}},
      {"strip columns", "set=A\nfile=pic, 6, 3\nend", true, {"A k1 file=pic afile= n6 m3"}},
      {"name only keeps the reset numbers",
       "set=A\nfile=pic\nend",
       true,
       {"A k1 file=pic afile= n1 m1"}},
      {"multi start",
       "set = X, multi\nfile = p%02d, 3, 1\nend\n",
       true,
       {"X k2 file=p%02d afile= n3 m1"}},
      {"multi without start",
       "set = X, multi\nfile = p%02d, 3\nend\n",
       true,
       {"X k2 file=p%02d afile= n3 m0"}},
      {"multi_optional",
       "set = X, multi_optional\nfile = p%d, 2, 5\nend\n",
       true,
       {"X k3 file=p%d afile= n2 m5"}},
      {"common_alpha, two parts give one row",
       "set = F, common_alpha\nfile = f, 5\nafile = a\nend\n",
       true,
       {"F k4 file=f afile=a n5 m5"}},
      {"unknown kind word", "set = A, sparkly\nend", true, {"A k1 file= afile= n1 m1"}},
      {"quoted kind word is not removed",
       "set = A, \"multi\"\nend",
       true,
       {"A k1 file= afile= n1 m1"}},
      {"kind words are case-sensitive", "set = A, Multi\nend", true, {"A k1 file= afile= n1 m1"}},
      {"afile numbers overwrite file's",
       "set = A\nfile = a, 4, 2\nafile = b, 6, 3\nend",
       true,
       {"A k1 file=a afile=b n6 m3"}},
      {"and the reverse",
       "set = A\nafile = b, 6, 3\nfile = a, 4\nend",
       true,
       {"A k1 file=a afile=b n4 m4"}},
      {"quoted names with blanks",
       "set = \"Shield Glow\"\nfile = \"a b.png\", 2\nend",
       true,
       {"Shield Glow k1 file=a b.png afile= n2 m2"}},
      {"CRLF and trailing comments",
       "set = A   // the first\r\n  file = a.jpg, 2 // two\r\nend\r\n",
       true,
       {"A k1 file=a.jpg afile= n2 m2"}},
      {"flags alone",
       "set=A\nremove_rgba_in3d\nforce_8888_texture\nforce_atlas\nend",
       true,
       {"A k1 file= afile= n1 m1 rgba 8888 forced"}},
      {"flags = 1 and 2",
       "set=A\nremove_rgba_in3d = 1\nforce_8888_texture: 2\nforce_atlas=7\nend",
       true,
       {"A k1 file= afile= n1 m1 rgba 8888 forced"}},
      {"flags = 0 and below",
       "set=A\nremove_rgba_in3d = 0\nforce_8888_texture = -1\nforce_atlas = 0\nend",
       true,
       {"A k1 file= afile= n1 m1"}},
      {"a later line turns a flag off",
       "set=A\nforce_atlas\nforce_atlas = 0\nend",
       true,
       {"A k1 file= afile= n1 m1"}},
      {"flags are reset per block",
       "set=A\nforce_atlas\nend\nset=B\nend",
       true,
       {"A k1 file= afile= n1 m1 forced", "B k1 file= afile= n1 m1"}},
      {"atlas data",
       "set=T\natlas_data = \"hud.txt\"\nend",
       true,
       {"T k1 file= afile= n1 m1 data=hud.txt"}},
      {"atlas reference",
       "set=D\natlas_texture = \"T\"\natlas_indexes = \"d_%d\", 0, 10\nend",
       true,
       {"D k1 file= afile= n1 m1 atlas=T/d_%d/0/10 uses"}},
      {"the texture carries over, the pattern does not",
       "set=D\natlas_texture=T\natlas_indexes=d%d,0,10\nend\n"
       "set=E\natlas_indexes=e%d,1,3\nend\nset=G\nend\n",
       true,
       {"D k1 file= afile= n1 m1 atlas=T/d%d/0/10 uses",
        "E k1 file= afile= n1 m1 atlas=T/e%d/1/3 uses", "G k1 file= afile= n1 m1"}},
      {"a texture alone refers to nothing",
       "set=D\natlas_texture=T\nend",
       true,
       {"D k1 file= afile= n1 m1"}},
      {"atlas_indexes of two parts fails after earlier sets",
       "set=A\nend\nset=B\natlas_indexes = d%d, 3\nend\nset=C\nend",
       false,
       {"A k1 file= afile= n1 m1"}},
      {"atlas_indexes of four parts fails", "set=A\natlas_indexes = d%d, 0, 1, 2\nend", false, {}},
      {"atlas_indexes empty fails", "set=A\natlas_indexes =\nend", false, {}},
      {"a second set line inside a block is ignored",
       "set = A\nset = B, multi\nfile = x, 3\nend\n",
       true,
       {"A k1 file=x afile= n3 m3"}},
      {"end outside a block does nothing",
       "end\nset=A\nend\nend\n",
       true,
       {"A k1 file= afile= n1 m1"}},
      {"a set line without a value opens nothing",
       "set =\nfile = x, 2\nend\nset=A\nend",
       true,
       {"A k1 file= afile= n1 m1"}},
      {"lines outside a block are ignored",
       "file = x, 3\nforce_atlas\nset=A\nend",
       true,
       {"A k1 file= afile= n1 m1"}},
      {"unknown keys and bad numbers are no errors",
       "set=A\ncolour = red\nfile = x, four, 2b\nend",
       true,
       {"A k1 file=x afile= n0 m0"}},
      {"keys are case-sensitive",
       "set=A\nFile = x, 3\nEnd\nend",
       true,
       {"A k1 file= afile= n1 m1"}},
      {"a block open at the end adds nothing",
       "set=A\nend\nset=B\nfile=x, 2\n",
       true,
       {"A k1 file= afile= n1 m1"}},
      {"every separator outside quotes is dropped",
       "set=A\nfile = \"c:x.png\", 2\nend",
       true,
       {"A k1 file=c:x.png afile= n2 m2"}},
  };
  for (const Case& c : cases) {
    Parsed p = Parse(c.text);
    EXPECT_EQ(p.ok, c.ok) << c.what;
    // An atlas_indexes line without exactly three parts stops the parse. In the case with A, B and
    // C, A stays because its block was already closed, B is dropped and C is never reached.
    EXPECT_EQ(p.sets, c.sets) << c.what;
  }
}

// Serves the configuration from an archive, so the path lookup is tested along with the parser.
class SpriteConfigFile : public ::testing::Test {
 protected:
  // Must run before path_ is parsed. A fatal failure in here leaves only this helper, not the
  // calling test.
  void Use(const std::string& config) {
    TestArchive archive;
    archive.AddText("Settings\\sprites_obj.txt", config);
    ASSERT_TRUE(app_.UseArchive(archive.Finish()));
  }
  const char* path_ = "\\game\\Settings\\sprites_obj.txt";
  SpriteApp app_;
};

TEST_F(SpriteConfigFile, ReadThroughTheArchive) {
  // B names no file and is still accepted: pictures are not looked for until a set is acquired.
  Use("set = A\nfile = a, 2\nend\nset = B, multi\nend\n");
  EXPECT_TRUE(ParseSpriteConfig(&app_, path_));
  ASSERT_EQ(app_.manager.Count(), 2);
  EXPECT_EQ(app_.manager.At(0)->app, &app_);
  // Parsing only declares; the set holds no frames or references yet.
  ExpectUnloaded(*app_.manager.At(0));

  EXPECT_FALSE(ParseSpriteConfig(&app_, "\\game\\Settings\\missing.txt"));
  EXPECT_FALSE(ParseSpriteConfig(nullptr, path_));
  // Makes the parse fail although app_.manager still exists, which is why its count can be read
  // afterwards. That count of 2 shows that none of the failed calls added or removed a set.
  app_.managerOn = false;
  EXPECT_FALSE(ParseSpriteConfig(&app_, path_));
  EXPECT_EQ(app_.manager.Count(), 2);
}

TEST_F(SpriteConfigFile, UnloadRemovesEveryNamedSet) {
  // B's block has no "end" of its own, so the one after C closes it. That leaves the blocks A, "B
  // b" and D.
  Use("set = A\nend\nset = \"B b\"\nset = C\nend\nset = D\nend\n");
  ASSERT_TRUE(ParseSpriteConfig(&app_, path_));
  // C was never declared: its "set" line sat inside B's block.
  ASSERT_EQ(app_.manager.Count(), 3);
  // Added by code and not named in the file, so the unload has to leave it alone.
  ASSERT_TRUE(app_.manager.AddStrip("E", "e", nullptr, 1, 1, 0, 0));
  // Reads the file again to learn the names: of the four sets A, "B b" and D go, and E is left at
  // index 0.
  EXPECT_TRUE(UnloadSpriteSetsFromFile(&app_, path_));
  ASSERT_EQ(app_.manager.Count(), 1);
  EXPECT_EQ(Text(app_.manager.At(0)->name), "E");
  EXPECT_FALSE(UnloadSpriteSetsFromFile(&app_, "\\game\\none.txt"));
  EXPECT_FALSE(UnloadSpriteSetsFromFile(nullptr, path_));
}

}  // namespace
