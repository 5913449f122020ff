// Power notices waiting for the watcher thread, with the stop switch of
// host::System::StopPowerWait. Waits run on the real clock, or on a virtual
// one that the owner advances (then ClockAdvanced wakes the waiters).
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>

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

 private:
  std::function<uint32_t()> clock_;
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<PowerNotice> notices_;
  bool stopped_ = false;
  uint64_t taken_ = 0;
  int waiters_ = 0;
};

}  // namespace host
