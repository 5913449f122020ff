// Spawn pads: the order of the tanks they make, waiting for their cell, the
// tank held on the pad, and a full registry.
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "game/battlefield/EnemyDirector.h"
#include "game/battlefield/EnemyTanks.h"
#include "game/battlefield/Missile.h"
#include "game/battlefield/TankCreator.h"
#include "game/core/ObjectRegistry.h"
#include "tests/battlefield/TankField.h"

namespace {

constexpr int32_t P = 65536;

class PadTest : public TankFieldTest {
 protected:
  // A pad on cell (2, 2) of the armed field, in the registry as a level has it.
  TankCreator& Pad(GameApp& game, std::vector<int> counts, int firstInterval = 10) {
    auto* pad = static_cast<TankCreator*>(ObjectFactory(&game).Create(TankCreator::kTypeId));
    pad->rect.x = 2 * kCell * P;
    pad->rect.y = 2 * kCell * P;
    pad->interval = static_cast<uint16_t>(firstInterval);
    for (size_t i = 0; i < counts.size(); ++i) pad->counts[i] = static_cast<uint8_t>(counts[i]);
    EXPECT_TRUE(pad->LoadResources());
    pad->OnEvent(EventPlaced, nullptr, 0);
    EXPECT_TRUE(game.levelObjects.Add(pad));
    return *pad;
  }

  // Drives a held tank one cell off the pad, as the director would: right,
  // down or left, so that the tanks made before stay out of its way.
  static void DriveOff(Tank& tank, int way = 0) {
    const int moves[3][2] = {{kCell, 0}, {0, kCell}, {-kCell, 0}};
    Order(tank, moves[way % 3][0], moves[way % 3][1]);
  }

  // Runs the pad until it holds a tank; false when it never does.
  static bool RunUntilHolding(TankCreator& pad, int frames) {
    for (int i = 0; i < frames && !pad.heldTank; ++i) pad.Update();
    return pad.heldTank != nullptr;
  }

  static std::vector<int> TanksInRegistry(const GameApp& game) {
    std::vector<int> types;
    for (int i = 0; i < game.levelObjects.Count(ObjectRegistry::Moving); ++i) {
      auto* tank = dynamic_cast<Tank*>(game.levelObjects.At(ObjectRegistry::Moving, i));
      if (tank) types.push_back(tank->GetTypeId());
    }
    return types;
  }
};

}  // namespace

TEST_F(PadTest, NextKindMakesEveryTankOfAKindBeforeTheNext) {
  GameApp& game = Field();
  TankCreator pad(&game);
  const uint8_t counts[] = {2, 0, 1, 0, 3};
  std::copy(std::begin(counts), std::end(counts), pad.counts);
  std::vector<int> kinds;
  while (pad.NextKind()) kinds.push_back(pad.kind);
  EXPECT_EQ(kinds, (std::vector<int>{0, 0, 2, 4, 4, 4}));
  EXPECT_EQ(pad.kind, TankCreator::kKinds);
  EXPECT_FALSE(pad.NextKind());
  // Asking whether anything is left changes nothing.
  pad.kind = 2;
  pad.made = 1;
  EXPECT_FALSE(pad.IsEmpty());
  EXPECT_EQ(pad.kind, 2);
  EXPECT_EQ(pad.made, 1);
  pad.kind = 4;
  pad.made = 3;
  EXPECT_TRUE(pad.IsEmpty());
}

// Counts (2, 0, 1, 0, 0): Tank1, Tank1, Tank3, each only after the one
// before has left the pad, then the pad removes itself an interval later.
TEST_F(PadTest, MakesItsCountsInOrderThenRemovesItself) {
  GameApp& game = ArmedField(8, 5);
  TankCreator& pad = Pad(game, {2, 0, 1, 0, 0});
  for (int made = 0; made < 3; ++made) {
    ASSERT_TRUE(RunUntilHolding(pad, 600)) << made;
    EXPECT_EQ(pad.phase, PadHolding);
    EXPECT_EQ(pad.fade, 0);
    DriveOff(*pad.heldTank, made);
    int frames = 0;
    while (pad.heldTank && frames < 200) {
      pad.Update();
      ++frames;
    }
    ASSERT_EQ(pad.heldTank, nullptr) << made;
    EXPECT_EQ(pad.phase, PadWaiting);
    EXPECT_EQ(pad.waitCounter, 0);
  }
  EXPECT_EQ(TanksInRegistry(game), (std::vector<int>{Tank1::kTypeId, Tank1::kTypeId, Tank3::kTypeId}));
  // The next interval is 160..480 frames; only then the pad finds nothing left.
  int frames = 0;
  while (!pad.Has(FlagRemoved) && frames < 1000) {
    pad.Update();
    ++frames;
  }
  EXPECT_TRUE(pad.Has(FlagRemoved));
  EXPECT_GE(frames, 160);
  EXPECT_LE(frames, 480);
  EXPECT_EQ(pad.heldTank, nullptr);
}

