#include "host/common/PowerNoticeQueue.h"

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
  const uint32_t start = clock_ ? clock_() : 0;
  PowerWait result = PowerWait::Timeout;
  for (;;) {
    if (stopped_) {
      result = PowerWait::Stopped;
      break;
    }
    if (!notices_.empty()) {
      notice = notices_.front();
      notices_.pop_front();
      ++taken_;
      result = PowerWait::Notice;
      break;
    }
    if (timeoutMs >= 0) {
      if (clock_) {
        if (clock_() - start >= static_cast<uint32_t>(timeoutMs)) break;
      } else if (std::chrono::steady_clock::now() >= realDeadline) {
        break;
      }
    }
    if (timeoutMs < 0 || clock_) {
      changed_.wait(lock);
    } else {
      changed_.wait_until(lock, realDeadline);
    }
  }
  --waiters_;
  lock.unlock();
  changed_.notify_all();  // Waiters() observers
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
  { std::lock_guard<std::mutex> lock(mutex_); }
  changed_.notify_all();
}

size_t PowerNoticeQueue::Pending() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return notices_.size();
}

uint64_t PowerNoticeQueue::Taken() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return taken_;
}

int PowerNoticeQueue::Waiters() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return waiters_;
}

}  // namespace host
