// Tanks drive from cell centre to cell centre over the occupancy grid, one
// axis at a time, turning on the spot; orders that come while they drive
// either extend the leg or wait for the next centre.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/battlefield/EnemyTanks.h"
#include "game/battlefield/Tank.h"
#include "tests/battlefield/TankField.h"

namespace {

// The order is sent just before the Update of its frame, so one timed for frame 10 reaches a tank
// that has been updated ten times.
struct TimedOrder {
  int frame;
  int dx, dy;  // pixels; (0, 0) sends a stop
};

// The cell is marked just before the orders and the Update of its frame, and the test never
// unmarks it.
struct TimedBlock {
  int frame;
  int column, row;
};

// Columns and rows are grid cells; headings are whole eighths of a turn, 0 down, 2 right, 4 up and
// 6 left.
struct DriveCase {
  const char* name;
  int startColumn, startRow, startHeading;
  std::vector<TimedOrder> orders;
  std::vector<TimedBlock> blocks;
  int endColumn, endRow, endHeading;
  bool backsUp;  // the tank drives against its leg at some frame
};

// One pixel a frame, half a heading step a frame, on an 8 x 5 grid.
const DriveCase kDriveCases[] = {
    {"OneCellAhead", 2, 2, 2, {{0, 25, 0}}, {}, 3, 2, 2, false},
    {"TurnsOnTheSpotThenDrives", 2, 2, 2, {{0, 0, 25}}, {}, 2, 3, 0, false},
    {"HalfTurnGoesUpward", 2, 2, 2, {{0, -25, 0}}, {}, 1, 2, 6, false},
    {"BlockedCellAheadDropsTheLeg", 2, 2, 2, {{0, 25, 0}}, {{0, 3, 2}}, 2, 2, 2, false},
    {"BlockedCellMidLegStopsOnTheCentre", 2, 2, 2, {{0, 75, 0}}, {{0, 5, 2}}, 4, 2, 2, false},
    {"FarEdgeOfTheGridIsOutside", 7, 2, 2, {{0, 25, 0}}, {}, 7, 2, 2, false},
    {"SameWayOrderExtendsTheLeg", 2, 2, 2, {{0, 25, 0}, {10, 50, 0}}, {}, 4, 2, 2, false},
    {"TurnOrderWaitsForTheNextCentre", 2, 2, 2, {{0, 75, 0}, {10, 0, -25}}, {}, 3, 1, 4, false},
    {"ReversalWaitsForTheNextCentre", 2, 2, 2, {{0, 75, 0}, {10, -25, 0}}, {}, 1, 2, 6, false},
    {"StopEndsOnTheNextCentre", 2, 2, 2, {{0, 75, 0}, {10, 0, 0}}, {}, 3, 2, 2, false},
    {"CellBlockedBehindTheCentreBacksUp", 2, 2, 2, {{0, 75, 0}}, {{30, 4, 2}}, 3, 2, 2, true},
    {"CellBlockedAheadOfTheCentreStopsThere", 2, 2, 2, {{0, 75, 0}}, {{16, 4, 2}}, 3, 2, 2, false},
    {"VerticalLegBlockedByGround", 2, 1, 0, {{0, 0, 75}}, {{0, 2, 3}}, 2, 2, 0, false},
};

class TankDriveTest : public TankFieldTest, public ::testing::WithParamInterface<DriveCase> {};

TEST_P(TankDriveTest, EndsIdleOnTheExpectedCentre) {
  const DriveCase& row = GetParam();
  GameApp& game = Field();
  Tank tank(&game);
  tank.moveSpeed = 65536;
  tank.turnSpeed = 32768;
  tank.heading = row.startHeading << 16;
  PutOnCell(tank, row.startColumn, row.startRow);

  bool backedUp = false;
  int frame = 0;
  // The cap makes a tank that never settles fail the check after the loop instead of hanging the
  // run.
  for (; frame < 400; ++frame) {
    // Blocks go in before orders, so a cell blocked on frame 0 is already closed when the order of
    // frame 0 arrives.
    for (const TimedBlock& block : row.blocks) {
      if (block.frame == frame) {
        game.occupancyRows[block.row][block.column] = reinterpret_cast<WorldObject*>(kCellBlocked);
      }
    }
    for (const TimedOrder& order : row.orders) {
      if (order.frame != frame) continue;
      if (order.dx == 0 && order.dy == 0) {
        tank.OnEvent(EventStop, nullptr, 0);
      } else {
        Order(tank, order.dx, order.dy);
      }
    }
    int32_t beforeX = tank.rect.x;
    tank.Update();
    // The sign of the remaining move gives the leg's direction, so a step in x against it counts
    // as backing up. Only x is compared; on a vertical leg just the return state would show it.
    if ((tank.remainingMove[0] > 0 && tank.rect.x < beforeX) ||
        (tank.remainingMove[0] < 0 && tank.rect.x > beforeX) || tank.state == TankStateReturnToCentre) {
      backedUp = true;
    }
    // The grid holds the tank exactly once, on the cell it counts as its own.
    int c = 0, r = 0;
    // A tank missing from the grid gives -1 and one held twice gives -2. Neither is a cell on the
    // grid, so both fail the comparisons below.
    FindInGrid(game, &tank, c, r);
    ASSERT_EQ(c, tank.column) << "frame " << frame;
    ASSERT_EQ(r, tank.row) << "frame " << frame;
    // The tank may stand idle with an order still to come, so idling ends the run only once the
    // last order has been sent.
    bool ordersLeft = std::any_of(row.orders.begin(), row.orders.end(),
                                  [&](const TimedOrder& o) { return o.frame > frame; });
    if (!ordersLeft && tank.state == TankStateIdle) break;
  }
  ASSERT_LT(frame, 400) << "still driving";
  EXPECT_EQ(tank.column, row.endColumn);
  EXPECT_EQ(tank.row, row.endRow);
  // Centres are compared exactly in 16.16 fixed point: cell 3 has its centre at 3 * 25 + 12.5 =
  // 87.5 pixels. A tank that stops a fraction short fails.
  EXPECT_EQ(CentreX(tank), CellCentreFixed(row.endColumn));
  EXPECT_EQ(CentreY(tank), CellCentreFixed(row.endRow));
  // Only the whole part counts, because a turn may end with a fraction left: from 2 down to 0 in
  // half steps it stops at 0.5.
  EXPECT_EQ(tank.heading >> 16, row.endHeading);
  EXPECT_EQ(tank.remainingMove[0], 0);
  EXPECT_EQ(tank.remainingMove[1], 0);
  EXPECT_EQ(tank.vx, 0);
  EXPECT_EQ(tank.vy, 0);
  EXPECT_EQ(backedUp, row.backsUp);
}

INSTANTIATE_TEST_SUITE_P(Scenarios, TankDriveTest, ::testing::ValuesIn(kDriveCases),
                         [](const ::testing::TestParamInfo<DriveCase>& info) {
                           // The name becomes part of the test's name, so it must be unique in the
                           // table and hold only letters, digits or underscores.
                           return std::string(info.param.name);
                         });

// A same-way order keeps the tank rolling through the next centre.
TEST_F(TankFieldTest, SameWayOrderNeverStopsTheTank) {
  GameApp& game = Field();
  Tank tank(&game);
  tank.moveSpeed = 65536;
  tank.heading = 2 << 16;
  PutOnCell(tank, 1, 2);
  Order(tank, 25, 0);
  tank.Update();  // the turn, already facing right
  for (int frame = 1; frame < 60; ++frame) {
    // The second order arrives before the first 25-pixel leg is done. The tank ends two cells from
    // its start, 50 pixels and not 75, so the two orders don't add up.
    if (frame == 20) Order(tank, 50, 0);
    tank.Update();
    // An idle tank has no speed to check. Stopping too early, on column 2, is caught by the column
    // check after the loop.
    if (tank.state == TankStateIdle) break;
    ASSERT_EQ(tank.vx, 65536) << frame;
  }
  EXPECT_EQ(tank.column, 3);
}

// The half turn at 0.5 a frame passes 3 on the way from 2 to 6 (never 1).
TEST_F(TankFieldTest, TurningTankStandsStill) {
  GameApp& game = Field();
  Tank tank(&game);
  tank.turnSpeed = 32768;
  tank.heading = 2 << 16;
  PutOnCell(tank, 3, 2);
  Order(tank, -25, 0);
  int32_t x = tank.rect.x;
  std::vector<int> wholes;
  while (tank.state == TankStateTurnThenGo) {
    // A made-up speed is planted before each update, so the zero seen afterwards must come from
    // Update itself.
    tank.vx = 99;
    tank.Update();
    wholes.push_back(tank.heading >> 16);
    if (tank.state == TankStateTurnThenGo) EXPECT_EQ(tank.vx, 0);
    ASSERT_LT(wholes.size(), 20u);
  }
  EXPECT_EQ(tank.rect.x, x);
  // The first update reaches 2.5, whose whole part is still 2; the eighth reaches 6.0. The ninth
  // only finds the heading reached and leaves the turning state, which is why 6 appears twice.
  EXPECT_EQ(wholes, (std::vector<int>{2, 3, 3, 4, 4, 5, 5, 6, 6}));
}

TEST_F(TankFieldTest, TouchingAnotherTankOnItsCellSendsTheTankBack) {
  GameApp& game = Field();
  Tank tank(&game), other(&game);
  tank.moveSpeed = 65536;
  tank.heading = 2 << 16;
  PutOnCell(tank, 2, 2);
  Order(tank, 75, 0);
  // The first update goes to the turn and the other 14 move a pixel each. The cell border lies
  // 12.5 pixels from the centre, so the tank already counts as on column 3.
  for (int i = 0; i < 15; ++i) tank.Update();  // centre now 14 pixels right, on cell 3
  ASSERT_EQ(tank.state, TankStateMoving);
  ASSERT_EQ(tank.column, 3);
  // Only the fields are set; the other tank is never written into the grid.
  other.column = 3, other.row = 2;
  tank.OnEvent(EventCollide, &other, 0);
  EXPECT_EQ(tank.state, TankStateReturnToCentre);
  while (tank.state == TankStateReturnToCentre) tank.Update();
  // The centre it returns to is that of the cell it now counts as its own, here 11 pixels further
  // on, not the one it set out from.
  EXPECT_EQ(CentreX(tank), CellCentreFixed(3));
  // A missile touching it changes nothing.
  Order(tank, 25, 0);
  tank.Update();
  tank.Update();
  ASSERT_EQ(tank.state, TankStateMoving);
  WorldObject missile(&game);
  missile.flags |= FlagProjectile;
  // The missile shares the tank's cell just as the other tank did, so position can't explain the
  // different outcome.
  missile.column = tank.column, missile.row = tank.row;
  tank.OnEvent(EventCollide, &missile, 0);
  EXPECT_EQ(tank.state, TankStateMoving);
}

struct TurnCase {
  const char* name;
  int32_t from;
  // A whole heading from 0 to 7, while from, speed and ending are 16.16 fixed point.
  int32_t wanted;
  int32_t speed;
  int frames;      // updates that turn before the heading is reached
  int32_t ending;  // the heading then
};

// Turning stops as soon as the whole part matches, with no snapping. From 2.0 in half steps the
// heading runs 1.5, 1.0, 0.5 and stops, as its whole part is 0. At 13107 a frame ten steps make
// 131070, just short of 2.0 (131072), so an eleventh is needed. From 7.5 a full step wraps to 0.5,
// and the next gives 1.5.
const TurnCase kTurnCases[] = {
    {"HalfTurnFromDownGoesUp", 0, 4, 65536, 4, 4 << 16},
    {"HalfTurnFromUpWrapsToExactlyDown", 4 << 16, 0, 65536, 4, 0},
    {"QuarterTurnDownKeepsAFraction", 2 << 16, 0, 32768, 3, 32768},
    {"SlowQuarterTurnOvershootsTheWholeHeading", 0, 2, 13107, 11, 11 * 13107},
    {"ShortWayAcrossTheWrap", (7 << 16) + 32768, 1, 65536, 2, 65536 + 32768},
    {"LeftTurnFromDown", 0, 6, 65536, 2, 6 << 16},
    {"AlreadyThere", 3 << 16, 3, 65536, 0, 3 << 16},
};

class TurnTowardTest : public TankFieldTest, public ::testing::WithParamInterface<TurnCase> {};

TEST_P(TurnTowardTest, TakesTheShortWayAndStopsOnTheWholePart) {
  const TurnCase& row = GetParam();
  Tank tank(&Field());
  tank.heading = row.from;
  tank.turnSpeed = row.speed;
  int frames = 0;
  // The call that answers true does not turn any further, so only the calls that turned are
  // counted, and a tank already on its heading counts none.
  while (!tank.TurnToward(row.wanted)) {
    ++frames;
    // The heading must stay within one full turn after every step, also when it crosses between 7
    // and 0.
    ASSERT_GE(tank.heading, 0);
    ASSERT_LT(tank.heading, 8 << 16);
    ASSERT_LT(frames, 100);
  }
  EXPECT_EQ(frames, row.frames);
  EXPECT_EQ(tank.heading, row.ending);
}

INSTANTIATE_TEST_SUITE_P(Headings, TurnTowardTest, ::testing::ValuesIn(kTurnCases),
                         [](const ::testing::TestParamInfo<TurnCase>& info) {
                           return std::string(info.param.name);
                         });

TEST(HeadingFromDeltaTest, AxesAndDiagonals) {
  struct Row {
    int32_t dx, dy, heading;
  };
  // Positive dy points down, and headings run from down through right, up and left. A zero delta
  // answers 0, the same as straight down.
  for (const Row& row : {Row{0, 5, 0}, Row{0, 0, 0}, Row{0, -5, 4}, Row{5, 0, 2}, Row{-5, 0, 6},
                         Row{5, 5, 1}, Row{5, -5, 3}, Row{-5, -5, 5}, Row{-5, 5, 7}}) {
    EXPECT_EQ(HeadingFromDelta(row.dx, row.dy), row.heading) << row.dx << ", " << row.dy;
  }
}

}  // namespace
