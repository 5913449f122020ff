/*
 * Drives the power watcher through the headless host: a test starts it, queues a power notice or
 * moves the virtual clock, then reads g_power or the event queue. The watcher works alongside the
 * test, so results are awaited with bounded loops and a missing reaction fails instead of hanging.
 * The last test needs no watcher and sets the g_power fields by hand.
 */
#include "engine/platform/PowerWatch.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/platform/PlatformState.h"
#include "tests/platform/PlatformFixture.h"

namespace {

using PowerWatch = PlatformFixture;

TEST_F(PowerWatch, SuspendNoticeBlocksTheLoopUntilPowerReturns) {
  StartPowerWatch();
  ASSERT_TRUE(IsPowerWatchRunning());
  host_->QueuePowerNotice({1, host::kPowerStateSuspend});
  ASSERT_TRUE(host_->WaitPowerNoticesTaken(5000));
  // The notice may count as taken before the flag is set, so poll for it a limited number of
  // times.
  for (int i = 0; i < 1000 && !g_power.suspended; ++i) host_->Sleep(0);
  EXPECT_TRUE(g_power.suspended);
  EXPECT_TRUE(g_power.gdiRepaint);
  EXPECT_EQ(g_power.resumeCountdown, 500);

  host_->QueuePowerNotice({1, host::kPowerStateOn});
  ASSERT_TRUE(host_->WaitPowerNoticesTaken(5000));
  for (int i = 0; i < 1000 && g_power.suspended; ++i) host_->Sleep(0);
  EXPECT_FALSE(g_power.suspended);
  EXPECT_EQ(g_power.resumeCountdown, 500) << "the main thread counts it down";
  StopPowerWatch();
  EXPECT_FALSE(IsPowerWatchRunning());
}

TEST_F(PowerWatch, OtherTransitionsAreIgnored) {
  StartPowerWatch();
  // The state is the same suspend as above; only the first field differs, 2 instead of 1, and that
  // alone must make the watcher ignore it.
  host_->QueuePowerNotice({2, host::kPowerStateSuspend});
  ASSERT_TRUE(host_->WaitPowerNoticesTaken(5000));
  StopPowerWatch();
  EXPECT_FALSE(g_power.suspended);
}

TEST_F(PowerWatch, OlderSystemsPostAWakeAfterALongSleep) {
  host_->SetOsVersion(4, 10);
  StartPowerWatch();
  ASSERT_TRUE(IsPowerWatchRunning());
  auto waitForWatcher = [&] {
    // The clock may move only once the watcher is waiting, or the advance would not fall inside
    // the wait being tested.
    for (int i = 0; i < 5000 && host_->Power().Waiters() == 0; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_EQ(host_->Power().Waiters(), 1);
  };
  // Within one half-second wait nothing happens.
  waitForWatcher();
  host_->AdvanceTime(400);
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(host_->PendingEvents(), 0u);
  // The clock jumps as it does when the device wakes up.
  waitForWatcher();
  host_->AdvanceTime(5000);
  for (int i = 0; i < 5000 && host_->PendingEvents() == 0; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  StopPowerWatch();
  host::Event event;
  ASSERT_EQ(host_->PendingEvents(), 1u);
  ASSERT_TRUE(host_->GetEvent(event));
  EXPECT_EQ(event.type, host::EventType::Wake);
}

TEST_F(PowerWatch, StopWithoutAWatcherIsHarmless) {
  host_->SetPowerNotificationsAvailable(false);
  StartPowerWatch();
  EXPECT_FALSE(IsPowerWatchRunning());
  StopPowerWatch();
}

TEST_F(PowerWatch, RepaintModeEndsOnlyWhenAwakeAndCountedDown) {
  BeginGdiRepaint();
  g_power.suspended = true;
  // The first call is held back by the suspend, the second by a countdown of 1, and only the third
  // finds both conditions clear.
  EndGdiRepaint();
  EXPECT_TRUE(g_power.gdiRepaint);
  g_power.suspended = false;
  g_power.resumeCountdown = 1;
  EndGdiRepaint();
  EXPECT_TRUE(g_power.gdiRepaint);
  g_power.resumeCountdown = 0;
  EndGdiRepaint();
  EXPECT_FALSE(g_power.gdiRepaint);
}

}  // namespace
