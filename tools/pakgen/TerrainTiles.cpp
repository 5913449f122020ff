/*
 * Turns a character map into relief tile numbers, and tile numbers back into their kind and
 * blocked quadrants. ChooseTiles first checks the map's shape and characters, then contact with
 * sand, and only then picks a tile for each place from its neighbours. Shape errors in water or
 * rock surface during that last pass, so a false return can leave cells partly filled. Choosing
 * and describing share kPatterns, which keeps the drawn shore and the blocked cells in agreement.
 */
#include "tools/pakgen/TerrainTiles.h"

#include <algorithm>
#include <cstdio>

namespace {

// Each base starts a group of 16 patterns, and the arithmetic on n - kWaterGrass relies on that
// even spacing.
constexpr int kWaterGrass = 112, kWaterSand = 128, kRockSand = 144, kOpenWater = 160;

// Blocked quadrants of pattern j; the three edge groups repeat them.
constexpr uint8_t kPatterns[16] = {
    kBottomRight,
    kBottomLeft | kBottomRight,
    kBottomLeft | kBottomRight,
    kBottomLeft,
    kTopRight | kBottomRight,
    kTopLeft | kTopRight | kBottomLeft,
    kTopLeft | kTopRight | kBottomRight,
    kTopLeft | kBottomLeft,
    kTopRight | kBottomRight,
    kTopLeft | kBottomLeft | kBottomRight,
    kTopRight | kBottomLeft | kBottomRight,
    kTopLeft | kBottomLeft,
    kTopRight,
    kTopLeft | kTopRight,
    kTopLeft | kTopRight,
    kTopLeft,
};

enum class Area { None, Water, Rock };

// Both water characters are one area, so a lake may have a grass shore on one side and a sand
// shore on the other.
Area AreaOf(char c) {
  if (c == '~' || c == 'w') return Area::Water;
  if (c == '^') return Area::Rock;
  return Area::None;
}

// Track, sand-shored water and rock count as sand because their tiles are drawn on it.
bool IsSandGround(char c) { return c == ':' || c == '-' || c == 'w' || c == '^'; }

// Repeatable noise: the same place and seed give the same value, so a map always gets the same
// tiles. The unsigned arithmetic wraps by design of the language.
uint32_t Hash(int a, int b, int seed) {
  uint32_t h = static_cast<uint32_t>(a) * 73856093u ^ static_cast<uint32_t>(b) * 19349663u ^
               static_cast<uint32_t>(seed) * 83492791u;
  h ^= h >> 13;
  h *= 0x5bd1e995u;
  return h ^ (h >> 15);
}

std::string At(int column, int row) {
  char text[40];
  std::snprintf(text, sizeof text, "tile (%d, %d)", column, row);
  return text;
}

}  // namespace

// Gaps such as 12..15 and 48 answer false and leave info untouched. 48 would be grass with no sand
// corner, which the plain grass tiles already cover.
bool DescribeTile(int n, TileInfo& info) {
  if (n >= 0 && n < 12) {
    info = {n < 4 ? TileKind::Grass : n < 8 ? TileKind::Sand : TileKind::Paving, 0, n % 4};
    return true;
  }
  if (n >= 16 && n < 32) return info = {TileKind::Road, n - 16, 0}, true;
  if (n >= 32 && n < 48) return info = {TileKind::Track, n - 32, 0}, true;
  if (n >= 49 && n < 64) return info = {TileKind::GrassSandCorners, n - 48, 0}, true;
  if (n >= kWaterGrass && n < kOpenWater) {
    // For 130 the group is 1 and j is 2: water on sand, with both lower quadrants blocked.
    const int group = (n - kWaterGrass) / 16, j = (n - kWaterGrass) % 16;
    const TileKind kinds[3] = {TileKind::WaterOnGrass, TileKind::WaterOnSand, TileKind::RockOnSand};
    info = {kinds[group], kPatterns[j], j};
    return true;
  }
  if (n == kOpenWater) return info = {TileKind::OpenWater, 15, 0}, true;
  return false;
}

std::vector<int> DefinedTiles() {
  std::vector<int> tiles;
  TileInfo info;
  for (int n = 0; n <= kOpenWater; ++n) {
    if (DescribeTile(n, info)) tiles.push_back(n);
  }
  return tiles;
}

int QuadrantMask(int n) {
  // Must come first: 160 - 112 is a multiple of 16, so the table lookup below would give open
  // water the mask of pattern 0.
  if (n == kOpenWater) return 15;
  if (n < kWaterGrass || n > kOpenWater) return 0;
  return kPatterns[(n - kWaterGrass) % 16];
}

