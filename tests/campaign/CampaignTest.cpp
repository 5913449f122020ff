// The demo campaign as a whole: every level passes its check, the stages
// together use every kind of goal and object, and the game's ground map reads
// each map block with the blocked cells the check planned for.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "engine/base/EngineAlloc.h"
#include "engine/io/MemoryFile.h"
#include "game/core/GroundMap.h"
#include "tools/pakgen/DemoLevels.h"
#include "tools/pakgen/LevelBuild.h"
#include "tools/pakgen/LevelCheck.h"
#include "tools/pakgen/LevelObjects.h"
#include "tools/pakgen/TerrainTiles.h"

namespace {

// A level that fails to build is reported by number but still added, so the loop goes on and
// reports the other levels as well.
std::vector<LevelData> BuiltLevels() {
  std::vector<LevelData> levels;
  for (const LevelDescription& d : CampaignDescriptions()) {
    LevelData level;
    std::string error;
    EXPECT_TRUE(BuildLevel(d, level, error)) << "level " << d.number << ": " << error;
    levels.push_back(level);
  }
  return levels;
}

TEST(Campaign, EveryLevelPassesItsCheck) {
  const auto& descriptions = CampaignDescriptions();
  // Guards against a campaign that is too short, which the loop below would pass without notice.
  ASSERT_EQ(descriptions.size(), static_cast<size_t>(kCampaignLevels));
  for (const LevelDescription& d : descriptions) {
    std::vector<uint8_t> bytes;
    std::string error;
    EXPECT_TRUE(BuildCheckedLevel(d, bytes, error)) << error;
  }
}

TEST(Campaign, UsesEveryTypeThatALevelFileCanHold) {
  std::set<int> used;
  for (const LevelData& level : BuiltLevels()) {
    // The list holds pointers, so the two object vectors are walked without being copied.
    for (const auto* list : {&level.movable, &level.statics}) {
      for (const LevelObject& o : *list) used.insert(o.type);
    }
  }
  // Ids run from 0 to 36. Missiles and explosions arise during play and must not appear in a
  // level, while every other id has to be used at least once.
  for (int id = 0; id <= 36; ++id) {
    if (id == type::kMissile || id == type::kExplosion) {
      EXPECT_EQ(used.count(id), 0u) << "runtime type " << id << " in a level";
    } else {
      EXPECT_EQ(used.count(id), 1u) << "type " << id << " unused";
    }
  }
}

TEST(Campaign, UsesEveryGoalAColourShiftAndTheWholeRangeOfSizes) {
  std::set<int> goals;
  bool shifted = false, defended = false, largest = false;
  for (const LevelData& level : BuiltLevels()) {
    goals.insert(level.goalFlags);
    shifted |= level.shift[0] || level.shift[1] || level.shift[2];
    defended |= level.title.find("Defend") != std::string::npos;
    largest |= level.columns == 40 && level.rows == 40;
  }
  // Set equality works both ways: bits 0x1 and 0x10 must occur alone, together and not at all, and
  // no other flag value may occur.
  EXPECT_EQ(goals, (std::set<int>{0, 0x1, 0x10, 0x11}));
  EXPECT_TRUE(shifted);
  EXPECT_TRUE(defended);
  EXPECT_TRUE(largest);
}

TEST(Campaign, TheFirstLevelIsSmallAndGentle) {
  // The level is copied, because at(0) refers into a temporary vector that is gone after this
  // statement.
  const LevelData first = BuiltLevels().at(0);
  EXPECT_LT(first.width, 240);
  EXPECT_LT(first.height, 320);
  for (const LevelObject& o : first.movable) {
    EXPECT_TRUE(o.type == type::kGoodTank || o.type == type::kTank1 || o.type == type::kBonus)
        << "type " << int{o.type};
  }
  EXPECT_EQ(first.goalFlags, 0);
}

TEST(Campaign, EdgeTilesBlockTheQuadrantsTheGroundMapBlocks) {
  for (int tile = 0; tile <= 161; ++tile) {
    for (int q = 0; q < 4; ++q) {
      // Bit 0 of q chooses the half along one axis and bit 1 along the other, so 0 to 3 visits the
      // four quadrants of a tile.
      const bool game = GroundMap::IsQuadrantBlocked(static_cast<TileCell>(tile), q & 1, q & 2) != 0;
      // The shift binds tighter than the &, so this tests bit q of the mask: quadrant 2 is bit 2.
      EXPECT_EQ((QuadrantMask(tile) >> q & 1) != 0, game) << "tile " << tile << " quadrant " << q;
    }
  }
}

// Every object the check placed on free ground stands on free ground in the
// grid the game builds from the level's own bytes.
TEST(Campaign, TheGameSeesNoObjectOnBlockedGround) {
  const auto& descriptions = CampaignDescriptions();
  for (const LevelDescription& d : descriptions) {
    LevelData level;
    std::string error;
    ASSERT_TRUE(BuildLevel(d, level, error)) << error;
    const std::vector<uint8_t> bytes = WriteLevelFile(level);
    MemoryFile file;
    // AdoptBuffer is given the block itself, so the bytes go into memory from EngineAlloc, and
    // this test does not free it.
    void* block = EngineAlloc(bytes.size());
    std::memcpy(block, bytes.data(), bytes.size());
    ASSERT_TRUE(file.AdoptBuffer(block, static_cast<int32_t>(bytes.size())));
    // The map begins after the header, the two bytes of the title length and the title itself.
    ASSERT_TRUE(file.Seek(kLevelHeaderSize + 2 + static_cast<int32_t>(level.title.size()), kSeekBegin));
    GroundMap map(nullptr);
    // The map block is three 32-bit numbers, 12 bytes, followed by two bytes for each tile.
    ASSERT_EQ(map.Read(file), 12 + 2 * level.columns * level.rows) << "level " << d.number;
    // Taking the cell of the last pixel and adding one counts a partly covered cell too: a width
    // of 100 gives pixel 99, cell 3, and so 4 columns.
    const int columns = PixelToCell(level.width - 1) + 1, rows = PixelToCell(level.height - 1) + 1;
    std::vector<std::vector<WorldObject*>> cells(rows, std::vector<WorldObject*>(columns));
    std::vector<WorldObject**> grid;
    // The ground map expects an array of row pointers. They point into cells, so cells must not be
    // resized from here on.
    for (auto& row : cells) grid.push_back(row.data());
    map.BuildPassability(grid.data(), columns, rows);
    auto blocked = [&](int c, int r) {
      // A blocked cell holds a marker number in place of an object address, so it is compared as
      // an integer and never dereferenced. at() throws if an object lies outside the grid.
      return reinterpret_cast<intptr_t>(cells.at(r).at(c)) == GroundMap::kBlocked;
    };
    for (const LevelObject& o : level.movable) {
      if (o.type == type::kPulseWave) continue;
      // Twelve pixels in is the middle of a 25-pixel cell, so the cell under the object's centre
      // is tested.
      EXPECT_FALSE(blocked(PixelToCell(o.x + 12), PixelToCell(o.y + 12)))
          << "level " << d.number << " type " << int{o.type} << " at " << o.x << ", " << o.y;
    }
    for (const LevelObject& o : level.statics) {
      const ObjectType* t = FindObjectType(o.type);
      // Static objects may span several cells, and each one is tested. The extra pixel in o.x + 1
      // keeps the sample inside the first cell instead of on its border.
      for (int j = 0; j < t->rows; ++j) {
        for (int i = 0; i < t->columns; ++i) {
          EXPECT_FALSE(blocked(PixelToCell(o.x + 1) + i, PixelToCell(o.y + 1) + j))
              << "level " << d.number << " type " << int{o.type};
        }
      }
    }
  }
}

}  // namespace
