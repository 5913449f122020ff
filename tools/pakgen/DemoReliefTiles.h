// The relief tiles the level-loading screen reads for the ground map:
// "Images\img_final\relief_50px_jpg\rel%04d.jpg", one 50-pixel picture per
// tile number of TerrainTiles.h. Every material repeats every 50 pixels, so
// any two tiles that meet along an edge join without a seam.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

constexpr int kReliefTileSize = 50;
extern const char kDemoReliefFolder[];  // "Images\img_final\relief_50px_jpg\"
std::string DemoReliefMember(int tile);

// R, G, B rows of one tile; empty for a number without a picture.
std::vector<uint8_t> RenderReliefTile(int tile);
