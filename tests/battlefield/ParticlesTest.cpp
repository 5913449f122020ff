// The particle rings: slot reuse and jitter, spark and star lifetimes, the
// shared pictures' reference counts in any order, and the weather emitters'
// frames and drift.
#include <memory>
#include <vector>

#include "engine/graphics/SpriteSet.h"
#include "engine/graphics/Surface.h"
#include "game/battlefield/ParticleEmitter.h"
#include "game/battlefield/ParticleSparks.h"
#include "game/battlefield/ParticleStars.h"
#include "game/battlefield/ParticleWeather.h"
#include "tests/battlefield/BattlefieldFixture.h"

namespace {

using ParticleTest = BattlefieldTest;

// A 16-bit picture cleared to black.
std::unique_ptr<Surface> BlackSurface(GameApp& game, int w, int h) {
  auto s = std::make_unique<Surface>(&game, kPixelFormat565, 16);
  // EXPECT is used because the ASSERT macros return without a value and cannot stand in a function
  // that returns a surface.
  EXPECT_TRUE(s->Create(w, h));
  s->Clear(0, 0, 0);
  return s;
}

// Reads a 16-bit word, so it suits the two-byte surfaces BlackSurface makes. The coordinates must
// lie inside the picture.
uint16_t PixelAt(Surface& s, int x, int y) { return s.View().WordRow(y)[x]; }

// Counts the words that are not zero. The targets start black, so each counted pixel was painted
// by the draw under test.
int LitPixels(Surface& s) {
  int lit = 0;
  for (int y = 0; y < s.Height(); ++y)
    for (int x = 0; x < s.Width(); ++x) lit += PixelAt(s, x, y) != 0;
  return lit;
}

TEST_F(ParticleTest, TheFortyNinthEmissionReplacesTheFirstAndJitterIsAtMostAPixel) {
  SparkParticles sparks(&Game());
  // Each slot gets its own position and value, slot i holding -10 - i, so a later look at a slot
  // tells which emission filled it.
  for (int i = 0; i < ParticleEmitter::kSlots; ++i) sparks.Emit(100 + 10 * i, 50, 2, -10 - i);
  // After kSlots emissions the ring is full and the write position is back at the first slot.
  EXPECT_EQ(sparks.next, 0);
  sparks.Emit(7, 9, 4, -200);
  EXPECT_EQ(sparks.next, 1);
  EXPECT_EQ(sparks.particles[0].value, -200);
  // The neighbour is untouched: slot 1 still holds -10 - 1 = -11.
  EXPECT_EQ(sparks.particles[1].value, -11);
  // (7, 9) less half the size, plus 0 or 1.
  EXPECT_GE(sparks.particles[0].x, 5);
  EXPECT_LE(sparks.particles[0].x, 6);
  EXPECT_GE(sparks.particles[0].y, 7);
  EXPECT_LE(sparks.particles[0].y, 8);
  // Slot 0 has been replaced, so the check starts at 1. Half the size of 2 is taken off, then 0 or
  // 1 is added: slot 5 was sent to 150 and lies at 149 or 150.
  for (int i = 1; i < ParticleEmitter::kSlots; ++i) {
    int dx = sparks.particles[i].x - (100 + 10 * i + -1);
    int dy = sparks.particles[i].y - (50 - 1);
    EXPECT_TRUE(dx == 0 || dx == 1) << i;
    EXPECT_TRUE(dy == 0 || dy == 1) << i;
  }
}

TEST_F(ParticleTest, EveryEmitterMovesTheOneSharedJitterCursor) {
  GameApp& game = Game();
  SparkParticles a(&game);
  SmokeParticles b(&game);
  // The ring size is set by hand because b is not initialised in this test.
  b.count = ParticleEmitter::kSlots;
  ParticleJitter& jitter = SharedParticleJitter();
  ASSERT_TRUE(jitter.Filled());
  const int start = jitter.Cursor();
  a.Emit(0, 0, 0, -1);
  b.Emit(0, 0, 0, -1);
  // An emission takes two values, one for x and one for y, so two emissions move the cursor by
  // four even though they come from different emitters.
  EXPECT_EQ(jitter.Cursor(), (start + 4) % ParticleJitter::kSize);
  // The cursor moves on before a value is read: a used start + 1 and start + 2, and b the next
  // two. With position and size 0, the stored coordinates are the jitter itself.
  EXPECT_EQ(b.particles[0].x, jitter.At(start + 3));
  EXPECT_EQ(b.particles[0].y, jitter.At(start + 4));
  for (int i = 0; i < ParticleJitter::kSize; ++i) {
    EXPECT_TRUE(jitter.At(i) == 0 || jitter.At(i) == 1) << i;
  }
}

TEST_F(ParticleTest, ADebrisSparkLivesThirtyNineFramesAndWobblesEverySixth) {
  GameApp& game = StartedGame();
  SparkParticles sparks(&game);
  ASSERT_TRUE(sparks.Init());
  // All four start with the same value, so they die on the same update and differ in nothing but
  // slot and jitter.
  for (int i = 0; i < 4; ++i) sparks.Emit(100, 100, 0, -96);
  // Jitter makes the exact start unknown beforehand, so it is recorded and later moves are
  // measured from it.
  std::vector<std::pair<int, int>> start;
  for (int i = 0; i < 4; ++i) start.push_back({sparks.particles[i].x, sparks.particles[i].y});

  // The first update sets the countdown back: the four step down, right, up, left.
  EXPECT_TRUE(sparks.Update());
  // Indexed by slot: the direction of a spark's step follows from the slot it sits in.
  const int moves[4][2] = {{0, 1}, {1, 0}, {0, -1}, {-1, 0}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(sparks.particles[i].x, start[i].first + moves[i][0]) << i;
    EXPECT_EQ(sparks.particles[i].y, start[i].second + moves[i][1]) << i;
  }
  // Between steps the sparks stand still but keep ageing, and Update goes on returning true while
  // one is alive. Steps fall on frames 1, 7, 13 and so on.
  for (int frame = 2; frame <= 6; ++frame) EXPECT_TRUE(sparks.Update()) << frame;
  EXPECT_EQ(sparks.particles[0].y, start[0].second + 1);  // still: no step on frames 2..6
  EXPECT_TRUE(sparks.Update());                            // frame 7 steps again
  EXPECT_EQ(sparks.particles[0].y, start[0].second + 2);

  for (int frame = 8; frame <= 38; ++frame) EXPECT_TRUE(sparks.Update()) << frame;
  // The thirty-ninth update ends the last spark. Its value has climbed from -96 to 0, the mark of
  // an empty slot, and Update reports that nothing is left to show.
  EXPECT_FALSE(sparks.Update());
  EXPECT_EQ(sparks.particles[3].value, 0);
}

TEST_F(ParticleTest, FreshSparksShowOnlyInOddSlots) {
  GameApp& game = StartedGame();
  SparkParticles sparks(&game);
  ASSERT_TRUE(sparks.Init());
  auto target = BlackSurface(game, 120, 40);
  sparks.Emit(20, 20, 0, -200);  // slot 0: fresh, even slot
  sparks.Emit(60, 20, 0, -200);  // slot 1: fresh, odd slot
  sparks.Emit(100, 20, 0, -60);  // slot 2: older, any slot shows
  // The sparks lie 40 pixels apart, so a probed pixel can be lit by no spark but its own.
  sparks.Draw(target.get(), 0, 0);
  EXPECT_EQ(PixelAt(*target, 20, 20), 0);
  EXPECT_NE(PixelAt(*target, 60, 20), 0);
  EXPECT_NE(PixelAt(*target, 100, 20), 0);
}

// A picture shared by any number of holders, loaded once by whoever needs it
// first, freed by the last real holder.
struct SharedImageStep {
  const char* name;
  // The complement lets holder 0 be released as well: ~0 is -1 and ~1 is -2, while a plain minus
  // sign could not tell 0 from -0.
  std::vector<int> acquire;  // holder index per step, negative: release of ~index
  bool imageAtEnd;
  int usersAtEnd;
};

class SharedImageOrder : public BattlefieldTest,
                         public ::testing::WithParamInterface<SharedImageStep> {};

// The loader is passed as a plain function pointer and can carry no state, so the counter lives
// outside it.
int loads = 0;
bool CountingLoad(GameApp*, Surface* s) {
  ++loads;
  return s->Create(4, 4);
}

TEST_P(SharedImageOrder, OnlyHoldersGiveThePictureBack) {
  GameApp& game = Game();
  SharedParticleImage shared;
  // Each holder owns one flag, which Acquire and Release take along with the call. The flag is
  // what makes a second Acquire, or a Release by someone who holds nothing, leave the count alone.
  bool holds[3] = {};
  // The counter is shared by all the orders that run, so each starts it afresh.
  loads = 0;
  // Traced for {0, 1, ~0, ~2}: the count goes 1, 2, 1 and stays at 1, because holder 2 never
  // acquired. The picture is still there for holder 1.
  for (int step : GetParam().acquire) {
    if (step >= 0) {
      EXPECT_TRUE(shared.Acquire(&game, holds[step], &CountingLoad));
    } else {
      shared.Release(holds[~step]);
    }
  }
  EXPECT_EQ(shared.Image() != nullptr, GetParam().imageAtEnd);
  EXPECT_EQ(shared.Users(), GetParam().usersAtEnd);
  EXPECT_LE(loads, 2);
  // Some of these holders have already let go; releasing them again must change nothing, and the
  // last real one frees the picture.
  for (bool& h : holds) shared.Release(h);
  EXPECT_EQ(shared.Image(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Orders, SharedImageOrder,
    ::testing::Values(
        SharedImageStep{"ReleaseWithoutAcquireKeepsIt", {0, ~1}, true, 1},
        SharedImageStep{"SecondInitOfOneHolderCountsOnce", {0, 0, ~0}, false, 0},
        SharedImageStep{"LastHolderFrees", {0, 1, ~0, ~1}, false, 0},
        SharedImageStep{"FirstHolderLeavesOthersServed", {0, 1, ~0, ~2}, true, 1},
        SharedImageStep{"ReleasedTwiceCountsOnce", {0, 1, ~1, ~1}, true, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ParticleTest, ASparkEmitterNeverInitialisedLeavesTheSharedPictureToTheOthers) {
  GameApp& game = StartedGame();
  auto idle = std::make_unique<SparkParticles>(&game);  // owner failed before Init
  auto first = std::make_unique<SparkParticles>(&game);
  ASSERT_TRUE(first->Init());
  auto second = std::make_unique<SparkParticles>(&game);
  ASSERT_TRUE(second->Init());
  // Three emitters exist but two count, since idle never acquired the picture. The count belongs
  // to the class, so emitters left over from elsewhere would show up here.
  EXPECT_EQ(SparkParticles::SharedImageUsers(), 2);
  // Destroying an emitter that holds nothing must not take a share away from the other two.
  idle.reset();
  ASSERT_NE(SparkParticles::SharedImage(), nullptr);
  first.reset();
  EXPECT_NE(SparkParticles::SharedImage(), nullptr);
  // Still drawable by the one left.
  auto target = BlackSurface(game, 40, 40);
  // This spark lands in slot 0, where a fresh one would stay hidden; -60 is old enough to show in
  // an even slot.
  second->Emit(20, 20, 0, -60);
  second->Draw(target.get(), 0, 0);
  EXPECT_NE(PixelAt(*target, 20, 20), 0);
  second.reset();
  EXPECT_EQ(SparkParticles::SharedImage(), nullptr);
  EXPECT_EQ(SparkParticles::SharedImageUsers(), 0);
}

TEST_F(ParticleTest, NarrowAndWideStarsSpreadAsFarAsTheirTables) {
  StarParticles stars(&Game());
  int minX = 1000, maxX = -1000, minWideX = 1000, maxWideX = -1000;
  // Two hundred emissions of each kind give both ends of each spread ample chance to turn up, so
  // the limits can be compared exactly.
  for (int i = 0; i < 200; ++i) {
    stars.Emit(0, 0, 0, -1);
    // Emitting has already moved next on, so the star just written is one slot back. Adding count
    // first keeps the remainder from going negative: with next at 0 and 24 slots this gives 23.
    int slot = (stars.next + stars.count - 1) % stars.count;
    minX = std::min(minX, stars.particles[slot].x);
    maxX = std::max(maxX, stars.particles[slot].x);
    stars.EmitWide(0, 0, 0, -1);
    slot = (stars.next + stars.count - 1) % stars.count;
    minWideX = std::min(minWideX, stars.particles[slot].x);
    maxWideX = std::max(maxWideX, stars.particles[slot].x);
  }
  EXPECT_EQ(minX, -6);
  EXPECT_EQ(maxX, -1);
  EXPECT_EQ(minWideX, -12);
  EXPECT_EQ(maxWideX, 8);
}

// A frame set whose frame array has a visible picture just before it and one
// just after, so a read outside either end would draw.
class GuardedFrames {
 public:
  explicit GuardedFrames(GameApp& game) {
    for (auto& s : pictures_) {
      s = std::make_unique<Surface>(&game, kPixelFormat565, 16);
      EXPECT_TRUE(s->Create(2, 2));
      s->Clear(255, 255, 255);
    }
    for (int i = 0; i < 4; ++i) slots_[i] = pictures_[i].get();
    // The set starts at the second slot, so frames[-1] and frames[2] are real white pictures. A
    // read one step too far lights pixels that the test can count.
    set.frames = slots_ + 1;
    set.frameCount = 2;
  }
  ~GuardedFrames() {
    // Members are destroyed in reverse order, so set goes after the pictures it points to.
    // Detaching it here leaves it no array to touch by then.
    set.frames = nullptr;
    set.frameCount = 0;
  }
  SpriteSet set;

 private:
  std::unique_ptr<Surface> pictures_[4];
  Surface* slots_[4] = {};
};

TEST_F(ParticleTest, StarsCycleEighteenFramesAndRiseEverySecondFrame) {
  GameApp& game = Game();
  GuardedFrames frames(game);
  StarParticles stars(&game);
  stars.set = &frames.set;  // the owner's set; not given back by this emitter
  ASSERT_TRUE(stars.Init());
  EXPECT_EQ(stars.count, 24);
  stars.Emit(100, 100, 0, -250);
  EXPECT_EQ(stars.frames[0], 0);
  std::vector<int> seen;
  // Each call adds 32768, half a frame in 16.16, so eighteen frames take 36 calls. After 35 the
  // counter stands at 17.5 frames, the next call wraps it to 0, and the last begins a new round.
  for (int i = 0; i < 37; ++i) {
    stars.Animate();
    seen.push_back(stars.frames[0]);
  }
  EXPECT_EQ(seen[0], 32768);
  EXPECT_EQ(seen[34], 17 * 65536 + 32768);
  EXPECT_EQ(seen[35], 0);
  EXPECT_EQ(seen[36], 32768);
  // The next star starts one frame on.
  stars.Emit(100, 100, 0, -100);
  EXPECT_EQ(stars.frames[1], 1 << 16);

  const int y = stars.particles[1].y;
  // The first and third calls move the star up a pixel and the second does nothing.
  stars.Rise();
  EXPECT_EQ(stars.particles[1].y, y - 1);
  stars.Rise();
  EXPECT_EQ(stars.particles[1].y, y - 1);
  stars.Rise();
  EXPECT_EQ(stars.particles[1].y, y - 2);
  stars.set = nullptr;
}

struct FrameRow {
  const char* name;
  int frame;
  bool drawn;
};

class RainFrames : public BattlefieldTest, public ::testing::WithParamInterface<FrameRow> {};

TEST_P(RainFrames, OnlyFramesOfTheSetAreDrawn) {
  GameApp& game = Game();
  GuardedFrames frames(game);
  RainParticles rain(&game);
  rain.set = &frames.set;
  // A positive life makes the slot count as in use; the remaining drops stay out of the picture.
  rain.drops[0].life = 5;
  rain.drops[0].x = 10 << 16;
  rain.drops[0].y = 10 << 16;
  rain.drops[0].frame = static_cast<int8_t>(GetParam().frame);
  auto target = BlackSurface(game, 20, 20);
  rain.Draw(target.get(), 0, 0);
  // Frame -1 or 2 would reach a white guard picture, so any lit pixel there means the range check
  // failed to stop it.
  EXPECT_EQ(LitPixels(*target) > 0, GetParam().drawn);

  SnowParticles snow(&game);
  snow.set = &frames.set;
  snow.flakes[0] = {10 << 16, 10 << 16, 5, static_cast<int8_t>(GetParam().frame), 0};
  auto other = BlackSurface(game, 20, 20);
  snow.Draw(other.get(), 0, 0);
  EXPECT_EQ(LitPixels(*other) > 0, GetParam().drawn);
}

INSTANTIATE_TEST_SUITE_P(Frames, RainFrames,
                         ::testing::Values(FrameRow{"BeforeTheFirst", -1, false},
                                           FrameRow{"First", 0, true}, FrameRow{"Last", 1, true},
                                           FrameRow{"PastTheLast", 2, false},
                                           FrameRow{"WrappedNegative", -128, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ParticleTest, RainDriftsByItsBandAndFadesAsItFalls) {
  GameApp& game = Game();
  GuardedFrames frames(game);
  RainParticles rain(&game);
  // Pixels per update in 16.16, one entry for each band: one to the left, none, one and two to the
  // right.
  const int32_t drift[4] = {-65536, 0, 65536, 2 * 65536};
  rain.set = &frames.set;
  rain.driftTable = drift;
  rain.driftBands = 4;
  rain.fallSpeed = 3 << 16;
  rain.lowestFrame = 0;
  rain.highestFrame = 1;
  for (int i = 0; i < 40; ++i) rain.Emit(100, 0, 80, 50, 30);
  for (int i = 0; i < ParticleEmitter::kSlots; ++i) {
    const RainParticles::Drop& d = rain.drops[i];
    // Forty drops do not fill the ring, so unused slots are passed over.
    if (d.life <= 0) continue;
    const int x = d.x >> 16;
    // Band and frame both follow from how far across the 80-pixel strip the drop starts. At x =
    // 150 the band is 50 * 4 / 80 = 2 and the frame 50 * 2 / 80 = 1.
    EXPECT_EQ(d.band, (x - 100) * 4 / 80) << i;
    EXPECT_EQ(d.frame, (x - 100) * 2 / 80) << i;
  }
  // A copy, because Update changes the drop in place.
  RainParticles::Drop before = rain.drops[1];
  ASSERT_GT(before.life, 0);
  rain.Update();
  EXPECT_EQ(rain.drops[1].y, before.y + (3 << 16));
  EXPECT_EQ(rain.drops[1].x, before.x + drift[before.band]);
  EXPECT_EQ(rain.drops[1].alpha, -1);
  EXPECT_EQ(rain.drops[1].life, before.life - 1);
}

TEST_F(ParticleTest, SnowEmitsOnEveryEighthCallAndCyclesItsFrames) {
  GameApp& game = Game();
  GuardedFrames frames(game);
  SnowParticles snow(&game);
  snow.set = &frames.set;
  for (int call = 0; call < 17; ++call) snow.Emit(0, 0, 100, 100, 50);
  // The three flakes sit in slots 1 to 3, so next names the slot filled last. The spark ring
  // differs: there it names the slot to fill next.
  EXPECT_EQ(snow.next, 3);  // calls 0, 8 and 16
  // The set has two frames, so successive flakes take 1, 0 and 1.
  EXPECT_EQ(snow.flakes[1].frame, 1);
  EXPECT_EQ(snow.flakes[2].frame, 0);
  EXPECT_EQ(snow.flakes[3].frame, 1);
  EXPECT_EQ(snow.flakes[1].life, 50);
  EXPECT_EQ(snow.flakes[1].phase, snow.startPhases[1] << 16);
}

// The position is scaled as (value - from) * count / (to - from), rounded down: 99 * 4 / 100 gives
// 3. An empty range or a count of 0 gives 0. In the wide case 30000 * 100001 is about 3.0 billion,
// beyond a signed 32-bit number, and the quotient is still 75000.
TEST(LerpIndex, ScalesIntoTheRangeAndRefusesEmptyOnes) {
  EXPECT_EQ(LerpIndex(150, 100, 200, 4), 2);
  EXPECT_EQ(LerpIndex(199, 100, 200, 4), 3);
  EXPECT_EQ(LerpIndex(150, 200, 200, 4), 0);
  EXPECT_EQ(LerpIndex(150, 100, 200, 0), 0);
  // A wide range does not overflow on the way.
  EXPECT_EQ(LerpIndex(30000, 0, 40000, 100001), 75000);
}

}  // namespace
