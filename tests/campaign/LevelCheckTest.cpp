// A level description that breaks a rule fails with the rule as its reason.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/RowNames.h"
#include "tools/pakgen/LevelBuild.h"
#include "tools/pakgen/LevelCheck.h"
#include "tools/pakgen/LevelDescription.h"

namespace {

// The escaped backslash is a single character in the text. The goal sentence after it matters,
// since the check compares the title with the level's goal.
const char kHeader[] = "level 1\ntitle Test Field\\Destroy all enemy tanks\n";
// Six by four tiles. A tile is two object cells wide and high, which is why the object map has 12
// columns and 8 rows.
const char kGrass[] = "terrain\n......\n......\n......\n......\n";
// Counting from 0, the player P stands at cell (1, 1) and the tank 1 at cell (9, 6), the cell that
// several expected reasons name.
const char kObjects[] =
    "objects\n"
    "............\n"
    ".P..........\n"
    "............\n"
    "............\n"
    "............\n"
    "............\n"
    ".........1..\n"
    "............\n";

std::string Level(const std::string& header, const std::string& terrain,
                  const std::string& objects) {
  return header + terrain + objects + "end\n";
}

// "" when the level passes, else the reason.
std::string Fails(const std::string& text) {
  // The reason may come from either step: a text that does not parse never reaches the build and
  // check.
  std::vector<LevelDescription> levels;
  std::string error;
  if (!ParseLevelDescriptions(text, levels, error)) return error;
  std::vector<uint8_t> bytes;
  if (!BuildCheckedLevel(levels.at(0), bytes, error)) return error;
  return "";
}

// The baseline for the cases below: since this level passes, a failure there comes from the one
// thing that the case changed.
TEST(LevelCheck, TheUnbrokenLevelPasses) { EXPECT_EQ(Fails(Level(kHeader, kGrass, kObjects)), ""); }

// reason is a part of the expected message, not the whole of it.
struct Broken {
  const char* name;
  std::string text;
  const char* reason;
};

// The object map with some rows replaced.
std::string WithRows(const std::vector<std::pair<int, std::string>>& rows) {
  std::string objects = kObjects;
  for (const auto& [row, line] : rows) {
    // Skips the line that says objects, then one line per row. That line has 8 characters and a
    // row has 13 with its newline, so row 3 starts at 8 + 39 = 47.
    size_t at = objects.find('\n') + 1;
    for (int r = 0; r < row; ++r) at = objects.find('\n', at) + 1;
    // Exactly 12 characters are replaced and the newline stays, so a replacement of another length
    // would change the width of that row.
    objects.replace(at, 12, line);
  }
  return objects;
}

class LevelCheckBroken : public ::testing::TestWithParam<Broken> {};

TEST_P(LevelCheckBroken, FailsWithItsReason) {
  const Broken& c = GetParam();
  const std::string reason = Fails(c.text);
  EXPECT_NE(reason.find(c.reason), std::string::npos) << "reason: " << reason;
  // rfind with position 0 can match only at the very start, so this is a prefix test. The message
  // must name either the level or a line of the text.
  EXPECT_EQ(reason.rfind("level 1: ", 0) == 0 || reason.rfind("line ", 0) == 0, true) << reason;
}

// Object rows are given in cells, terrain rows in tiles. The water in tile columns 4 and 5 of rows
// 2 and 3 covers cells 8 to 11 by 4 to 7, and so the tank at (9, 6). The house at (3, 3) is two
// cells wide and high and reaches the tree at (4, 4). Forty tiles of 50 pixels are 2000, so a
// width of 2050 is too much.
INSTANTIATE_TEST_SUITE_P(
    Rules, LevelCheckBroken,
    ::testing::Values(
        Broken{"enemy walled in",
               Level(kHeader, kGrass,
                     WithRows({{5, "........WWW."}, {6, "........W1W."}, {7, "........WWW."}})),
               "the player cannot reach Tank1 at cell (9, 6)"},
        Broken{"enemy on water",
               Level(kHeader, "terrain\n......\n......\n....~~\n....~~\n", kObjects),
               "Tank1 at cell (9, 6) stands on water or rock"},
        Broken{"tree under a house",
               Level(kHeader, kGrass, WithRows({{3, "...h........"}, {4, "....T......."}})),
               "Tree at cell (4, 4) overlaps House at cell (3, 3)"},
        Broken{"goal count not below the enemies",
               Level("level 1\ntitle Test Field\\Destroy 19 enemy tanks\ngoal count 19\n", kGrass,
                     kObjects),
               "goal count 19 is not below the 1 enemies"},
        Broken{"title without its goal", Level("level 1\ntitle Test Field\\Have fun\n", kGrass, kObjects),
               "title does not say \"Destroy all enemy tanks\""},
        Broken{"base without defend in the title",
               Level(kHeader, kGrass, WithRows({{3, "....k......."}})), "does not say \"Defend\""},
        Broken{"water one tile wide",
               Level(kHeader, "terrain\n......\n..~...\n......\n......\n", kObjects), "too thin"},
        Broken{"rock three tiles thick",
               Level(kHeader, "terrain\n^^^:::\n^^^:::\n^^^:::\n::::::\n", kObjects),
               "at most two tiles thick"},
        Broken{"water meeting at a corner",
               Level(kHeader, "terrain\n~~....\n~~~...\n.~~...\n......\n", kObjects),
               "meets itself only at a corner"},
        Broken{"shore beside sand", Level(kHeader, "terrain\n~~:...\n~~....\n......\n......\n", kObjects),
               "touches sand"},
        Broken{"map wider than forty tiles",
               Level("level 1\ntitle Test Field\\Destroy all enemy tanks\nsize 2050 200\n", kGrass,
                     kObjects),
               "larger than 40 x 40 tiles"},
        Broken{"pulse wave over an enemy",
               Level("level 1\ntitle Test Field\\Destroy all enemy tanks\npulse 60 60 40\n", kGrass,
                     kObjects),
               "pulse wave at the start destroys Tank1"},
        Broken{"pad without its line", Level(kHeader, kGrass, WithRows({{3, "......A....."}})),
               "spawn pad A has no 'pad' line"},
        Broken{"target without the goal", Level(kHeader, kGrass, WithRows({{3, "....h*......"}})),
               "indicated targets without the goal"},
        Broken{"no player", Level(kHeader, kGrass, WithRows({{1, "............"}})),
               "no player start"}),
    [](const auto& info) { return WordsAsName(info.param.name); });

}  // namespace

