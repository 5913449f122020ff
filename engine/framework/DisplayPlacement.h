// Where the logical screen sits on the physical one. Pointer positions are
// mapped back through it, so it must describe exactly what is shown.
#pragma once

#include <cstdint>

struct DisplayPlacement {
  int logicalWidth = 0;
  int logicalHeight = 0;
  int left = 0;
  int top = 0;
  int shownWidth = 0;
  int shownHeight = 0;
  uint8_t scaled = 0;
};
