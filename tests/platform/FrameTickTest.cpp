/*
 * Sends timer messages at chosen virtual times and checks when FrameTick runs an application
 * frame, pauses, redraws or quits. The countdowns in g_power and the timer flag in g_platform
 * decide what a tick does, and the application records the calls it receives.
 */
#include <gtest/gtest.h>

#include "engine/platform/Display.h"
#include "engine/platform/MainWindowProc.h"
#include "engine/platform/PlatformState.h"
#include "tests/platform/PlatformFixture.h"

namespace {

class FrameTickTest : public PlatformFixture {
 protected:
  void SetUp() override {
    PlatformFixture::SetUp();
    ASSERT_TRUE(StartFrameTimer());
    // Pacing counts from this moment, so the first frame is due 30 ms later.
    g_platform.lastFrameTime = host_->Now();
  }
  // One timer message at the given virtual time.
  void TickAt(uint32_t time) {
    // The time is absolute and must not lie before the current one, or the unsigned difference
    // would wrap.
    host_->AdvanceTime(time - host_->Now());
    FrameTick();
  }
};

TEST_F(FrameTickTest, FramesRunAtMostEveryThirtyMilliseconds) {
  const struct {
    uint32_t time;
    // Total frames so far. The interval runs from the last frame actually drawn: after the late
    // one at 200 ms the next is due at 230, and missed frames are not made up.
    int framesAfter;
  } ticks[] = {{1, 0}, {29, 0}, {30, 1}, {31, 1}, {59, 1}, {60, 2}, {200, 3}, {229, 3}, {230, 4}};
  for (const auto& t : ticks) {
    TickAt(t.time);
    EXPECT_EQ(app_->frames, t.framesAfter) << "at " << t.time << " ms";
  }
}

TEST_F(FrameTickTest, WithoutPacingEveryTickIsAFrame) {
  app_->pacingOn = 0;
  for (uint32_t t = 1; t <= 5; ++t) TickAt(t);
  EXPECT_EQ(app_->frames, 5);
}

TEST_F(FrameTickTest, ATickAfterTheTimerWasKilledRunsNoFrame) {
  StopFrameTimer();
  TickAt(100);
  EXPECT_EQ(app_->frames, 0);
}

TEST_F(FrameTickTest, NothingRunsWhileSuspended) {
  g_power.suspended = true;
  TickAt(100);
  EXPECT_EQ(app_->frames, 0);
  EXPECT_EQ(app_->Joined(), "");
}

TEST_F(FrameTickTest, ResumeCountdownCountsTimerMessagesThenPausesAndRedraws) {
  g_power.resumeCountdown = 3;
  app_->fullRedraw = 0;
  TickAt(100);
  TickAt(200);
  EXPECT_EQ(g_power.resumeCountdown, 1);
  EXPECT_EQ(app_->Joined(), "");
  TickAt(300);
  EXPECT_EQ(g_power.resumeCountdown, 0);
  EXPECT_EQ(app_->Joined(), "Pause");
  EXPECT_EQ(g_power.redrawCountdown, 30);
  EXPECT_EQ(app_->fullRedraw, 1);
  EXPECT_EQ(app_->frames, 0) << "the countdown takes the place of frames";
  TickAt(400);
  EXPECT_EQ(app_->frames, 1);
}

TEST_F(FrameTickTest, PauseCountdownPausesOnTheNextFrame) {
  RequestPause();
  TickAt(10);
  EXPECT_EQ(app_->Joined(), "") << "not a paced frame yet";
  TickAt(30);
  EXPECT_EQ(app_->Joined(), "Pause");
  // -1 means that no countdown is running, so the frame at 60 ms does not pause again.
  EXPECT_EQ(g_power.pauseCountdown, -1);
  TickAt(60);
  EXPECT_EQ(app_->Joined(), "Pause");
}

TEST_F(FrameTickTest, RedrawCountdownForcesPortraitAfterThirtyFrames) {
  g_platform.displayReady = true;
  LoadDisplaySettingsApi();
  host_->SetOrientation(1);
  RequestRedraw();
  app_->fullRedraw = 0;
  uint32_t t = 0;
  // Runs 29 paced frames, one short of the countdown, so nothing may have happened yet.
  for (int frame = 1; frame < 30; ++frame) TickAt(t += 30);
  EXPECT_TRUE(host_->OrientationCalls().empty());
  EXPECT_EQ(app_->fullRedraw, 0);
  TickAt(t += 30);
  ASSERT_EQ(host_->OrientationCalls().size(), 1u);
  EXPECT_EQ(host_->OrientationCalls()[0], 0);
  EXPECT_EQ(app_->fullRedraw, 1);
  EXPECT_EQ(g_power.redrawCountdown, -1);
}

TEST_F(FrameTickTest, AQuitRequestIsServedAtTheNextFrame) {
  app_->quitRequest = 1;
  TickAt(30);
  EXPECT_EQ(app_->frames, 0);
  EXPECT_FALSE(g_platform.timerRunning);
  EXPECT_TRUE(QuitPosted());
}

}  // namespace
