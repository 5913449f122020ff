// Explosions: the level's budgets for debris and burnt patches, the sound
// rotation, when an explosion ends, its blue tint, and the vector helpers
// behind the debris directions.
#include <memory>
#include <string>
#include <vector>

#include "engine/graphics/Surface.h"
#include "engine/sound/SoundManager.h"
#include "game/battlefield/BurntGround.h"
#include "game/battlefield/Explosion.h"
#include "game/battlefield/ExplosionVectors.h"
#include "game/battlefield/ParticleSparks.h"
#include "game/core/SoundList.h"
#include "tests/battlefield/BattlefieldFixture.h"

namespace {

// Hands out an index per loaded name and notes the names played.
class RecordingSound : public SoundManager {
 public:
  using SoundManager::SoundManager;
  // The index returned is the name's position in the list, so PlayEffect can turn it back into a
  // name. Loading a name twice gives it two indexes.
  int32_t LoadOggEffect(const String& name) override {
    names.push_back(name.CStr());
    return static_cast<int32_t>(names.size()) - 1;
  }
  // An index outside the loaded names is noted as "?", so a wrong index shows up as a failed
  // comparison instead of an out-of-range read.
  int32_t PlayEffect(int32_t index, bool) override {
    played.push_back(index >= 0 && index < static_cast<int>(names.size()) ? names[index] : "?");
    return 1;
  }
  std::vector<std::string> names, played;
};

// Shared ground for the explosion tests. Hear is needed before Played, which reads through sound_,
// while Started and RunToEnd also work without any sound set up.
class ExplosionTest : public BattlefieldTest {
 protected:
  void TearDown() override {
    // Only what Hear lent the game is taken back; a started game keeps its own.
    if (game_ && sound_) {
      game_->soundManager = nullptr;
      game_->soundList = nullptr;
    }
    // Both objects were built with the game's pointer, so they are destroyed before the base class
    // tears down, and after the game has let go of them.
    list_.reset();
    sound_.reset();
    BattlefieldTest::TearDown();
  }

  // The game's effect names loaded into a recording sound manager.
  RecordingSound& Hear(GameApp& game) {
    sound_ = std::make_unique<RecordingSound>(&game);
    list_ = std::make_unique<SoundList>(&game);
    // The recorder is installed before the names are loaded, so that loading goes to it and the
    // indexes match its list.
    game.soundManager = sound_.get();
    game.soundList = list_.get();
    EXPECT_TRUE(list_->FillNames());
    for (int n = 0; n < list_->CountNames(); ++n) EXPECT_TRUE(list_->LoadNext(n));
    return *sound_;
  }

  // The played names without the folder.
  std::vector<std::string> Played() const {
    std::vector<std::string> out;
    // For a name without a folder find_last_of gives npos, and npos + 1 wraps to 0, which keeps
    // the whole name.
    for (const std::string& name : sound_->played) out.push_back(name.substr(name.find_last_of("\\/") + 1));
    return out;
  }

  // Starts at pixel (200, 150), the centre the position checks below expect. Sound is off by
  // default, which keeps the sound rotation where it is. The result of LoadResources is not
  // checked, as some tests run on a plain Game() and others on a started one.
  static std::unique_ptr<Explosion> Started(GameApp& game, int kind, bool sound = false) {
    auto e = std::make_unique<Explosion>(&game);
    e->LoadResources();
    e->StartAt(200, 150, kind, sound);
    return e;
  }

  // Updates until killed; the number of updates, or -1 past the limit.
  static int RunToEnd(Explosion& e, int limit = 400) {
    // Counting from 1 makes the result the number of Update calls made, including the one that set
    // FlagRemoved.
    for (int i = 1; i <= limit; ++i) {
      e.Update();
      if (e.Has(FlagRemoved)) return i;
    }
    return -1;
  }

