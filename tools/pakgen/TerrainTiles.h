// The relief tile numbers of the demo campaign and the choice of tile for a
// terrain map. Ground kinds are written one character per tile:
//   .  grass          :  sand           #  paving
//   =  road on grass  -  track on sand
//   ~  water, grass shore    w  water, sand shore    ^  rock on sand
// Water and rock block their cells. A blocked area is made of 2 x 2 cell
// squares around the tile corners where four tiles of the area meet, so its
// edge runs through tile centres, as the edge tiles 112..160 draw it.
//
// Tile numbers:
//   0..3    grass            4..7   sand           8..11  paving
//   16 + m  road, m = joins N 1, E 2, S 4, W 8
//   32 + m  sand track, joins as the road
//   48 + m  grass with sand corners, m = TL 1, TR 2, BL 4, BR 8 (49..63)
//   112 + j water on grass, 128 + j water on sand, 144 + j rock on sand,
//           j the pattern of blocked quadrants (see QuadrantMask)
//   160     open water, all four quadrants blocked
#pragma once

#include <cstdint>
#include <string>
#include <vector>

enum class TileKind {
  Grass,
  Sand,
  Paving,
  Road,
  Track,
  GrassSandCorners,
  WaterOnGrass,
  WaterOnSand,
  RockOnSand,
  OpenWater,
};

enum Quadrant : uint8_t { kTopLeft = 1, kTopRight = 2, kBottomLeft = 4, kBottomRight = 8 };

struct TileInfo {
  TileKind kind;
  int mask;     // road joins, sand corners or blocked quadrants
  int variant;  // noise seed: plain tiles and the repeated edge patterns
};

// False for a number the campaign gives no picture.
bool DescribeTile(int number, TileInfo& info);
std::vector<int> DefinedTiles();

// Blocked quadrants of a tile (Quadrant bits); 0 below 112.
int QuadrantMask(int number);

// Tile numbers row by row (columns x rows) for a terrain map. False with the
// reason when a row is short, a character unknown, or an area too thin or
// too wide for the edge tiles.
bool ChooseTiles(const std::vector<std::string>& terrain, int columns, int rows, int seed,
                 std::vector<uint16_t>& cells, std::string& error);
