// Loading every class on the demo data, as the start-up screen does for its
// prototypes: a class that fails here would stop the game at start-up.
#include <gtest/gtest.h>

#include <memory>

#include "game/battlefield/Buildings.h"
#include "game/core/Mesh.h"
#include "tests/battlefield/BattlefieldFixture.h"

namespace {

TEST_F(BattlefieldTest, EveryClassLoadsOnTheDemoData) {
  GameApp& game = StartedGame();
  // The factory passes the started game to the objects, which take their resources from it.
  ObjectFactory factory(&game);
  for (int id = 0; id < ObjectFactory::TypeCount(); ++id) {
    std::unique_ptr<WorldObject> object(factory.Create(id));
    // A missing object ends the test, but a failed load below is only noted, so one run lists the
    // failing ids.
    ASSERT_NE(object, nullptr) << id;
    EXPECT_TRUE(object->LoadResources()) << id;
  }
}

TEST_F(BattlefieldTest, BuildingFacesAllHaveTextures) {
  GameApp& game = StartedGame();
  // The list has to name buildings only, since the static_cast below does not check the type.
  for (int id : {12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 28, 29, 30, 31}) {
    std::unique_ptr<WorldObject> object(ObjectFactory(&game).Create(id));
    auto& building = static_cast<Building&>(*object);
    ASSERT_TRUE(building.LoadResources()) << id;
    ASSERT_NE(building.model, nullptr) << id;
    EXPECT_GT(building.model->faceCount, 0) << id;
    for (int32_t i = 0; i < building.model->faceCount; ++i) {
      EXPECT_NE(building.model->faces[i].texture, nullptr) << id << " face " << i;
    }
    // Only ids 20 and 22 have a second, fixed model beside the main one.
    bool turning = id == 20 || id == 22;
    EXPECT_EQ(building.fixedModel != nullptr, turning) << id;
    // CStr() may return null, which std::string must not be given; an empty string then fails the
    // comparison instead.
    EXPECT_EQ(building.pointsText.CStr() ? std::string(building.pointsText.CStr()) : "",
              "+" + std::to_string(building.points))
        << id;
  }
}

TEST_F(BattlefieldTest, SmallBaseIsTheBaseModelAtHalfSize) {
  GameApp& game = StartedGame();
  Base1 big(&game);
  Base2 small(&game);
  ASSERT_TRUE(big.LoadResources());
  ASSERT_TRUE(small.LoadResources());
  // Equal counts are required first, because the loop uses one index for both models.
  ASSERT_EQ(big.model->vertexCount, small.model->vertexCount);
  for (int32_t i = 0; i < big.model->vertexCount; ++i) {
    EXPECT_EQ(small.model->vertices[i].x, big.model->vertices[i].x / 2) << i;
    EXPECT_EQ(small.model->vertices[i].y, big.model->vertices[i].y / 2) << i;
    EXPECT_EQ(small.model->vertices[i].z, big.model->vertices[i].z / 2) << i;
  }
  EXPECT_EQ(small.warningThreshold, 150);
}

TEST_F(BattlefieldTest, ResumedBaseWarnsAtHalfItsRestoredHitPoints) {
  GameApp& game = StartedGame();
  Base1 base(&game);
  // Set before loading, because LoadResources derives the threshold from the hit points it finds:
  // 201 / 2 gives 100, rounded down.
  base.hitPoints = 201;
  ASSERT_TRUE(base.LoadResources());
  EXPECT_EQ(base.warningThreshold, 100);
}

TEST_F(BattlefieldTest, BuildingsWithoutTheirDataFailToLoad) {
  GameApp& game = Game();  // not started: no sprite sets, no archive
  std::unique_ptr<WorldObject> house(ObjectFactory(&game).Create(12));
  EXPECT_FALSE(house->LoadResources());
  // This one has no game at all, and loading must return false rather than reach through a null
  // pointer.
  std::unique_ptr<WorldObject> orphan(ObjectFactory().Create(12));
  EXPECT_FALSE(orphan->LoadResources());
}

}  // namespace
