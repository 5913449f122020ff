/*
 * Tests how a watcher thread waits for power notices, on the headless host and on the bare
 * PowerNoticeQueue. A wait ends with a notice, a timeout or a stop; a negative timeout means no
 * time limit. Waits through the host are timed by its virtual clock, while the bare queue is timed
 * by real time. Most tests start a watcher, hold back until it is registered as a waiter, then
 * trigger the event that should end it and join before reading its result.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "host/common/PowerNoticeQueue.h"
#include "host/headless/HeadlessHost.h"

namespace {

using host::HeadlessHost;
using host::PowerNotice;
using host::PowerWait;

// Polls for up to 2000 sleeps of 1 ms so that a test acts after the watcher has begun to wait. It
// returns without a failure when no waiter shows up, so the caller's own checks have to notice
// that.
void WaitForWaiter(host::PowerNoticeQueue& q) {
  for (int i = 0; i < 2000 && q.Waiters() == 0; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

TEST(HeadlessPowerTest, NoticeReachesTheWatcher) {
  HeadlessHost h;
  EXPECT_TRUE(h.PowerNotificationsAvailable());
  PowerNotice received;
  PowerWait result = PowerWait::Error;
  std::thread watcher([&] { result = h.WaitPowerNotice(-1, received); });
  WaitForWaiter(h.Power());
  PowerNotice suspend;
  suspend.stateFlags = host::kPowerStateSuspend;
  h.QueuePowerNotice(suspend);
  // The join also orders memory: result and received are plain variables and may be read here only
  // because the watcher has finished.
  watcher.join();
  EXPECT_EQ(result, PowerWait::Notice);
  EXPECT_EQ(received.transition, 1u);
  EXPECT_EQ(received.stateFlags, host::kPowerStateSuspend);
  EXPECT_TRUE(h.WaitPowerNoticesTaken(10));
}

TEST(HeadlessPowerTest, TimeoutsRunOnTheVirtualClock) {
  HeadlessHost h;
  std::atomic<bool> done{false};
  PowerWait result = PowerWait::Error;
  std::thread watcher([&] {
    PowerNotice n;
    result = h.WaitPowerNotice(500, n);
    done = true;
  });
  WaitForWaiter(h.Power());
  // One millisecond short of the limit of 500, so the wait must still be running.
  h.AdvanceTime(499);
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  EXPECT_FALSE(done.load());  // real time passing does not end it
  h.AdvanceTime(1);
  watcher.join();
  EXPECT_EQ(result, PowerWait::Timeout);
}

TEST(HeadlessPowerTest, StopEndsCurrentAndLaterWaitsUntilReset) {
  HeadlessHost h;
  PowerWait result = PowerWait::Error;
  std::thread watcher([&] {
    PowerNotice n;
    result = h.WaitPowerNotice(-1, n);
  });
  WaitForWaiter(h.Power());
  h.StopPowerWait();
  watcher.join();
  EXPECT_EQ(result, PowerWait::Stopped);
  PowerNotice n;
  // A stop stays in force: a wait begun afterwards returns at once, even without a time limit,
  // until ResetPowerWait is called.
  EXPECT_EQ(h.WaitPowerNotice(-1, n), PowerWait::Stopped);
  h.ResetPowerWait();
  // A timeout of 0 asks without waiting, so it cannot hang if the reset works.
  EXPECT_EQ(h.WaitPowerNotice(0, n), PowerWait::Timeout);
}

TEST(PowerNoticeQueueTest, RealTimeTimeout) {
  host::PowerNoticeQueue q;
  PowerNotice n;
  auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(q.Wait(20, n), PowerWait::Timeout);
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(20));
  q.Push(n);
  EXPECT_EQ(q.Wait(20, n), PowerWait::Notice);
  // The earlier timeout took nothing from the queue, so the count is 1.
  EXPECT_EQ(q.Taken(), 1u);
}

// The headless clock moves every millisecond of a run: a waiter must sleep
// through that until its own time is up.
class ClockWakeupTest : public ::testing::TestWithParam<int> {};

TEST_P(ClockWakeupTest, ClockMovingWakesNoWaiterBeforeItsTime) {
  const int timeoutMs = GetParam();
  HeadlessHost h;
  std::atomic<bool> done{false};
  PowerWait result = PowerWait::Error;
  std::thread watcher([&] {
    PowerNotice n;
    result = h.WaitPowerNotice(timeoutMs, n);
    done = true;
  });
  WaitForWaiter(h.Power());
  // The clock advances 99 times by 1 ms, which leaves the waiter with a limit of 100 exactly one
  // step short.
  for (int ms = 1; ms < 100; ++ms) {
    h.AdvanceTime(1);
    // Time for a woken watcher to run and go back to sleep.
    if (ms % 10 == 0) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  EXPECT_FALSE(done.load());
  EXPECT_EQ(h.Power().IdleWakeups(), 0u);
  // A wait without a limit ends here by a stop, and the timed one by the hundredth millisecond.
  if (timeoutMs < 0) {
    h.StopPowerWait();
  } else {
    h.AdvanceTime(1);
  }
  watcher.join();
  EXPECT_EQ(result, timeoutMs < 0 ? PowerWait::Stopped : PowerWait::Timeout);
  EXPECT_EQ(h.Power().IdleWakeups(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Waits, ClockWakeupTest, ::testing::Values(-1, 100),
                         [](const ::testing::TestParamInfo<int>& info) {
                           // Test names may not contain a minus sign, so the parameter -1 is
                           // turned into a word.
                           return info.param < 0 ? std::string("WithoutLimit")
                                                 : std::string("WithTimeout");
                         });

TEST(HeadlessPowerTest, EveryTimedWaiterEndsAtItsOwnTime) {
  HeadlessHost h;
  std::atomic<int> ended{0};
  std::atomic<uint32_t> endedAt[2] = {{0}, {0}};
  auto wait = [&](int index, int timeoutMs) {
    PowerNotice n;
    EXPECT_EQ(h.WaitPowerNotice(timeoutMs, n), PowerWait::Timeout);
    endedAt[index] = h.Now();
    ++ended;
  };
  std::thread shorter(wait, 0, 30);
  std::thread longer(wait, 1, 60);
  for (int i = 0; i < 2000 && h.Power().Waiters() < 2; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // Both waits must be registered before the clock moves, so that both limits count from time 0.
  ASSERT_EQ(h.Power().Waiters(), 2);
  h.AdvanceTime(30);
  // The shorter waiter reads the clock after it wakes. Advancing again before it has done so could
  // make it record 60 instead of 30.
  for (int i = 0; i < 2000 && ended < 1; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_EQ(ended.load(), 1);
  h.AdvanceTime(30);
  shorter.join();
  longer.join();
  EXPECT_EQ(endedAt[0].load(), 30u);
  EXPECT_EQ(endedAt[1].load(), 60u);
}

}  // namespace