// The level's interval is the first wait; leaving the wait rolls the next
// one (160..480 in steps of 32), which runs from the moment the tank has
// left the pad. In between: one frame to take the free cell, 128 frames of
// fading in, then the tank is held until it drives off.
TEST_F(PadTest, PhasesAndIntervalsFromTheFirstWaitToTheSecondTank) {
  GameApp& game = ArmedField(8, 5);
  TankCreator& pad = Pad(game, {2, 0, 0, 0, 0}, 10);
  // Frames until the pad leaves this phase, at most a limit.
  auto framesIn = [&pad](int phase, int limit = 1000) {
    int frames = 0;
    while (pad.phase == phase && frames < limit) {
      pad.Update();
      ++frames;
    }
    return frames;
  };
  std::vector<int> intervals;
  for (int tank = 0; tank < 2; ++tank) {
    SCOPED_TRACE(tank);
    const int wait = tank == 0 ? 10 : intervals.back();
    EXPECT_EQ(framesIn(PadWaiting), wait);
    ASSERT_EQ(pad.phase, PadWaitingForCell);
    EXPECT_EQ(pad.waitCounter, 0);
    intervals.push_back(pad.interval);
    EXPECT_EQ(framesIn(PadWaitingForCell), 1);
    ASSERT_EQ(pad.phase, PadFadingIn);
    EXPECT_EQ(pad.heldTank, nullptr);
    EXPECT_EQ(framesIn(PadFadingIn), 128);
    ASSERT_EQ(pad.phase, PadHolding);
    ASSERT_NE(pad.heldTank, nullptr);
    // Held for as long as it stands on the pad.
    for (int i = 0; i < 50; ++i) pad.Update();
    EXPECT_EQ(pad.phase, PadHolding);
    EXPECT_EQ(pad.waitCounter, 0);
    DriveOff(*pad.heldTank, tank);
    EXPECT_LT(framesIn(PadHolding, 200), 200);
    EXPECT_EQ(pad.heldTank, nullptr);
  }
  for (int interval : intervals) {
    EXPECT_GE(interval, 160);
    EXPECT_LE(interval, 480);
    EXPECT_EQ(interval % 32, 0) << interval;
  }
}

// An occupied cell holds the pad in its wait for the cell; the wait counter
// does not run meanwhile, and fading starts once the cell is free.
TEST_F(PadTest, StallsWhileItsCellIsTaken) {
  GameApp& game = ArmedField();
  TankCreator& pad = Pad(game, {1, 0, 0, 0, 0}, 1);
  Tank1 blocker(&game);
  game.occupancyRows[2][2] = &blocker;
  pad.Update();
  ASSERT_EQ(pad.phase, PadWaitingForCell);
  for (int i = 0; i < 500; ++i) pad.Update();
  EXPECT_EQ(pad.phase, PadWaitingForCell);
  EXPECT_EQ(pad.waitCounter, 0);
  EXPECT_EQ(pad.heldTank, nullptr);
  EXPECT_EQ(pad.animationPhase, 0);  // no animation while waiting

  game.occupancyRows[2][2] = nullptr;
  pad.Update();
  EXPECT_EQ(pad.phase, PadFadingIn);
  EXPECT_EQ(pad.fade, -255);
  EXPECT_EQ(game.occupancyRows[2][2], &pad);
  // 128 frames of +2 reach 0 and make the tank.
  for (int i = 0; i < 127; ++i) pad.Update();
  EXPECT_EQ(pad.phase, PadFadingIn);
  pad.Update();
  EXPECT_EQ(pad.phase, PadHolding);
  ASSERT_NE(pad.heldTank, nullptr);
  EXPECT_EQ(CentreX(*pad.heldTank), (2 * kCell + kCell / 2) * P);
}

