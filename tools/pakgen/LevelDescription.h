// The campaign's levels as compact text: a header of keywords, a terrain map
// with one character per 50-pixel tile and an object map with one character
// per 25-pixel cell. The terrain map names ground kinds only; the tile
// numbers (edges, shores, road joins) follow from the neighbours.
//
//   level 3
//   title Night Patrol\Destroy all enemy tanks
//   goal all | count N | targets | count+targets N
//   size 400 300          map pixels (default: the terrain map's tiles)
//   shift 0 -90 60        colour shift of the tiles
//   pad A 200 2 1 0 0 0   spawn pad A: interval, Tank1..Tank5 counts
//   pulse 10 10 40        pulse wave: centre x, y and radius in pixels
//   terrain               then one line per tile row
//   objects               then one line per cell row
//   end
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct PadDescription {
  char mark = 0;
  int interval = 165;
  int counts[5] = {};
};

struct PulseDescription {
  int x = 0, y = 0, radius = 40;
};

struct LevelDescription {
  int number = 0;
  std::string title;
  uint16_t goalFlags = 0;
  uint16_t goalCount = 0;
  int width = 0, height = 0;  // pixels
  int16_t shift[3] = {};
  std::vector<std::string> terrain;  // tile rows
  std::vector<std::string> objects;  // cell rows
  std::vector<PadDescription> pads;
  std::vector<PulseDescription> pulses;
};

// Parses every "level ... end" block. On failure answers false with the
// line number and reason in error.
bool ParseLevelDescriptions(const std::string& text, std::vector<LevelDescription>& levels,
                            std::string& error);
