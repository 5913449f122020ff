// The smoke and star rings tanks own: a new emission overwrites the oldest
// slot, the shared jitter moves a particle by at most a pixel, stars cycle
// their frames and fade.
#include <gtest/gtest.h>

#include "game/battlefield/ParticleSparks.h"
#include "game/battlefield/ParticleStars.h"
#include "tests/battlefield/BattlefieldFixture.h"

namespace {

TEST_F(BattlefieldTest, FortyNinthPuffReplacesTheFirst) {
  GameApp& game = StartedGame();
  SmokeParticles smoke(&game);
  ASSERT_TRUE(smoke.Init());
  for (int i = 0; i < ParticleEmitter::kSlots; ++i) smoke.Emit(100 + i, 50, 16, -(i + 1));
  EXPECT_EQ(smoke.next, 0);
  smoke.Emit(10, 10, 16, -99);
  EXPECT_EQ(smoke.particles[0].value, -99);
  EXPECT_EQ(smoke.particles[1].value, -2);
  EXPECT_EQ(smoke.next, 1);
  // Centred on the point, give or take the pixel of jitter.
  for (int i = 1; i < ParticleEmitter::kSlots; ++i) {
    int dx = smoke.particles[i].x - (100 + i - 8), dy = smoke.particles[i].y - (50 - 8);
    EXPECT_TRUE(dx == 0 || dx == 1) << i;
    EXPECT_TRUE(dy == 0 || dy == 1) << i;
  }
}

TEST_F(BattlefieldTest, SmokeRisesAndThinsEverySecondFrame) {
  GameApp& game = StartedGame();
  SmokeParticles smoke(&game);
  ASSERT_TRUE(smoke.Init());
  smoke.Emit(40, 40, 16, -62);
  int y = smoke.particles[0].y;
  for (int i = 0; i < 10; ++i) EXPECT_TRUE(smoke.Age());
  EXPECT_EQ(smoke.particles[0].y, y - 5);
  EXPECT_EQ(smoke.particles[0].value, -67);
}

TEST_F(BattlefieldTest, StarsCycleEighteenFramesFadeAndRise) {
  GameApp& game = StartedGame();
  StarParticles stars(&game);
  ASSERT_TRUE(stars.Init());
  EXPECT_EQ(stars.count, 24);
  stars.Emit(60, 60, 2, -1);
  int y = stars.particles[0].y;
  int frames = 0;
  while (stars.Animate()) {
    stars.Rise();
    ++frames;
    ASSERT_LT(stars.frames[0], 18 << 16);
    ASSERT_LT(frames, 100);
  }
  // -1 falls by 4 a frame and dies below -250, on the 63rd, which is the
  // first to answer that no star is left.
  EXPECT_EQ(frames, 62);
  EXPECT_EQ(stars.particles[0].value, 0);
  EXPECT_EQ(stars.particles[0].y, y - 31);  // up on every other frame, from the first
}

}  // namespace
