// The checks every campaign level passes before it is written: sizes and
// list capacities, objects on free ground, a way from the player's start to
// everything the goal needs, goal and title that agree, and a resume image
// that fits its buffer.
#pragma once

#include <string>

#include "tools/pakgen/LevelWriter.h"

bool CheckLevel(const LevelData& level, std::string& reason);

// The game's pixel-to-cell mapping: an exact multiple 25k lands in cell k - 1.
int PixelToCell(int pixel);

// Bytes the level's resume image takes (level form, counters, states).
int ResumeImageSize(const LevelData& level);
constexpr int kResumeBuffer = 15000;