// The tank on the pad is on the director's list but in no registry list: a
// missile over it hits nothing and a freeze does not reach it.
TEST_F(PadTest, HeldTankIsSteeredButUntouchable) {
  GameApp& game = ArmedField();
  ASSERT_NE(game.enemyDirector, nullptr);
  game.enemyDirector->Rebuild();
  TankCreator& pad = Pad(game, {0, 1, 0, 0, 0}, 1);
  ASSERT_TRUE(RunUntilHolding(pad, 400));
  Tank* held = pad.heldTank;
  EXPECT_EQ(game.enemyDirector->Count(), 1);
  EXPECT_EQ(game.enemyDirector->Entry(0), held);

  auto* shot = new Missile(&game);
  shot->rect.x = held->rect.x + 4 * P;
  shot->rect.y = held->rect.y + 4 * P;
  ASSERT_TRUE(game.levelObjects.Add(shot));
  game.levelObjects.Collide(game);
  game.levelObjects.Broadcast(EventFreeze, nullptr, 0, true, true);
  EXPECT_EQ(held->hitPoints, 50);
  EXPECT_FALSE(held->Has(FlagFrozen));
  EXPECT_TRUE(shot->IsActive());

  // Steered while held: an idle tank on the pad is given orders.
  for (int i = 0; i < 64 && held->state == TankStateIdle && held->pendingOrder[0] == 0 &&
                  held->pendingOrder[1] == 0;
       ++i) {
    game.enemyDirector->Step();
  }
  EXPECT_TRUE(held->pendingOrder[0] != 0 || held->pendingOrder[1] != 0);
}

// A full registry would delete the tank it refuses: the pad keeps it and
// hands it over once there is room.
TEST_F(PadTest, TankTheRegistryRefusesStaysHeldAndIsRetried) {
  GameApp& game = ArmedField();
  game.enemyDirector->Rebuild();
  TankCreator& pad = Pad(game, {1, 0, 0, 0, 0}, 1);
  ASSERT_TRUE(RunUntilHolding(pad, 400));
  Tank* held = pad.heldTank;
  std::vector<WorldObject*> fillers;
  while (game.levelObjects.Count(ObjectRegistry::Moving) < ObjectRegistry::kCapacity[ObjectRegistry::Moving]) {
    auto* filler = new WorldObject(&game);
    ASSERT_TRUE(game.levelObjects.Add(filler));
    fillers.push_back(filler);
  }
  DriveOff(*held);
  for (int i = 0; i < 60; ++i) pad.Update();
  EXPECT_EQ(pad.heldTank, held);
  EXPECT_EQ(pad.phase, PadHolding);
  EXPECT_EQ(game.enemyDirector->Entry(0), held);
  EXPECT_TRUE(TanksInRegistry(game).empty());

  fillers.back()->Kill();
  game.levelObjects.PurgeRemoved();
  pad.Update();
  EXPECT_EQ(pad.heldTank, nullptr);
  EXPECT_EQ(pad.phase, PadWaiting);
  EXPECT_EQ(TanksInRegistry(game), std::vector<int>{Tank1::kTypeId});
  EXPECT_EQ(game.enemyDirector->Entry(0), held);
}

// A pad deleted with its tank (the level ends) takes the tank off the
// director's list, so no step reaches a deleted tank.
TEST_F(PadTest, DeletedPadTakesItsTankOffTheDirectorsList) {
  GameApp& game = ArmedField();
  game.enemyDirector->Rebuild();
  TankCreator& pad = Pad(game, {1, 0, 0, 0, 0}, 1);
  ASSERT_TRUE(RunUntilHolding(pad, 400));
  ASSERT_NE(game.enemyDirector->Entry(0), nullptr);
  pad.Kill();
  game.levelObjects.PurgeRemoved();
  EXPECT_EQ(game.enemyDirector->Entry(0), nullptr);
  game.enemyDirector->Step();
}

// A resumed fade outside -255..0 is brought back into it, so the fading
// steps never run past either end.
TEST_F(PadTest, ResumedFadeIsKeptWithinItsRange) {
  GameApp& game = Field();
  for (int64_t fade : {int64_t{INT32_MIN}, int64_t{-256}, int64_t{1}, int64_t{INT32_MAX}}) {
    SCOPED_TRACE(fade);
    TankCreator pad(&game);
    MemoryFile file;
    Record record = Record().I32(0x80004).I32(0).I32(0).I32(fade).I16(0).U8(0).U8(0).U8(PadHolding).U8(0);
    ASSERT_TRUE(Fill(file, record.bytes()));
    ASSERT_TRUE(pad.ReadState(file));
    EXPECT_GE(pad.fade, -255);
    EXPECT_LE(pad.fade, 0);
    pad.Update();
    EXPECT_EQ(pad.fade, fade < 0 ? -255 : -16);
  }
}
