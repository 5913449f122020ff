// The running level over any file: read from level-file form into the
// application, and the resume file's image (the level, the level number, the
// counters, the player's start cell and every object's runtime state).
// GameApp's level and resume operations go through these with their files;
// the fuzz targets and benchmarks reach them over memory.
#pragma once

#include <cstdint>

#include "game/core/LevelReader.h"

class File;
class GameApp;

constexpr int kFirstLevel = 1;
constexpr int kLastLevel = 80;

// GameApp::ReadLevelBody with the reason of a failure and the header read.
// Objects read before a failure stay in the level registry.
LevelError ReadLevelImage(GameApp& app, File& file, bool scaling, LevelHeader& header);
// False at the first write that fails (a full buffer among them).
bool WriteResume(GameApp& app, File& file, int level);
// Objects read before a failure stay in the level registry; the counters,
// the start cell and the level change only when the whole file is good.
// The level number must be 1..80 and the start cell inside the map, or
// (-1, -1) for none. Resources are not loaded here.
LevelError ReadResume(GameApp& app, File& file, int32_t& level);
