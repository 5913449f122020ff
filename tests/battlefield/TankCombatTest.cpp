// Firing cadence and where shots start, damage, freezing, the death
// sequence, and a tank's state across a resume file.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/graphics/Surface.h"
#include "engine/io/MemoryFile.h"
#include "game/battlefield/EnemyTanks.h"
#include "game/battlefield/GoodTank.h"
#include "game/battlefield/Missile.h"
#include "game/core/ObjectRegistry.h"
#include "tests/battlefield/TankField.h"

namespace {

// Collects the missiles among the projectiles in registry order, skipping other classes. The
// pointers are borrowed from the registry and must not be deleted or kept past a purge.
std::vector<Missile*> Shots(GameApp& game) {
  std::vector<Missile*> shots;
  for (int i = 0; i < game.levelObjects.Count(ObjectRegistry::Projectiles); ++i) {
    if (auto* m = dynamic_cast<Missile*>(game.levelObjects.At(ObjectRegistry::Projectiles, i))) {
      shots.push_back(m);
    }
  }
  return shots;
}

// The tank belongs to the caller and is not in the registry, so it moves only when a test calls
// Update. The cast is unchecked, so typeId must be that of a tank.
std::unique_ptr<Tank> MakeTank(GameApp& game, int typeId) {
  return std::unique_ptr<Tank>(static_cast<Tank*>(ObjectFactory(&game).Create(typeId)));
}

struct CadenceCase {
  const char* name;
  int32_t fireStep;
  int framesPerShot;
};

// The timer grows by fireStep each frame and a shot needs more than 65536. With 328, 199 frames
// give 65272 and 200 give 65600; with 1966 it takes 34 frames (66844), and with 3932 it takes 17
// (66844 as well).
const CadenceCase kCadenceCases[] = {
    {"EnemyStep", 328, 200},
    {"PlayerSlowWeapon", 1966, 34},
    {"PlayerFastWeapon", 3932, 17},
};

class FireCadenceTest : public TankFieldTest, public ::testing::WithParamInterface<CadenceCase> {};

TEST_P(FireCadenceTest, ShotsComeEveryFramesPerShotWhileTheSwitchIsOn) {
  const CadenceCase& row = GetParam();
  GameApp& game = ArmedField();
  auto tank = MakeTank(game, Tank1::kTypeId);
  PutOnCell(*tank, 3, 2);
  tank->fireStep = row.fireStep;
  tank->fireTimer = 0;
  tank->OnEvent(EventSetFire, nullptr, 1);
  std::vector<int> shotFrames;
  size_t seen = 0;
  for (int frame = 1; frame <= row.framesPerShot * 3; ++frame) {
    tank->Update();
    // Only the tank is updated here, so earlier shots stay in the registry and a higher count
    // means a new one.
    if (Shots(game).size() > seen) {
      seen = Shots(game).size();
      shotFrames.push_back(frame);
    }
  }
  // Even spacing depends on the timer going back to 0 after a shot. If the excess were kept, the
  // step of 1966 would carry over 1308 and the second shot would come after 33 frames instead of
  // 34.
  EXPECT_EQ(shotFrames, (std::vector<int>{row.framesPerShot, 2 * row.framesPerShot,
                                          3 * row.framesPerShot}));
}

INSTANTIATE_TEST_SUITE_P(Steps, FireCadenceTest, ::testing::ValuesIn(kCadenceCases),
                         [](const ::testing::TestParamInfo<CadenceCase>& info) {
                           return std::string(info.param.name);
                         });

TEST_F(TankFieldTest, TimerAtExactlyOneDoesNotFireAndTurningOnlyCharges) {
  GameApp& game = Field();
  auto tank = MakeTank(game, Tank1::kTypeId);
  PutOnCell(*tank, 3, 2);
  tank->fireSwitch = 1;
  // One step of 328 brings the timer to exactly 65536, which is not yet enough, as it has to go
  // past that value.
  tank->fireTimer = 65536 - 328;
  // Facing right, so that the order downwards further on makes the tank turn before it drives.
  tank->heading = 2 << 16;
  tank->Update();
  EXPECT_EQ(tank->fireTimer, 65536);
  EXPECT_TRUE(Shots(game).empty());
  // Turning: the charge stays, nothing fires.
  Order(*tank, 0, 25);
  tank->Update();
  ASSERT_EQ(tank->state, TankStateTurnThenGo);
  EXPECT_TRUE(Shots(game).empty());
  EXPECT_GE(tank->fireTimer, 65536);
}

TEST_F(TankFieldTest, ChargedTankFiresAtOnceWhenItsSwitchTurnsOn) {
  GameApp& game = ArmedField();
  auto tank = MakeTank(game, Tank2::kTypeId);
  PutOnCell(*tank, 3, 2);
  tank->fireTimer = 0;
  // 250 frames are more than the 200 that a step of 328 needs. With the switch off the charge
  // builds up but is not spent.
  for (int i = 0; i < 250; ++i) tank->Update();
  EXPECT_TRUE(Shots(game).empty());
  EXPECT_GE(tank->fireTimer, 65536);
  tank->OnEvent(EventSetFire, nullptr, 1);
  tank->Update();
  EXPECT_EQ(Shots(game).size(), 1u);
  // The timer restarts from 0, so charge saved up beyond one shot does not give a second.
  EXPECT_EQ(tank->fireTimer, 0);
}

struct ShotCase {
  const char* name;
  int typeId;
  int heading;
  int32_t x, y;  // 16.16 top-left of the missile
  int32_t vx, vy;
  int kind, damage;
  bool enemyShot;
};

// The tank's rectangle is (100, 100, 24, 24); missiles are 6 x 6 and fly 4 a
// frame; the gap is a quarter missile, whole pixels for the base class.
constexpr int32_t P = 65536;
// For the base class the gap of 1.5 is cut to 1. Down starts at 100 + 24 + 1 = 125, up at 100 - 6
// - 1 = 93, and across the barrel the missile is centred at 100 + (24 - 6) / 2 = 109. The player
// keeps the half pixel, hence 125.5 going down and 92.5 going left.
const ShotCase kShotCases[] = {
    {"Tank1Down", 3, 0, 109 * P, 125 * P, 0, 4 * P, 0, 25, true},
    {"Tank1Right", 3, 2, 125 * P, 109 * P, 4 * P, 0, 0, 25, true},
    {"Tank1Up", 3, 4, 109 * P, 93 * P, 0, -4 * P, 0, 25, true},
    {"Tank1Left", 3, 6, 93 * P, 109 * P, -4 * P, 0, 0, 25, true},
    {"Tank4ShootsKindTwo", 6, 2, 125 * P, 109 * P, 4 * P, 0, 2, 50, true},
    {"Tank5ShootsKindFour", 7, 4, 109 * P, 93 * P, 0, -4 * P, 4, 75, true},
    {"BonusTankShotsPassEnemies", 25, 6, 93 * P, 109 * P, -4 * P, 0, 0, 25, true},
    {"PlayerDownKeepsTheHalfPixelGap", 0, 0, 109 * P, 125 * P + P / 2, 0, 4 * P, 0, 25, false},
    {"PlayerLeft", 0, 6, 92 * P + P / 2, 109 * P, -4 * P, 0, 0, 25, false},
};

class ShotTest : public TankFieldTest, public ::testing::WithParamInterface<ShotCase> {};

TEST_P(ShotTest, StartsAheadOfTheBarrelWithTheShootersKind) {
  const ShotCase& row = GetParam();
  GameApp& game = ArmedField();
  auto tank = MakeTank(game, row.typeId);
  tank->rect = {100 * P, 100 * P, 24 * P, 24 * P};
  tank->heading = row.heading << 16;
  // Called directly, so neither the fire timer nor the switch plays a part.
  tank->Fire();
  std::vector<Missile*> shots = Shots(game);
  ASSERT_EQ(shots.size(), 1u);
  const Missile& m = *shots[0];
  EXPECT_EQ(m.rect.x, row.x);
  EXPECT_EQ(m.rect.y, row.y);
  EXPECT_EQ(m.rect.w, 6 * P);
  EXPECT_EQ(m.vx, row.vx);
  EXPECT_EQ(m.vy, row.vy);
  EXPECT_EQ(m.kind, row.kind);
  EXPECT_EQ(m.damage, row.damage);
  EXPECT_EQ(m.Has(FlagEnemyMissile), row.enemyShot);
  // Kinds share frames in pairs, so the lowest bit is dropped and each pair moves on by 8. Kind 4
  // flying up gives 2 + 16 = 18.
  EXPECT_EQ(m.baseFrame, Missile::DirectionFrame(row.vx, row.vy) + (row.kind & ~1) * 4);
}

INSTANTIATE_TEST_SUITE_P(Shooters, ShotTest, ::testing::ValuesIn(kShotCases),
                         [](const ::testing::TestParamInfo<ShotCase>& info) {
                           return std::string(info.param.name);
                         });

TEST_F(TankFieldTest, HitsCostTheMissilesDamageUnlessDying) {
  GameApp& game = Field();
  auto tank = MakeTank(game, Tank3::kTypeId);
  Missile missile(&game);
  missile.damage = 50;
  // The missile is passed as the sender, and the tank takes the damage from it: 75 - 50 leaves 25.
  // A second hit would bring it below zero, but a dying tank ignores it.
  tank->OnEvent(EventHit, &missile, 0);
  EXPECT_EQ(tank->hitPoints, 25);
  tank->flags |= FlagDying;
  tank->OnEvent(EventHit, &missile, 0);
  EXPECT_EQ(tank->hitPoints, 25);
}

TEST_F(TankFieldTest, EnemyDeathScoresShakesAndRemovesTheTankAfterItsFade) {
  StartedGame();
  GameApp& game = Field();
  auto tank = MakeTank(game, Tank1::kTypeId);
  // The qualified call runs the base class version and bypasses any override in Tank1.
  ASSERT_TRUE(tank->Tank::LoadResources());
  PutOnCell(*tank, 3, 2);
  // Zero hit points are already fatal, and death is noticed in Update, not when the hit points
  // change.
  tank->hitPoints = 0;
  tank->Update();  // the fatal frame
  EXPECT_TRUE(tank->Has(FlagDying));
  EXPECT_FALSE(tank->Has(FlagAlive));
  EXPECT_EQ(screen_.scores, std::vector<int>{10});
  ASSERT_EQ(screen_.texts.size(), 1u);
  EXPECT_EQ(screen_.texts[0].text, "+10");
  // The text is placed at the middle of column 3: cells are 25 pixels wide, so 75 + 12 = 87.
  EXPECT_EQ(screen_.texts[0].x, 3 * 25 + 12);
  EXPECT_EQ(game.enemiesDestroyed, 1);
  EXPECT_EQ(game.screenShake, 10);
  EXPECT_EQ(game.smokeCount, 1);
  EXPECT_EQ(game.explosionCount, 1);
  EXPECT_EQ(tank->smokePoint[1], tank->rect.y - tank->rect.h / 2);
  int frames = 0;
  while (!tank->Has(FlagRemoved)) {
    tank->Update();
    ++frames;
    // Ends the test if the tank is never removed, as the loop would otherwise not stop.
    ASSERT_LT(frames, 500);
    if (frames <= 64) {
      EXPECT_EQ(tank->fadeAlpha, frames == 64 ? -10 : 0) << frames;
    }
  }
  // The alpha stays 0 for 63 frames and takes its first step to -10 on the 64th. Removal follows
  // 25 frames later, on frame 89.
  EXPECT_EQ(frames, 64 + 24 + 1);
  EXPECT_EQ(game.smokeCount, 0);
  // The grid is indexed by row and then column, so the cell placed as (3, 2) is [2][3]. It must be
  // free again once the tank has gone.
  EXPECT_EQ(game.occupancyRows[2][3], nullptr);
}

TEST_F(TankFieldTest, BonusTankDeathNeitherScoresNorCounts) {
  GameApp& game = Field();
  auto tank = MakeTank(game, GoodTankBonus::kTypeId);
  // Hit points below zero kill just as zero does.
  tank->hitPoints = -5;
  tank->Update();
  EXPECT_TRUE(tank->Has(FlagDying));
  EXPECT_TRUE(screen_.scores.empty());
  EXPECT_TRUE(screen_.texts.empty());
  EXPECT_EQ(game.enemiesDestroyed, 0);
  EXPECT_EQ(game.smokeCount, 0);
  // The screen still shakes, although there is no score, text, smoke or counted kill.
  EXPECT_EQ(game.screenShake, 10);
}

TEST_F(TankFieldTest, FifthBigExplosionAndSixthSmokerAreRefused) {
  GameApp& game = Field();
  // With both counters at 5, the dying tank gets neither an explosion slot nor smoke, and the
  // counters must not go up.
  game.explosionCount = 5;
  game.smokeCount = 5;
  auto tank = MakeTank(game, Tank2::kTypeId);
  tank->hitPoints = 0;
  tank->Update();
  EXPECT_EQ(tank->bigExplosionSlot, 0);
  EXPECT_EQ(tank->smokes, 0);
  EXPECT_EQ(game.explosionCount, 5);
  EXPECT_EQ(game.smokeCount, 5);
}

TEST_F(TankFieldTest, FrozenTankStandsStillAndDiesFrozen) {
  GameApp& game = Field();
  auto tank = MakeTank(game, Tank1::kTypeId);
  tank->moveSpeed = 65536;
  tank->heading = 2 << 16;
  PutOnCell(*tank, 2, 2);
  Order(*tank, 50, 0);
  // Two frames of driving, so that the freeze catches the tank in motion.
  tank->Update();
  tank->Update();
  tank->OnEvent(EventFreeze, nullptr, 1);
  FixedRect before = tank->rect;
  // At one pixel a frame, 120 frames would be more than enough to finish the 50 pixel order, so an
  // unchanged x shows that the tank really stood still.
  for (int i = 0; i < 120; ++i) tank->Update();
  EXPECT_EQ(tank->rect.x, before.x);
  EXPECT_EQ(tank->frozenOverlayAlpha, 192);
  tank->hitPoints = 0;
  // Freezing stops the driving but not the check for death, so the tank still dies and scores.
  tank->Update();
  EXPECT_TRUE(tank->Has(FlagDying));
  EXPECT_TRUE(tank->Has(FlagFrozen));
  EXPECT_EQ(screen_.scores, std::vector<int>{10});
  // A dying tank is not thawed by the end of the freeze.
  tank->OnEvent(EventFreeze, nullptr, 0);
  EXPECT_TRUE(tank->Has(FlagFrozen));
}

TEST_F(TankFieldTest, StateRoundTripDrivesOnTheSame) {
  GameApp& game = Field();
  auto first = MakeTank(game, Tank2::kTypeId);
  first->moveSpeed = 65536;
  first->heading = 2 << 16;
  PutOnCell(*first, 1, 2);
  Order(*first, 75, 0);
  // Twelve pixels into a 25 pixel cell, so the tank is between two centres when the new order
  // arrives and has to hold it as pending.
  for (int i = 0; i < 12; ++i) first->Update();
  Order(*first, 0, 25);  // waits for the next centre
  first->Update();
  ASSERT_EQ(first->state, TankStateStopAtCentre);

  MemoryFile file;
  ASSERT_TRUE(file.Allocate(256));
  ASSERT_TRUE(first->WriteDefinition(file));
  ASSERT_TRUE(first->WriteState(file));
  ASSERT_TRUE(file.Seek(0, kSeekBegin));
  uint8_t type = 0;
  // The type id is read separately, since it decides which class to create; the definition and
  // then the state follow in the same file.
  ASSERT_EQ(file.ReadByte(&type), 1);
  EXPECT_EQ(type, Tank2::kTypeId);
  auto second = MakeTank(game, type);
  // The speed is in neither record, so it has to be set again for both tanks to drive alike.
  second->moveSpeed = 65536;
  ASSERT_TRUE(second->ReadDefinition(file));
  ASSERT_TRUE(second->ReadState(file));
  second->rect = first->rect;  // the definition keeps whole pixels only
  // Sent after the rectangle is restored, so that the tank takes its place from the exact
  // position.
  second->OnEvent(EventPlaced, nullptr, 0);
  EXPECT_EQ(second->state, first->state);
  EXPECT_EQ(second->heading, first->heading);
  EXPECT_EQ(second->pendingOrder[1], first->pendingOrder[1]);
  EXPECT_EQ(second->remainingMove[0], first->remainingMove[0]);
  EXPECT_EQ(second->hitPoints, first->hitPoints);
  EXPECT_EQ(second->flags, first->flags);
  EXPECT_EQ(static_cast<ComputerTank&>(*second).spriteFrame,
            static_cast<ComputerTank&>(*first).spriteFrame);

  // One after the other on the same grid, both finish the same drive.
  std::vector<FixedRect> path;
  for (int frame = 0; frame < 80; ++frame) {
    first->Update();
    path.push_back(first->rect);
  }
  // The first tank has left its marks in the grid, and they would block the second on the same
  // route.
  for (int r = 0; r < game.gridRows; ++r) {
    for (int c = 0; c < game.gridColumns; ++c) game.occupancyRows[r][c] = nullptr;
  }
  second->PlaceOnCell(CentreX(*second) >> 16, CentreY(*second) >> 16);
  for (int frame = 0; frame < 80; ++frame) {
    second->Update();
    // path[0] is the first tank's position one frame after saving, so both runs are compared from
    // the same starting point.
    ASSERT_EQ(second->rect.x, path[frame].x) << frame;
    ASSERT_EQ(second->rect.y, path[frame].y) << frame;
  }
  EXPECT_EQ(second->state, first->state);
  EXPECT_EQ(first->state, TankStateIdle);
  // The tank set out on row 2, so row 3 shows that the pending order down was carried out.
  EXPECT_EQ(first->row, 3);
}

}  // namespace

