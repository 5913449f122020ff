// Power notices waiting for the watcher thread, with the stop switch of
// host::System::StopPowerWait. Waits run on the real clock, or on a virtual
// one that the owner advances (then ClockAdvanced wakes a waiter whose time is
// up, and nobody else: the clock moves every millisecond).
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <vector>

#include "host/host.h"

namespace host {

class PowerNoticeQueue {
 public:
  // virtualClock null: timeouts are real milliseconds.
  explicit PowerNoticeQueue(std::function<uint32_t()> virtualClock = nullptr);

  void Push(const PowerNotice& notice);
  // Negative timeout: no limit.
  PowerWait Wait(int timeoutMs, PowerNotice& notice);
  void Stop();
  void Reset();
  void ClockAdvanced();

  size_t Pending() const;
  // Notices handed to waiters so far.
  uint64_t Taken() const;
  // Threads inside Wait at this moment.
  int Waiters() const;
  // Times a waiter woke up to find no notice, no stop and its time not up:
  // each one a thread switch for nothing.
  uint64_t IdleWakeups() const;

 private:
  struct Deadline {
    uint32_t start;
    uint32_t timeoutMs;
    bool woken;
  };
  bool Expired(const Deadline& d) const { return clock_() - d.start >= d.timeoutMs; }

  std::function<uint32_t()> clock_;
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<PowerNotice> notices_;
  bool stopped_ = false;
  uint64_t taken_ = 0;
  int waiters_ = 0;
  uint64_t idleWakeups_ = 0;
  // Waits with a timeout on the virtual clock. The count is read without the
  // lock: the clock moves before it is read and a waiter counts itself before
  // it reads the clock, so one of the two sees the other.
  std::vector<Deadline*> deadlines_;
  std::atomic<int> timedWaiters_{0};
};

}  // namespace host
