// The campaign map: one landscape in a 320x320 map space, crossed by a road
// that snakes up in five passes of two stages each, from the grass fields at
// the bottom left to the final front at the top right. Each stage has its own
// ground (fields, a river, dunes, canyon terraces, snow, houses, factories,
// lakes, craters) under soft relief shading. Every picture is drawn from the
// same functions of map space, sampled through its layout's placement, so the
// points of "map_levels.txt" sit on the road on every screen.
#include "tools/pakgen/DemoMap.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "tools/pakgen/DemoContent.h"
#include "tools/pakgen/DemoPalette.h"
#include "tools/pakgen/ImageWriters.h"
#include "tools/pakgen/ZipWriter.h"

const char kDemoMapLevelsMember[] = "Levels\\map_levels.txt";

namespace {

constexpr char kSystemFolder[] = "Images\\img_final\\Z_System\\";
constexpr char kImagesFolder[] = "Images\\img_final\\";
constexpr int kJpegQuality = 92;

constexpr float kSide = 320;  // map space
constexpr int kPasses = 5;
constexpr int kPointsPerPass = 16;
constexpr float kFirstRow = 246, kRowStep = 43;
constexpr float kLeftEnd = 60, kRightEnd = 258;
constexpr float kRoadHalfWidth = 2.2f;

// ---------------------------------------------------------------- helpers

struct Rgb {
  float r, g, b;
};

Rgb Of(DemoColour c) { return {float(c.r), float(c.g), float(c.b)}; }

Rgb Lerp(Rgb a, Rgb b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// Lighter towards the highlight (amount > 0) or darker towards the ink.
Rgb Lit(Rgb c, float amount) {
  return amount >= 0 ? Lerp(c, Of(palette::kHighlight), std::min(amount, 1.0f))
                     : Lerp(c, Of(palette::kOutline), std::min(-amount, 1.0f));
}

float Clamp01(float v) { return v < 0 ? 0 : v > 1 ? 1 : v; }

float SmoothStep(float a, float b, float v) {
  const float t = Clamp01((v - a) / (b - a));
  return t * t * (3 - 2 * t);
}

// Coverage of a shape from its signed distance, for a pixel px wide.
float Cover(float distance, float px) { return Clamp01(0.5f - distance / px); }

float Hash(int x, int y, int seed) {
  uint32_t n = static_cast<uint32_t>(x) * 0x8DA6B343u ^ static_cast<uint32_t>(y) * 0xD8163841u ^
               static_cast<uint32_t>(seed) * 0xCB1AB31Fu;
  n ^= n >> 16;
  n *= 0x7FEB352Du;
  n ^= n >> 15;
  n *= 0x846CA68Bu;
  n ^= n >> 16;
  return static_cast<float>(n & 0xFFFF) / 65535.0f;  // 0..1
}

float Noise(float x, float y, int seed) {
  const int ix = static_cast<int>(std::floor(x)), iy = static_cast<int>(std::floor(y));
  const float fx = x - ix, fy = y - iy;
  const float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
  const float a = Hash(ix, iy, seed), b = Hash(ix + 1, iy, seed);
  const float c = Hash(ix, iy + 1, seed), d = Hash(ix + 1, iy + 1, seed);
  const float top = a + (b - a) * sx, bottom = c + (d - c) * sx;
  return (top + (bottom - top) * sy) * 2 - 1;  // -1..1
}

float Fbm(float x, float y, int seed) {
  return Noise(x, y, seed) * 0.55f + Noise(x * 2.1f, y * 2.1f, seed + 1) * 0.3f +
         Noise(x * 4.3f, y * 4.3f, seed + 2) * 0.15f;
}

float SegmentDistance(float px, float py, float ax, float ay, float bx, float by) {
  const float dx = bx - ax, dy = by - ay;
  const float len = dx * dx + dy * dy;
  const float t = len > 0 ? Clamp01(((px - ax) * dx + (py - ay) * dy) / len) : 0;
  const float ex = px - (ax + t * dx), ey = py - (ay + t * dy);
  return std::sqrt(ex * ex + ey * ey);
}

float BoxDistance(float px, float py, float cx, float cy, float hw, float hh) {
  const float qx = std::fabs(px - cx) - hw, qy = std::fabs(py - cy) - hh;
  const float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
  return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f);
}

// A triangle's signed distance (negative inside); corners in any order.
float TriangleDistance(float px, float py, const float (&v)[6]) {
  float d = 1e9f;
  int inside = 0;
  for (int i = 0; i < 3; ++i) {
    const float ax = v[i * 2], ay = v[i * 2 + 1];
    const float bx = v[(i + 1) % 3 * 2], by = v[(i + 1) % 3 * 2 + 1];
    d = std::min(d, SegmentDistance(px, py, ax, ay, bx, by));
    inside += (bx - ax) * (py - ay) - (by - ay) * (px - ax) > 0 ? 1 : -1;
  }
  return inside == 3 || inside == -3 ? -d : d;
}

// A polyline with a coarse bucket grid, so that the distance to it is cheap.
class Polyline {
 public:
  explicit Polyline(std::vector<float> xy) : xy_(std::move(xy)) {
    for (size_t i = 0; i + 3 < xy_.size(); i += 2) {
      const float x0 = std::min(xy_[i], xy_[i + 2]) - kReach, x1 = std::max(xy_[i], xy_[i + 2]) + kReach;
      const float y0 = std::min(xy_[i + 1], xy_[i + 3]) - kReach, y1 = std::max(xy_[i + 1], xy_[i + 3]) + kReach;
      for (int by = Bucket(y0); by <= Bucket(y1); ++by) {
        for (int bx = Bucket(x0); bx <= Bucket(x1); ++bx) buckets_[by * kBuckets + bx].push_back(i);
      }
    }
  }

