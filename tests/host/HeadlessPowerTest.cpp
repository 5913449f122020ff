#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "host/common/PowerNoticeQueue.h"
#include "host/headless/HeadlessHost.h"

namespace {

using host::HeadlessHost;
using host::PowerNotice;
using host::PowerWait;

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
  EXPECT_EQ(h.WaitPowerNotice(-1, n), PowerWait::Stopped);
  h.ResetPowerWait();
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
  EXPECT_EQ(q.Taken(), 1u);
}

}  // namespace
