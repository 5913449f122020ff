/*
 * Exercises the registry that owns the level's objects, together with the enemy arrow, the ground
 * tiles and the rectangle intersection. An added object goes into one owning list, moving or
 * static by its flags, and may also be linked from secondary lists that do not own it. Test
 * objects count their own destruction, so a leak or a double delete shows up as a wrong total. The
 * counters and logs they write to are declared before the registry, because its destructor still
 * deletes objects. The remaining tests feed tables of inputs to plain functions and compare the
 * results.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "game/core/EnemyArrow.h"
#include "game/core/GroundMap.h"
#include "game/core/ObjectRegistry.h"
#include "game/core/WorldObject.h"

namespace {

// Counts its deletions so that ownership mistakes show.
struct Counted : WorldObject {
  // The given flags replace whatever the base constructor set, so a test controls exactly which
  // lists the object joins.
  Counted(uint32_t f, int* deaths, int type = -1) : WorldObject(nullptr), deaths_(deaths), type_(type) {
    flags = f;
  }
  ~Counted() override { ++*deaths_; }
  int GetTypeId() const override { return type_; }
  int* deaths_;
  int type_;
};

TEST(ObjectRegistryTest, MainListsAreBoundedAndOwnTheirObjects) {
  int deaths = 0;
  {
    ObjectRegistry registry;
    ASSERT_TRUE(registry.IsValid());
    // The moving list holds 200. The 201st object is deleted by Add itself, so the caller must not
    // touch a pointer after an Add that found no room.
    for (int i = 0; i < 201; ++i) registry.Add(new Counted(FlagAlive, &deaths));
    EXPECT_EQ(registry.Count(ObjectRegistry::Moving), 200);
    EXPECT_EQ(deaths, 1);  // the one no list took is not left unowned
    for (int i = 0; i < 600; ++i) registry.Add(new Counted(FlagStatic, &deaths));
    EXPECT_EQ(registry.Count(ObjectRegistry::Static), 600);
  }
  // Leaving the inner scope destroys the registry: 1 refused object + 200 moving + 600 static =
  // 801.
  EXPECT_EQ(deaths, 801);
}

TEST(ObjectRegistryTest, SecondaryListsPointIntoTheMainLists) {
  int deaths = 0;
  ObjectRegistry registry;
  registry.Add(new Counted(FlagStatic | FlagBuilding, &deaths, 12));
  registry.Add(new Counted(FlagSprite | FlagOverlay, &deaths, 33));
  registry.Add(new Counted(FlagProjectile, &deaths, 32));
  EXPECT_EQ(registry.Count(ObjectRegistry::Buildings), 1);
  EXPECT_EQ(registry.Count(ObjectRegistry::Sprites), 1);
  EXPECT_EQ(registry.Count(ObjectRegistry::Projectiles), 1);
  // Neither the sprite nor the projectile has the static flag, so the moving list owns both.
  EXPECT_EQ(registry.Count(ObjectRegistry::Moving), 2);
  EXPECT_EQ(registry.Count(ObjectRegistry::Static), 1);
  EXPECT_EQ(registry.FindByType(12), registry.At(ObjectRegistry::Static, 0));
  EXPECT_EQ(registry.FindByType(99), nullptr);
  registry.RemoveAt(ObjectRegistry::Sprites, 0);  // unlinks only
  EXPECT_EQ(deaths, 0);
  // The object unlinked from the sprites is still owned by the moving list, so Clear deletes all
  // three.
  registry.Clear();
  EXPECT_EQ(deaths, 3);
  EXPECT_EQ(registry.Count(ObjectRegistry::Projectiles), 0);
}

TEST(ObjectRegistryTest, PurgeDeletesNeighbouringRemovedObjects) {
  int deaths = 0;
  ObjectRegistry registry;
  Counted* objects[5];
  for (auto*& o : objects) {
    o = new Counted(FlagProjectile, &deaths);
    registry.Add(o);
  }
  // Two neighbours and the last entry are marked. A loop that stepped on after closing a gap would
  // miss the second neighbour.
  objects[1]->flags |= FlagRemoved;
  objects[2]->flags |= FlagRemoved;
  objects[4]->flags |= FlagRemoved;
  registry.PurgeRemoved();
  EXPECT_EQ(deaths, 3);
  ASSERT_EQ(registry.Count(ObjectRegistry::Moving), 2);
  // Survivors keep their order. The projectile list must be purged too, or it would hold pointers
  // to deleted objects.
  EXPECT_EQ(registry.At(ObjectRegistry::Moving, 0), objects[0]);
  EXPECT_EQ(registry.At(ObjectRegistry::Moving, 1), objects[3]);
  EXPECT_EQ(registry.Count(ObjectRegistry::Projectiles), 2);
  EXPECT_EQ(registry.At(ObjectRegistry::Projectiles, 2), nullptr);
}

// Headings run in eighths from 0 for down (y grows downwards) through 2 right and 4 up to 6 left,
// with the odd values as diagonals. An axis is ignored when its distance is less than half the
// other: (100, 49) is right, while (100, 50) is already a diagonal.
TEST(EnemyArrowTest, HeadingTable) {
  struct Case {
    int dx, dy, heading;
  } cases[] = {{100, 0, 2},   {-100, 0, 6},  {0, 100, 0},   {0, -100, 4},  {100, 100, 1},
               {-100, -100, 5}, {-100, 100, 7}, {100, -100, 3}, {100, 49, 2},  {100, 50, 1},
               {49, 100, 0},  {0, 0, 1}};
  for (const Case& c : cases) EXPECT_EQ(EnemyArrowHeading(c.dx, c.dy), c.heading) << c.dx << "," << c.dy;
}

TEST(EnemyArrowTest, PointsAtTheNearestEnemyOnlyOutOfSight) {
  auto place = [](WorldObject& o, int x, int y) {
    o.rect = {x << 16, y << 16, 24 << 16, 24 << 16};
  };
  int deaths = 0;
  WorldObject player(nullptr);
  place(player, 1000, 1000);
  struct Case {
    const char* what;
    int x, y;
    uint32_t extra;
    int heading;
  } cases[] = {
      {"in sight on 240x320", 1100, 1000, 0, -1},     // 100 <= (240 + 320) / 4 = 140
      {"just out of sight", 1141, 1000, 0, 2},
      {"far up-left", 700, 650, 0, 5},
      {"dying enemies do not count", 1500, 1000, FlagDying, -1},
      {"removed enemies do not count", 1500, 1000, FlagRemoved, -1},
  };
  for (const Case& c : cases) {
    ObjectRegistry registry;
    // The registry made for this case owns the enemy and deletes it at the end of the pass.
    auto* enemy = new Counted(FlagEnemy | FlagAlive | c.extra, &deaths);
    place(*enemy, c.x, c.y);
    registry.Add(enemy);
    // -1 means no arrow. The dying and removed enemies stand 500 pixels to the right, so they
    // would give heading 2 if they counted.
    EXPECT_EQ(ChooseEnemyArrow(registry, player, 240, 320), c.heading) << c.what;
  }
  ObjectRegistry registry;
  auto* far = new Counted(FlagEnemy | FlagAlive, &deaths);
  auto* near = new Counted(FlagEnemy | FlagAlive, &deaths);
  // The far enemy is 2000 pixels below (heading 0), the near one 400 to the left (heading 6). The
  // far one is added first, so taking the first enemy found would give the wrong answer.
  place(*far, 1000, 3000);
  place(*near, 600, 1000);
  registry.Add(far);
  registry.Add(near);
  EXPECT_EQ(ChooseEnemyArrow(registry, player, 240, 320), 6);
}

TEST(GroundMapTest, EdgeTilesBlockTheirQuadrants) {
  struct Case {
    int tile;
    bool tl, tr, bl, br;
  } cases[] = {{112, false, false, false, true}, {160, true, true, true, true},
               {161, false, false, false, false}, {50, false, false, false, false},
               {128, false, false, false, true},  {117, true, true, true, false},
               {159, true, false, false, false},  {kNoTile, false, false, false, false}};
  for (const Case& c : cases) {
    TileCell cell = static_cast<TileCell>(c.tile | 0xC000);  // the top bits carry nothing
    // The first argument chooses the right half and the second the bottom half.
    EXPECT_EQ(GroundMap::IsQuadrantBlocked(cell, false, false) != 0, c.tl) << c.tile;
    EXPECT_EQ(GroundMap::IsQuadrantBlocked(cell, true, false) != 0, c.tr) << c.tile;
    EXPECT_EQ(GroundMap::IsQuadrantBlocked(cell, false, true) != 0, c.bl) << c.tile;
    EXPECT_EQ(GroundMap::IsQuadrantBlocked(cell, true, true) != 0, c.br) << c.tile;
  }
}

}  // namespace

namespace {

struct Listener : WorldObject {
  Listener(uint32_t f, std::vector<const WorldObject*>* heard) : WorldObject(nullptr), heard_(heard) { flags = f; }
  void OnEvent(uint32_t event, WorldObject* other, intptr_t arg) override {
    // The argument is checked as well, so an event that arrives with a changed value is not
    // counted as heard.
    if (event == EventFreeze && arg == 7) heard_->push_back(this);
  }
  std::vector<const WorldObject*>* heard_;
};

TEST(ObjectRegistryTest, BroadcastReachesTheChosenListsButNotTheSource) {
  struct Case {
    const char* what;
    bool toMoving, toStatic;
    std::vector<int> expected;  // indices into the objects below
  } cases[] = {{"moving only", true, false, {1, 2}},
               {"static only", false, true, {3, 4}},
               {"both", true, true, {1, 2, 3, 4}},
               {"neither", false, false, {}}};
  for (const Case& c : cases) {
    std::vector<const WorldObject*> heard;
    ObjectRegistry registry;
    // The first three go to the moving list and the last two to the static one. The removed object
    // still hears the event, since it stays listed until a purge.
    Listener* objects[5] = {new Listener(FlagTank | FlagPlayer, &heard), new Listener(FlagTank, &heard),
                            new Listener(FlagProjectile, &heard), new Listener(FlagStatic, &heard),
                            new Listener(FlagStatic | FlagRemoved, &heard)};
    for (Listener* o : objects) registry.Add(o);
    registry.Broadcast(EventFreeze, objects[0], 7, c.toMoving, c.toStatic);
    std::vector<const WorldObject*> expected;
    for (int i : c.expected) expected.push_back(objects[i]);
    // Comparing the vectors also fixes the order: moving objects hear the event before static
    // ones.
    EXPECT_EQ(heard, expected) << c.what;
  }
}

TEST(ObjectRegistryTest, RemoveUnlinksEverywhereAndDeletesOnce) {
  int deaths = 0;
  ObjectRegistry registry;
  // With these flags an object is held in three lists: moving, projectiles and sprites.
  auto* first = new Counted(FlagProjectile | FlagSprite, &deaths);
  auto* missile = new Counted(FlagProjectile | FlagSprite, &deaths);
  auto* house = new Counted(FlagStatic | FlagBuilding, &deaths);
  registry.Add(first);
  registry.Add(missile);
  registry.Add(house);
  registry.Remove(missile);
  EXPECT_EQ(deaths, 1);
  EXPECT_EQ(registry.Count(ObjectRegistry::Moving), 1);
  EXPECT_EQ(registry.Count(ObjectRegistry::Projectiles), 1);
  EXPECT_EQ(registry.At(ObjectRegistry::Projectiles, 0), first);
  EXPECT_EQ(registry.At(ObjectRegistry::Sprites, 0), first);
  EXPECT_EQ(registry.Count(ObjectRegistry::Sprites), 1);

  // This object is on the stack, so deleting it would be an error; its own destructor adds to the
  // count only when the test ends.
  Counted stranger(FlagProjectile, &deaths);
  registry.Remove(&stranger);  // not held: left alone
  registry.Remove(nullptr);
  EXPECT_EQ(deaths, 1);
  EXPECT_EQ(registry.Count(ObjectRegistry::Moving), 1);
  EXPECT_EQ(registry.Count(ObjectRegistry::Static), 1);

  registry.Remove(house);
  EXPECT_EQ(deaths, 2);
  EXPECT_EQ(registry.Count(ObjectRegistry::Static), 0);
  EXPECT_EQ(registry.Count(ObjectRegistry::Buildings), 0);
}

TEST(RectIntersectTest, EdgeCases) {
  // One pixel in 16.16 fixed point. Edges that touch count as meeting, with an overlap of zero
  // width or height, while a gap of 1/65536 pixel does not.
  constexpr int32_t P = 1 << 16;
  struct Case {
    const char* what;
    FixedRect a, b;
    bool meets;
    FixedRect overlap;
  } cases[] = {
      {"overlap", {0, 0, 10 * P, 10 * P}, {5 * P, 4 * P, 10 * P, 10 * P}, true, {5 * P, 4 * P, 5 * P, 6 * P}},
      {"contained", {0, 0, 10 * P, 10 * P}, {2 * P, 3 * P, P, P}, true, {2 * P, 3 * P, P, P}},
      {"touching right edge", {0, 0, 10 * P, 10 * P}, {10 * P, 2 * P, 5 * P, 5 * P}, true, {10 * P, 2 * P, 0, 5 * P}},
      {"touching corner", {0, 0, 10 * P, 10 * P}, {10 * P, 10 * P, P, P}, true, {10 * P, 10 * P, 0, 0}},
      {"apart on x only", {0, 0, 10 * P, 10 * P}, {10 * P + 1, 2 * P, P, P}, false, {0, 2 * P, 0, P}},
      {"apart on y only", {0, 0, 10 * P, 10 * P}, {2 * P, -2 * P, P, P}, false, {2 * P, 0, P, 0}},
      {"apart on both", {0, 0, P, P}, {5 * P, 5 * P, P, P}, false, {0, 0, 0, 0}},
      {"empty rectangle on an edge", {0, 0, 10 * P, 10 * P}, {10 * P, 10 * P, 0, 0}, true, {10 * P, 10 * P, 0, 0}},
      {"far right end does not wrap", {0x7FFF0000, 0, 0x20000, P}, {0x7FFF8000, 0, 0x100, P}, true,
       {0x7FFF8000, 0, 0x100, P}},
  };
  for (const Case& c : cases) {
    // The -1 filling shows that the result is written even when the rectangles miss: the separated
    // axis gets size 0, and the other still gets its real overlap.
    FixedRect out{-1, -1, -1, -1};
    // In the last case the right end is 0x7FFF0000 + 0x20000 = 0x80010000, past the 32-bit signed
    // range. A sum that wrapped would turn negative and report a miss.
    EXPECT_EQ(RectIntersect(c.a, c.b, out), c.meets) << c.what;
    EXPECT_EQ(out.x, c.overlap.x) << c.what;
    EXPECT_EQ(out.y, c.overlap.y) << c.what;
    EXPECT_EQ(out.w, c.overlap.w) << c.what;
    EXPECT_EQ(out.h, c.overlap.h) << c.what;
    FixedRect swapped;
    EXPECT_EQ(RectIntersect(c.b, c.a, swapped), c.meets) << c.what << " (swapped)";
  }
}

}  // namespace
