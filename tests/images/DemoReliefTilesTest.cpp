// The relief tiles: one 50-pixel picture for every tile number the campaign
// uses, joining without seams, with water and rock exactly where the edge
// tiles block the ground.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>
#include <utility>

#include "engine/graphics/ImageLoader.h"
#include "tests/images/ImageTestSupport.h"
#include "tools/pakgen/DemoArchive.h"
#include "tools/pakgen/DemoLevels.h"
#include "tools/pakgen/DemoReliefTiles.h"
#include "tools/pakgen/LevelBuild.h"
#include "tools/pakgen/TerrainTiles.h"

namespace {

constexpr int kSize = kReliefTileSize;

// Builds the campaign's levels anew on each call. A level that BuildLevel refuses is left out, so
// the result holds complete levels only.
std::vector<LevelData> Levels() {
  std::vector<LevelData> levels;
  for (const LevelDescription& d : CampaignDescriptions()) {
    LevelData level;
    std::string error;
    if (BuildLevel(d, level, error)) levels.push_back(level);
  }
  return levels;
}

// Tiles are stored row by row. The row is widened to size_t before the multiplication.
int Tile(const LevelData& l, int c, int r) { return l.tiles[static_cast<size_t>(r) * l.columns + c]; }

// Three bytes per pixel, row by row: with 50-pixel tiles, x 2 and y 1 is pixel 52, at byte 156.
// Coordinates must lie inside the tile.
const uint8_t* Px(const std::vector<uint8_t>& rgb, int x, int y) { return &rgb[(y * kSize + x) * 3]; }

// Adds up the three channel differences, from 0 for equal colours to 765 for black against white.
// The bytes are promoted to int, so a negative difference does not wrap.
int Diff(const uint8_t* a, const uint8_t* b) {
  return std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]);
}

class DemoReliefTilesTest : public ImageTest {};

TEST_F(DemoReliefTilesTest, EveryTileTheLevelsUseLoadsAtTheTileSize) {
  std::set<int> used;
  // The set keeps each tile number once, however many levels use it.
  for (const LevelData& level : Levels()) used.insert(level.tiles.begin(), level.tiles.end());
  std::map<std::string, std::vector<uint8_t>> files;
  for (const DemoMember& m : DemoMembers()) {
    if (m.name.rfind(kDemoReliefFolder, 0) == 0) files[m.name] = m.make();
  }
  Serve(files);
  for (int tile : used) {
    Surface* s = Keep(LoadImage(&app_, Name(DemoReliefMember(tile))));
    ASSERT_NE(s, nullptr) << "tile " << tile;
    EXPECT_EQ(s->Width(), kSize) << "tile " << tile;
    EXPECT_EQ(s->Height(), kSize) << "tile " << tile;
  }
}

// Across an edge between two tiles the colour changes no more than it does
// between two neighbouring columns inside either tile. Paving is laid in
// slabs: where it meets other ground its edge is meant to show.
TEST(DemoReliefTiles, NeighboursInTheLevelsJoinWithoutASeam) {
  // The pairs are ordered, left before right and upper before lower, because a tile's two opposite
  // edges differ. Sets drop the many repeats.
  std::set<std::pair<int, int>> across, down;
  for (const LevelData& l : Levels()) {
    for (int r = 0; r < l.rows; ++r) {
      for (int c = 0; c < l.columns; ++c) {
        if (c + 1 < l.columns) across.insert({Tile(l, c, r), Tile(l, c + 1, r)});
        if (r + 1 < l.rows) down.insert({Tile(l, c, r), Tile(l, c, r + 1)});
      }
    }
  }
  std::map<int, std::vector<uint8_t>> rgb;
  // Renders a tile on first use and keeps it. References into a std::map stay valid when entries
  // are added, which matters below, where two pictures are held at once.
  auto picture = [&](int tile) -> const std::vector<uint8_t>& {
    if (!rgb.count(tile)) rgb[tile] = RenderReliefTile(tile);
    return rgb[tile];
  };
  for (int vertical = 0; vertical < 2; ++vertical) {
    for (const auto& [first, second] : vertical ? down : across) {
      TileInfo one, two;
      ASSERT_TRUE(DescribeTile(first, one) && DescribeTile(second, two));
      // Skips a pair only when exactly one side is paving; two paving tiles must still join.
      if ((one.kind == TileKind::Paving) != (two.kind == TileKind::Paving)) continue;
      const auto &a = picture(first), &b = picture(second);
      long seam = 0, inside = 0;
      for (int i = 0; i < kSize; ++i) {
        // Turns the coordinates so that one loop serves both directions: along crosses the edge
        // and i runs beside it. For a vertical pair, along kSize - 1 is the upper tile's last row.
        auto at = [&](const std::vector<uint8_t>& p, int along) {
          return vertical ? Px(p, i, along) : Px(p, along, i);
        };
        seam += Diff(at(a, kSize - 1), at(b, 0));
        inside += Diff(at(a, kSize - 2), at(a, kSize - 1)) + Diff(at(b, 0), at(b, 1));
      }
      // The seam is one step per pixel and inside is the sum of the two steps beside it. The
      // allowance of 6 per pixel, 300 for a 50-pixel edge, keeps flat areas from failing on tiny
      // differences.
      EXPECT_LE(seam, inside + 6 * kSize)
          << (vertical ? "above " : "left ") << first << ", " << second;
    }
  }
}

bool Watery(const uint8_t* p) { return p[2] > p[0] + 30; }
// Rock is nearly grey, with channels less than 45 apart. Bluish grey could pass both tests, so
// water wins: 100, 110, 135 has a spread of 35 but 35 more blue than red, and is not rock.
bool Rocky(const uint8_t* p) {
  const int hi = std::max({p[0], p[1], p[2]}), lo = std::min({p[0], p[1], p[2]});
  return hi - lo < 45 && !Watery(p);
}

TEST(DemoReliefTiles, WaterAndRockLieOnTheBlockedQuadrants) {
  for (int tile = 112; tile <= 160; ++tile) {
    const std::vector<uint8_t> rgb = RenderReliefTile(tile);
    // Tiles 144 to 159 are tested as rock. The rest of the range, 112 to 143 and also 160, is
    // tested as water.
    const bool rock = tile >= 144 && tile < 160;
    for (int q = 0; q < 4; ++q) {
      // The shift binds before the &, so this reads bit q of the mask.
      const bool blocked = (QuadrantMask(tile) >> q & 1) != 0;
      // Bit 0 of q selects the right half and bit 1 the lower half, so q 2 is the lower left,
      // centred on 12, 37. The centres are those of 25-pixel halves.
      const int cx = (q & 1) ? 37 : 12, cy = (q & 2) ? 37 : 12;
      // Only a 7x7 patch around the centre is examined, which stays clear of the borders between
      // quadrants.
      for (int y = cy - 3; y <= cy + 3; ++y) {
        for (int x = cx - 3; x <= cx + 3; ++x) {
          const bool shown = rock ? Rocky(Px(rgb, x, y)) : Watery(Px(rgb, x, y));
          // Equality checks both directions: blocked ground must show the water or rock, and open
          // ground must not.
          ASSERT_EQ(shown, blocked) << "tile " << tile << " quadrant " << q << " at " << x << ", " << y;
        }
      }
    }
  }
}

}  // namespace