  // Exact within kReach of the line, else at least kReach.
  float Distance(float px, float py) const {
    float best = kReach;
    for (size_t i : buckets_[Bucket(py) * kBuckets + Bucket(px)]) {
      best = std::min(best, SegmentDistance(px, py, xy_[i], xy_[i + 1], xy_[i + 2], xy_[i + 3]));
    }
    return best;
  }

 private:
  static constexpr float kReach = 24;
  static constexpr int kBuckets = 24;
  static constexpr float kOrigin = -60, kCell = 20;  // buckets cover -60..420
  static int Bucket(float v) {
    return std::clamp(static_cast<int>((v - kOrigin) / kCell), 0, kBuckets - 1);
  }

  std::vector<float> xy_;
  std::vector<size_t> buckets_[kBuckets * kBuckets];
};

// ---------------------------------------------------------------- layout

float RowY(int pass, float x) { return kFirstRow - kRowStep * pass + 5 * std::sin(x * 0.045f + pass * 1.7f); }

bool LeftToRight(int pass) { return pass % 2 == 0; }

// The level points in map pixels, level order.
struct IntPoint {
  int x, y;
};

std::vector<IntPoint> LevelPoints() {
  std::vector<IntPoint> points;
  const float step = (kRightEnd - kLeftEnd) / (kPointsPerPass - 1);
  for (int pass = 0; pass < kPasses; ++pass) {
    for (int i = 0; i < kPointsPerPass; ++i) {
      const float x = LeftToRight(pass) ? kLeftEnd + step * i : kRightEnd - step * i;
      points.push_back({static_cast<int>(std::lround(x)), static_cast<int>(std::lround(RowY(pass, x)))});
    }
  }
  return points;
}

// The road: in from the bottom-left edge, the five passes joined by
// half-circle bends, out through the top-right edge towards the front.
const Polyline& Road() {
  static const Polyline road = [] {
    std::vector<float> xy;
    auto add = [&](float x, float y) {
      xy.push_back(x);
      xy.push_back(y);
    };
    for (float x = -20; x < kLeftEnd; x += 4) add(x, RowY(0, kLeftEnd) + (kLeftEnd - x) * 0.35f);
    for (int pass = 0; pass < kPasses; ++pass) {
      const bool forward = LeftToRight(pass);
      for (int i = 0; i <= 99; ++i) {
        const float t = i / 99.0f;
        const float x = forward ? kLeftEnd + (kRightEnd - kLeftEnd) * t
                                : kRightEnd - (kRightEnd - kLeftEnd) * t;
        add(x, RowY(pass, x));
      }
      if (pass + 1 == kPasses) break;
      const float endX = forward ? kRightEnd : kLeftEnd;
      const float y0 = RowY(pass, endX), y1 = RowY(pass + 1, endX);
      const float cy = (y0 + y1) / 2, radius = (y0 - y1) / 2;
      for (int i = 1; i < 24; ++i) {
        const float a = 3.14159265f * i / 24;
        add(endX + (forward ? 1 : -1) * radius * std::sin(a), cy + radius * std::cos(a));
      }
    }
    for (float x = kRightEnd; x < kSide + 30; x += 4) {
      add(x, RowY(kPasses - 1, kRightEnd) - (x - kRightEnd) * 0.45f);
    }
    return Polyline(std::move(xy));
  }();
  return road;
}

// The river of the river country: from the right edge it winds west, then
// south through the second stage to the bottom edge.
const Polyline& River() {
  static const Polyline river = [] {
    std::vector<float> xy;
    for (int i = 0; i <= 120; ++i) {
      const float t = i / 120.0f;
      float x, y;
      if (t < 0.55f) {
        const float u = t / 0.55f;
        x = kSide + 20 - u * 150;
        y = 186 + 10 * std::sin(u * 9.0f) + u * 14;
      } else {
        const float u = (t - 0.55f) / 0.45f;
        x = 190 + 14 * std::sin(u * 7.5f) + u * 20;
        y = 200 + u * 140;
      }
      xy.push_back(x);
      xy.push_back(y);
    }
    return Polyline(std::move(xy));
  }();
  return river;
}

float RiverHalfWidth(float y) { return y < 205 ? 4.2f : 3.4f; }

// The stage (0..9) whose ground lies at a map point; the borders wander.
int StageAt(float x, float y) {
  // Near the road the side border keeps between a stage's last point and
  // the next stage's first; between the passes it wanders freely.
  const float row = (kFirstRow - y) / kRowStep;
  const float offRoad = std::fabs(row - std::round(row)) * 2;  // 0 on a pass, 1 midway
  const float wx = x + (3 + 22 * offRoad) * Fbm(x / 40, y / 40, 51);
  const float wy = y + 18 * Fbm(x / 36, y / 36, 52);
  const int pass = std::clamp(static_cast<int>(std::floor((kFirstRow + kRowStep / 2 - wy) / kRowStep)),
                              0, kPasses - 1);
  const int half = wx < (kLeftEnd + kRightEnd) / 2 ? 0 : 1;
  return pass * 2 + (LeftToRight(pass) ? half : 1 - half);
}

// A feature scattered on a jittered grid: the nearest site's offset and its
// random value, for round things (trees, rocks, craters).
struct Site {
  float dx, dy, value;
};

Site NearestSite(float x, float y, float cell, int seed) {
  const int cx = static_cast<int>(std::floor(x / cell)), cy = static_cast<int>(std::floor(y / cell));
  Site best{1e9f, 1e9f, 0};
  float bestD = 1e18f;
  for (int j = -1; j <= 1; ++j) {
    for (int i = -1; i <= 1; ++i) {
      const int gx = cx + i, gy = cy + j;
      const float sx = (gx + 0.2f + 0.6f * Hash(gx, gy, seed)) * cell;
      const float sy = (gy + 0.2f + 0.6f * Hash(gx, gy, seed + 7)) * cell;
      const float d = (x - sx) * (x - sx) + (y - sy) * (y - sy);
      if (d < bestD) {
        bestD = d;
        best = {x - sx, y - sy, Hash(gx, gy, seed + 13)};
      }
    }
  }
  return best;
}

// Height for the relief shading, 0-ish mean, by stage character.
float Height(float x, float y) { return Fbm(x / 38, y / 38, 3) * 1.0f + Fbm(x / 11, y / 11, 9) * 0.18f; }

// ---------------------------------------------------------------- ground

struct Ground {
  Rgb colour;
  float relief;  // how strongly the relief shades this ground
};

// A round object with a shadow down-right and light from the top-left.
void Blob(Rgb& c, float dx, float dy, float radius, Rgb body, float px) {
  const float d = std::sqrt(dx * dx + dy * dy);
  const float shadow = std::sqrt((dx - 1.0f) * (dx - 1.0f) + (dy - 1.1f) * (dy - 1.1f));
  c = Lerp(c, Of(palette::kShadow), 0.45f * Cover(shadow - radius, px * 1.6f));
  const float light = Clamp01(0.5f - (dx + dy) / (radius * 2.8f));
  const Rgb lit = Lit(body, -0.25f + 0.45f * light);
  c = Lerp(c, Lit(lit, -0.45f), Cover(d - radius, px));
  c = Lerp(c, lit, Cover(d - radius + 0.6f, px));
}

void Trees(Rgb& c, float x, float y, float px, float cell, float chance, float size, int seed,
           Rgb leaf) {
  const Site s = NearestSite(x, y, cell, seed);
  if (s.value > chance) return;
  Blob(c, s.dx, s.dy, size * (0.75f + 0.5f * Hash(int(s.value * 9973), 1, seed)), leaf, px);
}

Rgb GrassBase(float x, float y) {
  const float n = Fbm(x / 16, y / 16, 21);
  Rgb c = Lerp(Of(palette::kGrass), Of(palette::kGrassLight), Clamp01(0.45f + n * 0.8f));
  return Lerp(c, Of(palette::kGrassDark), Clamp01(-n * 0.7f));
}

Ground GrassFields(float x, float y, float px) {
  Rgb c = GrassBase(x, y);
  // Meadow flowers: tiny light specks.
  if (Hash(int(x * 2), int(y * 2), 23) > 0.985f) c = Lerp(c, Of(palette::kAccentLight), 0.5f);
  Trees(c, x, y, px, 10, 0.32f, 2.2f, 25, Of(palette::kGrassDark));
  return {c, 0.55f};
}

Ground Farmland(float x, float y, float px) {
  // Fields in a slightly turned grid, each with its own crop.
  const float u = x * 0.97f + y * 0.24f, v = -x * 0.24f + y * 0.97f;
  const float cw = 17, ch = 12;
  const int fx = static_cast<int>(std::floor(u / cw)), fy = static_cast<int>(std::floor(v / ch));
  const float lu = u - fx * cw, lv = v - fy * ch;
  const int crop = static_cast<int>(Hash(fx, fy, 31) * 4);
  Rgb c;
  switch (crop) {
    case 0:  // wheat
      c = Lerp(Of(palette::kSand), Of(palette::kAccent), 0.35f + 0.15f * std::sin(lv * 2.4f));
      break;
    case 1:  // ploughed
      c = Lerp(Of(palette::kDirt), Lit(Of(palette::kDirt), -0.3f), 0.5f + 0.5f * std::sin(lu * 2.2f));
      break;
    case 2:  // young crop in rows
      c = Lerp(Of(palette::kGrassLight), Of(palette::kDirt), 0.25f + 0.25f * std::sin(lu * 2.0f));
      break;
    default: c = GrassBase(x, y); break;  // pasture
  }
  // Hedges along the field edges.
  const float edge = std::min({lu, cw - lu, lv, ch - lv});
  c = Lerp(c, Of(palette::kGrassDark), Cover(edge - 0.7f, px));
  Trees(c, x, y, px, 23, 0.2f, 1.9f, 33, Of(palette::kGrassDark));
  return {c, 0.3f};
}

Ground RiverCountry(float x, float y, float px) {
  Rgb c = Lerp(GrassBase(x, y), Of(palette::kGrassLight), 0.25f);
  const float river = River().Distance(x, y);
  if (river > 7) Trees(c, x, y, px, 9, river < 14 ? 0.55f : 0.18f, 2.0f, 41, Of(palette::kGrassDark));
  return {c, 0.5f};
}

Ground Desert(float x, float y, float px) {
  const float warp = Fbm(x / 30, y / 30, 61) * 9;
  const float ripple = std::sin((x * 0.55f + y * 0.3f + warp) * 0.9f);
  Rgb c = Lerp(Of(palette::kSand), Of(palette::kSandDark), 0.35f + 0.3f * Fbm(x / 25, y / 25, 62));
  c = Lit(c, ripple * 0.1f);
  const Site s = NearestSite(x, y, 21, 63);
  if (s.value < 0.3f) Blob(c, s.dx, s.dy, 1.4f + s.value * 3, Of(palette::kRockLight), px);
  return {c, 1.0f};
}

Ground Canyon(float x, float y, float px) {
  // Terraces of banded rock, with dark gorges where the noise crosses zero.
  const float h = Fbm(x / 26, y / 26, 71);
  const float terraces = h * 5;
  const float band = terraces - std::floor(terraces);
  const Rgb rust = Lerp(Of(palette::kDirt), Of(palette::kEnemyOrange), 0.35f);
  Rgb c = Lerp(rust, Of(palette::kSandDark), 0.5f + 0.5f * std::sin(std::floor(terraces) * 1.9f));
  c = Lit(c, -0.35f * Cover(0.12f - band, 0.08f) + 0.12f * band);
  const float gorge = std::fabs(Fbm(x / 34, y / 34, 73));
  c = Lerp(c, Lit(Of(palette::kRock), -0.55f), SmoothStep(0.08f, 0.03f, gorge));
  return {c, 1.3f};
}

Ground Winter(float x, float y, float px) {
  const float n = Fbm(x / 18, y / 18, 81);
  Rgb c = Lerp(Of(palette::kSnow), Lerp(Of(palette::kSnow), Of(palette::kWaterFoam), 0.7f),
               Clamp01(0.4f - n));
  // Pines: dark cones capped with snow.
  const Site s = NearestSite(x, y, 9, 83);
  if (s.value < 0.45f) {
    const float size = 2.4f + s.value * 2;
    const float shadow = std::sqrt((s.dx - 1.2f) * (s.dx - 1.2f) + (s.dy - 1.0f) * (s.dy - 1.0f) * 3);
    c = Lerp(c, Of(palette::kRoofSlate), 0.35f * Cover(shadow - size * 0.8f, px * 1.5f));
    // A triangle pointing up: wider at the bottom.
    const float ty = (s.dy + size) / (2 * size);  // 0 top .. 1 bottom
    const float d = std::max(std::fabs(s.dx) - ty * size * 0.75f, std::fabs(s.dy) - size);
    const Rgb pine = Lit(Of(palette::kGrassDark), -0.3f + 0.35f * (s.dx < 0));
    c = Lerp(c, Lit(pine, -0.5f), Cover(d, px));
    c = Lerp(c, pine, Cover(d + 0.5f, px));
    c = Lerp(c, Of(palette::kSnow), Cover(d + 0.5f, px) * Clamp01(1 - ty * 2.4f));
  }
  return {c, 0.9f};
}

// Blocks of houses between streets, with gardens.
Ground CityOutskirts(float x, float y, float px) {
  const float block = 18;
  const int bx = static_cast<int>(std::floor(x / block)), by = static_cast<int>(std::floor(y / block));
  const float lx = x - bx * block, ly = y - by * block;
  Rgb c = Lerp(GrassBase(x, y), Of(palette::kConcrete), 0.25f);
  const float street = std::min({lx, block - lx, ly, block - ly});
  c = Lerp(c, Of(palette::kRoadDark), Cover(street - 1.0f, px));
  c = Lerp(c, Of(palette::kRoad), Cover(street - 0.6f, px));
  // Two houses a block, roofs red or slate, each with a ridge and a shadow.
  for (int k = 0; k < 2; ++k) {
    const float hx = 5.5f + k * 7.5f, hy = 6 + 5 * Hash(bx, by * 2 + k, 91);
    const bool wide = Hash(bx * 3 + k, by, 93) < 0.5f;
    const float hw = wide ? 3.0f : 2.2f, hh = wide ? 2.2f : 3.0f;
    const Rgb roof = Hash(bx, by + k * 17, 95) < 0.65f ? Of(palette::kRoofRed) : Of(palette::kRoofSlate);
    const float shadow = BoxDistance(lx, ly, hx + 1.1f, hy + 1.1f, hw, hh);
    c = Lerp(c, Of(palette::kShadow), 0.5f * Cover(shadow, px));
    const float d = BoxDistance(lx, ly, hx, hy, hw, hh);
    c = Lerp(c, Lit(roof, -0.5f), Cover(d, px));
    const bool litSide = wide ? ly < hy : lx < hx;
    c = Lerp(c, Lit(roof, litSide ? 0.15f : -0.15f), Cover(d + 0.5f, px));
  }
  return {c, 0.2f};
}

Ground Industrial(float x, float y, float px) {
  const float block = 26;
  const int bx = static_cast<int>(std::floor(x / block)), by = static_cast<int>(std::floor(y / block));
  const float lx = x - bx * block, ly = y - by * block;
  Rgb c = Lerp(Of(palette::kConcrete), Of(palette::kRoadDark), 0.35f + 0.2f * Fbm(x / 9, y / 9, 101));
  // A rail line along the bottom of every block.
  const float rail = std::fabs(ly - (block - 3));
  c = Lerp(c, Of(palette::kDirt), Cover(rail - 1.4f, px));
  if (std::fmod(lx, 2.0f) < 0.8f) c = Lerp(c, Lit(Of(palette::kDirt), -0.4f), Cover(rail - 1.2f, px));
  c = Lerp(c, Of(palette::kSteelLight), Cover(std::fabs(rail - 0.7f) - 0.25f, px));
  // One hall a block with saw-tooth roof lines and a chimney.
  const float hw = 6 + 4 * Hash(bx, by, 103), hh = 5 + 2 * Hash(bx, by, 105);
  const float hx = 13, hy = 10;
  c = Lerp(c, Of(palette::kShadow), 0.55f * Cover(BoxDistance(lx, ly, hx + 1.4f, hy + 1.4f, hw, hh), px));
  const float hall = BoxDistance(lx, ly, hx, hy, hw, hh);
  const float tooth = std::fmod(lx + 40, 3.0f) / 3.0f;
  c = Lerp(c, Lit(Of(palette::kRoofSlate), -0.5f), Cover(hall, px));
  c = Lerp(c, Lit(Of(palette::kRoofSlate), 0.25f - 0.4f * tooth), Cover(hall + 0.5f, px));
  const float chimney = std::sqrt((lx - hx - hw + 2) * (lx - hx - hw + 2) + (ly - hy + hh - 2) * (ly - hy + hh - 2));
  c = Lerp(c, Of(palette::kOutline), Cover(chimney - 1.5f, px));
  c = Lerp(c, Of(palette::kWallBrick), Cover(chimney - 1.0f, px));
  return {c, 0.15f};
}

Ground LakeDistrict(float x, float y, float px) {
  Rgb c = GrassBase(x, y);
  const float road = Road().Distance(x, y);
  // Lakes keep clear of the road: the level is fought on the shore.
  const float water = Fbm(x / 20, y / 20, 111) + 0.25f + SmoothStep(9, 4, road) * 0.8f;
  if (water < 0.12f) {
    c = Lerp(c, Of(palette::kSand), SmoothStep(0.12f, 0.06f, water));
    const float deep = SmoothStep(0.02f, -0.25f, water);
    Rgb wet = Lerp(Of(palette::kWater), Of(palette::kWaterDeep), deep);
    wet = Lit(wet, 0.08f * std::sin(x * 1.3f + y * 0.4f));
    c = Lerp(c, wet, SmoothStep(0.05f, 0.02f, water));
    return {c, 0.0f};
  }
  Trees(c, x, y, px, 11, 0.3f, 2.0f, 113, Of(palette::kGrassDark));
  return {c, 0.6f};
}

Ground FinalFront(float x, float y, float px) {
  const float n = Fbm(x / 14, y / 14, 121);
  Rgb c = Lerp(Lit(Of(palette::kDirt), -0.35f), Of(palette::kSmoke), 0.3f + 0.3f * n);
  c = Lerp(c, Lit(Of(palette::kDirt), -0.6f), Clamp01(Fbm(x / 8, y / 8, 122) - 0.2f));
  // Craters: a dark bowl inside a light rim.
  const Site s = NearestSite(x, y, 12, 123);
  if (s.value < 0.6f) {
    const float r = 1.8f + s.value * 3.5f;
    const float d = std::sqrt(s.dx * s.dx + s.dy * s.dy);
    c = Lerp(c, Lit(Of(palette::kSandDark), -0.1f), Cover(std::fabs(d - r) - 0.8f, px) * 0.8f);
    const float bowl = Clamp01(0.5f + (s.dx + s.dy) / (r * 3));
    c = Lerp(c, Lit(Of(palette::kDirt), -0.7f + 0.3f * bowl), Cover(d - r + 0.6f, px));
  }
  // A zigzag trench line across the stage.
  const float zig = y - (60 + 4 * std::fabs(std::fmod(x + 400, 8.0f) - 4));
  c = Lerp(c, Of(palette::kOutline), Cover(std::fabs(zig) - 0.7f, px) * 0.8f);
  return {c, 0.7f};
}

using GroundFunction = Ground (*)(float, float, float);
constexpr GroundFunction kStageGrounds[10] = {GrassFields, Farmland,      RiverCountry, Desert,
                                              Canyon,      Winter,        CityOutskirts, Industrial,
                                              LakeDistrict, FinalFront};

// The ground with its relief, at one sample.
Rgb GroundAt(float x, float y, float px) {
  const Ground g = kStageGrounds[StageAt(x, y)](x, y, px);
  const float e = 0.6f;
  const float gx = Height(x + e, y) - Height(x - e, y), gy = Height(x, y + e) - Height(x, y - e);
  const float light = std::clamp((-gx - gy) * 5.0f, -1.0f, 1.0f);
  return Lit(g.colour, light * 0.22f * g.relief);
}

// ---------------------------------------------------------------- the whole map

// Water, then the road with its bridges, over the ground.
Rgb MapAt(float x, float y, float px) {
  // The ground is sampled four times a pixel: stage borders and small
  // features stay smooth without every feature working out its own edge.
  const float q = px * 0.25f;
  Rgb c{0, 0, 0};
  const float offsets[4][2] = {{-q, -q}, {q, -q}, {-q, q}, {q, q}};
  for (const auto& o : offsets) {
    const Rgb s = GroundAt(x + o[0], y + o[1], px * 0.5f);
    c.r += s.r * 0.25f;
    c.g += s.g * 0.25f;
    c.b += s.b * 0.25f;
  }

  const float river = River().Distance(x, y) - RiverHalfWidth(y);
  if (river < 3) {
    c = Lerp(c, Lit(Of(palette::kDirt), -0.2f), Cover(river - 1.2f, px) * 0.6f);
    const Rgb water = Lerp(Of(palette::kWater), Of(palette::kWaterDeep), Clamp01(-river / 4));
    c = Lerp(c, Lit(water, 0.07f * std::sin(x * 1.7f - y * 0.9f)), Cover(river, px));
    c = Lerp(c, Of(palette::kWaterFoam), Cover(std::fabs(river + 0.5f) - 0.35f, px) * 0.5f);
  }

  const float road = Road().Distance(x, y);
  if (road < kRoadHalfWidth + 3) {
    const bool bridge = river < 1.5f;
    c = Lerp(c, Of(palette::kShadow), 0.35f * Cover(Road().Distance(x - 0.8f, y - 0.9f) - kRoadHalfWidth - 0.8f, px * 1.5f));
    c = Lerp(c, bridge ? Of(palette::kOutline) : Of(palette::kRoadDark), Cover(road - kRoadHalfWidth - (bridge ? 1.1f : 0.6f), px));
    const Rgb surface = bridge ? Of(palette::kConcrete) : Of(palette::kRoad);
    c = Lerp(c, Lit(surface, 0.05f * std::sin(x * 0.9f) * std::cos(y * 0.7f)), Cover(road - kRoadHalfWidth + 0.3f, px));
    // A dashed centre line where a pixel is fine enough to show one.
    if (px < 0.8f && std::fmod(x * 0.7f + y * 0.7f + 100, 4.0f) < 2.0f) {
      c = Lerp(c, Of(palette::kRoadLine), Cover(road - 0.3f, px) * 0.7f);
    }
  }
  return c;
}

// A compass rose in the farmland's corner: a four-point star, each point
// lit on one side, north in red, on a dark disc.
constexpr float kCompassX = 262, kCompassY = 292, kCompassRadius = 10;

Rgb WithCompass(Rgb c, float x, float y, float px) {
  const float dx = x - kCompassX, dy = y - kCompassY;
  const float r = std::sqrt(dx * dx + dy * dy);
  if (r > kCompassRadius + 3) return c;
  c = Lerp(c, Of(palette::kShadow), 0.4f * Cover(std::sqrt((dx - 1) * (dx - 1) + (dy - 1.2f) * (dy - 1.2f)) - kCompassRadius - 0.5f, px * 1.5f));
  c = Lerp(c, Of(palette::kOutline), Cover(r - kCompassRadius - 0.6f, px));
  c = Lerp(c, Lerp(Of(palette::kPanelDark), Of(palette::kPanel), 0.4f), Cover(r - kCompassRadius + 0.4f, px) * 0.85f);
  c = Lerp(c, Of(palette::kAccent), Cover(std::fabs(r - kCompassRadius + 1.6f) - 0.35f, px));
  const float tip = kCompassRadius - 2.2f, waist = 2.0f;
  const float tips[4][2] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};
  for (int k = 0; k < 4; ++k) {
    const float tx = tips[k][0], ty = tips[k][1];
    for (int side = 0; side < 2; ++side) {
      // The waist corner between this point and its neighbour on that side.
      const float sx = side ? -ty : ty, sy = side ? tx : -tx;
      const float wx = (tx + sx) * waist * 0.7071f, wy = (ty + sy) * waist * 0.7071f;
      const float tri[6] = {0, 0, tx * tip, ty * tip, wx, wy};
      const float d = TriangleDistance(dx, dy, tri);
      const Rgb body = k == 0 ? Of(palette::kBad) : Of(palette::kHighlight);
      c = Lerp(c, Lit(body, side ? -0.45f : 0.05f), Cover(d, px));
    }
  }
  c = Lerp(c, Of(palette::kAccentLight), Cover(r - 0.9f, px));
  return c;
}

