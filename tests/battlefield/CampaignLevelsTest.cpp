// The demo campaign through the game's own readers: every level loads with
// the real object classes and resources, and its resume image reads back to
// the same objects.
#include <gtest/gtest.h>

#include <cstdio>

#include "game/core/GameApp.h"
#include "game/core/ObjectRegistry.h"
#include "game/core/WorldObject.h"
#include "tests/battlefield/BattlefieldFixture.h"

namespace {

constexpr int kCampaignLevels = 80;

// The number is padded to three digits: level 7 is "level007.pzm" in the game's levels folder.
String LevelPath(GameApp& game, int level) {
  char name[32];
  std::snprintf(name, sizeof name, "level%03d.pzm", level);
  return game.LevelsFolder() + String(name);
}

// Adds up the matches over all registry lists, so the caller need not know which list a type is
// kept in.
int CountOfType(const ObjectRegistry& registry, int typeId) {
  int found = 0;
  for (int list = 0; list < ObjectRegistry::kListCount; ++list) {
    auto which = static_cast<ObjectRegistry::List>(list);
    for (int i = 0; i < registry.Count(which); ++i) {
      if (registry.At(which, i)->GetTypeId() == typeId) ++found;
    }
  }
  return found;
}

class CampaignLevelsTest : public BattlefieldTest {};

TEST_F(CampaignLevelsTest, EveryLevelLoadsWithOnePlayerTank) {
  GameApp& game = StartedGame();
  for (int level = 1; level <= kCampaignLevels; ++level) {
    SCOPED_TRACE(level);
    ASSERT_TRUE(game.LoadLevel(LevelPath(game, level)));
    // The levels load one after another into the same game, so exactly one also shows that the
    // previous level's tank did not stay behind.
    EXPECT_EQ(CountOfType(game.levelObjects, 0), 1);
    EXPECT_GT(game.CountEnemies(), 0);
    EXPECT_GT(game.mapWidth, 0);
    EXPECT_GT(game.mapHeight, 0);
    EXPECT_GT(game.levelTitle.Length(), 0);
  }
}

TEST_F(CampaignLevelsTest, EveryLevelsResumeImageReadsBackToTheSameObjects) {
  GameApp& game = StartedGame();
  for (int level = 1; level <= kCampaignLevels; ++level) {
    SCOPED_TRACE(level);
    ASSERT_TRUE(game.LoadLevel(LevelPath(game, level)));
    // Noted before the world is cleared, as the registry no longer holds these objects afterwards.
    int counts[ObjectRegistry::kListCount];
    for (int list = 0; list < ObjectRegistry::kListCount; ++list) {
      counts[list] = game.levelObjects.Count(static_cast<ObjectRegistry::List>(list));
    }
    game.playerStartColumn = 0;
    game.playerStartRow = 0;
    ASSERT_TRUE(game.SaveResume(level));
    // Empties the world, so that what is counted below can only have come from the resume image.
    game.ClearWorld();
    // Starts at 0, which is no campaign level, so the comparison fails if LoadResume leaves it
    // unset.
    int32_t readLevel = 0;
    ASSERT_TRUE(game.LoadResume(readLevel));
    EXPECT_EQ(readLevel, level);
    for (int list = 0; list < ObjectRegistry::kListCount; ++list) {
      // Compares the number of objects list by list, not their contents.
      EXPECT_EQ(game.levelObjects.Count(static_cast<ObjectRegistry::List>(list)), counts[list])
          << "list " << list;
    }
  }
}

}  // namespace
