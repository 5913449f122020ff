// The player's tank: bonuses, hits, the weapon table, level starts, the
// respawn pad and its death, which leaves it smoking on its cell.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/graphics/SpriteSet.h"
#include "engine/graphics/Surface.h"
#include "game/battlefield/Bonus.h"
#include "game/battlefield/EnemyTanks.h"
#include "game/battlefield/GoodTank.h"
#include "game/battlefield/Missile.h"
#include "game/battlefield/TankCreator.h"
#include "game/battlefield/ParticleSparks.h"
#include "game/battlefield/ParticleStars.h"
#include "tests/battlefield/TankField.h"

namespace {

// Drives the player's tank through events and updates, then checks both the tank and the game
// settings, because health, lives, weapon level and speed live in the settings and the tank takes
// its own values from them. Most tests build a tank on a bare field, while those that need
// pictures use a started game. Parameterized rows set the settings up with Apply and compare them
// afterwards. The speeds are 16.16 pixels: 2.0, 2.3 and 2.6, one step being 19661.
constexpr int32_t kSpeed20 = 131072, kSpeed23 = 131072 + 19661, kSpeed26 = 170394;

// Picks the missiles out of the projectile list, skipping objects of other types. The pointers are
// borrowed from the registry, so they must not be used after levelObjects.Clear().
std::vector<Missile*> Shots(GameApp& game) {
  std::vector<Missile*> shots;
  for (int i = 0; i < game.levelObjects.Count(ObjectRegistry::Projectiles); ++i) {
    if (auto* m = dynamic_cast<Missile*>(game.levelObjects.At(ObjectRegistry::Projectiles, i))) {
      shots.push_back(m);
    }
  }
  return shots;
}

// The defaults describe a fresh player, so a row needs to name just the leading fields that
// differ: {30} is health 30 with three lives, weapon 0 and speed 2.0.
struct SettingsRow {
  int health = 100, lives = 3, weapon = 0;
  int32_t speed = kSpeed20;
};

// The settings use narrower types than the rows, so row values must fit: health in 16 bits, lives
// and weapon level in 8.
void Apply(GameSettings& s, const SettingsRow& row) {
  s.health = static_cast<uint16_t>(row.health);
  s.lives = static_cast<uint8_t>(row.lives);
  s.weaponLevel = static_cast<uint8_t>(row.weapon);
  s.playerSpeed = row.speed;
}

// The bonuses are applied in order. Shield, freeze and moveSpeed are expected on the tank, while
// before and after describe the settings.
struct BonusCase {
  const char* name;
  std::vector<int> bonuses;
  SettingsRow before, after;
  uint16_t shield, freeze;
  int32_t moveSpeed;
  bool hudRefresh;
};

// Two speed steps reach the maximum exactly: 131072 + 2 x 19661 = 170394. A weapon bonus at level
// 5 changes nothing but still asks for a HUD refresh, whereas shield, freeze and speed do not.
const BonusCase kBonusCases[] = {
    {"ShieldRuns495Frames", {BonusShield}, {}, {}, 495, 0, kSpeed20, false},
    {"FreezeRuns495Frames", {BonusFreeze}, {}, {}, 0, 495, kSpeed20, false},
    {"RepairRestoresFullHealth", {BonusRepair}, {30}, {100}, 0, 0, kSpeed20, true},
    {"WeaponRaisesTheLevel", {BonusWeapon}, {100, 3, 2}, {100, 3, 3}, 0, 0, kSpeed20, true},
    {"WeaponStopsAtFive", {BonusWeapon}, {100, 3, 5}, {100, 3, 5}, 0, 0, kSpeed20, true},
    {"SpeedAddsAStep", {BonusSpeed}, {}, {100, 3, 0, kSpeed23}, 0, 0, kSpeed23, false},
    {"TwoSpeedsReachTheMaximum", {BonusSpeed, BonusSpeed}, {}, {100, 3, 0, kSpeed26}, 0, 0, kSpeed26, false},
    {"SpeedStopsAtTheMaximum", {BonusSpeed}, {100, 3, 0, kSpeed26}, {100, 3, 0, kSpeed26}, 0, 0, kSpeed26, false},
    {"LifeAddsOne", {BonusLife}, {}, {100, 4}, 0, 0, kSpeed20, true},
};

class PlayerBonusTest : public TankFieldTest, public ::testing::WithParamInterface<BonusCase> {};

TEST_P(PlayerBonusTest, ChangesWhatTheBonusGives) {
  const BonusCase& row = GetParam();
  GameApp& game = Field();
  GameSettings& settings = *game.Settings();
  Apply(settings, row.before);
  GoodTank tank(&game);
  // Brings the tank's speed in line with the row's settings first, since rows without a speed
  // bonus check moveSpeed too.
  tank.ApplySpeed();
  for (int bonus : row.bonuses) tank.OnEvent(EventBonus, nullptr, bonus);
  EXPECT_EQ(settings.health, row.after.health);
  EXPECT_EQ(settings.lives, row.after.lives);
  EXPECT_EQ(settings.weaponLevel, row.after.weapon);
  EXPECT_EQ(settings.playerSpeed, row.after.speed);
  EXPECT_EQ(tank.moveSpeed, row.moveSpeed);
  EXPECT_EQ(tank.shieldTime, row.shield);
  EXPECT_EQ(tank.freezeTime, row.freeze);
  EXPECT_EQ(game.hudRefresh != 0, row.hudRefresh);
  // Holds in all rows, so a bonus that is not a weapon must leave the fire step matching the
  // current level.
  EXPECT_EQ(tank.fireStep, GoodTank::kWeaponTable[row.after.weapon].fireStep);
}

INSTANTIATE_TEST_SUITE_P(Bonuses, PlayerBonusTest, ::testing::ValuesIn(kBonusCases),
                         [](const ::testing::TestParamInfo<BonusCase>& info) {
                           return std::string(info.param.name);
                         });

struct HitCase {
  const char* name;
  int health;
  bool shield, won, dying;
  int damage;
  int after;
};

// Health above 100 is cut to 100 before the damage comes off, so 500 with a hit of 25 ends at 75.
// After a win a hit costs nothing, and an empty tank is even filled up to 100.
const HitCase kHitCases[] = {
    {"CostsTheDamage", 100, false, false, false, 25, 75},
    {"NeverBelowZero", 10, false, false, false, 25, 0},
    {"ShieldTakesIt", 100, true, false, false, 75, 100},
    {"WonLevelCostsNothing", 40, false, true, false, 50, 40},
    {"WonLevelRevivesAnEmptyTank", 0, false, true, false, 50, 100},
    {"DyingTankKeepsItsHealth", 0, false, false, true, 25, 0},
    {"HealthAboveFullCountsAsFull", 500, false, false, false, 25, 75},
};

class PlayerHitTest : public TankFieldTest, public ::testing::WithParamInterface<HitCase> {};

TEST_P(PlayerHitTest, HealthAfterTheHit) {
  const HitCase& row = GetParam();
  GameApp& game = Field();
  game.Settings()->health = static_cast<uint16_t>(row.health);
  // The win is read from the screen, not from the tank, so it has to be set before the hit
  // arrives.
  screen_.missionWon = row.won;
  GoodTank tank(&game);
  if (row.shield) tank.shieldTime = 10;
  if (row.dying) tank.flags |= FlagDying;
  Missile missile(&game);
  missile.damage = row.damage;
  tank.OnEvent(EventHit, &missile, 0);
  EXPECT_EQ(game.Settings()->health, row.after);
  // The tank's own hit points are not the player's health.
  EXPECT_EQ(tank.hitPoints, 100);
}

INSTANTIATE_TEST_SUITE_P(Hits, PlayerHitTest, ::testing::ValuesIn(kHitCases),
                         [](const ::testing::TestParamInfo<HitCase>& info) {
                           return std::string(info.param.name);
                         });

// Level by level: the fire step, the frames between shots, and the shot.
TEST_F(TankFieldTest, WeaponLevelsSetCadenceKindAndDamage) {
  struct Row {
    int framesPerShot, damage;
  };
  // Odd levels fire twice as fast as the even level before them, and the damage grows by 25 with
  // each pair of levels.
  const Row rows[] = {{34, 25}, {17, 25}, {34, 50}, {17, 50}, {34, 75}, {17, 75}};
  for (int level = 0; level < GoodTank::kWeaponLevels; ++level) {
    GameApp& game = ArmedField();
    // Starts each level with an empty registry, so a shot found later must come from this tank.
    game.levelObjects.Clear();
    game.Settings()->weaponLevel = static_cast<uint8_t>(level);
    GoodTank tank(&game);
    tank.heading = 4 << 16;
    PutOnCell(tank, 3, 2);
    // Comes after the settings are written, because the tank's fire step and missile power are
    // derived from the stored level.
    tank.ApplyWeaponLevel();
    EXPECT_EQ(tank.fireStep, GoodTank::kWeaponTable[level].fireStep) << level;
    // Integer division pairs the levels: 0 and 1 give power 1, 2 and 3 give 2, 4 and 5 give 3, in
    // 16.16.
    EXPECT_EQ(tank.missilePower, (level / 2 + 1) << 16) << level;
    // With the timer empty and the trigger held, the frame of the first shot equals the full
    // interval between shots.
    tank.fireTimer = 0;
    tank.fireSwitch = 1;
    int first = 0;
    // The limit of 40 leaves room for the slowest interval of 34. Stopping at the first shot keeps
    // the count at one for the check below.
    for (int frame = 1; frame <= 40 && !first; ++frame) {
      tank.Update();
      if (!Shots(game).empty()) first = frame;
    }
    EXPECT_EQ(first, rows[level].framesPerShot) << level;
    ASSERT_EQ(Shots(game).size(), 1u) << level;
    EXPECT_EQ(Shots(game)[0]->kind, level);
    EXPECT_EQ(Shots(game)[0]->damage, rows[level].damage) << level;
    EXPECT_FALSE(Shots(game)[0]->Has(FlagEnemyMissile));
    game.levelObjects.Clear();
  }
}

struct LevelStartCase {
  const char* name;
  int level;
  bool newGame;
  SettingsRow before;
  int weaponAfter, healthAfter;
  int32_t speedAfter;
};

// The last three rows set the limits: continuing on level 32 leaves weapon 0, level 33 raises it
// to 1, and a weapon already above 0 is carried over. A new game resets health and speed, but from
// level 33 it also starts with weapon 1.
const LevelStartCase kLevelStartCases[] = {
    {"NewGameOnAnEarlyLevel", 1, true, {20, 3, 4, kSpeed26}, 0, 100, kSpeed20},
    {"NewGameFromLevel33IsArmed", 33, true, {20, 3, 0, kSpeed23}, 1, 100, kSpeed20},
    {"FollowingLevelKeepsEverything", 12, false, {20, 3, 3, kSpeed23}, 3, 20, kSpeed23},
    {"FollowingLevel32KeepsAnUnarmedTank", 32, false, {60, 3, 0, kSpeed20}, 0, 60, kSpeed20},
    {"FollowingLevel33ArmsAnUnarmedTank", 33, false, {60, 3, 0, kSpeed20}, 1, 60, kSpeed20},
};

class PlayerLevelStartTest : public TankFieldTest,
                             public ::testing::WithParamInterface<LevelStartCase> {};

TEST_P(PlayerLevelStartTest, CarriesOverOrResets) {
  const LevelStartCase& row = GetParam();
  GameApp& game = Field();
  Apply(*game.Settings(), row.before);
  GoodTank tank(&game);
  // A leftover movement that a new game has to clear.
  tank.vx = 5;
  StartPlayerTank(&tank, row.level, row.newGame);
  EXPECT_EQ(game.Settings()->weaponLevel, row.weaponAfter);
  EXPECT_EQ(game.Settings()->health, row.healthAfter);
  EXPECT_EQ(game.Settings()->playerSpeed, row.speedAfter);
  EXPECT_EQ(tank.fireStep, GoodTank::kWeaponTable[row.weaponAfter].fireStep);
  if (row.newGame) {
    EXPECT_EQ(tank.moveSpeed, kSpeed20);
    EXPECT_EQ(tank.vx, 0);
  }
  // Anything else is left alone.
  Tank1 enemy(&game);
  StartPlayerTank(&enemy, row.level, row.newGame);
}

INSTANTIATE_TEST_SUITE_P(Levels, PlayerLevelStartTest, ::testing::ValuesIn(kLevelStartCases),
                         [](const ::testing::TestParamInfo<LevelStartCase>& info) {
                           return std::string(info.param.name);
                         });

TEST_F(TankFieldTest, RespawnPadFadesInThenOutAndShieldsTheTank) {
  GameApp& game = Field();
  GoodTank tank(&game);
  PutOnCell(tank, 2, 2);
  tank.StartSpawn();
  EXPECT_EQ(tank.shieldTime, 495);
  Missile missile(&game);
  int frames = 0;
  int peakFrame = 0;
  while (tank.spawning) {
    // Nothing reaches a tank on its pad.
    tank.OnEvent(EventHit, &missile, 0);
    tank.OnEvent(EventBonus, nullptr, BonusLife);
    tank.Update();
    ++frames;
    // An alpha of 0 is the pad at full strength, so this notes the frame where fading in ends and
    // fading out begins.
    if (tank.spawnAlpha == 0) peakFrame = frames;
    // Ends the test if the spawn never finishes, which would otherwise loop forever.
    ASSERT_LT(frames, 200);
  }
  EXPECT_EQ(peakFrame, 64);
  // Fading in takes 64 updates and fading out 16.
  EXPECT_EQ(frames, 64 + 16);
  EXPECT_EQ(tank.spawnAlpha, -255);
  // A hit and an extra life were sent on each frame of the spawn, so unchanged values show that
  // both were ignored.
  EXPECT_EQ(game.Settings()->health, 100);
  EXPECT_EQ(game.Settings()->lives, 3);
  // The shield counts down once the tank is out.
  int shielded = 0;
  while (tank.shieldTime > 0) {
    tank.Update();
    ++shielded;
  }
  // The full 495 frames are still there after the 80 of the spawn, so the shield does not run down
  // on the pad.
  EXPECT_EQ(shielded, 495);
}

TEST_F(TankFieldTest, FreezeEndsForEveryMovingObjectOnItsLastFrame) {
  GameApp& game = Field();
  auto* early = new Tank1(&game);  // frozen by an earlier bonus
  auto* later = new Tank2(&game);
  // Frozen by hand and not through this tank's bonus, to show that the thaw reaches objects it did
  // not freeze itself.
  early->flags |= FlagFrozen;
  game.levelObjects.Add(early);
  game.levelObjects.Add(later);
  GoodTank tank(&game);
  tank.OnEvent(EventBonus, nullptr, BonusFreeze);
  EXPECT_TRUE(later->Has(FlagFrozen));
  EXPECT_FALSE(tank.Has(FlagFrozen));
  // Runs updates 1 to 494, during which the freeze must hold. The one after the loop is number 495
  // and ends it.
  for (int frame = 1; frame < 495; ++frame) {
    tank.Update();
    ASSERT_TRUE(later->Has(FlagFrozen)) << frame;
  }
  tank.Update();
  EXPECT_EQ(tank.freezeTime, 0);
  EXPECT_FALSE(later->Has(FlagFrozen));
  EXPECT_FALSE(early->Has(FlagFrozen));
}

TEST_F(TankFieldTest, DeadPlayerKeepsSmokingOnItsCell) {
  GameApp& game = Field();
  GoodTank tank(&game);
  PutOnCell(tank, 4, 3);
  // Death is triggered through the stored health, which Update notices without any hit event.
  game.Settings()->health = 0;
  tank.Update();
  EXPECT_TRUE(tank.Has(FlagDying));
  EXPECT_EQ(game.screenShake, 10);
  // The player's own death must not be treated like a destroyed enemy: no score, no text and no
  // change to the enemy count.
  EXPECT_TRUE(screen_.scores.empty());
  EXPECT_TRUE(screen_.texts.empty());
  EXPECT_EQ(game.enemiesDestroyed, 0);
  // Far more updates than a fading wreck would need, so a tank that is still there is there to
  // stay.
  for (int i = 0; i < 1000; ++i) tank.Update();
  EXPECT_FALSE(tank.Has(FlagRemoved));
  // The grid is indexed by row and then column, so cell (4, 3) is [3][4].
  EXPECT_EQ(game.occupancyRows[3][4], &tank);
  EXPECT_GT(tank.fadeAlpha, -250);
  // The puff counter does not run down, which is what keeps the smoke going.
  EXPECT_EQ(tank.smokePuffsLeft, 1);
}

TEST_F(TankFieldTest, KilledPlayerTankIsForgottenByTheScreen) {
  GameApp& game = Field();
  GoodTank tank(&game);
  tank.Kill();
  EXPECT_TRUE(tank.Has(FlagRemoved));
  // Comparing the whole list also proves that the screen was told exactly once.
  EXPECT_EQ(screen_.playerSearches, std::vector<WorldObject*>{&tank});
}

TEST_F(TankFieldTest, ShieldAndFreezeFramesSurviveAResume) {
  GameApp& game = Field();
  // The test sets the speed in the settings and not on a tank, and expects the resumed tank to
  // have it.
  game.Settings()->playerSpeed = kSpeed23;
  GoodTank tank(&game);
  tank.shieldTime = 300;
  tank.freezeTime = 17;
  tank.heading = 6 << 16;
  MemoryFile file;
  ASSERT_TRUE(file.Allocate(128));
  ASSERT_TRUE(tank.WriteState(file));
  // Writing leaves the position after the data, so it has to go back to the start before reading.
  ASSERT_TRUE(file.Seek(0, kSeekBegin));
  GoodTank again(&game);
  ASSERT_TRUE(again.ReadState(file));
  EXPECT_EQ(again.shieldTime, 300);
  EXPECT_EQ(again.freezeTime, 17);
  EXPECT_EQ(again.moveSpeed, kSpeed23);
  // The frame follows from the heading: 6 is the fourth heading, index 3, and a heading takes five
  // frames, which gives frame 15.
  EXPECT_EQ(again.spriteFrame, (3 * 5) << 16);
}

// Loaded on the demo data: the tint goes on once per loading of the set.
TEST_F(BattlefieldTest, SecondPlayerTankDoesNotTintTheHeldSetAgain) {
  GameApp& game = StartedGame();
  game.Settings()->tankColour = 0;
  auto plain = std::make_unique<GoodTank>(&game);
  ASSERT_TRUE(plain->LoadResources());
  Surface* frame = plain->spriteSet->Frame(0);
  int w = frame->BufferWidth(), h = frame->BufferHeight();
  auto* pixels = static_cast<const uint16_t*>(frame->Pixels());
  // Copies the pixels, because the pointer is no longer valid once the set is unloaded. The whole
  // buffer is taken, including any columns beyond the visible width.
  std::vector<uint16_t> untinted(pixels, pixels + w * h);
  plain.reset();  // the set is unloaded again

  game.Settings()->tankColour = 4;
  // Stays alive while the second tank loads, so the set is still held and is shared instead of
  // loaded afresh.
  auto first = std::make_unique<GoodTank>(&game);
  ASSERT_TRUE(first->LoadResources());
  frame = first->spriteSet->Frame(0);
  pixels = static_cast<const uint16_t*>(frame->Pixels());
  std::vector<uint16_t> tinted(pixels, pixels + w * h);
  EXPECT_NE(tinted, untinted);

  auto second = std::make_unique<GoodTank>(&game);
  ASSERT_TRUE(second->LoadResources());
  EXPECT_EQ(second->spriteSet, first->spriteSet);
  pixels = static_cast<const uint16_t*>(second->spriteSet->Frame(0)->Pixels());
  // A second tint on the shared pixels would make them differ from the copy taken after the first.
  EXPECT_EQ(std::vector<uint16_t>(pixels, pixels + w * h), tinted);
}

}  // namespace

