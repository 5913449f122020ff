/*
 * Paints a level into one R, G, B buffer, back to front: relief tiles first, then the static
 * objects, then the movable ones, so later drawing covers earlier. A tile number is rendered and
 * colour-shifted on first use and copied from a cache afterwards. Red outlines for blocked
 * quadrants go on right after their tile and so lie under the markers. Canvas refers to the same
 * buffer that the tile copy writes to directly.
 */
#include "tools/pakgen/LevelPreview.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "tools/pakgen/DemoPalette.h"
#include "tools/pakgen/DemoReliefTiles.h"
#include "tools/pakgen/LevelObjects.h"
#include "tools/pakgen/TerrainTiles.h"

namespace {

struct Canvas {
  int w, h;
  std::vector<uint8_t>& rgb;
  // Moves a pixel towards c by alpha/255: 100 towards 200 at alpha 51 gives 120, and 255 gives c
  // exactly. The bounds test lets callers draw across the picture's edges without clipping first.
  void Blend(int x, int y, DemoColour c, int alpha) {
    if (x < 0 || y < 0 || x >= w || y >= h || alpha <= 0) return;
    uint8_t* p = &rgb[(static_cast<size_t>(y) * w + x) * 3];
    p[0] = static_cast<uint8_t>(p[0] + (c.r - p[0]) * alpha / 255);
    p[1] = static_cast<uint8_t>(p[1] + (c.g - p[1]) * alpha / 255);
    p[2] = static_cast<uint8_t>(p[2] + (c.b - p[2]) * alpha / 255);
  }
  // A soft-edged disc or rounded box with an outline.
  void Marker(double cx, double cy, double rx, double ry, DemoColour fill, bool round) {
    // Two spare pixels on each side leave room for the outline, which fades out 1.5 pixels beyond
    // the rim.
    for (int y = static_cast<int>(cy - ry - 2); y <= cy + ry + 2; ++y) {
      for (int x = static_cast<int>(cx - rx - 2); x <= cx + rx + 2; ++x) {
        // Measured from the pixel's centre and scaled so that the rim lies at distance 1; rx and
        // ry must not be zero.
        const double dx = (x + 0.5 - cx) / rx, dy = (y + 0.5 - cy) / ry;
        const double d = round ? std::sqrt(dx * dx + dy * dy)
                               : std::max(std::fabs(dx), std::fabs(dy));
        const double edge = (d - 1) * std::min(rx, ry);  // pixels outside
        if (edge > 1.5) continue;
        // The outline is opaque up to half a pixel outside the rim and gone at 1.5. With a radius
        // of 21, d = 1.05 is 1.05 pixels outside, so cover is 114.
        const int cover = static_cast<int>(255 * std::clamp(1.5 - edge, 0.0, 1.0));
        if (edge > -1.2) {
          Blend(x, y, palette::kOutline, cover);
        } else {
          // dy runs from about -1 at the top to 1 at the bottom, so the amount passed to Shade
          // falls from near 70 to near -70.
          Blend(x, y, Shade(fill, static_cast<int>(-dy * 70)), 255);
        }
      }
    }
  }
};

// Keyed by object type id. Types without a case of their own, such as the house (12), fall to the
// roof red.
DemoColour MarkerColour(int type) {
  switch (type) {
    case 0: return palette::kArmyOliveLight;
    case 3: return palette::kEnemyOrange;
    case 4: return palette::kEnemyRed;
    case 5: return palette::kEnemyPurple;
    case 6: return palette::kEnemyGrey;
    case 7: return palette::kEnemyBlack;
    case 25: return palette::kGood;
    case 26: return palette::kAccent;
    case 24: return palette::kAccentLight;
    case 1: return palette::kWallBrick;
    case 2: return palette::kConcrete;
    case 9: return palette::kSteel;
    case 10: case 27: return palette::kGrassDark;
    case 11: return palette::kDirt;
    case 8: return palette::kGrassLight;
    case 16: case 18: return palette::kPanelLight;
    default: return palette::kRoofRed;
  }
}

// The loading screen's colour shift: hue, saturation and lightness deltas on
// a 0..255 scale, the hue wrapping.
void ShiftPixel(uint8_t* p, const int16_t shift[3]) {
  const double r = p[0] / 255.0, g = p[1] / 255.0, b = p[2] / 255.0;
  const double hi = std::max({r, g, b}), lo = std::min({r, g, b}), l = (hi + lo) / 2;
  double h = 0, sat = 0;
  // A grey pixel has no hue, and d would be zero; it keeps hue and saturation 0.
  if (hi > lo) {
    const double d = hi - lo;
    sat = l > 0.5 ? d / (2 - hi - lo) : d / (hi + lo);
    h = hi == r ? (g - b) / d + (g < b ? 6 : 0) : hi == g ? (b - r) / d + 2 : (r - g) / d + 4;
    h /= 6;
  }
  // The added 1 keeps the hue from going negative for shifts down to -256. Pure red shifted by 128
  // lands on 0.5 and comes out as (0, 255, 255).
  h = std::fmod(h + shift[0] / 256.0 + 1, 1.0);
  sat = std::clamp(sat + shift[1] / 255.0, 0.0, 1.0);
  const double light = std::clamp(l + shift[2] / 255.0, 0.0, 1.0);
  // q is the largest and m the smallest channel value of the new colour; each channel samples the
  // hue circle a third of a turn apart.
  const double q = light < 0.5 ? light * (1 + sat) : light + sat - light * sat, m = 2 * light - q;
  auto channel = [&](double t) {
    t = std::fmod(t + 1, 1.0);
    const double v = t < 1 / 6.0 ? m + (q - m) * 6 * t
                     : t < 0.5   ? q
                     : t < 2 / 3.0 ? m + (q - m) * (2 / 3.0 - t) * 6
                                   : m;
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255));
  };
  p[0] = channel(h + 1 / 3.0);
  p[1] = channel(h);
  p[2] = channel(h - 1 / 3.0);
}

}  // namespace

