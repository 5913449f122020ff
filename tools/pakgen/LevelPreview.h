// A level drawn from above as a picture: the relief tiles and a marker for
// each object, for looking at a level while designing it (pakgen --preview).
#pragma once

#include <cstdint>
#include <vector>

#include "tools/pakgen/LevelWriter.h"

// R, G, B rows, level.width x level.height. With showBlocked, the cells the
// ground blocks are outlined in red.
std::vector<uint8_t> RenderLevelPreview(const LevelData& level, bool showBlocked);
