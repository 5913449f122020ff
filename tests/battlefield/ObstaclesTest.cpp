// Obstacles and scenery: walls wearing down into rubble, the hill's cells,
// what missiles fly over, where each picture is drawn and the hints they raise.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/graphics/SpriteSet.h"
#include "game/battlefield/Missile.h"
#include "game/battlefield/Obstacles.h"
#include "game/battlefield/Scenery.h"
#include "game/battlefield/Wall1Destroyed.h"
#include "game/battlefield/Walls.h"
#include "game/core/GameSettings.h"
#include "game/core/WorldObject3D.h"
#include "tests/battlefield/BattlefieldFixture.h"
#include "tests/battlefield/DrawnArea.h"

namespace {

// The missile is built with no game behind it, so its flags and damage are all a test sets. The
// default of 25 is a quarter of the brick wall's 100 hit points, which makes the fourth hit the
// last.
std::unique_ptr<Missile> MakeMissile(bool enemy, int damage = 25) {
  auto missile = std::make_unique<Missile>(nullptr);
  if (enemy) missile->flags |= FlagEnemyMissile;
  missile->damage = damage;
  return missile;
}

// The picture the object draws, as the back buffer shows it.
std::vector<uint16_t> Drawn(GameApp& game, WorldObject& object) {
  // Clearing first makes the result depend on this draw alone. The back buffer still holds the
  // picture on return, and callers rely on that when they measure it with AreaDrawn straight
  // afterwards.
  ClearForDrawing(*game.backBuffer);
  object.Draw(game.backBuffer, 0, 0);
  return PixelsOf(*game.backBuffer);
}

// That frame of the set centred on the object's rectangle.
std::vector<uint16_t> FrameOn(GameApp& game, WorldObject& object, SpriteSet* set, int frame) {
  ClearForDrawing(*game.backBuffer);
  // This goes past the object's own Draw, so set and frame are picked by the caller and not by the
  // object's state. That makes it the reference that Drawn is compared with.
  object.DrawSpriteFrame(game.backBuffer, set, frame, 0, 0, 0);
  return PixelsOf(*game.backBuffer);
}

// ---------------------------------------------------------------- walls

struct WearRow {
  const char* name;
  bool enemy;
};

// Both owners go through the same test with the same expectations: a wall wears down equally
// whoever fired.
const WearRow kWear[] = {{"PlayersMissiles", false}, {"EnemyMissiles", true}};

class WallWearTest : public BattlefieldTest, public ::testing::WithParamInterface<WearRow> {};

TEST_P(WallWearTest, ShowsDamageAfterTheSecondHitAndBreaksOnTheFourth) {
  GameApp& game = StartedGame();
  // The grid has to exist before the wall's cell is written into occupancyRows below.
  ASSERT_TRUE(game.CreateOccupancyGrid(10, 10));
  auto* wall = static_cast<Wall1*>(ObjectFactory(&game).Create(Wall1::kTypeId));
  // Positions are 16.16 fixed point and a cell is 25 pixels wide, so (75, 50) is the corner of
  // column 75 / 25 = 3 and row 50 / 25 = 2.
  wall->rect.x = 75 << 16;
  wall->rect.y = 50 << 16;
  ASSERT_TRUE(wall->LoadResources());
  ASSERT_TRUE(game.levelObjects.Add(wall));
  // Placing the wall works out its column and row from the rectangle, so the position has to be
  // set before this event.
  wall->OnEvent(EventPlaced, nullptr, 0);
  ASSERT_EQ(wall->column, 3);
  ASSERT_EQ(wall->row, 2);
  // The cell is filled by hand because FillGrid is not run here. Without this line the later check
  // that breaking empties the cell would prove nothing.
  game.occupancyRows[2][3] = wall;

  const std::vector<uint16_t> whole = FrameOn(game, *wall, wall->spriteSet, 0);
  const std::vector<uint16_t> damaged = FrameOn(game, *wall, wall->damagedSet, 0);
  // If both sets held the same picture, the comparisons below could not tell a worn wall from a
  // whole one.
  ASSERT_NE(whole, damaged);
  EXPECT_EQ(Drawn(game, *wall), whole);
  auto missile = MakeMissile(GetParam().enemy);
  // Indexed by hit - 1: at 75 hit points the wall still looks whole, at 50 and at 25 it shows the
  // damaged set.
  const std::vector<uint16_t>* looks[] = {&whole, &damaged, &damaged};
  for (int hit = 1; hit <= 3; ++hit) {
    wall->OnEvent(EventHit, missile.get(), 0);
    EXPECT_EQ(wall->hitPoints, 100 - 25 * hit);
    EXPECT_EQ(Drawn(game, *wall), *looks[hit - 1]) << "hit " << hit;
    EXPECT_FALSE(wall->Has(FlagRemoved)) << "hit " << hit;
  }
  // No rubble may exist yet, so that the one found after the next hit must come from the break.
  EXPECT_EQ(game.levelObjects.FindByType(Wall1Destroyed::kTypeId), nullptr);
  wall->OnEvent(EventHit, missile.get(), 0);
  // The wall can still be read here: breaking marks it with FlagRemoved and does not delete it in
  // the middle of the event.
  EXPECT_TRUE(wall->Has(FlagRemoved));
  EXPECT_EQ(game.occupancyRows[2][3], nullptr);
  WorldObject* rubble = game.levelObjects.FindByType(Wall1Destroyed::kTypeId);
  ASSERT_NE(rubble, nullptr);
  // The rubble takes over the broken wall's corner at the width of one cell, with its sprite set
  // already loaded.
  EXPECT_EQ(rubble->rect.x, 75 << 16);
  EXPECT_EQ(rubble->rect.y, 50 << 16);
  EXPECT_EQ(rubble->rect.w, 25 << 16);
  EXPECT_NE(rubble->spriteSet, nullptr);
}

INSTANTIATE_TEST_SUITE_P(Owners, WallWearTest, ::testing::ValuesIn(kWear),
                         [](const ::testing::TestParamInfo<WearRow>& info) { return std::string(info.param.name); });

TEST_F(BattlefieldTest, StoneWallTakesNoDamage) {
  GameApp& game = StartedGame();
  Wall2 wall(&game);
  ASSERT_TRUE(wall.LoadResources());
  // One such hit is worth ten times the brick wall's 100 hit points, so surviving ten of them is
  // not a matter of a larger reserve.
  auto missile = MakeMissile(false, 1000);
  for (int hit = 0; hit < 10; ++hit) wall.OnEvent(EventHit, missile.get(), 0);
  EXPECT_FALSE(wall.Has(FlagRemoved));
  EXPECT_EQ(game.levelObjects.FindByType(Wall1Destroyed::kTypeId), nullptr);
}

TEST_F(BattlefieldTest, RubbleShowsItsOnePictureAtItsCorner) {
  GameApp& game = StartedGame();
  Wall1Destroyed rubble(&game);
  ASSERT_TRUE(rubble.LoadResources());
  rubble.rect.x = 50 << 16;
  rubble.rect.y = 75 << 16;
  ClearForDrawing(*game.backBuffer);
  rubble.Draw(game.backBuffer, 20, 5);
  DrawnArea area = AreaDrawn(*game.backBuffer);
  ASSERT_FALSE(area.Empty());
  // The view offset (20, 5) is subtracted from the position: 50 - 20 = 30 and 75 - 5 = 70. One
  // 25-pixel cell from there ends at pixel 54 across and 94 down.
  EXPECT_GE(area.left, 30);
  EXPECT_GE(area.top, 70);
  EXPECT_LT(area.right, 55);
  EXPECT_LT(area.bottom, 95);
}

struct FrameRow {
  const char* name;
  int id;
  uint32_t frame;
  bool drawn;
};

// The demo sets have three frames; a frame number above 9 is never a wall's.
const FrameRow kWallFrames[] = {
    {"BrickFrameTwo", Wall1::kTypeId, 2, true},
    {"BrickFrameTen", Wall1::kTypeId, 10, false},
    {"StoneFrameTwo", Wall2::kTypeId, 2, true},
    {"StoneFrameTheSetLacks", Wall2::kTypeId, 3, false},
};

class WallFrameTest : public BattlefieldTest, public ::testing::WithParamInterface<FrameRow> {};

TEST_P(WallFrameTest, DrawsTheFrameOfItsNumber) {
  const FrameRow& row = GetParam();
  GameApp& game = StartedGame();
  std::unique_ptr<WorldObject> object(ObjectFactory(&game).Create(row.id));
  // The cast holds because each row of kWallFrames names a Wall1 or a Wall2; a row with another
  // kind of object would break it.
  auto& wall = static_cast<Wall&>(*object);
  ASSERT_TRUE(wall.LoadResources());
  // A wall's frame is a plain number, unlike that of the scenery objects, which is shifted up by
  // 16 bits.
  wall.frame = row.frame;
  std::vector<uint16_t> drawn = Drawn(game, wall);
  if (row.drawn) {
    EXPECT_EQ(drawn, FrameOn(game, wall, wall.spriteSet, static_cast<int>(row.frame)));
  } else {
    // Drawn has left its output in the back buffer, so the empty area belongs to the draw above.
    EXPECT_TRUE(AreaDrawn(*game.backBuffer).Empty());
  }
}

INSTANTIATE_TEST_SUITE_P(Walls, WallFrameTest, ::testing::ValuesIn(kWallFrames),
                         [](const ::testing::TestParamInfo<FrameRow>& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- the hill

TEST_F(BattlefieldTest, HillBlocksAllButItsTopRowInTheGrid) {
  GameApp& game = StartedGame();
  ASSERT_TRUE(game.CreateOccupancyGrid(10, 10));
  auto* hill = new Hill(&game);
  hill->rect.x = 50 << 16;  // cell (2, 3)
  hill->rect.y = 75 << 16;
  ASSERT_TRUE(game.levelObjects.Add(hill));
  hill->OnEvent(EventPlaced, nullptr, 0);
  // Unlike in the wall test, the level list itself writes the cells, so the hill must be added and
  // placed first.
  game.levelObjects.FillGrid(game.occupancyRows, game.gridColumns, game.gridRows);
  for (int row = 0; row < 10; ++row) {
    for (int column = 0; column < 10; ++column) {
      // From its corner cell (2, 3) the hill blocks columns 2 to 7 and rows 4 to 6. Cell (2, 3)
      // stays free, (2, 4) and (7, 6) are blocked and (8, 6) is free again. Comparing in both
      // directions also catches a stray cell elsewhere.
      bool covered = column >= 2 && column < 8 && row >= 4 && row < 7;
      EXPECT_EQ(game.occupancyRows[row][column] == hill, covered) << column << "," << row;
    }
  }
}

// ---------------------------------------------------------------- fly-over

struct FlyOverRow {
  const char* name;
  int id;
  bool flownOver;
};

const FlyOverRow kFlyOver[] = {
    {"Hedgehog", Hedgehog::kTypeId, true}, {"Bush", Bush::kTypeId, true},
    {"Tree", Tree::kTypeId, false},        {"DeadTree", DeadTree::kTypeId, false},
    {"Hill", Hill::kTypeId, false},        {"Wall1", Wall1::kTypeId, false},
    {"Wall2", Wall2::kTypeId, false},
};

class FlyOverTest : public BattlefieldTest, public ::testing::WithParamInterface<FlyOverRow> {};

TEST_P(FlyOverTest, MissilesFlyOverOnlyLowObstacles) {
  // The factory gets no game and no resources are loaded, so both flags have to be in place as
  // soon as the object is created.
  std::unique_ptr<WorldObject> object(ObjectFactory().Create(GetParam().id));
  ASSERT_NE(object, nullptr);
  EXPECT_EQ(object->Has(FlagFlyOver), GetParam().flownOver);
  // Being flown over does not free the cell: hedgehog and bush occupy theirs just as the tall
  // obstacles do.
  EXPECT_TRUE(object->Has(FlagOccupiesCell));
}

INSTANTIATE_TEST_SUITE_P(Obstacles, FlyOverTest, ::testing::ValuesIn(kFlyOver),
                         [](const ::testing::TestParamInfo<FlyOverRow>& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- placement

TEST_F(BattlefieldTest, TallTreeGrowsUpwardFromItsCellsBottom) {
  GameApp& game = StartedGame();
  Tree tree(&game);
  ASSERT_TRUE(tree.LoadResources());
  Surface* picture = tree.spriteSet->Frame(0);
  // A picture no taller than the cell would have nothing to grow upward, and the checks below
  // would lose their meaning.
  ASSERT_GT(picture->Height(), 25);
  tree.rect.x = 100 << 16;
  tree.rect.y = 150 << 16;
  // The frame's bottom row lands on the cell's bottom row.
  ClearForDrawing(*game.backBuffer);
  // The plain centred drawing is the reference. Both drawings use the same picture, so comparing
  // their edges gives the pure shift, whatever transparent margin the picture has.
  tree.DrawSpriteFrame(game.backBuffer, tree.spriteSet, 0, 0, 0, 0);
  DrawnArea centred = AreaDrawn(*game.backBuffer);
  ClearForDrawing(*game.backBuffer);
  tree.Draw(game.backBuffer, 0, 0);
  DrawnArea drawn = AreaDrawn(*game.backBuffer);
  ASSERT_FALSE(drawn.Empty());
  EXPECT_EQ(drawn.left, centred.left);
  // The shift is negative for a tall picture. One 60 pixels high would give -35 >> 1 = -18, where
  // a division would give -17 and put the tree one row too low.
  int lift = (25 - picture->Height()) >> 1;  // rounded down
  EXPECT_EQ(drawn.bottom - centred.bottom, lift);
  EXPECT_LE(drawn.bottom, 150 + 24);
  EXPECT_GT(drawn.bottom, 150 + 24 - 8);  // the trunk's shadow reaches near the bottom
  EXPECT_LT(drawn.top, 150);
}

TEST_F(BattlefieldTest, HedgehogSitsTwoPixelsLeftOfCentre) {
  GameApp& game = StartedGame();
  Hedgehog hedgehog(&game);
  ASSERT_TRUE(hedgehog.LoadResources());
  hedgehog.rect.x = 100 << 16;
  hedgehog.rect.y = 100 << 16;
  ClearForDrawing(*game.backBuffer);
  hedgehog.DrawSpriteFrame(game.backBuffer, hedgehog.spriteSet, 0, 0, 0, 0);
  DrawnArea centred = AreaDrawn(*game.backBuffer);
  ClearForDrawing(*game.backBuffer);
  hedgehog.Draw(game.backBuffer, 0, 0);
  DrawnArea drawn = AreaDrawn(*game.backBuffer);
  // The offset is horizontal alone, so the top edge has to agree with the centred drawing.
  EXPECT_EQ(drawn.left, centred.left - 2);
  EXPECT_EQ(drawn.top, centred.top);
}

// Every frame of the scenery sets differs from the others of its set.
TEST_F(BattlefieldTest, SceneryFramesAreVariantsOfTheirKind) {
  GameApp& game = StartedGame();
  for (int id : {Hedgehog::kTypeId, Tree::kTypeId, DeadTree::kTypeId, Bush::kTypeId}) {
    std::unique_ptr<WorldObject> object(ObjectFactory(&game).Create(id));
    // Tree, DeadTree, Bush and Hedgehog share this base, which the cast depends on when an id is
    // added to the list.
    auto& scenery = static_cast<FramedObstacle&>(*object);
    ASSERT_TRUE(scenery.LoadResources()) << id;
    // With a single frame the pairwise comparison below would have nothing to compare.
    ASSERT_GE(scenery.spriteSet->frameCount, 2) << id;
    std::vector<std::vector<uint16_t>> looks;
    for (int frame = 0; frame < scenery.spriteSet->frameCount; ++frame) {
      // The frame counter is 16.16 fixed point, so whole frame 2 is stored as 131072.
      scenery.frame = frame << 16;
      looks.push_back(Drawn(game, scenery));
      EXPECT_FALSE(AreaDrawn(*game.backBuffer).Empty()) << id << " frame " << frame;
      // Comparing each frame with those before it covers every pair once: frame 2 is checked
      // against 0 and 1.
      for (int other = 0; other < frame; ++other) EXPECT_NE(looks[other], looks[frame]) << id;
    }
    scenery.frame = scenery.spriteSet->frameCount << 16;  // past the set: nothing
    Drawn(game, scenery);
    EXPECT_TRUE(AreaDrawn(*game.backBuffer).Empty()) << id;
  }
}

// ---------------------------------------------------------------- hints

struct SightingRow {
  const char* name;
  int id;
  int hint;
};

const SightingRow kSightings[] = {
    {"Hedgehog", Hedgehog::kTypeId, 2048},
    {"BrickWall", Wall1::kTypeId, 16},
    {"StoneWall", Wall2::kTypeId, 32},
};

class SightingTest : public BattlefieldTest, public ::testing::WithParamInterface<SightingRow> {};

TEST_P(SightingTest, DrawingRaisesTheHintOnce) {
  GameApp& game = StartedGame();
  RecordingScreen screen;
  // The recording screen stands in for the gameplay screen and keeps the number of each hint
  // raised.
  game.gameScreen = &screen;
  game.Settings()->hintsOn = 1;
  // hintFlags holds the hints already seen. The one under test has to be missing from it, or the
  // first draw would stay silent.
  game.Settings()->hintFlags = Hint::kStart;
  std::unique_ptr<WorldObject> object(ObjectFactory(&game).Create(GetParam().id));
  ASSERT_TRUE(object->LoadResources());
  object->rect.x = 100 << 16;
  object->rect.y = 100 << 16;
  object->Draw(game.backBuffer, 0, 0);
  EXPECT_EQ(screen.hints, std::vector<int>{GetParam().hint});
  // Once seen, never again; and never too near the edge of the view.
  screen.hints.clear();
  game.Settings()->hintFlags |= GetParam().hint;
  object->Draw(game.backBuffer, 0, 0);
  // The seen bit is taken away again, so the distance to the edge is the one reason left for the
  // next draw to stay silent.
  game.Settings()->hintFlags = Hint::kStart;
  object->rect.x = 15 << 16;  // its centre 27 pixels from the view's left edge
  object->Draw(game.backBuffer, 0, 0);
  // One check covers both silent draws, the seen hint and the object near the edge.
  EXPECT_TRUE(screen.hints.empty());
}

INSTANTIATE_TEST_SUITE_P(Tutorial, SightingTest, ::testing::ValuesIn(kSightings),
                         [](const ::testing::TestParamInfo<SightingRow>& info) { return std::string(info.param.name); });

}  // namespace
