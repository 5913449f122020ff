// Faults mended in the tank code: shared images, the cell-origin table, odd
// headings from a resume file, settings outside their tables and the far
// edge of the grid.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/graphics/SpriteSet.h"
#include "engine/graphics/Surface.h"
#include "game/battlefield/EnemyTanks.h"
#include "game/battlefield/GoodTank.h"
#include "game/battlefield/Missile.h"
#include "tests/battlefield/TankField.h"

namespace {

int ShotCount(GameApp& game) { return game.levelObjects.Count(ObjectRegistry::Projectiles); }

// A tank that never loaded its resources took no reference on the shared
// overlay images, so deleting it must leave them to the tanks that did.
TEST_F(BattlefieldTest, SharedTankImagesAreReleasedOnlyByTanksThatTookThem) {
  GameApp& game = StartedGame();
  auto holder = std::make_unique<Tank1>(&game);
  ASSERT_TRUE(holder->LoadResources());
  ASSERT_NE(Tank::FrozenOverlay(), nullptr);
  ASSERT_NE(Tank::TargetMarker(), nullptr);
  EXPECT_EQ(Tank::SharedImageUsers(), 1);
  { Tank2 passerBy(&game); }  // made and deleted without loading, as a failed level load does
  EXPECT_EQ(Tank::SharedImageUsers(), 1);
  ASSERT_NE(Tank::FrozenOverlay(), nullptr);
  // A second load of the same tank takes no second reference.
  ASSERT_TRUE(holder->LoadResources());
  EXPECT_EQ(Tank::SharedImageUsers(), 1);
  holder.reset();
  EXPECT_EQ(Tank::SharedImageUsers(), 0);
  EXPECT_EQ(Tank::FrozenOverlay(), nullptr);
}

TEST_F(TankFieldTest, CellOriginStaysWithinItsEightyEntries) {
  GameApp& game = Field();
  game.cellOrigins[0] = 0;
  game.cellOrigins[79] = 1975;
  game.mapWidth = 7777;  // the field after the table
  struct Row {
    int32_t column, row, x, y;
  };
  for (const Row& r : {Row{80, 80, 1975, 1975}, Row{300, -4, 1975, 0}, Row{-1, 79, 0, 1975},
                       Row{3, 2, 75, 50}}) {
    int32_t x = -1, y = -1;
    CellOrigin(&game, r.column, r.row, x, y);
    EXPECT_EQ(x, r.x) << r.column;
    EXPECT_EQ(y, r.y) << r.row;
  }
}

// A heading with an odd whole part is legal in a resume file (a tank caught
// mid-turn), but it has no barrel direction: no shot, rather than a missile
// that hangs in the air.
TEST_F(TankFieldTest, OddHeadingFromAResumeFileFiresNoMissile) {
  GameApp& game = Field();
  for (int type : {Tank1::kTypeId, Tank5::kTypeId, GoodTank::kTypeId}) {
    std::unique_ptr<Tank> tank(static_cast<Tank*>(ObjectFactory(&game).Create(type)));
    MemoryFile file;
    Record state = Record().I32(static_cast<int32_t>(tank->flags)).I32(0).I32(0).I32(100)
                       .I32(3 << 16).I32(0).I32(TankStateMoving).I32(0).I32(0).I32(0).I32(0).I32(-1);
    if (type == GoodTank::kTypeId) state.I16(0).I16(0);
    ASSERT_TRUE(Fill(file, state.bytes()));
    ASSERT_TRUE(tank->ReadState(file)) << type;
    PutOnCell(*tank, 3, 2);
    tank->fireSwitch = 1;
    tank->fireTimer = 65536;
    tank->Update();
    tank->Fire();
    EXPECT_EQ(ShotCount(game), 0) << type;
  }
}

// The settings' values can come from anywhere (a dialog, a damaged file read
// by an older decoder); the tank keeps them within its tables.
TEST_F(TankFieldTest, WeaponLevelAndHealthBeyondTheirTablesAreClamped) {
  GameApp& game = ArmedField();
  game.Settings()->weaponLevel = 9;
  GoodTank tank(&game);
  tank.ApplyWeaponLevel();
  EXPECT_EQ(tank.fireStep, GoodTank::kWeaponTable[5].fireStep);
  EXPECT_EQ(tank.missilePower, GoodTank::kWeaponTable[5].missilePower);
  EXPECT_EQ(tank.WeaponLevel(), 5);
  tank.heading = 2 << 16;
  PutOnCell(tank, 3, 2);
  tank.Fire();
  ASSERT_EQ(ShotCount(game), 1);
  auto* shot = static_cast<Missile*>(game.levelObjects.At(ObjectRegistry::Projectiles, 0));
  EXPECT_EQ(shot->kind, 5);
  EXPECT_LT(shot->baseFrame + 4, 24);  // a frame the missile set has

  game.Settings()->health = 60000;
  Missile hit(&game);
  tank.OnEvent(EventHit, &hit, 0);
  EXPECT_EQ(game.Settings()->health, 75);
}

TEST_F(BattlefieldTest, TankColourBeyondTheTableTakesTheLastTint) {
  GameApp& game = StartedGame();
  auto frameOf = [&](int colour) {
    game.Settings()->tankColour = static_cast<uint8_t>(colour);
    GoodTank tank(&game);
    EXPECT_TRUE(tank.LoadResources());
    Surface* frame = tank.spriteSet->Frame(6);
    auto* p = static_cast<const uint16_t*>(frame->Pixels());
    return std::vector<uint16_t>(p, p + frame->BufferWidth() * frame->BufferHeight());
  };
  std::vector<uint16_t> last = frameOf(GoodTank::kTints - 1);
  EXPECT_EQ(frameOf(200), last);
}

TEST_F(TankFieldTest, GridLookUpsPastTheFarEdgeAnswerOutside) {
  GameApp& game = Field(8, 5);
  struct Row {
    int32_t column, row;
    intptr_t expected;
  };
  game.occupancyRows[4][7] = reinterpret_cast<WorldObject*>(kCellBlocked);
  for (const Row& r : {Row{8, 0, kCellOutside}, Row{0, 5, kCellOutside}, Row{8, 5, kCellOutside},
                       Row{-1, 0, kCellOutside}, Row{7, 4, kCellBlocked}, Row{0, 0, kCellEmpty}}) {
    EXPECT_EQ(GridCellAt(&game, r.column, r.row), r.expected) << r.column << ", " << r.row;
  }
  // Writes past the edge are dropped.
  Tank tank(&game);
  int32_t column = 2, row = 2;
  MoveGridEntry(&game, 8 * 25 + 3, 10, column, row, &tank);
  EXPECT_EQ(column, 8);
  ClearGridCell(&game, 8, 0);
  EXPECT_EQ(game.occupancyRows[0][7], nullptr);
  EXPECT_EQ(game.occupancyRows[1][0], nullptr);
}

}  // namespace
