#include "tools/pakgen/DemoReliefTiles.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "tools/pakgen/DemoContent.h"
#include "tools/pakgen/DemoPalette.h"
#include "tools/pakgen/ImageWriters.h"
#include "tools/pakgen/TerrainTiles.h"
#include "tools/pakgen/ZipWriter.h"

const char kDemoReliefFolder[] = "Images\\img_final\\relief_50px_jpg\\";

std::string DemoReliefMember(int tile) {
  char name[80];
  std::snprintf(name, sizeof name, "%srel%04d.jpg", kDemoReliefFolder, tile);
  return name;
}

namespace {

constexpr int kSize = kReliefTileSize;
constexpr double kPi = 3.14159265358979323846;

struct Colour {
  double r, g, b;
};

Colour C(DemoColour c) { return {double(c.r), double(c.g), double(c.b)}; }
Colour Lerp(Colour a, Colour b, double t) {
  t = std::clamp(t, 0.0, 1.0);
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}
Colour Scale(Colour a, double k) { return {a.r * k, a.g * k, a.b * k}; }
double Smooth(double a, double b, double x) {
  const double t = std::clamp((x - a) / (b - a), 0.0, 1.0);
  return t * t * (3 - 2 * t);
}

uint32_t Hash(uint32_t a, uint32_t b, uint32_t c) {
  uint32_t h = a * 0x9E3779B1u ^ (b + 0x7F4A7C15u) * 0x85EBCA77u ^ (c + 0x165667B1u) * 0xC2B2AE3Du;
  h ^= h >> 15;
  h *= 0x2C1B3C6Du;
  h ^= h >> 12;
  return h;
}

// Value noise on an n x n lattice over one tile, wrapping: it repeats every
// tile, so neighbours see the same values across their shared edge.
double Lattice(int n, int seed, double x, double y) {
  const double u = x / kSize * n, v = y / kSize * n;
  const int i = static_cast<int>(std::floor(u)), j = static_cast<int>(std::floor(v));
  const double fu = u - i, fv = v - j;
  auto value = [&](int a, int b) {
    return (Hash(((a % n) + n) % n, ((b % n) + n) % n, seed) & 0xFFFF) / 65535.0;
  };
  const double su = fu * fu * (3 - 2 * fu), sv = fv * fv * (3 - 2 * fv);
  const double top = value(i, j) + (value(i + 1, j) - value(i, j)) * su;
  const double bottom = value(i, j + 1) + (value(i + 1, j + 1) - value(i, j + 1)) * su;
  return top + (bottom - top) * sv;
}

// Octaves whose lattices divide the tile: 0..1.
double Fbm(int seed, double x, double y) {
  return 0.45 * Lattice(2, seed, x, y) + 0.3 * Lattice(5, seed + 1, x, y) +
         0.17 * Lattice(10, seed + 2, x, y) + 0.08 * Lattice(25, seed + 3, x, y);
}

// Zero on the tile's border: a variant's own detail never reaches an edge.
double Window(double x, double y) { return std::sin(kPi * x / kSize) * std::sin(kPi * y / kSize); }

// Fine noise of a variant, faded out towards the edges.
double VariantNoise(int variant, double x, double y) {
  return (Fbm(100 + variant * 7, x, y) - 0.5) * Window(x, y);
}

Colour Grass(double x, double y, int variant) {
  const double large = Fbm(11, x, y) + 1.2 * VariantNoise(variant, x, y);
  const double blades = Lattice(25, 17, x, y);
  Colour c = Lerp(C(palette::kGrassDark), C(palette::kGrass), Smooth(0.25, 0.6, large));
  c = Lerp(c, C(palette::kGrassLight), Smooth(0.62, 0.85, large) * 0.7);
  // Blades: light tips and dark roots in a fine speckle.
  c = Scale(c, 0.9 + 0.22 * blades);
  const double tuft = Lattice(10, 19 + variant, x, y) * Window(x, y);
  if (tuft > 0.72) c = Lerp(c, C(palette::kGrassDark), (tuft - 0.72) * 2.5);
  return c;
}

Colour Sand(double x, double y, int variant) {
  const double warp = Fbm(23, x, y) * 6;
  const double ripple = std::sin(2 * kPi * (2 * x + y + warp) / kSize * 2);
  const double large = Fbm(29, x, y) + 1.2 * VariantNoise(variant, x, y);
  Colour c = Lerp(C(palette::kSandDark), C(palette::kSand), Smooth(0.2, 0.7, large));
  c = Scale(c, 0.985 + 0.015 * ripple + 0.06 * (Lattice(25, 31, x, y) - 0.5));
  return c;
}

Colour Dirt(double x, double y) {
  return Scale(Lerp(C(palette::kDirt), C(palette::kSandDark), Fbm(37, x, y) * 0.6),
               0.92 + 0.16 * Lattice(25, 41, x, y));
}

Colour Paving(double x, double y, int variant) {
  const int sx = static_cast<int>(x) / 25, sy = static_cast<int>(y) / 25;
  const double tone = (Hash(sx, sy, 50 + variant) & 255) / 255.0;
  Colour c = Lerp(C(palette::kConcrete), C(palette::kRockLight), tone * 0.5);
  c = Scale(c, 0.9 + 0.14 * Fbm(53 + variant, x, y) + 0.05 * Lattice(25, 59, x, y));
  const int px = static_cast<int>(x) % 25, py = static_cast<int>(y) % 25;
  // Joints: a dark line on the slab's top and left, a lit line below and right of it.
  if (px == 0 || py == 0) return Scale(C(palette::kRoadDark), 0.85);
  if (px == 1 || py == 1) c = Scale(c, 1.08);
  if (px == 24 || py == 24) c = Scale(c, 0.9);
  return c;
}

// Distance from (x, y) to the centre lines of a joined path.
double PathDistance(int joins, double x, double y, double& along) {
  const double cx = kSize / 2.0, cy = kSize / 2.0;
  double best = std::hypot(x - cx, y - cy);
  along = -1;
  const double ex[4] = {cx, kSize, cx, 0}, ey[4] = {0, cy, kSize, cy};
  for (int d = 0; d < 4; ++d) {
    if (!(joins & (1 << d))) continue;
    const double dx = ex[d] - cx, dy = ey[d] - cy, len2 = dx * dx + dy * dy;
    const double t = std::clamp(((x - cx) * dx + (y - cy) * dy) / len2, 0.0, 1.0);
    const double dist = std::hypot(x - (cx + t * dx), y - (cy + t * dy));
    if (dist < best) {
      best = dist;
      along = d % 2 == 0 ? y : x;
    }
  }
  return best;
}

Colour Road(int joins, double x, double y) {
  double along;
  const double d = PathDistance(joins, x, y, along);
  const Colour ground = Grass(x, y, 0);
  if (d > 16) {
    // The verge: grass darkened by the road's shadow on its lower right.
    return d < 18.5 ? Scale(ground, 0.82) : ground;
  }
  Colour asphalt = Scale(Lerp(C(palette::kRoadDark), C(palette::kRoad), 0.55 + 0.35 * Fbm(61, x, y)),
                         0.94 + 0.1 * Lattice(25, 67, x, y));
  if (d > 14) asphalt = Lerp(asphalt, C(palette::kRoadLine), 0.55);  // kerb
  else if (d > 12.5) asphalt = Scale(asphalt, 0.86);
  const bool straight = joins == 5 || joins == 10;
  const double centre = kSize / 2.0;
  const bool offCentre = std::fabs(x - centre) > 15 || std::fabs(y - centre) > 15;
  if (along >= 0 && d < 1.3 && (straight || offCentre) && std::fmod(along, 25.0) >= 4 &&
      std::fmod(along, 25.0) < 16) {
    asphalt = Lerp(asphalt, C(palette::kRoadLine), 0.9 - 0.4 * std::max(0.0, d - 0.5));
  }
  return asphalt;
}

Colour Track(int joins, double x, double y) {
  double along;
  const double d = PathDistance(joins, x, y, along) + (Fbm(71, x, y) - 0.5) * 4;
  const Colour ground = Sand(x, y, 0);
  const double t = 1 - Smooth(11, 15, d);
  Colour c = Lerp(ground, Scale(Dirt(x, y), 0.95), t * 0.9);
  // Wheel ruts.
  const double rut = std::min(std::fabs(d - 6), 1.6) / 1.6;
  if (d < 9) c = Scale(c, 0.82 + 0.18 * rut);
  return c;
}

Colour GrassSand(int corners, double x, double y) {
  const double u = x / kSize, v = y / kSize;
  auto corner = [&](int bit) { return (corners & bit) ? 1.0 : 0.0; };
  const double top = corner(kTopLeft) + (corner(kTopRight) - corner(kTopLeft)) * u;
  const double bottom = corner(kBottomLeft) + (corner(kBottomRight) - corner(kBottomLeft)) * u;
  const double wobble = 0.6 * Lattice(2, 79, x, y) + 0.4 * Lattice(5, 80, x, y);
  const double f = top + (bottom - top) * v + (wobble - 0.5) * 0.9 + (Lattice(25, 81, x, y) - 0.5) * 0.08;
  const double t = Smooth(0.36, 0.64, f);
  Colour c = Lerp(Grass(x, y, 0), Sand(x, y, 0), t);
  // Dry grass where the sand begins.
  const double rim = Smooth(0.3, 0.45, f) * (1 - t);
  return Lerp(c, C(palette::kDirt), rim * 0.35);
}

// Share of the 28 x 28 box around (x, y) on blocked cells. The cells beyond
// the tile continue the ones along its edge, as the neighbours' always do.
double Coverage(int mask, double x, double y) {
  constexpr double h = 14;
  double sum = 0;
  for (int j = -1; j <= 2; ++j) {
    for (int i = -1; i <= 2; ++i) {
      const int qi = std::clamp(i, 0, 1), qj = std::clamp(j, 0, 1);
      if (!(mask & (1 << (qj * 2 + qi)))) continue;
      const double ox = std::max(0.0, std::min(x + h, (i + 1) * 25.0) - std::max(x - h, i * 25.0));
      const double oy = std::max(0.0, std::min(y + h, (j + 1) * 25.0) - std::max(y - h, j * 25.0));
      sum += ox * oy;
    }
  }
  return sum / (4 * h * h);
}

// Lakes and cliffs wander around the blocked cells' outline.
// The pattern's variant bends the line inside the tile only, where no
// neighbour sees it: repeated shores differ.
double Shore(int mask, int variant, int seed, double x, double y) {
  const double wobble = 0.6 * Lattice(2, seed, x, y) + 0.4 * Lattice(5, seed + 1, x, y);
  return Coverage(mask, x, y) + (wobble - 0.5) * 0.45 + (Lattice(10, seed + 2, x, y) - 0.5) * 0.06 +
         (Fbm(200 + variant * 13, x, y) - 0.5) * 0.4 * Window(x, y);
}

Colour Water(int mask, int variant, bool sandShore, double x, double y) {
  const double s = Shore(mask, variant, 83, x, y);
  const Colour land = sandShore ? Sand(x, y, 0) : Grass(x, y, 0);
  if (s < 0.5) {
    // Wet, darker ground along the shore.
    const double wet = Smooth(0.26, 0.5, s);
    const Colour bank = sandShore ? Scale(C(palette::kSandDark), 0.92) : Scale(Dirt(x, y), 0.85);
    return Lerp(land, bank, wet * 0.75);
  }
  const double depth = Smooth(0.5, 1.05, s);
  Colour c = Lerp(C(palette::kWater), C(palette::kWaterDeep), depth * 0.8);
  c = Scale(c, 0.94 + 0.12 * Fbm(97, x, y));
  // Soft swell, brightest on its crests.
  const double swell = std::sin(2 * kPi * (3 * y + 4 * Fbm(89, x, y) * 10) / kSize);
  c = Scale(c, 1 + 0.035 * swell);
  if (swell > 0.9) c = Lerp(c, C(palette::kWaterFoam), (swell - 0.9) * 1.5 * (1 - 0.6 * depth));
  // The bank's shadow on the water below and right of it.
  const double bank = Shore(mask, variant, 83, x - 3, y - 3);
  if (bank < 0.5) c = Scale(c, 0.82);
  // Foam where the water meets the bank.
  return Lerp(c, C(palette::kWaterFoam), (1 - Smooth(0.5, 0.56, s)) * 0.75);
}

double RockHeight(int mask, int variant, double x, double y) {
  const double s = Shore(mask, variant, 101, x, y);
  // Boulders: a bumpy top over the cliff's rise.
  return Smooth(0.5, 0.8, s) * (0.55 + 0.45 * Fbm(103, x, y)) + 0.12 * Lattice(10, 105, x, y);
}

Colour Rock(int mask, int variant, double x, double y) {
  // Sun from the top left: the cliff throws its shadow down and right.
  const double behind = Smooth(0.45, 0.6, Shore(mask, variant, 101, x - 4, y - 4));
  const double edge = Smooth(0.48, 0.56, Shore(mask, variant, 101, x, y));
  if (edge <= 0) return Scale(Sand(x, y, 0), 1 - 0.4 * behind);
  const double gx = RockHeight(mask, variant, x + 1, y) - RockHeight(mask, variant, x - 1, y);
  const double gy = RockHeight(mask, variant, x, y + 1) - RockHeight(mask, variant, x, y - 1);
  double nx = -gx * 18, ny = -gy * 18, nz = 1;
  const double len = std::sqrt(nx * nx + ny * ny + nz * nz);
  nx /= len, ny /= len, nz /= len;
  const double light = std::clamp((-nx * 0.5 - ny * 0.5 + nz * 0.7) / 0.95, 0.45, 1.3);
  const double grain = Fbm(107, x, y);
  Colour c = Lerp(C(palette::kRock), C(palette::kRockLight), 0.3 + 0.7 * grain);
  const double crack = std::fabs(Lattice(5, 109, x, y) - 0.5);
  if (crack < 0.03) c = Scale(c, 0.7 + crack * 8);
  c = Scale(c, light * (0.9 + 0.15 * Lattice(25, 113, x, y)));
  // The foot of the cliff blends into the sand.
  return Lerp(Scale(Sand(x, y, 0), 1 - 0.4 * behind), c, edge);
}

Colour Pixel(const TileInfo& t, double x, double y) {
  switch (t.kind) {
    case TileKind::Grass: return Grass(x, y, t.variant);
    case TileKind::Sand: return Sand(x, y, t.variant);
    case TileKind::Paving: return Paving(x, y, t.variant);
    case TileKind::Road: return Road(t.mask, x, y);
    case TileKind::Track: return Track(t.mask, x, y);
    case TileKind::GrassSandCorners: return GrassSand(t.mask, x, y);
    case TileKind::WaterOnGrass: return Water(t.mask, t.variant, false, x, y);
    case TileKind::WaterOnSand: return Water(t.mask, t.variant, true, x, y);
    case TileKind::RockOnSand: return Rock(t.mask, t.variant, x, y);
    case TileKind::OpenWater: return Water(15, 16, false, x, y);
  }
  return {0, 0, 0};
}

}  // namespace

std::vector<uint8_t> RenderReliefTile(int tile) {
  TileInfo info;
  if (!DescribeTile(tile, info)) return {};
  std::vector<uint8_t> rgb(kSize * kSize * 3);
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      const Colour c = Pixel(info, x + 0.5, y + 0.5);
      uint8_t* p = &rgb[(y * kSize + x) * 3];
      p[0] = static_cast<uint8_t>(std::clamp(std::lround(c.r), 0L, 255L));
      p[1] = static_cast<uint8_t>(std::clamp(std::lround(c.g), 0L, 255L));
      p[2] = static_cast<uint8_t>(std::clamp(std::lround(c.b), 0L, 255L));
    }
  }
  return rgb;
}

void AddReliefMembers(std::vector<DemoMember>& members) {
  for (int tile : DefinedTiles()) {
    members.push_back({DemoReliefMember(tile), ZipWriter::kStored, [tile] {
                         return EncodeJpeg(kSize, kSize, 3, RenderReliefTile(tile), 92);
                       }});
  }
}