struct Picture {
  int w, h;
  std::vector<uint8_t> rgb;
};

// A picture whose pixel (X, Y) shows the map point ((X - ox) / sx, (Y - oy) / sy).
std::vector<uint8_t> MapPicture(int w, int h, float ox, float oy, float sx, float sy) {
  std::vector<uint8_t> rgb(static_cast<size_t>(w) * h * 3);
  const float px = 1.0f / std::min(sx, sy);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const float mx = (x + 0.5f - ox) / sx, my = (y + 0.5f - oy) / sy;
      const Rgb c = WithCompass(MapAt(mx, my, px), mx, my, px);
      uint8_t* p = &rgb[(static_cast<size_t>(y) * w + x) * 3];
      p[0] = static_cast<uint8_t>(std::clamp(c.r, 0.0f, 255.0f));
      p[1] = static_cast<uint8_t>(std::clamp(c.g, 0.0f, 255.0f));
      p[2] = static_cast<uint8_t>(std::clamp(c.b, 0.0f, 255.0f));
    }
  }
  return EncodeJpeg(w, h, 3, rgb, kJpegQuality);
}

// ---------------------------------------------------------------- borders

// The band above or below the map on tall screens: dark steel with a gold
// trim along the map's edge and faint contour lines.
std::vector<uint8_t> Border(int w, int h, bool top) {
  std::vector<uint8_t> rgb(static_cast<size_t>(w) * h * 3);
  const float scale = w >= 480 ? 1.5f : 1.0f;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const float fy = y + 0.5f, fx = x + 0.5f;
      const float fromMap = top ? h - fy : fy;  // distance from the map's edge
      const float t = Clamp01(fromMap / h);
      Rgb c = Lerp(Of(palette::kPanel), Of(palette::kPanelDark), 0.35f + 0.65f * t);
      const float contour = Fbm(fx / (40 * scale), fy / (40 * scale), top ? 131 : 132) * 6;
      c = Lit(c, 0.06f * Cover(std::fabs(contour - std::round(contour)) - 0.06f, 0.08f));
      c = Lit(c, 0.025f * Noise(fx / 1.5f, fy / 9, 133));
      const float trim = 2.5f * scale;
      c = Lerp(c, Of(palette::kOutline), Cover(fromMap - trim - 1.2f * scale, 1));
      c = Lerp(c, Lit(Of(palette::kAccent), 0.2f - 0.4f * (fromMap / trim)), Cover(fromMap - trim, 1));
      // Rivets near the corners.
      for (float rx : {10 * scale, w - 10 * scale}) {
        const float ry = top ? h - 9 * scale : 9 * scale;
        const float d = std::sqrt((fx - rx) * (fx - rx) + (fy - ry) * (fy - ry));
        const float r = 2.6f * scale;
        c = Lerp(c, Of(palette::kOutline), Cover(d - r - 0.8f, 1));
        c = Lerp(c, Lit(Of(palette::kSteelLight), 0.3f - ((fx - rx) + (fy - ry)) / (3 * r)), Cover(d - r, 1));
      }
      uint8_t* p = &rgb[(static_cast<size_t>(y) * w + x) * 3];
      p[0] = static_cast<uint8_t>(std::clamp(c.r, 0.0f, 255.0f));
      p[1] = static_cast<uint8_t>(std::clamp(c.g, 0.0f, 255.0f));
      p[2] = static_cast<uint8_t>(std::clamp(c.b, 0.0f, 255.0f));
    }
  }
  return EncodeJpeg(w, h, 3, rgb, kJpegQuality);
}

