// The archive's name hash: the classic PJW hash, but over bytes taken as
// signed, so bytes above 127 add a negative amount.
#pragma once

#include <cstddef>
#include <cstdint>

int32_t PjwHash(const char* text);
int32_t PjwHash(const char* text, size_t length);
