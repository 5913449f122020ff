/*
 * Passes power notices from pushing threads to waiting ones through a queue guarded by one mutex,
 * with one condition variable for every kind of change. A waiter checks for stop, then for a
 * notice, then its deadline, and does so again after each wake-up. With a virtual clock a timed
 * waiter sleeps without a real limit, so only ClockAdvanced can end its wait on time. Stop lasts
 * until Reset.
 */
#include "host/common/PowerNoticeQueue.h"

#include <algorithm>
#include <chrono>

namespace host {

PowerNoticeQueue::PowerNoticeQueue(std::function<uint32_t()> virtualClock)
    : clock_(std::move(virtualClock)) {}

void PowerNoticeQueue::Push(const PowerNotice& notice) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    notices_.push_back(notice);
  }
  changed_.notify_all();
}

PowerWait PowerNoticeQueue::Wait(int timeoutMs, PowerNotice& notice) {
  std::unique_lock<std::mutex> lock(mutex_);
  ++waiters_;
  const auto realDeadline = std::chrono::steady_clock::now() +
                            std::chrono::milliseconds(timeoutMs < 0 ? 0 : timeoutMs);
  const bool virtualTimeout = clock_ && timeoutMs >= 0;
  Deadline deadline{0, static_cast<uint32_t>(std::max(timeoutMs, 0)), false};
  if (virtualTimeout) {
    // The list points into this stack frame, so the loop below leaves by break, not return, to
    // reach the erase.
    deadlines_.push_back(&deadline);
    timedWaiters_.fetch_add(1);
    deadline.start = clock_();
  }
  PowerWait result = PowerWait::Timeout;
  for (bool woken = false;; woken = true) {
    // Stop goes before queued notices; those stay in the queue for a wait after Reset.
    if (stopped_) {
      result = PowerWait::Stopped;
      break;
    }
    // Looked at before the time, so a timeout of 0 still collects a notice already queued.
    if (!notices_.empty()) {
      notice = notices_.front();
      notices_.pop_front();
      ++taken_;
      result = PowerWait::Notice;
      break;
    }
    if (virtualTimeout) {
      // Unsigned subtraction survives a clock wrap: start 0xFFFFFFF0 and now 0x10 make 32 ms
      // elapsed.
      if (Expired(deadline)) break;
    } else if (timeoutMs >= 0 && std::chrono::steady_clock::now() >= realDeadline) {
      break;
    }
    if (woken) ++idleWakeups_;
    if (timeoutMs < 0 || clock_) {
      changed_.wait(lock);
    } else {
      changed_.wait_until(lock, realDeadline);
    }
  }
  if (virtualTimeout) {
    deadlines_.erase(std::find(deadlines_.begin(), deadlines_.end(), &deadline));
    timedWaiters_.fetch_sub(1);
  }
  --waiters_;
  return result;
}

void PowerNoticeQueue::Stop() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopped_ = true;
  }
  changed_.notify_all();
}

void PowerNoticeQueue::Reset() {
  std::lock_guard<std::mutex> lock(mutex_);
  stopped_ = false;
}

void PowerNoticeQueue::ClockAdvanced() {
  if (!clock_ || timedWaiters_.load() == 0) return;
  bool due = false;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    for (Deadline* d : deadlines_) {
      if (!d->woken && Expired(*d)) {
        d->woken = true;  // once: it may take a while to get the processor
        due = true;
      }
    }
  }
  if (due) changed_.notify_all();
}

size_t PowerNoticeQueue::Pending() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return notices_.size();
}

uint64_t PowerNoticeQueue::Taken() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return taken_;
}

uint64_t PowerNoticeQueue::IdleWakeups() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return idleWakeups_;
}

int PowerNoticeQueue::Waiters() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return waiters_;
}

}  // namespace host