namespace {

TEST_F(BattlefieldTest, RespawnBorrowsThePadPrototypesFramesAndDrawsThem) {
  GameApp& game = StartedGame();
  auto* pad = ObjectFactory(&game).Create(TankCreator::kTypeId);
  ASSERT_NE(pad, nullptr);
  ASSERT_TRUE(pad->LoadResources());
  // The prototype must be registered before StartSpawn, which takes the pad's frames from there.
  ASSERT_TRUE(game.prototypes.Add(pad));
  GoodTank tank(&game);
  ASSERT_TRUE(tank.LoadResources());
  // A 24-pixel tank at 40 has its centre at 40 + 12 = 52, the pixel read below.
  tank.rect = {40 << 16, 40 << 16, 24 << 16, 24 << 16};
  tank.StartSpawn();
  // Equal pointers show that the frames are borrowed from the prototype and not copied, so it has
  // to outlive the spawn.
  EXPECT_EQ(tank.padFrames, pad->spriteSet->frames);
  EXPECT_EQ(tank.padFrameCount, 4);
  for (int i = 0; i < 64; ++i) tank.Update();  // the pad at full strength
  ASSERT_EQ(tank.spawnAlpha, 0);

  Surface target(&game);
  ASSERT_TRUE(target.Create(120, 120));
  target.Clear(0, 0, 0);
  tank.Draw(&target, 0, 0);
  auto* pixels = static_cast<const uint16_t*>(target.Pixels());
  EXPECT_NE(pixels[52 * target.BufferWidth() + 52], 0);  // the pad's centre under the tank's
  // Far from the pad the target keeps its cleared value, so the draw did not simply fill the
  // surface.
  EXPECT_EQ(pixels[5 * target.BufferWidth() + 5], 0);
}

// It keeps smoking: a puff every 17 frames for as long as it lies there.
TEST_F(BattlefieldTest, DeadPlayerPuffsSmokeEverySeventeenFrames) {
  GameApp& game = StartedGame();
  GoodTank tank(&game);
  ASSERT_TRUE(tank.LoadResources());
  game.Settings()->health = 0;
  tank.Update();
  ASSERT_TRUE(tank.Has(FlagDying));
  std::vector<int> puffs;
  // The emitter's next index moves when a puff is made. It is read after the update in which the
  // tank died, so frame 1 is the first update after that.
  int last = tank.smokeEmitter->next;
  // 68 frames hold exactly four intervals of 17, so the last puff falls on the final frame.
  for (int frame = 1; frame <= 17 * 4; ++frame) {
    tank.Update();
    if (tank.smokeEmitter->next != last) {
      puffs.push_back(frame);
      last = tank.smokeEmitter->next;
    }
  }
  EXPECT_EQ(puffs, (std::vector<int>{17, 34, 51, 68}));
}

}  // namespace