namespace {

// The unbroken level as data, to break what a description cannot reach.
LevelData Built() {
  // Only parsing and building happen here; the check is left to the test, which runs it before and
  // after the damage.
  std::vector<LevelDescription> levels;
  std::string error;
  EXPECT_TRUE(ParseLevelDescriptions(Level(kHeader, kGrass, kObjects), levels, error)) << error;
  LevelData level;
  EXPECT_TRUE(BuildLevel(levels.at(0), level, error)) << error;
  return level;
}

// breakIt is a plain function pointer that alters the built level in place.
struct Overfull {
  const char* name;
  void (*breakIt)(LevelData&);
  const char* reason;
};

class LevelCheckOverfull : public ::testing::TestWithParam<Overfull> {};

TEST_P(LevelCheckOverfull, FailsWithItsReason) {
  LevelData level = Built();
  std::string reason;
  // The level must pass first, or the failure below could have a cause other than the damage.
  ASSERT_TRUE(CheckLevel(level, reason)) << reason;
  GetParam().breakIt(level);
  EXPECT_FALSE(CheckLevel(level, reason));
  EXPECT_NE(reason.find(GetParam().reason), std::string::npos) << "reason: " << reason;
}

void Bushes(LevelData& l, int count) {
  // The map grows to the largest size, 40 tiles of 50 pixels each way, and the tile vector is
  // resized with it to 40 x 40 = 1600.
  l.width = l.height = 2000;
  l.columns = l.rows = 40;
  l.tiles.assign(1600, 0);
  LevelObject bush;
  bush.type = 27;
  for (int i = 0; i < count; ++i) {
    // Bushes stand 80 to a row, 25 pixels apart, from cell row 10 down, below the player and the
    // tank. Number 600 lands at x 25 * 40 = 1000 and y 25 * 17 = 425.
    bush.x = static_cast<int16_t>(25 * (i % 80));
    bush.y = static_cast<int16_t>(25 * (10 + i / 80));
    l.statics.push_back(bush);
  }
}

// One more than the limit of 600, so the count itself is what fails.
void ManyStatics(LevelData& l) { Bushes(l, 601); }
// As many as the list takes, but their state no longer fits the resume image.
void FullStaticList(LevelData& l) { Bushes(l, 600); }

void ManyBuildings(LevelData& l) {
  l.width = l.height = 2000;
  l.columns = l.rows = 40;
  l.tiles.assign(1600, 0);
  LevelObject house;
  house.type = 12;
  // Twenty houses fill the first row and the last starts a second one, at x 0 and y 475. At 75
  // pixels apart the 50-pixel houses do not overlap, so their number is the reason reported.
  for (int i = 0; i < 21; ++i) {
    house.x = static_cast<int16_t>(75 * (i % 20));
    house.y = static_cast<int16_t>(400 + 75 * (i / 20));
    l.statics.push_back(house);
  }
}

// The type alone decides here; the remaining fields keep their defaults.
void MissileInTheFile(LevelData& l) {
  LevelObject missile;
  missile.type = 32;
  l.movable.push_back(missile);
}

// The level byte is left at its default, and that missing mark is what the check objects to.
void BaseRuinUnmarked(LevelData& l) {
  LevelObject ruin;
  ruin.type = 19;
  ruin.x = 100;
  ruin.y = 100;
  l.statics.push_back(ruin);
}

void UnknownTile(LevelData& l) { l.tiles[3] = 100; }

// The names are sentences with spaces, so WordsAsName turns them into names that the test
// framework accepts.
INSTANTIATE_TEST_SUITE_P(
    Data, LevelCheckOverfull,
    ::testing::Values(Overfull{"six hundred and one statics", ManyStatics, "more than 600 static"},
                      Overfull{"six hundred statics on the largest map", FullStaticList,
                               "exceeds 15000"},
                      Overfull{"twenty one buildings", ManyBuildings, "more than 20 buildings"},
                      Overfull{"missile in the file", MissileInTheFile, "type 32 in the movable list"},
                      Overfull{"base ruin without its mark", BaseRuinUnmarked,
                               "would lose the level at once"},
                      Overfull{"tile without a picture", UnknownTile, "tile 100 has no picture"}),
    [](const auto& info) { return WordsAsName(info.param.name); });

}  // namespace
