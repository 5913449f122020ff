// A level in the level file's form, and the writer of its bytes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct LevelObject {
  uint8_t type = 0;
  int16_t x = 0, y = 0;  // top-left corner, pixels
  uint8_t levelByte = 0; // bit 0 indicated target, bit 1 ruin of one
  int32_t frame = 0;     // walls, hedgehogs, trees, bushes
  uint8_t bonusKind = 0;
  uint16_t interval = 165;  // spawn pads
  uint8_t counts[5] = {};
  int32_t pulseX = 0, pulseY = 0, pulseRadius = 0;
};

struct LevelData {
  uint16_t goalFlags = 0, goalCount = 0;
  int32_t width = 0, height = 0;
  int16_t shift[3] = {};
  std::string title;
  int columns = 0, rows = 0;    // tiles
  std::vector<uint16_t> tiles;  // columns x rows, row by row
  std::vector<LevelObject> movable, statics;
};

constexpr int kLevelHeaderSize = 29;
constexpr int kMapStride = 40;

std::vector<uint8_t> WriteLevelFile(const LevelData& level);
// Bytes one object's definition takes.
int DefinitionSize(const LevelObject& object);