bool ChooseTiles(const std::vector<std::string>& terrain, int columns, int rows, int seed,
                 std::vector<uint16_t>& cells, std::string& error) {
  if (static_cast<int>(terrain.size()) != rows) {
    error = "terrain has " + std::to_string(terrain.size()) + " rows, the map " +
            std::to_string(rows);
    return false;
  }
  // All rows are checked before any neighbour is read, since the later passes index the terrain by
  // columns and rows.
  for (int r = 0; r < rows; ++r) {
    if (static_cast<int>(terrain[r].size()) != columns) {
      error = "terrain row " + std::to_string(r) + " is not " + std::to_string(columns) + " wide";
      return false;
    }
    for (char c : terrain[r]) {
      if (std::string(".:#=-~w^").find(c) == std::string::npos) {
        error = std::string("unknown terrain character '") + c + "'";
        return false;
      }
    }
  }
  auto inside = [&](int c, int r) { return c >= 0 && c < columns && r >= 0 && r < rows; };
  // Grass-edged tiles beside sand would show a hard seam; plain grass blends.
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns; ++c) {
      if (terrain[r][c] != '~' && terrain[r][c] != '=') continue;
      // Diagonal neighbours count as touching; places off the map do not.
      for (int dr = -1; dr <= 1; ++dr) {
        for (int dc = -1; dc <= 1; ++dc) {
          if (inside(c + dc, r + dr) && IsSandGround(terrain[r + dr][c + dc])) {
            error = At(c, r) + ": '" + terrain[r][c] + "' touches sand (use 'w' or '-' there)";
            return false;
          }
        }
      }
    }
  }
  // Off the map the nearest tile goes on: areas reach the map's edge.
  auto kind = [&](int c, int r) {
    return terrain[std::clamp(r, 0, rows - 1)][std::clamp(c, 0, columns - 1)];
  };
  cells.assign(static_cast<size_t>(columns) * rows, 0);
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns; ++c) {
      const char here = terrain[r][c];
      const uint32_t hash = Hash(c, r, seed);
      uint16_t& cell = cells[static_cast<size_t>(r) * columns + c];
      const Area area = AreaOf(here);
      if (area != Area::None) {
        // A quadrant is blocked when the four tiles at its corner are of the area.
        int mask = 0;
        for (int q = 0; q < 4; ++q) {
          // Bit 0 of q means right and bit 1 means down, so 1 << q matches the Quadrant values: q
          // = 2 looks left and down and sets kBottomLeft.
          const int dc = (q & 1) ? 1 : -1, dr = (q & 2) ? 1 : -1;
          if (AreaOf(kind(c + dc, r)) == area && AreaOf(kind(c, r + dr)) == area &&
              AreaOf(kind(c + dc, r + dr)) == area) {
            mask |= 1 << q;
          }
        }
        if (mask == 0) {
          error = At(c, r) + ": the area is too thin to block a cell (make it two tiles wide)";
          return false;
        }
        // No pattern has two opposite quadrants. Without this test count would stay 0 and the
        // modulo below would divide by zero.
        if (mask == (kTopLeft | kBottomRight) || mask == (kTopRight | kBottomLeft)) {
          error = At(c, r) + ": the area meets itself only at a corner";
          return false;
        }
        // Only water has a tile with all four quadrants blocked. The middle of a 3 x 3 block of
        // rock ends here.
        if (mask == 15) {
          if (area == Area::Rock) {
            error = At(c, r) + ": rock is at most two tiles thick";
            return false;
          }
          cell = kOpenWater;
          continue;
        }
        // Patterns that appear twice alternate, so long shores do not repeat.
        int choices[2], count = 0;
        for (int j = 0; j < 16; ++j) {
          if (kPatterns[j] == mask) choices[count++] = j;
        }
        const int base = area == Area::Rock ? kRockSand : here == 'w' ? kWaterSand : kWaterGrass;
        cell = static_cast<uint16_t>(base + choices[hash % count]);
        continue;
      }
      if (here == '=' || here == '-') {
        // North, east, south, west, in the order of the join bits 1, 2, 4, 8.
        const int dc[4] = {0, 1, 0, -1}, dr[4] = {-1, 0, 1, 0};
        int mask = 0;
        for (int d = 0; d < 4; ++d) {
          const int nc = c + dc[d], nr = r + dr[d];
          // Beyond the map's edge a road goes on if it came straight from the opposite side. At
          // column 0 with road only to the east, both east and west join: mask 10, tile 26.
          const bool joins = inside(nc, nr) ? terrain[nr][nc] == here
                                            : inside(c - dc[d], r - dr[d]) &&
                                                  terrain[r - dr[d]][c - dc[d]] == here;
          if (joins) mask |= 1 << d;
        }
        cell = static_cast<uint16_t>((here == '=' ? 16 : 32) + mask);
        continue;
      }
      if (here == '.') {
        int mask = 0;
        for (int q = 0; q < 4; ++q) {
          const int dc = (q & 1) ? 1 : -1, dr = (q & 2) ? 1 : -1;
          const int around[3][2] = {{c + dc, r}, {c, r + dr}, {c + dc, r + dr}};
          // One sand neighbour marks each corner it touches: sand only to the east sets top right
          // and bottom right, mask 10, tile 58.
          for (const auto& a : around) {
            if (inside(a[0], a[1]) && IsSandGround(terrain[a[1]][a[0]])) mask |= 1 << q;
          }
        }
        cell = static_cast<uint16_t>(mask ? 48 + mask : hash % 4);
        continue;
      }
      // Only sand and paving are left here; the hash picks one of their four variants.
      cell = static_cast<uint16_t>((here == ':' ? 4 : 8) + hash % 4);
    }
  }
  return true;
}
