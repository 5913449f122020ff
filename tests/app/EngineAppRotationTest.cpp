/*
 * Checks the view angle's turn between its rest positions, driven by a target state and fixed
 * steps. A turn counts in phase 0 and enters phase 3 on arrival, while a jump sets angle and phase
 * at once.
 */
#include "tests/app/AppFixture.h"

namespace {

TEST_F(AppTest, RotationRestsWithTheDefaults) {
  TestApp app;
  // Thirty updates are more than the 23 steps a full turn takes, so an unwanted turn would show.
  for (int i = 0; i < 30; ++i) app.Update();
  EXPECT_EQ(app.viewAngle, -23040);
  EXPECT_EQ(app.rotationPhase, 0);
  EXPECT_FALSE(app.IsRotating());
}

TEST_F(AppTest, RotationTurnsUpThenHoldsAtTheTarget) {
  TestApp app;
  app.SetRotationTarget(2, false);
  EXPECT_TRUE(app.IsRotating());
  // 46080 / 2048 = 22.5 steps: the 23rd passes 23039 and lands on 23040.
  for (int i = 0; i < 22; ++i) app.StepRotation();
  EXPECT_EQ(app.viewAngle, -23040 + 22 * 2048);
  EXPECT_EQ(app.rotationPhase, 0);
  // After 22 steps the angle is 22016; a full step would give 24064, so it is cut to the target.
  app.StepRotation();
  EXPECT_EQ(app.viewAngle, 23040);
  EXPECT_EQ(app.rotationPhase, 3);
  app.StepRotation();
  EXPECT_EQ(app.viewAngle, 23040);

  app.SetRotationTarget(1, false);
  for (int i = 0; i < 23; ++i) app.StepRotation();
  EXPECT_EQ(app.viewAngle, -23040);
}

TEST_F(AppTest, RotationJumpsStraightToTheTarget) {
  struct {
    int state, angle, phase;
  } cases[] = {{2, 23040, 3}, {1, -23040, 3}, {0, 0, 0}};
  for (const auto& c : cases) {
    TestApp app;
    app.SetRotationTarget(c.state, true);
    EXPECT_EQ(app.viewAngle, c.angle) << c.state;
    EXPECT_EQ(app.rotationPhase, c.phase) << c.state;
    EXPECT_EQ(app.IsRotating(), c.phase > 0) << c.state;
  }
}

}  // namespace
