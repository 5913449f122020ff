/*
 * Forwards failure injection and the leak count to the engine's allocator.
 */
#include "tests/graphics/TestAllocator.h"

#include "engine/base/EngineAlloc.h"

void FailAllocationNumber(int n) { FailEngineAllocNumber(n); }

long OutstandingAllocations() { return EngineAllocOutstanding(); }
