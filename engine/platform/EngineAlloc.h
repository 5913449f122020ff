// The engine's heap. A failed allocation tells the user in a message box and
// answers null; callers handle null.
#pragma once

#include <cstddef>

void* EngineAlloc(size_t size);
void EngineFree(void* block);
