// Field order of the class records and the records a reader must refuse.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/battlefield/Bonus.h"
#include "game/battlefield/BurntGround.h"
#include "game/battlefield/EnemyTanks.h"
#include "game/battlefield/Missile.h"
#include "game/battlefield/PulseWave.h"
#include "game/battlefield/Scenery.h"
#include "game/battlefield/TankCreator.h"
#include "game/battlefield/Walls.h"
#include "game/core/WorldObject3D.h"
#include "tests/battlefield/BattlefieldFixture.h"

namespace {

// The common records: position (3, -1) with level byte 1; flags, vx, vy.
Record Definition() { return Record().I16(3).I16(-1).U8(1); }
// The default velocity is 0x10000, one pixel a frame in 16.16, and -2, a tiny negative fraction.
// These twelve bytes lead the state records built here, and the extras of a class are appended
// after them.
Record State(uint32_t flags = 0x21) { return Record().I32(flags).I32(0x10000).I32(-2); }

// A tank's state extras with the given state, heading, phase and wanted heading.
Record TankState(int32_t state, int32_t heading, int32_t phase, int32_t wanted) {
  // The file order is hit points, heading, phase, state, two pairs and the wanted heading. The
  // pairs 1, 2 and 3, 4 go to remainingMove and pendingOrder, and their values differ so that a
  // swap shows. Nine 32-bit fields after the twelve common bytes make 48 bytes.
  return State().I32(40).I32(heading).I32(phase).I32(state).I32(1).I32(2).I32(3).I32(4).I32(wanted);
}

// Created without a game, since reading a record needs only the object. The factory returns a raw
// pointer, which the unique_ptr owns from here on.
std::unique_ptr<WorldObject> Make(int id) { return std::unique_ptr<WorldObject>(ObjectFactory().Create(id)); }

// The bytes begin after the type id. WriteDefinition puts the id first, but ReadDefinition does
// not expect it, because a loader has to read it beforehand to know which class to create.
bool ReadDefinition(WorldObject& object, const Bytes& bytes) {
  MemoryFile file;
  return Fill(file, bytes) && object.ReadDefinition(file);
}

bool ReadState(WorldObject& object, const Bytes& bytes) {
  MemoryFile file;
  return Fill(file, bytes) && object.ReadState(file);
}

TEST_F(BattlefieldTest, TankStateFieldsComeInFileOrder) {
  auto object = Make(Tank2::kTypeId);
  auto& tank = static_cast<Tank&>(*object);
  // In 16.16 the heading 0x48000 is 4.5 and the phase 0x18000 is 1.5. The fields must keep their
  // fractions, while the sprite frame is chosen from the whole parts 4 and 1.
  ASSERT_TRUE(ReadState(tank, TankState(TankStateStopAtCentre, 0x48000, 0x18000, 6).bytes()));
  EXPECT_EQ(tank.flags, 0x21u);
  EXPECT_EQ(tank.hitPoints, 40);
  EXPECT_EQ(tank.heading, 0x48000);
  EXPECT_EQ(tank.animationPhase, 0x18000);
  EXPECT_EQ(tank.state, TankStateStopAtCentre);
  EXPECT_EQ(tank.remainingMove[0], 1);
  EXPECT_EQ(tank.remainingMove[1], 2);
  EXPECT_EQ(tank.pendingOrder[0], 3);
  EXPECT_EQ(tank.pendingOrder[1], 4);
  EXPECT_EQ(tank.wantedHeading, 6);
  // Heading 4 (up), phase 1: the first frame of the third group of five.
  EXPECT_EQ(static_cast<ComputerTank&>(tank).spriteFrame, (2 * 5 + 1) << 16);
}

TEST_F(BattlefieldTest, BuildingStateFieldsComeInFileOrder) {
  auto object = Make(12);
  auto& house = static_cast<WorldObject3D&>(*object);
  // Single bytes sit between the 32-bit fields, so reading one at the wrong width shifts
  // everything behind it. Negative hit points are a legal value and are kept as they are.
  ASSERT_TRUE(ReadState(house, State().I32(-7).U8(1).I32(2).I32(5).U8(1).bytes()));
  EXPECT_EQ(house.hitPoints, -7);
  EXPECT_EQ(house.destroyed, 1);
  EXPECT_EQ(house.explosionsLeft, 2);
  EXPECT_EQ(house.explosionTimer, 5);
  EXPECT_EQ(house.hitByEnemy, 1);
}

TEST_F(BattlefieldTest, BonusStateFieldsComeInFileOrder) {
  auto object = Make(Bonus::kTypeId);
  auto& bonus = static_cast<Bonus&>(*object);
  // The kind is in the definition and not in the state, so both records are needed to fill the
  // bonus.
  ASSERT_TRUE(ReadDefinition(bonus, Definition().U8(BonusSpeed).bytes()));
  ASSERT_TRUE(ReadState(bonus, State().I32(1).I32(2).I32(3).I32(4).I32(5).I32(6).bytes()));
  EXPECT_EQ(bonus.kind, BonusSpeed);
  // The frame is in neither record; it is derived from the kind and held in 16.16.
  EXPECT_EQ(bonus.frame, BonusSpeed << 16);
  EXPECT_EQ(bonus.sparkleCountdown, 1);
  EXPECT_EQ(bonus.pulsesLeft, 2);
  EXPECT_EQ(bonus.fadingIn, 3);
  EXPECT_EQ(bonus.offset, 4);
  EXPECT_EQ(bonus.offsetStep, 5);
  EXPECT_EQ(bonus.timeout, 6);
}

TEST_F(BattlefieldTest, BurntGroundStateIsFrameThenOffset) {
  auto object = Make(BurntGround::kTypeId);
  auto& patch = static_cast<BurntGround&>(*object);
  // Frame 3 and offset -32 in 16.16. The offset may be negative, while a negative frame is refused
  // in the table below.
  ASSERT_TRUE(ReadState(patch, State().I32(0x30000).I32(-0x200000).bytes()));
  EXPECT_EQ(patch.frame, 0x30000);
  EXPECT_EQ(patch.offset, -0x200000);
}

TEST_F(BattlefieldTest, MissileFramesFollowKindVelocityAndBlink) {
  auto object = Make(Missile::kTypeId);
  auto& missile = static_cast<Missile&>(*object);
  // The state record does not carry the blink counter, so it is set before the read, which works
  // out the sprite frame from the counter it finds.
  missile.blinkCounter = 8;  // the blink half of the period
  // The common fields are written out here because the velocity matters: 0 across and -4 pixels a
  // frame down means the missile flies up.
  ASSERT_TRUE(ReadState(missile, Record().I32(0x28).I32(0).I32(-0x40000).U8(3).bytes()));
  EXPECT_EQ(missile.kind, 3);
  EXPECT_EQ(missile.baseFrame, 2 + 8);  // up, kinds 2 and 3
  // Direction frame 2, plus 8 for the kind pair, plus 4 for the blink half gives frame 14, shifted
  // into 16.16.
  EXPECT_EQ(missile.spriteFrame, (2 + 8 + 4) << 16);
}

TEST_F(BattlefieldTest, SceneryFrameIsHeldAsFixedPoint) {
  auto object = Make(Tree::kTypeId);
  auto& tree = static_cast<FramedObstacle&>(*object);
  // The file holds whole numbers and the object 16.16, so position and frame are shifted on
  // reading. The 16-bit y of -1 must keep its sign and become -65536.
  ASSERT_TRUE(ReadDefinition(tree, Definition().I32(5).bytes()));
  EXPECT_EQ(tree.frame, 5 << 16);
  EXPECT_EQ(tree.rect.x, 3 << 16);
  EXPECT_EQ(tree.rect.y, -65536);
  // Without its frame the definition is short.
  EXPECT_FALSE(ReadDefinition(*Make(Tree::kTypeId), Definition().I16(5).bytes()));
}

TEST_F(BattlefieldTest, ShortTailsOfWallsAndPulseWavesAreNoFailure) {
  auto wall = Make(Wall1::kTypeId);
  static_cast<Wall&>(*wall).frame = 4;
  // Only two of the four frame bytes are there. The wall keeps the frame it had and the read still
  // succeeds, unlike the tree above, whose short record is refused.
  EXPECT_TRUE(ReadDefinition(*wall, Definition().I16(9).bytes()));
  EXPECT_EQ(static_cast<Wall&>(*wall).frame, 4u);
  EXPECT_TRUE(ReadDefinition(*wall, Definition().I32(9).bytes()));
  // A wall's frame stays a whole number and is not shifted as the scenery's is.
  EXPECT_EQ(static_cast<Wall&>(*wall).frame, 9u);

  auto object = Make(PulseWave::kTypeId);
  auto& wave = static_cast<PulseWave&>(*object);
  wave.glow.radius = 60;
  // The centre is present but the radius is missing, so the centre is taken over and the radius of
  // 60 set beforehand stays.
  EXPECT_TRUE(ReadDefinition(wave, Definition().I32(120).I32(-30).bytes()));
  EXPECT_EQ(wave.glow.centreX, 120);
  EXPECT_EQ(wave.glow.centreY, -30);
  EXPECT_EQ(wave.glow.radius, 60);
  EXPECT_TRUE(ReadDefinition(wave, Definition().I32(1).I32(2).I32(170).bytes()));
  EXPECT_EQ(wave.glow.radius, 170);
}

TEST_F(BattlefieldTest, PadDefinitionKeepsFiveCountsAndWritesFive) {
  auto object = Make(TankCreator::kTypeId);
  auto& pad = static_cast<TankCreator&>(*object);
  // After the interval comes the number of counts, here 7, and then the counts themselves. The pad
  // keeps the first kKinds of them.
  Bytes bytes = Definition().I16(400).U8(7).U8(1).U8(2).U8(3).U8(4).U8(5).U8(6).U8(7).bytes();
  MemoryFile in;
  ASSERT_TRUE(Fill(in, bytes));
  ASSERT_TRUE(pad.ReadDefinition(in));
  EXPECT_EQ(in.Tell(), in.GetSize());  // the two extra counts are read past
  EXPECT_EQ(pad.interval, 400);
  for (int i = 0; i < TankCreator::kKinds; ++i) EXPECT_EQ(pad.counts[i], i + 1) << i;

  MemoryFile out;
  ASSERT_TRUE(out.Allocate(32));
  ASSERT_TRUE(pad.WriteDefinition(out));
  // What is written differs from what was read: the type id comes first and the number of counts
  // is now 5. That makes 14 bytes: 1 for the id, 5 common, 2 for the interval, 1 for the number
  // and 5 counts.
  Bytes expected = Record().U8(TankCreator::kTypeId).Append(Definition().I16(400).U8(5).U8(1).U8(2).U8(3).U8(4).U8(5).bytes()).bytes();
  EXPECT_EQ(Written(out), expected);
  // Counts announced but missing fail the read.
  EXPECT_FALSE(ReadDefinition(*Make(TankCreator::kTypeId), Definition().I16(1).U8(3).U8(1).bytes()));
}

// Fade, wait counter, kind, made, phase, held tank.
Record PadState(int kind, int phase, int held) {
  // The held byte tells whether a tank follows. When it is 1, the tank's type id, definition and
  // state come right behind it, and the caller has to append them.
  return State(0x80004).I32(-100).I16(12).U8(kind).U8(1).U8(phase).U8(held);
}

TEST_F(BattlefieldTest, PadStateHoldsItsTankWithDefinitionAndState) {
  auto object = Make(TankCreator::kTypeId);
  auto& pad = static_cast<TankCreator&>(*object);
  // A wanted heading of -1 means none, which suits an idle tank; the table below shows it refused
  // for a turning one.
  Record record = PadState(2, PadHolding, 1).U8(Tank5::kTypeId).Append(Definition().bytes())
                      .Append(TankState(TankStateIdle, 0x20000, 0, -1).bytes());
  ASSERT_TRUE(ReadState(pad, record.bytes()));
  EXPECT_EQ(pad.fade, -100);
  EXPECT_EQ(pad.waitCounter, 12);
  EXPECT_EQ(pad.kind, 2);
  EXPECT_EQ(pad.made, 1);
  EXPECT_EQ(pad.phase, PadHolding);
  ASSERT_NE(pad.heldTank, nullptr);
  EXPECT_EQ(pad.heldTank->GetTypeId(), Tank5::kTypeId);
  EXPECT_EQ(pad.heldTank->rect.x, 3 << 16);
  EXPECT_EQ(pad.heldTank->heading, 0x20000);
  EXPECT_EQ(pad.heldTank->hitPoints, 40);

  MemoryFile out;
  ASSERT_TRUE(out.Allocate(128));
  ASSERT_TRUE(pad.WriteState(out));
  // Writing must give back the same 76 bytes: 22 of the pad's own, then 1 for the type id, 5 for
  // the definition and 48 for the state of the tank.
  EXPECT_EQ(Written(out), record.bytes());
}

struct FaultRow {
  // It becomes part of the test's name, so GoogleTest needs it to be unique and made of letters,
  // digits or underscores.
  const char* name;
  int id;
  bool definition;  // else the state
  Bytes bytes;
};

// A complete held record of that type, so that only the type can fail it.
Bytes HeldTank(int type, int held = 1) {
  Record record = PadState(0, PadHolding, held).U8(type).Append(Definition().bytes())
                      .Append(TankState(0, 0, 0, -1).bytes());
  // Without these two fields a record of type 0 would be too short and would fail for that instead
  // of for its type.
  if (type == 0) record.I16(0).I16(0);  // the player's shield and freeze frames
  return record.bytes();
}

// Each row breaks one rule and is otherwise complete. Kinds run from 0 to 5, tank states from 0 to
// 5, headings from 0 to just under 8, and pulse radii from 40 to 170. Two rows pass as plain
// numbers but fail once shifted into 16.16: 0x8000 << 16 sets the sign bit, and 0x10000 << 16
// leaves nothing in 32 bits. A tank in either turning state must also have a heading to turn to.
const FaultRow kFaults[] = {
    {"HeldPlayerTank", TankCreator::kTypeId, false, HeldTank(0)},
    {"HeldWall", TankCreator::kTypeId, false, HeldTank(1)},
    {"HeldBonusTank", TankCreator::kTypeId, false, HeldTank(25)},
    {"HeldPad", TankCreator::kTypeId, false, HeldTank(26)},
    {"HeldTankOutsideTheHoldingPhase", TankCreator::kTypeId, false,
     PadState(0, PadFadingIn, 1).U8(3).Append(Definition().bytes()).Append(TankState(0, 0, 0, -1).bytes()).bytes()},
    {"HeldFlagAboveOne", TankCreator::kTypeId, false, HeldTank(3, 2)},
    {"PadPhaseFour", TankCreator::kTypeId, false, PadState(0, 4, 0).bytes()},
    {"PadKindSix", TankCreator::kTypeId, false, PadState(6, PadWaiting, 0).bytes()},
    {"BonusKindSix", Bonus::kTypeId, true, Definition().U8(6).bytes()},
    {"BonusKind255", Bonus::kTypeId, true, Definition().U8(255).bytes()},
    {"MissileKindSix", Missile::kTypeId, false, State().U8(6).bytes()},
    {"BurntGroundFrameNegative", BurntGround::kTypeId, false, State().I32(-1).I32(0).bytes()},
    {"TankStateSix", Tank1::kTypeId, false, TankState(6, 0, 0, -1).bytes()},
    {"TankStateNegative", Tank1::kTypeId, false, TankState(-1, 0, 0, -1).bytes()},
    {"TankHeadingEight", Tank1::kTypeId, false, TankState(0, 8 << 16, 0, -1).bytes()},
    {"TankHeadingNegative", Tank1::kTypeId, false, TankState(0, -1, 0, -1).bytes()},
    {"TankPhaseAtFrameCount", Tank1::kTypeId, false, TankState(0, 0, 4 << 16, -1).bytes()},
    {"TankWantedHeadingEight", Tank1::kTypeId, false, TankState(0, 0, 0, 8).bytes()},
    {"PlayerTankStateSix", 0, false, TankState(6, 0, 0, -1).I16(0).I16(0).bytes()},
    {"TankTurningTowardNoHeading", Tank2::kTypeId, false, TankState(TankStateTurnThenGo, 0, 0, -1).bytes()},
    {"TankResumingTowardNoHeading", Tank2::kTypeId, false,
     TankState(TankStateTurnThenResume, 0, 0, -1).bytes()},
    {"PulseRadius39", PulseWave::kTypeId, true, Definition().I32(0).I32(0).I32(39).bytes()},
    {"PulseRadius171", PulseWave::kTypeId, true, Definition().I32(0).I32(0).I32(171).bytes()},
    {"PulseRadiusNegative", PulseWave::kTypeId, true, Definition().I32(0).I32(0).I32(-50).bytes()},
    {"WallFrameNegative", Wall2::kTypeId, true, Definition().I32(-1).bytes()},
    {"HedgehogFrameNegativeAfterShift", 9, true, Definition().I32(0x8000).bytes()},
    {"BushFrameLostInTheShift", 27, true, Definition().I32(0x10000).bytes()},
    {"TreeFrameNegative", Tree::kTypeId, true, Definition().I32(-3).bytes()},
};

class FaultTest : public BattlefieldTest, public ::testing::WithParamInterface<FaultRow> {};

TEST_P(FaultTest, IsRefused) {
  const FaultRow& row = GetParam();
  auto object = Make(row.id);
  // An unknown id has to stop the test here, because the next line dereferences the object.
  ASSERT_NE(object, nullptr);
  EXPECT_FALSE(row.definition ? ReadDefinition(*object, row.bytes) : ReadState(*object, row.bytes));
}

INSTANTIATE_TEST_SUITE_P(Records, FaultTest, ::testing::ValuesIn(kFaults),
                         [](const ::testing::TestParamInfo<FaultRow>& info) { return std::string(info.param.name); });

// The edges of each range are still read.
TEST_F(BattlefieldTest, RecordsAtTheEdgesOfTheirRangesAreRead) {
  EXPECT_TRUE(ReadDefinition(*Make(Bonus::kTypeId), Definition().U8(5).bytes()));
  EXPECT_TRUE(ReadState(*Make(Missile::kTypeId), State().U8(5).bytes()));
  EXPECT_TRUE(ReadState(*Make(BurntGround::kTypeId), State().I32(0).I32(0).bytes()));
  // One below the limits 8 << 16 and 4 << 16 is still heading 7 and phase 3 with the largest
  // fraction, so the checks must compare the full 16.16 values.
  EXPECT_TRUE(ReadState(*Make(Tank5::kTypeId), TankState(5, (8 << 16) - 1, (4 << 16) - 1, 7).bytes()));
  EXPECT_TRUE(ReadDefinition(*Make(PulseWave::kTypeId), Definition().I32(0).I32(0).I32(40).bytes()));
  // 0x7FFF << 16 is 0x7FFF0000, the largest frame that stays positive.
  EXPECT_TRUE(ReadDefinition(*Make(9), Definition().I32(0x7FFF).bytes()));
  // The holding phase without a tank is accepted; only the reverse, a tank outside that phase, is
  // refused.
  EXPECT_TRUE(ReadState(*Make(TankCreator::kTypeId), PadState(5, PadHolding, 0).bytes()));
  // Types 3 to 7 are the ones a pad may hold.
  for (int type = 3; type <= 7; ++type) {
    EXPECT_TRUE(ReadState(*Make(TankCreator::kTypeId), HeldTank(type))) << type;
  }
}

}  // namespace
