/*
 * Checks the grid of map cells, from turning pixels into cells through allocating and filling the
 * grid to using it for collisions. GameApp owns the grid, an array of row pointers whose cells
 * hold plain object pointers. An ObjectRegistry writes its objects into the cells with FillGrid,
 * and its Collide tests projectiles against moving objects and against the static occupant of the
 * cell under their centre. Recorder objects write the events they get into a log, whose order and
 * content the tests compare.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/EngineAlloc.h"
#include "game/core/GameApp.h"
#include "game/core/ObjectRegistry.h"
#include "game/core/WorldObject.h"
#include "tests/app/AppFixture.h"

namespace {

// Rectangles are in 16.16 fixed point, so one pixel is 65536.
constexpr int32_t kPixel = 1 << 16;

class OccupancyGridTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    game_ = std::make_unique<GameApp>();
    // 65536 / 25 is 2621.44, cut to 2621. Being slightly small, it puts a multiple of 25 into the
    // cell before: 25 * 2621 = 65525 is below 65536 and gives cell 0, while 26 * 2621 = 68146
    // gives cell 1.
    game_->inverseCellSize = 2621;  // 25-pixel cells
  }
  void TearDown() override {
    game_.reset();
    AppTest::TearDown();
  }

  WorldObject* At(int column, int row) const { return game_->occupancyRows[row][column]; }

  std::unique_ptr<GameApp> game_;
};

TEST_F(OccupancyGridTest, PixelToCellTable) {
  // Pixels count as signed 16-bit numbers: 65536 + 26 acts as 26, and 32768 as -32768, which gives
  // cell -1311. Negative results round down, so pixel -1 is in cell -1 and not in 0.
  struct Case {
    int pixel, cell;
  } cases[] = {{0, 0},     {24, 0},   {25, 0},      {26, 1},        {49, 1},          {50, 1},
               {51, 2},    {999, 39}, {1000, 39},   {1001, 40},     {-1, -1},         {-25, -1},
               {-26, -2},  {65536 + 26, 1},          {32767, 1310},  {32768, -1311}};
  for (const Case& c : cases) {
    int32_t column = 99, row = 99;
    game_->PixelToCell(c.pixel, 7, column, row);
    EXPECT_EQ(column, c.cell) << "x " << c.pixel;
    EXPECT_EQ(row, 0) << "x " << c.pixel;
    game_->PixelToCell(7, c.pixel, column, row);
    EXPECT_EQ(row, c.cell) << "y " << c.pixel;
  }
}

TEST_F(OccupancyGridTest, GridsAreEmptyReplacedAndFreed) {
  long before = EngineAllocOutstanding();
  ASSERT_TRUE(game_->CreateOccupancyGrid(40, 30));
  EXPECT_EQ(game_->gridColumns, 40);
  EXPECT_EQ(game_->gridRows, 30);
  // Thirty rows and the table of row pointers.
  EXPECT_EQ(EngineAllocOutstanding() - before, 31);
  for (int r = 0; r < 30; ++r) {
    for (int c = 0; c < 40; ++c) ASSERT_EQ(At(c, r), nullptr) << c << "," << r;
  }
  // Marks the last cell, so that the next grid has to start clean. kCellBlocked is a marker and
  // not the address of an object, so it may be compared but not followed.
  game_->occupancyRows[29][39] = reinterpret_cast<WorldObject*>(kCellBlocked);
  ASSERT_TRUE(game_->CreateOccupancyGrid(3, 2));
  EXPECT_EQ(At(2, 1), nullptr);
  EXPECT_EQ(EngineAllocOutstanding() - before, 3);
  game_->FreeOccupancyGrid();
  EXPECT_EQ(game_->occupancyRows, nullptr);
  EXPECT_EQ(game_->gridColumns, 0);
  EXPECT_EQ(game_->gridRows, 0);
  EXPECT_EQ(EngineAllocOutstanding(), before);
}

TEST_F(OccupancyGridTest, AFailedAllocationLeavesNoGrid) {
  long before = EngineAllocOutstanding();
  // A 5 by 3 grid takes four allocations, the row table and three rows, so each of them fails
  // once. Whatever was allocated before the failure has to be given back.
  for (int failing = 1; failing <= 4; ++failing) {
    FailEngineAllocNumber(failing);
    EXPECT_FALSE(game_->CreateOccupancyGrid(5, 3)) << "allocation " << failing;
    FailEngineAllocNumber(0);
    EXPECT_EQ(game_->occupancyRows, nullptr);
    EXPECT_EQ(game_->gridRows, 0);
    EXPECT_EQ(EngineAllocOutstanding(), before);
  }
  EXPECT_FALSE(game_->CreateOccupancyGrid(0, 3));
  EXPECT_FALSE(game_->CreateOccupancyGrid(3, -1));
  EXPECT_EQ(EngineAllocOutstanding(), before);
}

TEST_F(OccupancyGridTest, TheApplicationFreesItsGrid) {
  long before = EngineAllocOutstanding();
  ASSERT_TRUE(game_->CreateOccupancyGrid(4, 4));
  game_.reset();
  EXPECT_EQ(EngineAllocOutstanding(), before);
}

// A hill of 3 x 2 cells whose top-middle cell is open ground.
struct Hill : StaticObject {
  Hill(int c, int r) : StaticObject(nullptr) {
    flags |= FlagMultiCell;
    column = c;
    row = r;
    widthInCells = 3;
    heightInCells = 2;
  }
  bool BlocksCell(int cellColumn, int cellRow) const override {
    return !(cellColumn == column + 1 && cellRow == row);
  }
};

struct Placed : WorldObject {
  Placed(uint32_t f, int c, int r) : WorldObject(nullptr) {
    flags = f;
    column = c;
    row = r;
  }
};

TEST_F(OccupancyGridTest, FillGridPutsMovingObjectsOverStaticOnes) {
  ASSERT_TRUE(game_->CreateOccupancyGrid(6, 4));
  ObjectRegistry registry;
  auto* hill = new Hill(4, 2);  // its right column lies outside the grid
  auto* tree = new Placed(FlagStatic | FlagAlive, 1, 1);
  auto* felled = new Placed(FlagStatic | FlagRemoved, 2, 1);
  auto* tank = new Placed(FlagAlive, 1, 1);
  registry.Add(tank);  // added first, still on top
  registry.Add(hill);
  registry.Add(tree);
  registry.Add(felled);
  // Each of these four lies one cell beyond a different edge: left, right, bottom and top. They
  // must be skipped without a write.
  registry.Add(new Placed(FlagAlive, -1, 0));
  registry.Add(new Placed(FlagAlive, 6, 0));
  registry.Add(new Placed(FlagAlive, 0, 4));
  registry.Add(new Placed(FlagStatic | FlagAlive, 5, -1));
  registry.FillGrid(game_->occupancyRows, game_->gridColumns, game_->gridRows);

  EXPECT_EQ(At(1, 1), tank);
  EXPECT_EQ(At(2, 1), nullptr) << "a removed static object";
  EXPECT_EQ(At(4, 2), hill);
  EXPECT_EQ(At(5, 2), nullptr) << "the hill's open cell";
  EXPECT_EQ(At(4, 3), hill);
  EXPECT_EQ(At(5, 3), hill);
  // The hill spans columns 4 to 6 and rows 2 to 3, but fills just (4,2), (4,3) and (5,3). With the
  // tank in (1,1), which displaced the tree, that makes four.
  int filled = 0;
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 6; ++c) filled += At(c, r) != nullptr;
  }
  EXPECT_EQ(filled, 4);
}

// Records every event it gets into a shared log.
struct Recorder : WorldObject {
  struct Entry {
    std::string who;
    uint32_t event;
    WorldObject* other;
    int column, row;
  };
  Recorder(std::vector<Entry>* log, const char* name, uint32_t f, FixedRect r)
      : WorldObject(nullptr), log_(log), name_(name) {
    flags = f;
    rect = r;
  }
  // For the two collision events arg is the address of two int32_t values, column and then row.
  // They are copied here, and for other events arg is not followed and the log shows -99.
  void OnEvent(uint32_t event, WorldObject* other, intptr_t arg) override {
    int c = -99, r = -99;
    if (event == EventCollide || event == EventCellHit) {
      const auto* cell = reinterpret_cast<const int32_t*>(arg);
      c = cell[0];
      r = cell[1];
    }
    log_->push_back({name_, event, other, c, r});
    // Killing comes after logging, so the fatal event is in the log too.
    if (event & killedBy) Kill();
  }
  // Borrowed. The tests declare the log before the registry, so that it outlives the recorders.
  std::vector<Entry>* log_;
  std::string name_;
  // A mask of event bits that kill this object; 0 means none does.
  uint32_t killedBy = 0;
};

using Log = std::vector<Recorder::Entry>;

FixedRect PixelRect(int x, int y, int w, int h) { return {x * kPixel, y * kPixel, w * kPixel, h * kPixel}; }

TEST_F(OccupancyGridTest, AMissileTouchingATanksEdgeCollides) {
  ASSERT_TRUE(game_->CreateOccupancyGrid(10, 10));
  // The missile's right edge is at x 104. A tank starting there shares just the edge and still
  // collides, while one starting 1/65536 of a pixel further right does not.
  struct Case {
    const char* what;
    int32_t tankX;
    bool collides;
  } cases[] = {{"overlapping", 102 * kPixel, true},
               {"touching", 104 * kPixel, true},
               {"one step apart", 104 * kPixel + 1, false}};
  for (const Case& c : cases) {
    Log log;
    ObjectRegistry registry;
    auto* missile = new Recorder(&log, "missile", FlagProjectile | FlagAlive, PixelRect(100, 40, 4, 4));
    auto* tank = new Recorder(&log, "tank", FlagTank | FlagAlive, {c.tankX, 30 * kPixel, 24 * kPixel, 24 * kPixel});
    registry.Add(missile);
    registry.Add(tank);
    // The grid is empty, so the log can hold nothing but the events of the pair.
    registry.Collide(*game_);
    if (!c.collides) {
      EXPECT_TRUE(log.empty()) << c.what;
      continue;
    }
    ASSERT_EQ(log.size(), 2u) << c.what;
    EXPECT_EQ(log[0].who, "missile") << c.what;
    EXPECT_EQ(log[0].event, EventCollide);
    EXPECT_EQ(log[0].other, tank);
    EXPECT_EQ(log[1].who, "tank") << c.what;
    EXPECT_EQ(log[1].other, missile);
    // The overlap's centre: x 103 or 104, y 42, all in cell (4, 1).
    EXPECT_EQ(log[0].column, 4) << c.what;
    EXPECT_EQ(log[0].row, 1) << c.what;
    EXPECT_EQ(log[1].column, 4);
    EXPECT_EQ(log[1].row, 1);
  }
}

TEST_F(OccupancyGridTest, OnlyAStaticOccupantOfTheCentreCellIsHit) {
  Log log;
  // These occupants may live on the stack because the grid just points at them. Objects added to a
  // registry are made with new and are not deleted by the tests.
  Placed moving(FlagAlive, 0, 0);
  StaticObject rock(nullptr);
  // At (0,0) the hill spans columns 0 to 2 and rows 0 to 1, so the tested cell (2,1) is its bottom
  // right one.
  Hill hill(0, 0);
  struct Case {
    const char* what;
    int centreX, centreY;  // whole pixels
    WorldObject* occupant;
    bool hit;
  } cases[] = {
      {"empty ground", 62, 37, nullptr, false},
      {"blocked ground", 62, 37, reinterpret_cast<WorldObject*>(kCellBlocked), false},
      {"a moving object", 62, 37, &moving, false},
      {"a static object", 62, 37, &rock, true},
      {"a hill's blocking cell", 62, 37, &hill, true},
      {"a centre rounded over the cell edge", 51, 37, &rock, true},
      {"a centre outside the grid", 62, 260, &rock, false},
      {"a centre left of the grid", -3, 37, &rock, false},
  };
  for (const Case& c : cases) {
    // Replacing the grid in each round clears the occupant of the round before.
    ASSERT_TRUE(game_->CreateOccupancyGrid(4, 4));
    game_->occupancyRows[1][2] = c.occupant;
    for (int r = 0; r < 4; ++r) game_->occupancyRows[r][0] = &rock;  // column -1 must not wrap here
    ObjectRegistry registry;
    log.clear();
    // 4 x 4 pixels with its centre half a pixel before c.centre: rounds onto it.
    FixedRect r = {c.centreX * kPixel - 2 * kPixel - 0x8000, c.centreY * kPixel - 2 * kPixel - 0x8000,
                   4 * kPixel, 4 * kPixel};
    registry.Add(new Recorder(&log, "missile", FlagProjectile | FlagAlive, r));
    registry.Collide(*game_);
    if (!c.hit) {
      EXPECT_TRUE(log.empty()) << c.what;
      continue;
    }
    ASSERT_EQ(log.size(), 1u) << c.what;
    EXPECT_EQ(log[0].event, EventCellHit) << c.what;
    EXPECT_EQ(log[0].other, c.occupant) << c.what;
    EXPECT_EQ(log[0].column, 2) << c.what;
    EXPECT_EQ(log[0].row, 1) << c.what;
  }
}

TEST_F(OccupancyGridTest, AProjectileKilledByItsFirstEventIgnoresTheRest) {
  ASSERT_TRUE(game_->CreateOccupancyGrid(10, 10));
  StaticObject rock(nullptr);
  game_->occupancyRows[1][4] = &rock;  // the missile's centre cell
  Log log;
  ObjectRegistry registry;
  auto* missile = new Recorder(&log, "missile", FlagProjectile | FlagAlive, PixelRect(100, 40, 4, 4));
  // The missile overlaps both tanks, and its centre (102, 42) lies in the rock's cell, so more
  // events are waiting when the first one kills it.
  missile->killedBy = EventCollide;
  registry.Add(missile);
  registry.Add(new Recorder(&log, "first", FlagTank | FlagAlive, PixelRect(90, 30, 24, 24)));
  registry.Add(new Recorder(&log, "second", FlagTank | FlagAlive, PixelRect(95, 35, 24, 24)));
  registry.Collide(*game_);
  int missileEvents = 0;
  for (const auto& entry : log) missileEvents += entry.who == "missile";
  EXPECT_EQ(missileEvents, 1);
  EXPECT_EQ(log.front().who, "missile");
  EXPECT_EQ(log.front().event, EventCollide);
  EXPECT_EQ(registry.Count(ObjectRegistry::Moving), 3) << "the dead stay until the purge";
}

TEST_F(OccupancyGridTest, AnObjectKilledByOneProjectileIsNotTestedByTheNext) {
  ASSERT_TRUE(game_->CreateOccupancyGrid(10, 10));
  Log log;
  ObjectRegistry registry;
  auto* tank = new Recorder(&log, "tank", FlagTank | FlagAlive, PixelRect(90, 30, 24, 24));
  tank->killedBy = EventCollide;
  registry.Add(tank);
  registry.Add(new Recorder(&log, "a", FlagProjectile | FlagAlive, PixelRect(100, 40, 4, 4)));
  registry.Add(new Recorder(&log, "b", FlagProjectile | FlagAlive, PixelRect(101, 41, 4, 4)));
  registry.Collide(*game_);
  // Missile a meets the tank, which dies of it, and then b. When b has its turn the tank is
  // skipped and b meets a, so the two missiles report their meeting twice, once in each one's
  // turn.
  std::vector<std::string> order;
  for (const auto& entry : log) order.push_back(entry.who);
  // The two missiles overlap each other too: projectiles meet as moving objects.
  EXPECT_EQ(order, (std::vector<std::string>{"a", "tank", "a", "b", "b", "a"}));
}

}  // namespace
