/*
 * Wraps malloc and free with a count of live blocks, a countdown that makes one chosen allocation
 * fail, and a replaceable failure report.
 */
#include "engine/base/EngineAlloc.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace {
std::atomic<int> failCountdown{0};
std::atomic<long> outstanding{0};
std::atomic<AllocFailureReporter> reporter{nullptr};

bool InjectedFailure() {
  int n = failCountdown.load(std::memory_order_relaxed);
  // A lost exchange reloads n, so concurrent calls each take their own number. Armed with 3, the
  // third call finds 1 and fails, leaving 0, which is disarmed.
  while (n > 0) {
    if (failCountdown.compare_exchange_weak(n, n - 1)) return n == 1;
  }
  return false;
}
}  // namespace

void* EngineAlloc(size_t size) {
  // malloc(0) may answer null, which would be reported as a failure.
  void* block = InjectedFailure() ? nullptr : std::malloc(size == 0 ? 1 : size);
  if (!block) {
    // Formatted on the stack: a String would allocate again and could recurse.
    char text[64];
    std::snprintf(text, sizeof text, "Malloc failed: %d bytes", static_cast<int>(size));
    if (AllocFailureReporter report = reporter.load()) {
      report(text);
    } else {
      std::fprintf(stderr, "%s\n", text);
    }
    return nullptr;
  }
  outstanding.fetch_add(1, std::memory_order_relaxed);
  return block;
}

void EngineFree(void* block) {
  // Null was never counted, so it must not lower the count.
  if (!block) return;
  outstanding.fetch_sub(1, std::memory_order_relaxed);
  std::free(block);
}

void FailEngineAllocNumber(int n) { failCountdown = n > 0 ? n : 0; }

long EngineAllocOutstanding() { return outstanding.load(); }

void SetAllocFailureReporter(AllocFailureReporter report) { reporter = report; }