// ---------------------------------------------------------------- markers

// A small RGBA picture drawn by a function of the pixel centre, four samples
// a pixel; the function answers colour and coverage.
std::vector<uint8_t> Marker(int size, const std::function<void(float, float, Rgb&, float&)>& draw) {
  std::vector<uint8_t> rgba(static_cast<size_t>(size) * size * 4);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      Rgb sum{0, 0, 0};
      float cover = 0;
      for (int s = 0; s < 4; ++s) {
        Rgb c{0, 0, 0};
        float a = 0;
        draw(x + 0.25f + 0.5f * (s & 1), y + 0.25f + 0.5f * (s >> 1), c, a);
        sum.r += c.r * a;
        sum.g += c.g * a;
        sum.b += c.b * a;
        cover += a;
      }
      uint8_t* p = &rgba[(static_cast<size_t>(y) * size + x) * 4];
      const float k = cover > 0 ? 1 / cover : 0;
      p[0] = static_cast<uint8_t>(std::clamp(sum.r * k, 0.0f, 255.0f));
      p[1] = static_cast<uint8_t>(std::clamp(sum.g * k, 0.0f, 255.0f));
      p[2] = static_cast<uint8_t>(std::clamp(sum.b * k, 0.0f, 255.0f));
      p[3] = static_cast<uint8_t>(std::clamp(cover / 4 * 255, 0.0f, 255.0f));
    }
  }
  return EncodePng(size, size, PngColour::Rgba, rgba);
}

