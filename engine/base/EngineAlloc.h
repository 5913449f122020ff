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

// Who tells the user that an allocation failed ("Malloc failed: %d bytes").
// The platform layer installs its message box at start; until then the text
// goes to standard error. The reporter must not allocate through EngineAlloc.
using AllocFailureReporter = void (*)(const char* text);
void SetAllocFailureReporter(AllocFailureReporter reporter);