  std::unique_ptr<RecordingSound> sound_;
  std::unique_ptr<SoundList> list_;
};

// The rotation is the program's, not the level's: the expectations start
// from wherever earlier explosions of this process left it.
TEST_F(ExplosionTest, SmallExplosionsRotateFourSoundsAndBigOnesTwo) {
  GameApp& game = Game();
  Hear(game);
  std::vector<std::unique_ptr<Explosion>> made;
  // Kinds 1 and 3 share the rotation of four and kind 2 has the rotation of two. Starting with 1,
  // 3, 2 puts the first big sound at index 2 of the played list.
  for (int kind : {1, 3, 2, 1, 2, 1, 2, 1}) made.push_back(Started(game, kind, true));
  // Silent ones do not move the rotation on.
  made.push_back(Started(game, 1, false));
  made.push_back(Started(game, 1, true));
  std::vector<std::string> played = Played();
  ASSERT_EQ(played.size(), 9u);
  // In "explosion0N.ogg" the nine letters and the zero fill indexes 0 to 9, so the digit sits at
  // index 10.
  const int small = played[0][10] - '0', big = played[2][10] - '0';
  ASSERT_GE(small, 0);
  ASSERT_LT(small, 4);
  ASSERT_TRUE(big == 4 || big == 5);
  // With small at 2, Small(0) to Small(5) name files 2, 3, 0, 1, 2, 3.
  auto Small = [&](int i) { return "explosion0" + std::to_string((small + i) % 4) + ".ogg"; };
  // Shifting to 0 or 1 before the modulo keeps the result at 4 or 5: with big at 5, Big(1) is 4 +
  // (1 + 1) % 2 = 4.
  auto Big = [&](int i) { return "explosion0" + std::to_string(4 + (big - 4 + i) % 2) + ".ogg"; };
  EXPECT_EQ(played, (std::vector<std::string>{Small(0), Small(1), Big(0), Small(2), Big(1), Small(3),
                                              Big(2), Small(4), Small(5)}));
}

TEST_F(ExplosionTest, WithoutASoundManagerNothingPlaysAndTheRotationStays) {
  GameApp& game = Game();
  Hear(game);
  Started(game, 1, true);
  // The fixture still owns the recorder, and this pointer lets the test put it back after the
  // silent stretch.
  RecordingSound* heard = sound_.get();
  game.soundManager = nullptr;
  Started(game, 1, true);
  Started(game, 1, true);
  game.soundManager = heard;
  Started(game, 1, true);
  std::vector<std::string> played = Played();
  ASSERT_EQ(played.size(), 2u);
  const int first = played[0][10] - '0';
  // The two explosions without a manager must not count, so the second sound heard directly
  // follows the first, with 3 wrapping to 0.
  EXPECT_EQ(played[1], "explosion0" + std::to_string((first + 1) % 4) + ".ogg");
}

TEST_F(ExplosionTest, TheFifthBigExplosionAtOnceThrowsNoDebris) {
  GameApp& game = Game();
  std::vector<std::unique_ptr<Explosion>> running;
  // The explosions stay in the vector without being updated, so all five are running at once when
  // the budget is checked.
  for (int i = 0; i < 5; ++i) running.push_back(Started(game, 2));
  for (int i = 0; i < 4; ++i) EXPECT_EQ(running[i]->debrisCount, 5) << i;
  EXPECT_EQ(running[4]->debrisCount, 0);
  EXPECT_EQ(game.bigExplosionCount, 4);
  // One ending frees its place for the next.
  EXPECT_GT(RunToEnd(*running[0]), 0);
  EXPECT_EQ(game.bigExplosionCount, 3);
  EXPECT_EQ(Started(game, 2)->debrisCount, 5);
}

TEST_F(ExplosionTest, PiecesTakeTheNextDirectionsAndStartAtTheCentre) {
  GameApp& game = Game();
  // Constructing an explosion is enough to have the direction table filled. This one is never
  // started, so the index read next is the last one used before any of this test's debris takes a
  // direction.
  Explosion made(&game);
  const int base = DebrisDirections::LastIndex();
  auto first = Started(game, 2);
  ASSERT_TRUE(DebrisDirections::Filled());
  for (int i = 0; i < 5; ++i) {
    // LastIndex is the direction used last, so the five pieces take base + 1 to base + 5.
    const FixedVector expected = DebrisDirections::At(base + 1 + i);
    EXPECT_EQ(first->debrisVelocity[i].x, expected.x) << i;
    EXPECT_EQ(first->debrisVelocity[i].y, expected.y) << i;
    EXPECT_EQ(first->debrisPosition[i].x, 200 << 16);
    EXPECT_EQ(first->debrisPosition[i].y, 150 << 16);
  }
  auto second = Started(game, 2);
  // The second explosion goes on where the first stopped, which makes its first piece number base
  // + 6.
  EXPECT_EQ(second->debrisVelocity[0].x, DebrisDirections::At(base + 6).x);
  first->Update();
  // One update moves a piece by exactly its velocity. Piece 2 was given direction base + 1 + 2.
  EXPECT_EQ(first->debrisPosition[2].x, (200 << 16) + DebrisDirections::At(base + 3).x);
}

TEST_F(ExplosionTest, BurntPatchesStopAtFourAndTheFlagStillSticks) {
  // The patches load their pictures from the demo archive.
  GameApp& game = StartedGame();
  std::vector<std::unique_ptr<Explosion>> running;
  // Even indexes are big and odd ones small, so both kinds draw on the same budget of four
  // patches.
  for (int i = 0; i < 5; ++i) running.push_back(Started(game, i % 2 ? 1 : 2));
  // Five updates are the fewest that lay a patch, as TheFirstPatchComesOnFrameFive shows.
  for (int frame = 0; frame < 5; ++frame)
    for (auto& e : running) e->Update();
  EXPECT_EQ(game.burntGroundCount, 4);
  EXPECT_EQ(game.levelObjects.Count(ObjectRegistry::Sprites), 4);
  for (auto& e : running) EXPECT_EQ(e->burntPatchDone, 1);
  // A patch that fades leaves room, but these explosions do not try again.
  game.burntGroundCount = 3;
  // The count was lowered by hand to open a place, so it is burntPatchDone that must hold these
  // explosions back.
  for (auto& e : running) e->Update();
  EXPECT_EQ(game.levelObjects.Count(ObjectRegistry::Sprites), 4);

  // Each patch lies centred on its explosion.
  WorldObject* patch = game.levelObjects.At(ObjectRegistry::Sprites, 0);
  ASSERT_NE(patch, nullptr);
  EXPECT_EQ(patch->GetTypeId(), BurntGround::kTypeId);
  // The rect is in 16.16 like the centre, so adding half the width needs no conversion.
  EXPECT_EQ(patch->rect.x + patch->rect.w / 2, 200 << 16);
  EXPECT_EQ(patch->rect.y + patch->rect.h / 2, 150 << 16);
}

TEST_F(ExplosionTest, TheFirstPatchComesOnFrameFive) {
  // The patches load their pictures from the demo archive.
  GameApp& game = StartedGame();
  auto e = Started(game, 1);
  for (int i = 0; i < 4; ++i) e->Update();
  EXPECT_EQ(game.burntGroundCount, 0);
  e->Update();
  EXPECT_EQ(game.burntGroundCount, 1);
}

// The two counts are game.explosionCount before the start and after a full run.
struct EndRow {
  const char* name;
  int kind;
  int explosionsBefore;
  int explosionsAfter;
};

class ExplosionEnd : public ExplosionTest, public ::testing::WithParamInterface<EndRow> {};

TEST_P(ExplosionEnd, TheLastFrameReleasesTheTankExplosionCountOfKindsOtherThanSmall) {
  GameApp& game = Game();
  game.explosionCount = GetParam().explosionsBefore;
  auto e = Started(game, GetParam().kind);
  // On a plain Game() a big explosion also ends at kLastFrame. It outlasts that frame in the
  // started game below, where it has sparks to wait for.
  EXPECT_EQ(RunToEnd(*e), Explosion::kLastFrame);
  EXPECT_EQ(game.explosionCount, GetParam().explosionsAfter);
  EXPECT_EQ(game.bigExplosionCount, 0);
}

// Small leaves the count at 2, while Big takes 2 to 1 and Blue takes 3 to 2. BlueNeverBelowZero
// starts at 0 and must stay there rather than go negative.
INSTANTIATE_TEST_SUITE_P(Kinds, ExplosionEnd,
                         ::testing::Values(EndRow{"Small", 1, 2, 2}, EndRow{"Big", 2, 2, 1},
                                           EndRow{"BlueNeverBelowZero", 3, 0, 0},
                                           EndRow{"Blue", 3, 3, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ExplosionTest, ABigExplosionLastsUntilItsLastSparkHasFaded) {
  GameApp& game = StartedGame();
  auto e = Started(game, 2);
  ASSERT_EQ(e->debrisCount, 5);
  ASSERT_NE(e->sparks[0], nullptr);
  // Update 30 is itself the first of the last spark's 39 frames, so its final one is update 30 +
  // 38 = 68.
  const int updates = RunToEnd(*e);
  // The last trail spark is made on update 30 and lives 39 frames.
  EXPECT_EQ(updates, 30 + 38);
  EXPECT_EQ(e->trailEmissions, 30);
  EXPECT_EQ(game.bigExplosionCount, 0);

  // Nothing is drawn past frame 39, though the explosion was still there.
  auto target = std::make_unique<Surface>(&game, kPixelFormat565, 16);
  ASSERT_TRUE(target->Create(400, 300));
  target->Clear(0, 0, 0);
  auto late = Started(game, 2);
  // The frame counter is 16.16, so this is frame 40, the first one past the last drawn frame.
  late->frame = 40 << 16;
  // Without debris the pieces cannot put pixels on the target, which leaves the explosion's own
  // picture as the thing tested.
  late->debrisCount = 0;
  late->Draw(target.get(), 0, 0);
  const uint16_t* words = target->View().Words();
  for (int i = 0; i < 400 * 300; ++i) ASSERT_EQ(words[i], 0) << i;
}

TEST_F(ExplosionTest, TheTrailHopsAboveTheFlightLine) {
  GameApp& game = StartedGame();
  auto e = Started(game, 2);
  ASSERT_EQ(e->debrisCount, 5);
  std::vector<int> lift;
  for (int n = 0; n < 30; ++n) {
    e->Update();
    // One spark is emitted per update, so the spark made by the n-th pass sits in slot n.
    const ParticleEmitter::Particle& spark = e->sparks[0]->particles[n];
    // Emission jitter is 0 or 1, and the spark has wobbled once by now at most.
    lift.push_back((e->debrisPosition[0].y >> 16) - spark.y);
  }
  // The lift rises from about 7 to about 15 halfway and falls back to about 8. The tolerance of 2
  // covers the jitter and the wobble.
  EXPECT_NEAR(lift[0], 7, 2);
  EXPECT_NEAR(lift[15], 15, 2);
  EXPECT_NEAR(lift[29], 8, 2);
  // Slot 29 would hold a thirtieth spark, so a value of 0 shows that the second trail stopped
  // short of it.
  EXPECT_EQ(e->sparks[1]->particles[29].value, 0);  // the others make 29
}

TEST_F(ExplosionTest, ABlueExplosionIsTheSmallFrameTintedBlue) {
  GameApp& game = StartedGame();
  auto plain = Started(game, 1);
  auto blue = Started(game, 3);
  ASSERT_NE(blue->smallSet, nullptr);
  // Returns the sum of one channel (0 red, 1 green, 2 blue) over the 40 x 40 pixels around the
  // explosion's centre. The area is the same for each call, so sums compare as averages would.
  auto Mean = [&](Explosion& e, int channel) {
    auto s = std::make_unique<Surface>(&game, kPixelFormat565, 16);
    EXPECT_TRUE(s->Create(400, 300));
    s->Clear(0, 0, 0);
    // Setting the frame by hand compares both explosions at the same point of the animation.
    e.frame = 4 << 16;
    e.Draw(s.get(), 0, 0);
    long sum = 0;
    for (int y = 130; y < 170; ++y)
      for (int x = 180; x < 220; ++x) {
        uint16_t p = s->View().WordRow(y)[x];
        // Red and blue have 5 bits and green has 6, so doubling the first two gives them nearly
        // the same range: 31 x 2 = 62 against 63.
        sum += channel == 0 ? (p >> 11) * 2 : channel == 1 ? (p >> 5) & 63 : (p & 31) * 2;
      }
    return sum;
  };
  EXPECT_GT(Mean(*plain, 0), Mean(*plain, 2));
  EXPECT_GT(Mean(*blue, 2), Mean(*blue, 0));
  EXPECT_GT(Mean(*blue, 2), 0);
}

TEST_F(ExplosionTest, ARestoredExplosionPlaysAgainWithoutDebris) {
  GameApp& game = Game();
  auto e = std::make_unique<Explosion>(&game);
  MemoryFile in;
  // A saved explosion starts with its flags. The 2 comes back as the kind, and the closing 1 keeps
  // the restored explosion from laying another patch.
  ASSERT_TRUE(Fill(in, Record().I32(FlagSprite | FlagOverlay).I32(0).I32(0).U8(2).U8(1).bytes()));
  ASSERT_TRUE(e->ReadState(in));
  EXPECT_EQ(e->kind, 2);
  EXPECT_EQ(e->debrisCount, 0);
  EXPECT_EQ(RunToEnd(*e), Explosion::kLastFrame);
  EXPECT_EQ(game.burntGroundCount, 0);  // its patch was laid before the save
}

TEST(FixedSqrt, RoundsHalfAwayFromZero) {
  EXPECT_EQ(FixedSqrt(4 << 16), 2 << 16);
  EXPECT_EQ(FixedSqrt(2 << 16), 92682);  // 1.41421356 x 65536 = 92681.9
  EXPECT_EQ(FixedSqrt(0), 0);
  // The smallest positive value is 1/65536, whose root is 1/256, or 256 in 16.16.
  EXPECT_EQ(FixedSqrt(1), 256);
}

TEST(VectorLength, LongVectorsAreMeasuredScaledDown) {
  EXPECT_EQ(VectorLength({3 << 16, -(4 << 16)}), 5 << 16);
  // 300 x 400 would overflow the squares; scaled by 128 it is still 500.
  EXPECT_NEAR(VectorLength({300 << 16, 400 << 16}), 500 << 16, 128 * 2);
}

struct NormalizeRow {
  const char* name;
  FixedVector in;
  FixedVector out;
};

class Normalize : public ::testing::TestWithParam<NormalizeRow> {};

TEST_P(Normalize, GivesAUnitVectorOrLeavesAShortOneAlone) {
  FixedVector v = GetParam().in;
  VectorNormalize(v);
  EXPECT_NEAR(v.x, GetParam().out.x, 32);
  EXPECT_NEAR(v.y, GetParam().out.y, 32);
}

// A 3-4-5 vector becomes 0.6 and 0.8, which are 39322 and 52429 in 16.16. {40, 30} has length 50,
// below the shortest length that is normalized, and stays as it is, while 256 is just long enough.
INSTANTIATE_TEST_SUITE_P(
    Vectors, Normalize,
    ::testing::Values(NormalizeRow{"Axis", {7 << 16, 0}, {65536, 0}},
                      NormalizeRow{"ThreeFourFive", {-(3 << 16), 4 << 16}, {-39322, 52429}},
                      NormalizeRow{"Zero", {0, 0}, {0, 0}},
                      NormalizeRow{"ShorterThanAPixelFraction", {40, 30}, {40, 30}},
                      NormalizeRow{"JustLongEnough", {256, 0}, {65536, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

struct LengthRow {
  const char* name;
  int32_t length;
  FixedVector out;
};

class DivideByLength : public ::testing::TestWithParam<LengthRow> {};

TEST_P(DivideByLength, ALengthWithNoWholeDivisorLeavesTheVector) {
  FixedVector v{200, -100};
  VectorDivideByLength(v, GetParam().length);
  EXPECT_EQ(v.x, GetParam().out.x);
  EXPECT_EQ(v.y, GetParam().out.y);
}

// A length of 256 is 1/256 in 16.16, so dividing by it multiplies by 256: 200 becomes 51200 and
// -100 becomes -25600. One step less, 255, already leaves the vector alone, and so does a negative
// length.
INSTANTIATE_TEST_SUITE_P(
    Lengths, DivideByLength,
    ::testing::Values(LengthRow{"One", 1, {200, -100}}, LengthRow{"JustUnder", 255, {200, -100}},
                      LengthRow{"Negative", -65536, {200, -100}},
                      LengthRow{"SmallestDivisor", 256, {51200, -25600}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ExplosionTest, DebrisDirectionsAreTwoPixelsLongWithNoZeroComponent) {
  Explosion e(&Game());
  ASSERT_TRUE(DebrisDirections::Filled());
  for (int i = 0; i < DebrisDirections::kCount; ++i) {
    FixedVector v = DebrisDirections::At(i);
    EXPECT_NE(v.x, 0) << i;
    EXPECT_NE(v.y, 0) << i;
    // The tolerance of 128 is 1/512 of a pixel, on a length of two pixels.
    EXPECT_NEAR(VectorLength(v), 2 << 16, 2 << 6) << i;
  }
}

}  // namespace
