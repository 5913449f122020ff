/*
 * Checks the battlefield classes against tables: what the factory makes for each type id, the
 * starting values of buildings and tanks, and the byte layout of the saved records. The record
 * tests write an object's definition and then its state, read both into a new object of the same
 * id and compare the bytes that this one writes. One of them first fills the fields with unusual
 * values, the other takes the object as constructed. The class table is also indexed by id, so its
 * order matters. The last tests cover the cells a hill blocks and the frame counter that burnt
 * patches share.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/battlefield/Bonus.h"
#include "game/battlefield/Buildings.h"
#include "game/battlefield/BurntGround.h"
#include "game/battlefield/EnemyTanks.h"
#include "game/battlefield/Explosion.h"
#include "game/battlefield/GoodTank.h"
#include "game/battlefield/Missile.h"
#include "game/battlefield/Obstacles.h"
#include "game/battlefield/PulseWave.h"
#include "game/battlefield/Scenery.h"
#include "game/battlefield/TankCreator.h"
#include "game/battlefield/Wall1Destroyed.h"
#include "game/battlefield/Walls.h"
#include "tests/battlefield/BattlefieldFixture.h"

namespace {

// Gives each class a plain function that the table can point to. A derived class passes too, so
// the exact class is pinned down by the type id check beside it.
template <class T>
bool Is(const WorldObject* object) {
  return dynamic_cast<const T*>(object) != nullptr;
}

struct ClassRow {
  int id;
  const char* name;
  bool (*is)(const WorldObject*);
  // Compared for equality, so an extra bit fails just as a missing one does.
  uint32_t flags;
  int width, height;  // pixels
  // Added to the 6 common definition bytes, type tag included, and the 12 common state bytes.
  // Tank1, with 0 and 36, takes 6 + 48 = 54 bytes in all.
  int definitionExtras, stateExtras;  // bytes behind the common records
};

constexpr uint32_t kIntact = 0x44432;  // building, solid, multi-cell, static, cell, alive
// Differs from kIntact in the single bit 0x8000.
constexpr uint32_t kRuin = 0x4C432;    // the same, never updated

// Rows must stay in id order without gaps, because EveryIdOfTheTableHasAClass uses the id as the
// index.
const ClassRow kClasses[] = {
    {0, "GoodTank", Is<GoodTank>, 0x1021, 24, 24, 0, 40},
    {1, "Wall1", Is<Wall1>, 0x8032, 25, 25, 4, 0},
    {2, "Wall2", Is<Wall2>, 0x8032, 25, 25, 4, 0},
    {3, "Tank1", Is<Tank1>, 0x461, 24, 24, 0, 36},
    {4, "Tank2", Is<Tank2>, 0x461, 24, 24, 0, 36},
    {5, "Tank3", Is<Tank3>, 0x461, 24, 24, 0, 36},
    {6, "Tank4", Is<Tank4>, 0x461, 24, 24, 0, 36},
    {7, "Tank5", Is<Tank5>, 0x461, 24, 24, 0, 36},
    {8, "Hill", Is<Hill>, 0xC032, 150, 100, 0, 0},
    {9, "Hedgehog", Is<Hedgehog>, 0x208032, 25, 25, 4, 0},
    {10, "Tree", Is<Tree>, 0x8032, 25, 25, 4, 0},
    {11, "DeadTree", Is<DeadTree>, 0x8032, 25, 25, 4, 0},
    {12, "House", Is<House>, kIntact, 50, 50, 0, 14},
    {13, "HouseDestroyed", Is<HouseDestroyed>, kRuin, 50, 50, 0, 14},
    {14, "Factory", Is<Factory>, kIntact, 75, 100, 0, 14},
    {15, "FactoryDestroyed", Is<FactoryDestroyed>, kRuin, 75, 100, 0, 14},
    {16, "Base1", Is<Base1>, kIntact, 100, 100, 0, 14},
    {17, "Base1Destroyed", Is<Base1Destroyed>, kRuin, 100, 100, 0, 14},
    {18, "Base2", Is<Base2>, kIntact, 50, 50, 0, 14},
    {19, "Base2Destroyed", Is<Base2Destroyed>, kRuin, 50, 50, 0, 14},
    {20, "Windmill", Is<Windmill>, kIntact, 75, 75, 0, 14},
    {21, "WindmillDestroyed", Is<WindmillDestroyed>, kRuin, 75, 75, 0, 14},
    {22, "Radar", Is<Radar>, kIntact, 50, 50, 0, 14},
    {23, "RadarDestroyed", Is<RadarDestroyed>, kRuin, 50, 50, 0, 14},
    {24, "Bonus", Is<Bonus>, 0x14, 25, 25, 1, 24},
    {25, "GoodTankBonus", Is<GoodTankBonus>, 0x21, 24, 24, 0, 36},
    {26, "TankCreator", Is<TankCreator>, 0x80004, 25, 25, 8, 10},
    {27, "Bush", Is<Bush>, 0x208032, 25, 25, 4, 0},
    {28, "House2", Is<House2>, kIntact, 50, 50, 0, 14},
    {29, "House2Destroyed", Is<House2Destroyed>, kRuin, 50, 50, 0, 14},
    {30, "House3", Is<House3>, kIntact, 50, 50, 0, 14},
    {31, "House3Destroyed", Is<House3Destroyed>, kRuin, 50, 50, 0, 14},
    {32, "Missile", Is<Missile>, 0x28, 6, 6, 0, 1},
    {33, "Explosion", Is<Explosion>, 0x80014, 90, 90, 0, 2},
    {34, "BurntGround", Is<BurntGround>, 0x2014, 50, 50, 0, 8},
    {35, "Wall1Destroyed", Is<Wall1Destroyed>, 0x2014, 25, 25, 0, 0},
    {36, "PulseWave", Is<PulseWave>, 0x80014, 12, 12, 12, 0},
};

std::string RowName(const ::testing::TestParamInfo<ClassRow>& info) { return info.param.name; }

class ClassTest : public BattlefieldTest, public ::testing::WithParamInterface<ClassRow> {};

// Values that differ from every constructor default, so that a field the
// reader drops writes back differently.
void Scribble(WorldObject& object, ObjectFactory& factory) {
  object.rect.x = 37 << 16;
  // Negated after the shift, since shifting a negative number left is undefined before C++20.
  object.rect.y = -(5 << 16);
  object.levelByte = 1;
  object.flags |= FlagDrawn;
  // Minus one and a half in 16.16, so a reader that loses the sign or the fraction is caught.
  object.vx = -0x18000;
  object.vy = 0x2345;
  // The casts are separate ifs and not a chain of else, because an object can match more than one:
  // a GoodTank takes the Tank values here and its own below.
  if (auto* tank = dynamic_cast<Tank*>(&object)) {
    tank->hitPoints = 17;
    tank->heading = 0x31234;
    tank->animationPhase = 0x28000;
    tank->state = TankStateMoving;
    // The two slots get different values, so swapping them changes the bytes; the same holds for
    // the pairs and counts further down.
    tank->remainingMove[0] = 5, tank->remainingMove[1] = -6;
    tank->pendingOrder[0] = 7, tank->pendingOrder[1] = 8;
    tank->wantedHeading = 2;
  }
  // The player's row has four more state bytes than the other tanks, 40 against 36.
  if (auto* player = dynamic_cast<GoodTank*>(&object)) {
    player->shieldTime = 495;
    player->freezeTime = 12;
  }
  if (auto* building = dynamic_cast<WorldObject3D*>(&object)) {
    building->hitPoints = 123;
    building->destroyed = 1;
    building->explosionsLeft = 1;
    building->explosionTimer = 5;
    building->hitByEnemy = 1;
  }
  if (auto* bonus = dynamic_cast<Bonus*>(&object)) {
    bonus->kind = BonusPulse;
    bonus->sparkleCountdown = 1, bonus->pulsesLeft = 2, bonus->fadingIn = 1;
    bonus->offset = -40, bonus->offsetStep = -10, bonus->timeout = 600;
  }
  if (auto* pad = dynamic_cast<TankCreator*>(&object)) {
    pad->interval = 300;
    // Runs from 1 up, so no count is left at zero and no two are alike.
    for (int i = 0; i < TankCreator::kKinds; ++i) pad->counts[i] = static_cast<uint8_t>(i + 1);
    pad->fade = -20, pad->waitCounter = 7, pad->kind = 2, pad->made = 1;
    pad->phase = PadHolding;
    // A pad writes its held tank's records after its own, so it needs a real tank to cover that
    // path. The inner call goes no deeper, because a tank is not a pad. The tank is handed to the
    // pad and not deleted here.
    auto* held = static_cast<Tank*>(factory.Create(Tank3::kTypeId));
    Scribble(*held, factory);
    pad->heldTank = held;
  }
  if (auto* missile = dynamic_cast<Missile*>(&object)) missile->kind = 5;
  if (auto* explosion = dynamic_cast<Explosion*>(&object)) {
    explosion->kind = ExplosionSmallBlue;
    explosion->burntPatchDone = 1;
  }
  if (auto* patch = dynamic_cast<BurntGround*>(&object)) {
    patch->frame = 0x28000;
    patch->offset = -(5 << 16);
  }
  if (auto* wall = dynamic_cast<Wall*>(&object)) wall->frame = 7;
  // This frame is in 16.16, while the wall's frame above is set as a plain number.
  if (auto* scenery = dynamic_cast<FramedObstacle*>(&object)) scenery->frame = 3 << 16;
  if (auto* wave = dynamic_cast<PulseWave*>(&object)) {
    wave->glow.centreX = 100, wave->glow.centreY = -200, wave->glow.radius = 90;
  }
}

// A new object of the class reads the records (type tag first) whole and
// writes the same bytes again.
void ExpectReadsBackAs(const ObjectFactory& factory, int id, const Bytes& bytes) {
  // The failed ASSERTs in here leave this helper and not the test that called it, so both tests
  // call it last.
  std::unique_ptr<WorldObject> read(factory.Create(id));
  ASSERT_NE(read, nullptr);
  MemoryFile in;
  // Writing puts the type tag first, but ReadDefinition starts behind it, so the first byte is
  // dropped. The id passed to Create stands in for it.
  ASSERT_TRUE(Fill(in, Bytes(bytes.begin() + 1, bytes.end())));
  // The definition must be read before the state, in the order they were written, as both come
  // from one stream with nothing between them.
  ASSERT_TRUE(read->ReadDefinition(in));
  ASSERT_TRUE(read->ReadState(in));
  // A reader that takes too few bytes stops short of the end and fails here, even if the fields it
  // did read are right.
  EXPECT_EQ(in.Tell(), in.GetSize());
  MemoryFile second;
  // Ample room: the longest record here, a pad with a held tank, takes 90 bytes.
  ASSERT_TRUE(second.Allocate(512));
  ASSERT_TRUE(read->WriteDefinition(second));
  ASSERT_TRUE(read->WriteState(second));
  EXPECT_EQ(Written(second), bytes);
}

TEST_P(ClassTest, FactoryMakesTheClassWithItsFlagsAndSize) {
  const ClassRow& row = GetParam();
  std::unique_ptr<WorldObject> object(ObjectFactory(&Game()).Create(row.id));
  ASSERT_NE(object, nullptr);
  EXPECT_TRUE(row.is(object.get()));
  EXPECT_EQ(object->GetTypeId(), row.id);
  // The factory passes its own game to what it makes. The record tests use a factory built without
  // one.
  EXPECT_EQ(object->owner, &Game());
  EXPECT_EQ(object->flags, row.flags);
  EXPECT_EQ(object->rect.w, row.width << 16);
  EXPECT_EQ(object->rect.h, row.height << 16);
}

TEST_P(ClassTest, DefinitionAndStateReadBackAsWritten) {
  const ClassRow& row = GetParam();
  ObjectFactory factory;
  std::unique_ptr<WorldObject> written(factory.Create(row.id));
  ASSERT_NE(written, nullptr);
  Scribble(*written, factory);
  MemoryFile first;
  ASSERT_TRUE(first.Allocate(512));
  ASSERT_TRUE(written->WriteDefinition(first));
  // Taken between the two writes, this position splits the bytes into definition and state, so a
  // field written to the wrong one fails even though the total is right.
  int32_t definitionSize = first.Tell();
  ASSERT_TRUE(written->WriteState(first));
  Bytes bytes = Written(first);
  EXPECT_EQ(bytes[0], row.id);
  EXPECT_EQ(definitionSize, 6 + row.definitionExtras);
  int held = row.id == TankCreator::kTypeId ? 6 + 12 + 36 : 0;  // the held tank's records
  // For the pad the definition is 6 + 8 = 14 bytes and the state 12 + 10 + 54 = 76, where 54 is
  // the held tank's own definition and state.
  EXPECT_EQ(static_cast<int>(bytes.size()) - definitionSize, 12 + row.stateExtras + held);

  ExpectReadsBackAs(factory, row.id, bytes);
}

// As made, before anything sets its fields: what a level keeps of an object
// whose definition ended early, written back into a resume file.
TEST_P(ClassTest, AnObjectAsMadeReadsBackAsWritten) {
  const ClassRow& row = GetParam();
  ObjectFactory factory;
  std::unique_ptr<WorldObject> written(factory.Create(row.id));
  ASSERT_NE(written, nullptr);
  MemoryFile first;
  ASSERT_TRUE(first.Allocate(512));
  ASSERT_TRUE(written->WriteDefinition(first));
  ASSERT_TRUE(written->WriteState(first));
  Bytes bytes = Written(first);

  ExpectReadsBackAs(factory, row.id, bytes);
}

INSTANTIATE_TEST_SUITE_P(EveryTypeId, ClassTest, ::testing::ValuesIn(kClasses), RowName);

TEST_F(BattlefieldTest, EveryIdOfTheTableHasAClass) {
  ObjectFactory factory;
  // The table needs at least TypeCount() rows, as each id also picks a row of it.
  for (int id = 0; id < ObjectFactory::TypeCount(); ++id) {
    std::unique_ptr<WorldObject> object(factory.Create(id));
    ASSERT_NE(object, nullptr) << id;
    // Compares through the names, so a failure prints the two classes and not two bare numbers.
    EXPECT_STREQ(kClasses[id].name, kClasses[object->GetTypeId()].name);
  }
  // One past the last id: an unknown type gives null and no object.
  EXPECT_EQ(factory.Create(37), nullptr);
}

struct BuildingRow {
  int id;
  int columns, rows;
  // The ruin is the type id kept in containedType, 13 for the house 12. Ruins hold -1 there,
  // having nothing further to turn into.
  int32_t hitPoints, points, ruin;
};

TEST_F(BattlefieldTest, BuildingsCarryTheirHitPointsPointsRuinAndCells) {
  // Each building is followed by its ruin, which has the same cells, no points and -10000 hit
  // points. Cells are 25 pixels, so the 3 by 4 of type 14 matches its 75 by 100 in the class
  // table.
  const BuildingRow rows[] = {
      {12, 2, 2, 25, 100, 13},  {13, 2, 2, -10000, 0, -1}, {14, 3, 4, 100, 150, 15},
      {15, 3, 4, -10000, 0, -1}, {16, 4, 4, 300, 0, 17},   {17, 4, 4, -10000, 0, -1},
      {18, 2, 2, 300, 0, 19},   {19, 2, 2, -10000, 0, -1}, {20, 3, 3, 75, 100, 21},
      {21, 3, 3, -10000, 0, -1}, {22, 2, 2, 100, 150, 23}, {23, 2, 2, -10000, 0, -1},
      {28, 2, 2, 25, 100, 29},  {29, 2, 2, -10000, 0, -1}, {30, 2, 2, 25, 100, 31},
      {31, 2, 2, -10000, 0, -1},
  };
  for (const BuildingRow& row : rows) {
    std::unique_ptr<WorldObject> object(ObjectFactory().Create(row.id));
    auto* building = dynamic_cast<WorldObject3D*>(object.get());
    ASSERT_NE(building, nullptr) << row.id;
    EXPECT_EQ(building->widthInCells, row.columns) << row.id;
    EXPECT_EQ(building->heightInCells, row.rows) << row.id;
    EXPECT_EQ(building->hitPoints, row.hitPoints) << row.id;
    EXPECT_EQ(building->points, row.points) << row.id;
    EXPECT_EQ(building->containedType, row.ruin) << row.id;
  }
}

TEST_F(BattlefieldTest, TankClassesDifferInHitPointsPointsAndSpeed) {
  struct Row {
    int id;
    int32_t hitPoints, points, speed;
  };
  // Speeds are 16.16 values with the fraction cut off: 1, 1.2, 1.4, 1.7 and 2 for types 3 to 7,
  // where 1.2 * 65536 = 78643.2 gives 78643. The bonus tank, 25, has the values of type 3 but
  // brings no points.
  const Row rows[] = {{3, 25, 10, 65536},   {4, 50, 20, 78643},  {5, 75, 30, 91750},
                      {6, 100, 40, 111411}, {7, 150, 50, 131072}, {25, 25, 0, 65536}};
  for (const Row& row : rows) {
    std::unique_ptr<WorldObject> object(ObjectFactory(&Game()).Create(row.id));
    auto* tank = dynamic_cast<Tank*>(object.get());
    ASSERT_NE(tank, nullptr) << row.id;
    EXPECT_EQ(tank->hitPoints, row.hitPoints) << row.id;
    EXPECT_EQ(tank->points, row.points) << row.id;
    EXPECT_EQ(tank->moveSpeed, row.speed) << row.id;
    // The same for all of them: 0.2 in 16.16, cut off from 13107.2.
    EXPECT_EQ(tank->turnSpeed, 13107) << row.id;
  }
}

TEST_F(BattlefieldTest, HillLeavesItsTopRowFree) {
  Hill hill(nullptr);
  EXPECT_EQ(hill.widthInCells, 6);
  EXPECT_EQ(hill.heightInCells, 4);
  // The hill now covers columns 2 to 7 and rows 5 to 8. BlocksCell takes map cells, column first:
  // (3, 5) lies in the free top row, (3, 6) just below it, and (7, 8) is the far corner.
  hill.column = 2, hill.row = 5;
  EXPECT_FALSE(hill.BlocksCell(3, 5));
  EXPECT_TRUE(hill.BlocksCell(3, 6));
  EXPECT_TRUE(hill.BlocksCell(7, 8));
}

TEST_F(BattlefieldTest, BurntPatchesTakeTheirFramesInTurn) {
  // The counter outlives the patches, and other tests in the same run make some too, so the first
  // frame can be any of the four and the rest are checked relative to it.
  int first = BurntGround(nullptr).frame >> 16;
  // Four more patches go once round: the fourth must show the first one's frame again.
  for (int i = 1; i <= 4; ++i) {
    EXPECT_EQ(BurntGround(nullptr).frame >> 16, (first + i) % 4) << i;
  }
}

}  // namespace