namespace {

// Rows are BufferWidth() pixels apart, which may be more than the visible width. There is no
// bounds check, so x and y must lie within the surface.
uint16_t PixelAt(Surface& s, int x, int y) {
  return static_cast<const uint16_t*>(s.Pixels())[y * s.BufferWidth() + x];
}

// The frozen overlay and the target marker are alpha pictures drawn as
// tinted masks: ice blue over the tank, a red reticle around it.
TEST_F(BattlefieldTest, FrozenOverlayAndTargetMarkerDrawAsTintedMasks) {
  GameApp& game = StartedGame();
  Tank1 tank(&game);
  ASSERT_TRUE(tank.LoadResources());
  tank.rect = {60 << 16, 60 << 16, 24 << 16, 24 << 16};
  Surface target(&game);
  ASSERT_TRUE(target.Create(160, 160));
  target.Clear(0, 0, 0);
  tank.DrawFrozenOverlay(&target, 0, 0);
  EXPECT_EQ(PixelAt(target, 72, 72), 0) << "not frozen, nothing drawn";
  tank.OnEvent(EventFreeze, nullptr, 1);
  // The overlay fades in over several updates, so the tank needs some frames before there is
  // anything to see.
  for (int i = 0; i < 100; ++i) tank.Update();
  tank.DrawFrozenOverlay(&target, 0, 0);
  // The pixel is at the centre of the tank, 60 + 12. The masks below read it as 5 bits of red, 6
  // of green and 5 of blue.
  uint16_t ice = PixelAt(target, 72, 72);
  EXPECT_GT(ice & 31, 0);                  // blue
  EXPECT_GE((ice & 31) << 3, (ice >> 11) << 3);  // at least as blue as red
  EXPECT_EQ(PixelAt(target, 5, 5), 0);

  // Cleared so that the blue overlay cannot mix with the marker's pixels.
  target.Clear(0, 0, 0);
  tank.levelByte = 1;  // an indicated target
  tank.markerAlpha = 255;
  tank.DrawMarker(&target, 0, 0);
  bool red = false;
  // The row through the tank's centre, from 20 pixels left of it to 20 pixels right, is enough to
  // cross the reticle wherever its sides lie in that span.
  for (int x = 40; x < 105 && !red; ++x) {
    uint16_t p = PixelAt(target, x, 72);
    // Pure red only: more than 8 of 31 in red, and nothing in green or blue.
    red = (p >> 11) > 8 && (p & 31) == 0 && ((p >> 5) & 63) == 0;
  }
  EXPECT_TRUE(red);
}

}  // namespace
