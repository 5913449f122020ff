/*
 * Hands each new size to the owning array, or frees it when appending fails.
 */
#include "engine/framework/DisplayModeList.h"

#include <new>

bool DisplayModeList::Append(int width, int height) {
  auto* mode = new (std::nothrow) DisplayModeSize{width, height};
  if (!mode) return false;
  if (modes_.Append(mode)) return true;
  delete mode;
  return false;
}
