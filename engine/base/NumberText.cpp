/*
 * Formats on the stack; -2147483648 needs 12 bytes with its terminator.
 */
#include "engine/base/NumberText.h"

#include <cstdio>

String IntToString(int n) {
  char text[16];
  std::snprintf(text, sizeof text, "%d", n);
  return String(text);
}
