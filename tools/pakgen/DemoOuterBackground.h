// The ground around a map smaller than the screen: 3 x 3 tiles of the
// ground tile size, the middle one tiling without seams, the ring around it
// a raised bank whose rim faces the map.
#pragma once

#include <cstdint>
#include <vector>

constexpr int kDemoOuterTile = 50;

// JPEG, 3 x kDemoOuterTile square.
std::vector<uint8_t> DemoOuterBackgroundJpeg();
