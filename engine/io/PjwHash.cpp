/*
 * Hashes names byte by byte into a non-negative 31-bit value.
 */
#include "engine/io/PjwHash.h"

#include <cstring>

int32_t PjwHash(const char* text, size_t length) {
  uint32_t h = 0;
  for (size_t i = 0; i < length; ++i) {
    int32_t c = static_cast<int8_t>(text[i]);
    h = (h << 4) + static_cast<uint32_t>(c);
    // Folding these four bits down keeps h below 2^28, so the next shift loses nothing.
    uint32_t g = h & 0xF0000000u;
    if (g != 0) {
      h ^= g >> 24;
      h &= ~g;
    }
  }
  return static_cast<int32_t>(h & 0x7FFFFFFFu);
}

int32_t PjwHash(const char* text) { return text ? PjwHash(text, std::strlen(text)) : 0; }
