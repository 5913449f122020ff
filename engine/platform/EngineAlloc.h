// The engine's heap. A failed allocation tells the user in a message box and
// answers null; callers handle null.
#pragma once

#include <cstddef>

void* EngineAlloc(size_t size);
void EngineFree(void* block);

// For tests: the nth allocation from now fails (0 disarms), and the number of
// blocks handed out and not yet freed.
void FailEngineAllocNumber(int n);
long EngineAllocOutstanding();