// Paints a disc of a body colour lit from the top-left, with a dark rim.
void Disc(float x, float y, float cx, float cy, float radius, Rgb body, Rgb& c, float& a) {
  const float d = std::sqrt((x - cx) * (x - cx) + (y - cy) * (y - cy));
  if (d > radius) return;
  const float light = Clamp01(0.5f - ((x - cx) + (y - cy)) / (radius * 2.5f));
  c = d > radius - 1.1f ? Of(palette::kOutline) : Lit(body, -0.3f + 0.6f * light);
  a = 1;
}

std::vector<uint8_t> CoveredPoint() {
  return Marker(9, [](float x, float y, Rgb& c, float& a) {
    Disc(x, y, 4.5f, 4.5f, 4.0f, Of(palette::kDisabled), c, a);
    if (std::sqrt((x - 4.5f) * (x - 4.5f) + (y - 4.5f) * (y - 4.5f)) < 1.2f) c = Lit(Of(palette::kDisabled), -0.5f);
  });
}

std::vector<uint8_t> LevelPoint() {
  return Marker(11, [](float x, float y, Rgb& c, float& a) {
    Disc(x, y, 5.5f, 5.5f, 4.9f, Of(palette::kAccent), c, a);
  });
}

// The first level of a stage: an olive badge with a gold star.
std::vector<uint8_t> StagePoint() {
  return Marker(15, [](float x, float y, Rgb& c, float& a) {
    Disc(x, y, 7.5f, 7.5f, 7.0f, Of(palette::kArmyOlive), c, a);
    if (a == 0) return;
    const float dx = x - 7.5f, dy = y - 7.8f;
    const float angle = std::atan2(dx, -dy), r = std::sqrt(dx * dx + dy * dy);
    const float sector = std::fmod(angle + 3.14159265f * 3, 2 * 3.14159265f / 5) / (2 * 3.14159265f / 5);
    const float star = 2.0f + 2.6f * std::fabs(sector - 0.5f) * 2;  // points at the sector edges
    if (r < star) c = Lit(Of(palette::kAccentLight), dy < 0 ? 0.15f : -0.1f);
  });
}