std::vector<uint8_t> RenderLevelPreview(const LevelData& level, bool showBlocked) {
  std::vector<uint8_t> rgb(static_cast<size_t>(level.width) * level.height * 3);
  Canvas canvas{level.width, level.height, rgb};
  std::map<int, std::vector<uint8_t>> tiles;
  for (int r = 0; r < level.rows; ++r) {
    for (int c = 0; c < level.columns; ++c) {
      const int n = level.tiles[static_cast<size_t>(r) * level.columns + c];
      // A tile that renders empty is cached too, so it is not asked for again.
      if (!tiles.count(n)) {
        tiles[n] = RenderReliefTile(n);
        if (level.shift[0] || level.shift[1] || level.shift[2]) {
          for (size_t i = 0; i + 2 < tiles[n].size(); i += 3) ShiftPixel(&tiles[n][i], level.shift);
        }
      }
      const std::vector<uint8_t>& tile = tiles[n];
      if (tile.empty()) continue;
      for (int y = 0; y < kReliefTileSize; ++y) {
        for (int x = 0; x < kReliefTileSize; ++x) {
          const int px = c * kReliefTileSize + x, py = r * kReliefTileSize + y;
          // The tile map may reach past the picture; this copy bypasses Blend and needs its own
          // bounds test.
          if (px >= level.width || py >= level.height) continue;
          const uint8_t* s = &tile[(y * kReliefTileSize + x) * 3];
          uint8_t* d = &rgb[(static_cast<size_t>(py) * level.width + px) * 3];
          d[0] = s[0], d[1] = s[1], d[2] = s[2];
        }
      }
      const int mask = QuadrantMask(n);
      for (int q = 0; q < 4 && showBlocked; ++q) {
        if (!(mask & (1 << q))) continue;
        // Bit 0 of q selects the right half and bit 1 the lower half: column 3, row 2, q = 3
        // starts at (175, 125).
        const int x0 = c * 50 + (q & 1) * 25, y0 = r * 50 + (q >> 1) * 25;
        for (int i = 1; i < 24; ++i) {
          canvas.Blend(x0 + i, y0 + 1, palette::kBad, 200);
          canvas.Blend(x0 + i, y0 + 23, palette::kBad, 200);
          canvas.Blend(x0 + 1, y0 + i, palette::kBad, 200);
          canvas.Blend(x0 + 23, y0 + i, palette::kBad, 200);
        }
      }
    }
  }
  for (const auto* list : {&level.statics, &level.movable}) {
    for (const LevelObject& o : *list) {
      const ObjectType* t = FindObjectType(o.type);
      if (!t || o.type == type::kPulseWave) continue;
      // A cell is 25 pixels and o.x, o.y is the top-left corner. A 2 x 2 object at (100, 100) is
      // centred on (125, 125) with half-size 22 after its inset.
      const double w = t->columns * 25.0, h = t->rows * 25.0;
      const double cx = o.x + w / 2, cy = o.y + h / 2;
      const bool round = o.type == 0 || (o.type >= 3 && o.type <= 7) || o.type == 25 ||
                         o.type == 10 || o.type == 27 || o.type == 24;
      const double inset = t->columns > 1 ? 3 : o.type == 24 ? 7 : 4;
      canvas.Marker(cx, cy, w / 2 - inset, h / 2 - inset, MarkerColour(o.type), round);
      // An indicated target gets its red dot after its own marker, which would otherwise hide it.
      if (o.levelByte & 1) canvas.Marker(cx, cy, 5, 5, palette::kBad, true);
    }
  }
  return rgb;
}
