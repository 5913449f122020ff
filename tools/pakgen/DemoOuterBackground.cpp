#include "tools/pakgen/DemoOuterBackground.h"

#include <algorithm>
#include <cmath>

#include "tools/pakgen/DemoPalette.h"
#include "tools/pakgen/ImageWriters.h"

namespace {

constexpr int kTile = kDemoOuterTile;
constexpr int kRim = 9;  // width of the bank along the map

// Repeatable lattice noise that wraps every `period` pixels (a divisor of
// the tile), so every tile of the picture joins every other.
double LatticeValue(int x, int y, int seed) {
  uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u +
               static_cast<uint32_t>(seed) * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return ((h ^ (h >> 16)) & 0xFFFF) / 65535.0;
}

double WrappedNoise(double x, double y, int period, int cells, int seed) {
  double step = static_cast<double>(period) / cells;
  double fx = x / step, fy = y / step;
  int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
  double tx = fx - x0, ty = fy - y0;
  tx = tx * tx * (3 - 2 * tx);
  ty = ty * ty * (3 - 2 * ty);
  auto at = [&](int cx, int cy) {
    return LatticeValue(((cx % cells) + cells) % cells, ((cy % cells) + cells) % cells, seed);
  };
  double top = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * tx;
  double bottom = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * tx;
  return top + (bottom - top) * ty;
}

// Rough scrub: dark grass with earth showing through, lit from the top left.
DemoColour Scrub(double x, double y) {
  double coarse = WrappedNoise(x, y, kTile, 5, 1);
  double fine = WrappedNoise(x, y, kTile, 25, 2);
  double grain = WrappedNoise(x, y, kTile, 50, 3);
  DemoColour base = Mix(palette::kGrassDark, palette::kDirt, static_cast<int>(coarse * 150));
  base = Shade(base, static_cast<int>((fine - 0.5) * 90));
  if (grain > 0.78) base = Mix(base, palette::kGrass, 110);  // tufts
  if (grain < 0.12) base = Shade(base, -70);                 // pits
  return Shade(base, -40);  // kept darker than the playing field
}

// How far inside the bank a pixel lies: 0 at the map's edge, kRim at the
// bank's far side, larger beyond it. (cx, cy) is the tile of the picture.
double BankDistance(int cx, int cy, double lx, double ly) {
  double best = 1e9;
  // The map lies below row 0, above row 2, right of column 0, left of column 2.
  if (cy == 0) best = std::min(best, kTile - ly);
  if (cy == 2) best = std::min(best, ly);
  if (cx == 0) best = std::min(best, kTile - lx);
  if (cx == 2) best = std::min(best, lx);
  // A corner tile touches the map at one corner only: the bank is a quarter
  // circle round that corner.
  if (cx != 1 && cy != 1) {
    double px = cx == 0 ? kTile : 0, py = cy == 0 ? kTile : 0;
    best = std::hypot(lx - px, ly - py);
  }
  return best;
}

}  // namespace

std::vector<uint8_t> DemoOuterBackgroundJpeg() {
  const int size = 3 * kTile;
  std::vector<uint8_t> rgb(static_cast<size_t>(size) * size * 3);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      int cx = x / kTile, cy = y / kTile;
      double lx = x % kTile + 0.5, ly = y % kTile + 0.5;
      DemoColour c = Scrub(x + 0.5, y + 0.5);
      if (cx != 1 || cy != 1) {
        double d = BankDistance(cx, cy, lx, ly);
        if (d < kRim + 3) {
          // A raised bank of packed earth: its crest catches the light, its
          // foot toward the map falls into shadow.
          double t = std::clamp(d / kRim, 0.0, 1.0);
          DemoColour bank = Mix(palette::kDirt, palette::kSandDark, 70);
          bank = Shade(bank, static_cast<int>((WrappedNoise(x, y, kTile, 25, 7) - 0.5) * 60));
          double light = std::sin(t * 3.14159);
          bank = light > 0.6 ? Shade(bank, static_cast<int>((light - 0.6) * 200)) : bank;
          if (t < 0.25) bank = Mix(bank, palette::kOutline, static_cast<int>((0.25 - t) * 4 * 200));
          double blend = std::clamp((kRim + 3 - d) / 3.0, 0.0, 1.0);  // soft far side
          c = Mix(c, bank, static_cast<int>(blend * 256));
        }
      }
      uint8_t* p = &rgb[(static_cast<size_t>(y) * size + x) * 3];
      p[0] = c.r;
      p[1] = c.g;
      p[2] = c.b;
    }
  }
  return EncodeJpeg(size, size, 3, rgb, 92);
}