// The cursor: a gold ring with four ticks, open in the middle.
std::vector<uint8_t> Cursor() {
  return Marker(25, [](float x, float y, Rgb& c, float& a) {
    const float dx = x - 12.5f, dy = y - 12.5f;
    const float r = std::sqrt(dx * dx + dy * dy);
    const float ring = std::fabs(r - 8.5f);
    const bool tick = (std::fabs(dx) < 1.0f || std::fabs(dy) < 1.0f) && r > 8.5f && r < 12.3f;
    if (ring < 2.2f || (tick && r < 12.3f) ||
        ((std::fabs(dx) < 2.0f || std::fabs(dy) < 2.0f) && r > 8.5f && r < 12.5f)) {
      c = Of(palette::kOutline);
      a = 1;
    }
    if (ring < 1.2f || tick) c = Lit(Of(palette::kAccentLight), dy < 0 ? 0.2f : -0.15f);
  });
}

struct LayoutPicture {
  const char* folder;
  int w, h;
  float ox, oy, sx, sy;
};

// The map picture of each layout with its placement of map space: the base
// picture unscaled, the 480-wide one half as large again, the wide one with
// its own offsets and scales (the screen's reader places the points alike).
constexpr LayoutPicture kMapPictures[] = {
    {"", 320, 320, 0, 0, 1, 1},
    {"480x640\\", 480, 480, 0, 0, 1.5f, 1.5f},
    {"480x320\\", 480, 320, 36, -39, 1.25f, 1.2f},
};

