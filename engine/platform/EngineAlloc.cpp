#include "engine/platform/EngineAlloc.h"

#include <cstdio>
#include <cstdlib>

#include "engine/platform/MessageBoxes.h"

void* EngineAlloc(size_t size) {
  void* block = std::malloc(size == 0 ? 1 : size);
  if (!block) {
    // Formatted on the stack: a String would allocate again and could recurse.
    char text[64];
    std::snprintf(text, sizeof text, "Malloc failed: %d bytes", static_cast<int>(size));
    ShowText(text);
  }
  return block;
}

void EngineFree(void* block) { std::free(block); }
