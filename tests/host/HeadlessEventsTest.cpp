/*
 * Pins down the event loop and virtual clock of the headless host, along with its simulated device
 * settings. GetEvent hands out queued events first, then a posted quit, then a pending paint, then
 * timers, and it moves the clock forward to the next due timer when nothing else is waiting. A
 * driver callback can inject input at chosen virtual times before that jump. When no event, timer
 * or driver action is left, GetEvent returns false with a Quit event carrying kStallExitCode,
 * which several tests use as the end of their loop.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "host/headless/HeadlessHost.h"
#include "host/keys.h"

namespace {

using host::Event;
using host::EventType;
using host::HeadlessHost;

TEST(HeadlessClockTest, SleepAndAdvanceMoveTheVirtualClock) {
  HeadlessHost h;
  EXPECT_EQ(h.GetTickCount(), 0u);
  h.Sleep(500);
  EXPECT_EQ(h.GetTickCount(), 500u);
  h.AdvanceTime(25);
  EXPECT_EQ(h.GetTickCount(), 525u);
  h.Sleep(0);  // a yield takes no time
  EXPECT_EQ(h.GetTickCount(), 525u);
}

// A single Sleep(0) leaves the clock alone, yet a long run of them must move it, or a program
// polling the clock would hang here.
TEST(HeadlessClockTest, BusyYieldingLetsTimePass) {
  // A loop that waits for the clock with Sleep(0) must end.
  HeadlessHost h;
  uint32_t start = h.GetTickCount();
  int yields = 0;
  // The limit of 100000 yields makes a stuck clock fail the check below instead of looping
  // forever.
  while (h.GetTickCount() - start < 5 && yields < 100000) {
    h.Sleep(0);
    ++yields;
  }
  EXPECT_GE(h.GetTickCount() - start, 5u);
}

TEST(HeadlessTimerTest, GetEventJumpsToTheNextDueTimer) {
  HeadlessHost h;
  ASSERT_TRUE(h.SetTimer(1, 30));
  Event e;
  ASSERT_TRUE(h.GetEvent(e));
  EXPECT_EQ(e.type, EventType::Timer);
  EXPECT_EQ(e.timerId, 1u);
  // Nothing else is pending, so the clock goes from 0 straight to the due time, then to 60 for the
  // second period.
  EXPECT_EQ(h.GetTickCount(), 30u);
  ASSERT_TRUE(h.GetEvent(e));
  EXPECT_EQ(h.GetTickCount(), 60u);
}

TEST(HeadlessTimerTest, ElapsedPeriodsCoalesceIntoOneEvent) {
  HeadlessHost h;
  h.SetTimer(1, 10);
  // The clock is now past due time 10 by many periods, but the timer owes a single event. It is
  // delivered without moving the clock, and the next due time is counted from 1000, not from the
  // missed periods.
  h.AdvanceTime(1000);  // a hundred periods
  Event e;
  ASSERT_TRUE(h.GetEvent(e));
  EXPECT_EQ(e.type, EventType::Timer);
  EXPECT_EQ(h.GetTickCount(), 1000u);
  ASSERT_TRUE(h.GetEvent(e));
  EXPECT_EQ(e.type, EventType::Timer);
  EXPECT_EQ(h.GetTickCount(), 1010u);  // the next one waits a full period
  EXPECT_EQ(h.TimerEventCount(), 2u);
}

TEST(HeadlessTimerTest, EarliestTimerFirstAndKilledTimerIsSilent) {
  HeadlessHost h;
  h.SetTimer(7, 50);
  h.SetTimer(1, 20);
  Event e;
  ASSERT_TRUE(h.GetEvent(e));
  EXPECT_EQ(e.timerId, 1u);
  EXPECT_EQ(h.GetTickCount(), 20u);
  // The clock goes from 20 to 120, past timer 1's next due time of 40 and timer 7's of 50.
  h.AdvanceTime(100);  // both due now
  h.KillTimer(1);      // its event was due: it must not come
  ASSERT_TRUE(h.GetEvent(e));
  EXPECT_EQ(e.timerId, 7u);
  h.KillTimer(7);
  EXPECT_FALSE(h.HasTimers());
  // With no timers left and nothing queued, no later event is possible, so the wait ends as a
  // stall.
  EXPECT_FALSE(h.GetEvent(e));
  EXPECT_EQ(e.type, EventType::Quit);
  EXPECT_EQ(e.exitCode, host::kStallExitCode);
}

TEST(HeadlessTimerTest, SettingAgainRestartsThePeriod) {
  HeadlessHost h;
  h.SetTimer(1, 30);
  h.AdvanceTime(20);
  // The first setting was due at 30. Setting the same id again at 20 discards that and makes it
  // due at 20 + 30 = 50.
  h.SetTimer(1, 30);
  Event e;
  ASSERT_TRUE(h.GetEvent(e));
  EXPECT_EQ(h.GetTickCount(), 50u);
}

TEST(HeadlessEventTest, QueuedEventsThenQuitThenPaintThenTimers) {
  HeadlessHost h;
  // The timer and the paint are set up before the input, so arrival order alone would give a
  // different result from the one checked below.
  h.SetTimer(1, 1);
  h.InvalidateWindow();
  h.QueueKey(host::kVkLeft, true);
  h.QueueChar('a');
  Event e;
  ASSERT_TRUE(h.GetEvent(e));
  EXPECT_EQ(e.type, EventType::KeyDown);
  EXPECT_EQ(e.key, host::kVkLeft);
  ASSERT_TRUE(h.GetEvent(e));
  EXPECT_EQ(e.type, EventType::Char);
  EXPECT_EQ(e.character, static_cast<uint32_t>('a'));
  ASSERT_TRUE(h.GetEvent(e));
  EXPECT_EQ(e.type, EventType::Paint);
  ASSERT_TRUE(h.GetEvent(e));
  EXPECT_EQ(e.type, EventType::Timer);

  h.QueueKey(host::kVkRight, true);
  // The quit does not overtake the key queued before it; the key comes out first, and the next
  // call returns false with code 3.
  h.PostQuit(3);
  ASSERT_TRUE(h.GetEvent(e));  // posted before the quit is taken
  EXPECT_EQ(e.type, EventType::KeyDown);
  EXPECT_FALSE(h.GetEvent(e));
  EXPECT_EQ(e.type, EventType::Quit);
  EXPECT_EQ(e.exitCode, 3);
}

TEST(HeadlessEventTest, InvalidationsCoalesceIntoOnePaint) {
  HeadlessHost h;
  h.InvalidateWindow();
  h.InvalidateWindow();
  h.SetTimer(1, 5);
  Event e;
  ASSERT_TRUE(h.GetEvent(e));
  EXPECT_EQ(e.type, EventType::Paint);
  ASSERT_TRUE(h.GetEvent(e));
  EXPECT_EQ(e.type, EventType::Timer);
  // The counter records the requests, not the paints: two calls led to one Paint event.
  EXPECT_EQ(h.InvalidateCount(), 2);
}

TEST(HeadlessEventTest, StylusWordsCarryNegativeCoordinates) {
  HeadlessHost h;
  h.QueueStylus(EventType::StylusMove, -3, 700);
  Event e;
  ASSERT_TRUE(h.GetEvent(e));
  // The coordinates travel as 16-bit words, so -3 arrives as 0xFFFD and must be cast to int16_t to
  // get its sign back.
  EXPECT_EQ(static_cast<int16_t>(e.xWord), -3);
  EXPECT_EQ(static_cast<int16_t>(e.yWord), 700);
}

TEST(HeadlessEventTest, CreatingTheWindowQueuesItsFirstEvents) {
  HeadlessHost h;
  ASSERT_TRUE(h.CreateMainWindow("Brastle", "Brastle"));
  // The loop collects until GetEvent returns false. This host has no timers or driver, so that
  // happens as soon as the window's own events are used up.
  std::vector<EventType> types;
  Event e;
  while (h.GetEvent(e)) types.push_back(e.type);
  EXPECT_EQ(types, (std::vector<EventType>{EventType::Create, EventType::Activate,
                                           EventType::FocusGained, EventType::Paint}));
  EXPECT_EQ(e.exitCode, host::kStallExitCode);
  EXPECT_EQ(h.WindowTitle(), "Brastle");

  HeadlessHost failing;
  failing.SetWindowCreationFails(true);
  EXPECT_FALSE(failing.CreateMainWindow("Brastle", "Brastle"));
}

TEST(HeadlessEventTest, PostEventFromOtherThreads) {
  HeadlessHost h;
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&h, t] {
      for (int i = 0; i < 250; ++i) {
        Event e;
        e.type = EventType::Wake;
        // Thread number and sequence number share one value: thread 2, event 17 is sent as 2017
        // and split again with / 1000 and % 1000. This works while a thread sends fewer than 1000
        // events.
        e.character = static_cast<uint32_t>(t * 1000 + i);
        h.PostEvent(e);
      }
    });
  }
  for (auto& t : threads) t.join();
  int count = 0;
  // Starting at -1 lets the sequence number 0 pass the greater-than check.
  std::vector<int> last(4, -1);
  Event e;
  while (h.GetEvent(e)) {
    ASSERT_EQ(e.type, EventType::Wake);
    int t = static_cast<int>(e.character / 1000), i = static_cast<int>(e.character % 1000);
    EXPECT_GT(i, last[t]);  // each thread's events keep their order
    last[t] = i;
    ++count;
  }
  EXPECT_EQ(count, 1000);
}

TEST(HeadlessDriverTest, DriverActsAtVirtualTimesBeforeTimers) {
  HeadlessHost h;
  h.SetTimer(1, 1);
  std::vector<uint32_t> keyTimes;
  // The driver returns true when it has done something and false when it has nothing to do at this
  // time, which lets the clock move on to the next timer.
  h.SetDriver([&](HeadlessHost& host) {
    if (host.Now() == 100 || host.Now() == 250) {
      // After a key is queued the driver is asked again while the clock still reads 100 or 250.
      // Without this check it would queue keys at that instant without end.
      if (!keyTimes.empty() && keyTimes.back() == host.Now()) return false;
      keyTimes.push_back(host.Now());
      host.QueueKey(host::kVkUp, true);
      return true;
    }
    if (host.Now() >= 300) {
      host.PostQuit(0);
      return true;
    }
    return false;
  });
  int keys = 0, timers = 0;
  Event e;
  while (h.GetEvent(e)) {
    if (e.type == EventType::KeyDown) ++keys;
    if (e.type == EventType::Timer) ++timers;
  }
  EXPECT_EQ(e.exitCode, 0);
  EXPECT_EQ(keys, 2);
  EXPECT_EQ(keyTimes, (std::vector<uint32_t>{100, 250}));
  // The 1 ms timer fires at 1, 2 and so on up to 300. The event for 300 arrives with the jump to
  // that time, and the driver posts the quit on the following call.
  EXPECT_EQ(timers, 300);
}

TEST(HeadlessDriverTest, IdleDriverWithoutTimersStalls) {
  HeadlessHost h;
  int calls = 0;
  h.SetDriver([&](HeadlessHost&) {
    ++calls;
    return false;
  });
  Event e;
  EXPECT_FALSE(h.GetEvent(e));
  EXPECT_EQ(e.exitCode, host::kStallExitCode);
  // With no timer to move the clock, asking an idle driver again could not give a new answer, so
  // one call is enough.
  EXPECT_EQ(calls, 1);
}

TEST(HeadlessDeviceTest, OrientationChangeTurnsTheMetrics) {
  HeadlessHost h;
  int w = 0, ht = 0;
  h.GetScreenMetrics(w, ht);
  EXPECT_EQ(w, 240);
  EXPECT_EQ(ht, 320);
  h.SetOrientation(1);  // the user turned the device
  h.GetScreenMetrics(w, ht);
  EXPECT_EQ(w, 320);
  EXPECT_EQ(ht, 240);
  EXPECT_EQ(h.QueryDisplayOrientation(), 1);
  ASSERT_TRUE(h.SetDisplayOrientation(0));
  h.GetScreenMetrics(w, ht);
  EXPECT_EQ(w, 240);
  EXPECT_EQ(h.GetFrameBufferLayout().width, 240);
  Event e;
  ASSERT_TRUE(h.GetEvent(e));
  EXPECT_EQ(e.type, EventType::SettingChange);
  EXPECT_EQ(e.setting, host::kSettingChangeReset);
  // The log holds orientation changes asked for through SetDisplayOrientation; the turn made with
  // SetOrientation(1) is not in it.
  EXPECT_EQ(h.OrientationCalls(), std::vector<int>{0});
  EXPECT_FALSE(h.SetDisplayOrientation(3));

  h.SetOrientationApi(false);
  EXPECT_FALSE(h.HasOrientationApi());
  EXPECT_FALSE(h.SetDisplayOrientation(2));
}

TEST(HeadlessDeviceTest, ExistingInstanceIsRaised) {
  HeadlessHost h;
  EXPECT_FALSE(h.FindAndRaiseExistingWindow("Brastle", "Brastle"));
  h.SetExistingInstance(true);
  EXPECT_TRUE(h.FindAndRaiseExistingWindow("Brastle", "Brastle"));
  // The first lookup found no window and does not count as a raise.
  EXPECT_EQ(h.RaiseCount(), 1);
}

TEST(HeadlessDeviceTest, MessageBoxesAreRecordedNotShown) {
  HeadlessHost h;
  h.ShowMessageBox(u"", u"Malloc failed: 12 bytes");
  h.ShowMessageBox(u"Caption", u"Restoring 2.2 OK");
  ASSERT_EQ(h.MessageBoxes().size(), 2u);
  EXPECT_EQ(h.MessageBoxes()[1].caption, u"Caption");
  // MessageTexts returns the texts as narrow strings, without captions and in the order shown.
  EXPECT_EQ(h.MessageTexts(),
            (std::vector<std::string>{"Malloc failed: 12 bytes", "Restoring 2.2 OK"}));
}

TEST(HeadlessDeviceTest, IdentityIsSettable) {
  HeadlessHost h;
  int major = 0, minor = 0;
  h.GetOsVersion(major, minor);
  EXPECT_EQ(major, 5);
  EXPECT_EQ(minor, 2);
  EXPECT_EQ(h.GetOemInfo(), u"Brastle Desktop");
  h.SetOsVersion(4, 20);
  h.SetOemInfo(u"MotoQ");
  h.GetOsVersion(major, minor);
  EXPECT_EQ(minor, 20);
  EXPECT_EQ(h.GetOemInfo(), u"MotoQ");
  h.SendSystemKey(host::kVkF3, true);
  h.SendSystemKey(host::kVkF3, false);
  EXPECT_EQ(h.SystemKeys().size(), 2u);
  h.SetProgramPath("/opt/game/brastle");
  // The path is set with forward slashes and handed to the program with backslashes.
  EXPECT_EQ(h.GetProgramPath(), "\\opt\\game\\brastle");
}

}  // namespace