struct BorderPicture {
  const char* folder;
  int w, h;
};

// The bands that fill tall screens above and below the square map.
constexpr BorderPicture kBorders[] = {
    {"480x640\\", 480, 80}, {"480x800\\", 480, 160}, {"240x400\\", 240, 40}, {"320x480\\", 320, 80}};

}  // namespace

std::string DemoMapLevelsText() {
  std::string text = "// The campaign map: x, y of each level's point in the map picture,\r\n"
                     "// level 1 first; eight levels make a stage.\r\n";
  const std::vector<IntPoint> points = LevelPoints();
  for (size_t i = 0; i < points.size(); ++i) {
    if (i % 8 == 0) {
      char stage[32];
      std::snprintf(stage, sizeof stage, "// stage %zu\r\n", i / 8 + 1);
      text += stage;
    }
    char line[32];
    std::snprintf(line, sizeof line, "%d, %d\r\n", points[i].x, points[i].y);
    text += line;
  }
  return text;
}

void AddMapMembers(std::vector<DemoMember>& members) {
  members.push_back({kDemoMapLevelsMember, ZipWriter::kDeflated, [] {
                       const std::string text = DemoMapLevelsText();
                       return std::vector<uint8_t>(text.begin(), text.end());
                     }});
  for (const LayoutPicture& p : kMapPictures) {
    members.push_back({std::string(kSystemFolder) + p.folder + "_pak_map_bg.jpg", ZipWriter::kStored,
                       [p] { return MapPicture(p.w, p.h, p.ox, p.oy, p.sx, p.sy); }});
  }
  for (const BorderPicture& b : kBorders) {
    const std::string folder = std::string(kSystemFolder) + b.folder;
    members.push_back({folder + "mapborder_t.jpg", ZipWriter::kStored, [b] { return Border(b.w, b.h, true); }});
    members.push_back({folder + "mapborder_b.jpg", ZipWriter::kStored, [b] { return Border(b.w, b.h, false); }});
  }
  const std::string images = kImagesFolder;
  members.push_back({images + "map_point_covered.png", ZipWriter::kStored, CoveredPoint});
  members.push_back({images + "map_point_level.png", ZipWriter::kStored, LevelPoint});
  members.push_back({images + "map_point_stage.png", ZipWriter::kStored, StagePoint});
  members.push_back({images + "map_current.png", ZipWriter::kStored, Cursor});
}
