// The 29-byte head of a level file (and of the level image that starts a
// resume file): magic, sizes, the two definition counts, the mission goal,
// the map size and the tile colour shift.
#pragma once

#include <cstdint>

class File;

struct LevelHeader {
  static constexpr int kSize = 29;
  static constexpr uint16_t kVersion = 1;

  uint8_t magic[3] = {'P', 'Z', 'L'};
  uint16_t headerSize = kSize;
  uint16_t version = kVersion;
  uint16_t movableCount = 0;
  uint16_t staticCount = 0;
  uint16_t goalFlags = 0;
  uint16_t goalCount = 0;
  int32_t mapWidth = 0, mapHeight = 0;  // pixels
  int16_t tileShift[3] = {};            // red, green, blue; 0, 0, 0 none
};

// Field by field, little-endian; false on a short read or write. The reader
// takes the fields as they are: checking them is the level reader's work.
bool ReadLevelHeader(File& file, LevelHeader& header);
bool WriteLevelHeader(File& file, const LevelHeader& header);
