#include "tests/graphics/TestAllocator.h"

#include <cstdlib>

#include "engine/platform/EngineAlloc.h"

namespace {
int failCountdown = 0;
long outstanding = 0;
}  // namespace

void FailAllocationNumber(int n) { failCountdown = n; }

long OutstandingAllocations() { return outstanding; }

void* EngineAlloc(size_t size) {
  if (failCountdown > 0 && --failCountdown == 0) return nullptr;
  void* block = std::malloc(size == 0 ? 1 : size);
  if (block) ++outstanding;
  return block;
}

void EngineFree(void* block) {
  if (!block) return;
  --outstanding;
  std::free(block);
}
