// Pictures of the battlefield's sprite structures: bonus icons, burnt patches,
// wall rubble, hedgehogs, the hill, trees, dead trees, bushes and the two wall
// kinds. Shapes are signed distance fields, so every edge is anti-aliased and
// an outline is the same shape grown by a pixel; light comes from the top left.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "tools/pakgen/DemoContent.h"
#include "tools/pakgen/DemoPalette.h"
#include "tools/pakgen/DemoStructures.h"
#include "tools/pakgen/ImageWriters.h"
#include "tools/pakgen/ZipWriter.h"

namespace {

using Sdf = std::function<double(double, double)>;
using Shader = std::function<DemoColour(double, double)>;

constexpr double kPi = 3.14159265358979323846;

// ---------------------------------------------------------------- shapes

Sdf Circle(double cx, double cy, double r) {
  // A negative result means inside, zero is the edge and positive is outside, in pixels. Fill,
  // Shadow, Grown and the combining functions below all rely on that sign. The lambda copies its
  // values, so a shape outlives the call that built it.
  return [=](double x, double y) { return std::hypot(x - cx, y - cy) - r; };
}

Sdf Ellipse(double cx, double cy, double rx, double ry) {
  return [=](double x, double y) {
    // The distance is approximate: it is right along the shorter axis and too small along the
    // longer one. With radii 70 and 42, a point 10 pixels beyond the long end gives (80/70 - 1) *
    // 42 = 6, so a rim grown by 1 comes out about 1.7 pixels wide there.
    return (std::hypot((x - cx) / rx, (y - cy) / ry) - 1.0) * std::min(rx, ry);
  };
}

// A box of half sizes hx, hy turned by angle (radians), corners rounded.
Sdf Box(double cx, double cy, double hx, double hy, double angle = 0, double round = 0) {
  double c = std::cos(angle), s = std::sin(angle);
  return [=](double x, double y) {
    double dx = x - cx, dy = y - cy;
    // The point is turned back into the box's own axes and folded into one quadrant. The core is
    // shrunk by round and line ends are grown back by it, so hx and hy stay the outer half sizes:
    // 12 with round 1.2 is a core of 10.8. round must not exceed hx or hy.
    double u = std::fabs(dx * c + dy * s) - (hx - round);
    double v = std::fabs(-dx * s + dy * c) - (hy - round);
    // The first term is the distance outside the core, the second is the negative depth inside it;
    // one of them is zero at any point.
    return std::hypot(std::max(u, 0.0), std::max(v, 0.0)) + std::min(std::max(u, v), 0.0) - round;
  };
}

Sdf Capsule(double ax, double ay, double bx, double by, double r) {
  return [=](double x, double y) {
    double px = x - ax, py = y - ay, vx = bx - ax, vy = by - ay;
    // t is the nearest point's place along the segment, and the clamp turns the ends into round
    // caps. The two ends must differ, or this divides zero by zero.
    double t = std::clamp((px * vx + py * vy) / (vx * vx + vy * vy), 0.0, 1.0);
    return std::hypot(px - vx * t, py - vy * t) - r;
  };
}

Sdf Ring(double cx, double cy, double r, double half) {
  // The band runs from r - half to r + half, so a radius of 5.5 with half 1.1 covers 4.4 to 6.6.
  return [=](double x, double y) { return std::fabs(std::hypot(x - cx, y - cy) - r) - half; };
}

// A convex or concave polygon, points in order.
Sdf Polygon(std::vector<std::pair<double, double>> p) {
  return [p](double x, double y) {
    double d = 1e9;
    bool inside = false;
    // j trails i and starts at the last point, so the closing edge is included without repeating
    // the first point. Neighbouring points must differ because the squared edge length is a
    // divisor.
    for (size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) {
      double ex = p[i].first - p[j].first, ey = p[i].second - p[j].second;
      double wx = x - p[j].first, wy = y - p[j].second;
      double t = std::clamp((wx * ex + wy * ey) / (ex * ex + ey * ey), 0.0, 1.0);
      d = std::min(d, std::hypot(wx - ex * t, wy - ey * t));
      // Each edge crossed by a ray to the right flips inside. Comparing with > on both ends counts
      // a shared corner once, and it skips level edges, which would otherwise divide by zero in
      // the next test.
      if ((p[i].second > y) != (p[j].second > y) &&
          x < (p[j].first - p[i].first) * (y - p[i].second) / (p[j].second - p[i].second) + p[i].first) {
        inside = !inside;
      }
    }
    return inside ? -d : d;
  };
}

Sdf Union(Sdf a, Sdf b) {
  return [=](double x, double y) { return std::min(a(x, y), b(x, y)); };
}
Sdf Cut(Sdf a, Sdf b) {
  // Negating b swaps its inside and outside, so the maximum is negative just where the point is in
  // a and not in b.
  return [=](double x, double y) { return std::max(a(x, y), -b(x, y)); };
}
Sdf Grown(Sdf a, double by) {
  // Subtracting moves the edge outwards by that many pixels; a negative amount shrinks the shape,
  // as the hedgehog's beam highlights do.
  return [=](double x, double y) { return a(x, y) - by; };
}
Sdf Moved(Sdf a, double dx, double dy) {
  // The sample point moves the opposite way, which shifts the shape itself by (dx, dy).
  return [=](double x, double y) { return a(x - dx, y - dy); };
}

// ---------------------------------------------------------------- noise

double Hash(int x, int y, uint32_t seed) {
  // Unsigned arithmetic wraps, so negative coordinates are fine and the same inputs give the same
  // value on every run. Changing a constant here alters the pictures and also the frames that
  // DemoStructureVariant picks.
  uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u +
               seed * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  // The low 16 bits are scaled so that both 0 and exactly 1.0 can occur; code that turns the
  // result into an index has to allow for the 1.0.
  return ((h ^ (h >> 16)) & 0xFFFF) / 65535.0;
}

// Smooth value noise in 0..1 at a scale of `cell` pixels.
double Noise(double x, double y, double cell, uint32_t seed) {
  double fx = x / cell, fy = y / cell;
  // floor rather than a plain cast keeps the lattice even across zero, where a cast would round
  // negative values up and merge two cells.
  int ix = static_cast<int>(std::floor(fx)), iy = static_cast<int>(std::floor(fy));
  double tx = fx - ix, ty = fy - iy;
  // This easing has zero slope at 0 and 1, so neighbouring cells meet without a visible crease.
  tx = tx * tx * (3 - 2 * tx);
  ty = ty * ty * (3 - 2 * ty);
  double a = Hash(ix, iy, seed), b = Hash(ix + 1, iy, seed);
  double c = Hash(ix, iy + 1, seed), d = Hash(ix + 1, iy + 1, seed);
  return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * ty;
}

// ---------------------------------------------------------------- painting


// Lighter towards the top left of a round body at (cx, cy) of radius r.
Shader Dome(DemoColour base, double cx, double cy, double r, int light = 120, int dark = -110) {
  return [=](double x, double y) {
    double nx = (x - cx) / r, ny = (y - cy) / r;
    // The small bias leaves the centre slightly lit at 0.15, so with light at 120 the middle is
    // shaded by about 18. The clamp holds the brightest part at the full light amount.
    double lit = std::clamp(-(nx + ny) * 0.7 + 0.15, -1.0, 1.0);
    return Shade(base, static_cast<int>(lit > 0 ? lit * light : -lit * dark));
  };
}

Shader Solid(DemoColour c) {
  return [=](double, double) { return c; };
}

class Picture {
 public:
  // Every pixel starts fully transparent. Values stay as doubles while layers build up, so many
  // soft layers do not collect rounding errors.
  Picture(int width, int height) : w(width), h(height), px(static_cast<size_t>(width) * height * 4, 0.0) {}

  // Source-over at one pixel; alpha 0..1.
  void Over(int x, int y, DemoColour c, double a) {
    // Anything outside the picture is dropped here, so shapes, shadows and pasted pictures may run
    // over the border without checks of their own.
    if (x < 0 || y < 0 || x >= w || y >= h || a <= 0) return;
    double* p = &px[(static_cast<size_t>(y) * w + x) * 4];
    // Colours are kept unmultiplied by alpha, so each sum is divided by the combined alpha. Red
    // 200 at half coverage on an empty pixel gives 200 * 0.5 / 0.5 = 200; the empty pixel's black
    // does not darken soft edges.
    double out = a + p[3] * (1 - a);
    if (out <= 0) return;
    p[0] = (c.r * a + p[0] * p[3] * (1 - a)) / out;
    p[1] = (c.g * a + p[1] * p[3] * (1 - a)) / out;
    p[2] = (c.b * a + p[2] * p[3] * (1 - a)) / out;
    p[3] = out;
  }

  // The shape's coverage at each pixel centre makes its edge soft.
  void Fill(const Sdf& shape, const Shader& shader, double alpha = 1.0) {
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        double cx = x + 0.5, cy = y + 0.5;
        // An edge passing through the pixel centre gives half coverage, and the ramp is one pixel
        // wide: a distance of -0.25 gives 0.75, and 0.5 or more gives none.
        double coverage = std::clamp(0.5 - shape(cx, cy), 0.0, 1.0);
        if (coverage > 0) Over(x, y, shader(cx, cy), coverage * alpha);
      }
    }
  }

  // The shape over a dark rim one pixel wide.
  void Inked(const Sdf& shape, const Shader& shader, double rim = 1.0) {
    // The rim is painted as a whole larger shape and must come first, since the fill then hides
    // all but its border. Its width is in the shape's own distance units.
    Fill(Grown(shape, rim), Solid(palette::kOutline));
    Fill(shape, shader);
  }

  // A blurred, translucent copy of the shape where the light does not reach.
  void Shadow(const Sdf& shape, double blur, double alpha = 0.45) {
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        double d = shape(x + 0.5, y + 0.5);
        // The shade fades from full at blur pixels inside the edge to nothing at blur pixels
        // outside, with half at the edge itself. blur must be above zero. The shape is not shifted
        // here, so callers pass it already moved, and they call this before painting the body.
        double t = std::clamp(0.5 - d / (2 * blur), 0.0, 1.0);
        t = t * t * (3 - 2 * t);
        if (t > 0) Over(x, y, palette::kShadow, t * alpha);
      }
    }
  }

  // Another picture laid over this one at (ox, oy).
  void Paste(const Picture& other, int ox, int oy) {
    for (int y = 0; y < other.h; ++y) {
      for (int x = 0; x < other.w; ++x) {
        const double* p = &other.px[(static_cast<size_t>(y) * other.w + x) * 4];
        // Adding a half rounds to the nearest byte. No clamp is needed because blending keeps
        // channels within 0..255. Alpha is passed on unrounded.
        DemoColour c{static_cast<uint8_t>(p[0] + 0.5), static_cast<uint8_t>(p[1] + 0.5),
                     static_cast<uint8_t>(p[2] + 0.5)};
        Over(ox + x, oy + y, c, p[3]);
      }
    }
  }

  std::vector<uint8_t> Png() const {
    std::vector<uint8_t> out(px.size());
    for (size_t i = 0; i < px.size(); i += 4) {
      for (int k = 0; k < 3; ++k) out[i + k] = static_cast<uint8_t>(std::clamp(px[i + k] + 0.5, 0.0, 255.0));
      // Alpha is scaled from 0..1 to a byte, so 0.5 becomes 128; the colours are written without
      // being multiplied by it.
      out[i + 3] = static_cast<uint8_t>(std::clamp(px[i + 3] * 255 + 0.5, 0.0, 255.0));
    }
    return EncodePng(w, h, PngColour::Rgba, out);
  }

  int w, h;
  std::vector<double> px;  // r, g, b 0..255, alpha 0..1
};

// Frames side by side in one row, the way a strip set is cut.
Picture Strip(const std::vector<Picture>& frames) {
  // The first frame sets the cell size, so the list must not be empty and all frames should share
  // that size. Six 30-pixel icons give a strip 180 wide and 30 high.
  Picture strip(frames[0].w * static_cast<int>(frames.size()), frames[0].h);
  for (size_t i = 0; i < frames.size(); ++i) strip.Paste(frames[i], static_cast<int>(i) * frames[0].w, 0);
  return strip;
}

// ---------------------------------------------------------------- bonuses

struct BonusLook {
  // The bevel ring is made from this same colour, shaded lighter, so one value sets the whole
  // badge.
  DemoColour badge;
  std::function<Sdf(double, double)> symbol;  // centred at (cx, cy)
};

Sdf ShieldSymbol(double cx, double cy) {
  // y grows downwards, so cy - 9 is the top point and cy + 8.5 the lower tip.
  return Polygon({{cx - 6.5, cy - 7}, {cx, cy - 9}, {cx + 6.5, cy - 7}, {cx + 6, cy + 1},
                  {cx, cy + 8.5}, {cx - 6, cy + 1}});
}

Sdf SnowflakeSymbol(double cx, double cy) {
  Sdf flake = Circle(cx, cy, 2.0);
  for (int i = 0; i < 3; ++i) {
    // The bars lie at 90, 150 and 210 degrees and run through the centre, so three of them make
    // six evenly spaced arms.
    double a = kPi / 2 + i * kPi / 3, dx = std::cos(a) * 8, dy = std::sin(a) * 8;
    // Union keeps copies of both shapes, so assigning the result back to flake nests the old shape
    // instead of making it refer to itself.
    flake = Union(flake, Capsule(cx - dx, cy - dy, cx + dx, cy + dy, 1.3));
  }
  return flake;
}

Sdf CrossSymbol(double cx, double cy) {
  return Union(Box(cx, cy, 2.6, 7.5, 0, 1), Box(cx, cy, 7.5, 2.6, 0, 1));
}

Sdf ShellSymbol(double cx, double cy) {
  // The body spans cy - 3 to cy + 8. The nose circle is centred on its top edge and the base
  // starts at cy + 7.2, so the parts overlap and leave no gap.
  Sdf body = Box(cx, cy + 2.5, 3.4, 5.5, 0, 0.8);
  Sdf nose = Union(Circle(cx, cy - 3.0, 3.4), Polygon({{cx - 3.4, cy - 3}, {cx, cy - 9}, {cx + 3.4, cy - 3}}));
  return Union(Union(body, nose), Box(cx, cy + 8.2, 4.4, 1.0));
}

Sdf RingsSymbol(double cx, double cy) {
  // The outer ring ends at 10.1. With its 0.9 rim and the half-pixel drop in BonusIcon it reaches
  // 11.5, still inside the badge's 12.5.
  return Union(Circle(cx, cy, 2.3), Union(Ring(cx, cy, 5.5, 1.1), Ring(cx, cy, 9.0, 1.1)));
}

Sdf ChevronsSymbol(double cx, double cy) {
  auto chevron = [&](double x) {
    return Polygon({{x - 4, cy - 7.5}, {x + 0.5, cy - 7.5}, {x + 6, cy}, {x + 0.5, cy + 7.5},
                    {x - 4, cy + 7.5}, {x + 1.5, cy}});
  };
  // On the centre line the first arrow's tip is at cx + 1 and the second's notch at cx + 3, which
  // leaves two pixels between them.
  return Union(chevron(cx - 5), chevron(cx + 1.5));
}

// Row order is frame order in the Bonuses strip, and the number of rows must match the frame count
// given for that set in StructureSets.
const BonusLook kBonusLooks[] = {
    {Mix(palette::kWater, palette::kHighlight, 40), ShieldSymbol},        // shield
    {Mix(palette::kWaterFoam, palette::kWater, 110), SnowflakeSymbol},    // freeze
    {palette::kGood, CrossSymbol},                                        // repair
    {palette::kBad, ShellSymbol},                                         // weapon
    {Mix(palette::kEnemyPurple, palette::kHighlight, 50), RingsSymbol},   // pulse
    {palette::kAccent, ChevronsSymbol},                                   // speed
};

Picture BonusIcon(const BonusLook& look) {
  const double side = 30, c = side / 2, r = 12.5;
  Picture p(30, 30);
  // Layers go on from back to front: shadow, badge, bevel, gloss, the symbol's own shadow, then
  // the symbol.
  p.Shadow(Circle(c + 1.5, c + 2, r), 2.0, 0.5);
  p.Inked(Circle(c, c, r), Dome(look.badge, c, c, r, 90, 120));
  // A bright bevel ring and a gloss at the top left.
  p.Fill(Ring(c, c, r - 1.6, 0.7), Solid(Shade(look.badge, 110)), 0.7);
  p.Fill(Ellipse(c - 3.5, c - 6, 6, 3), Solid(palette::kHighlight), 0.35);
  Sdf symbol = look.symbol(c, c + 0.5);
  // Grown and shifted down and right, this copy shows past the symbol on those sides and lifts it
  // off the badge.
  p.Fill(Moved(Grown(symbol, 0.6), 0.8, 1.0), Solid(palette::kOutline), 0.6);
  p.Inked(symbol, Dome(palette::kHighlight, c, c, 10, 0, 60), 0.9);
  return p;
}

// ---------------------------------------------------------------- burnt ground

Picture BurntPatch(uint32_t seed) {
  const double c = 25;
  Picture p(50, 50);
  // Seeds 1 to 4 give stretches of 0.9, 1.0, 1.1 and 0.8, each with a different turn, so the four
  // patches do not look like copies.
  double stretch = 0.8 + 0.1 * (seed % 4), turn = seed * 0.9;
  for (int y = 0; y < 50; ++y) {
    for (int x = 0; x < 50; ++x) {
      double dx = x + 0.5 - c, dy = y + 0.5 - c;
      double u = dx * std::cos(turn) + dy * std::sin(turn), v = (-dx * std::sin(turn) + dy * std::cos(turn)) / stretch;
      // The rim wobbles by noise sampled round a circle, so it closes without a seam.
      double angle = std::atan2(v, u);
      double edge = 18 + 6 * Noise(std::cos(angle) * 2.2 + 9, std::sin(angle) * 2.2 + 9, 1.0, seed) +
                    2 * Noise(x, y, 5, seed + 7);
      // d is 0 at the centre and 1 at the wobbling rim, which lies 18 to 26 pixels out before the
      // stretch.
      double d = std::hypot(u, v) / edge;
      if (d >= 1) continue;
      double soot = Noise(x, y, 3, seed + 11);
      // Opacity holds until d is about 0.44 and then falls to zero at the rim. At d = 0.75 the
      // fade is 0.45, which soot then scales by 0.6 to 0.95.
      double alpha = std::clamp((1 - d) * 1.8, 0.0, 1.0) * (0.6 + 0.35 * soot);
      DemoColour colour = Mix(palette::kOutline, palette::kDirt, static_cast<int>(60 + 120 * d * d));
      p.Over(x, y, colour, alpha);
    }
  }
  // Charred bits and a few ash flecks.
  for (int i = 0; i < 14; ++i) {
    // The second argument to Hash acts as a channel number: angle, distance and size each use
    // their own, so they vary independently for the same i.
    double a = Hash(i, 1, seed) * 2 * kPi, r = Hash(i, 2, seed) * 13;
    double x = c + std::cos(a) * r, y = c + std::sin(a) * r * stretch;
    bool ash = i % 3 == 0;
    p.Fill(Circle(x, y, ash ? 0.7 : 0.8 + 0.6 * Hash(i, 3, seed)),
           Solid(ash ? palette::kRockLight : palette::kOutline), ash ? 0.5 : 0.7);
  }
  return p;
}

// ---------------------------------------------------------------- rubble

Picture Rubble() {
  Picture p(25, 25);
  p.Fill(Ellipse(12.5, 13.5, 11.5, 9.5), Solid(palette::kDirt), 0.55);
  p.Fill(Ellipse(12.5, 13.5, 8.5, 7), Solid(Shade(palette::kDirt, -60)), 0.35);
  const struct {
    double x, y, hx, hy, a;
    int shade;
  } chunks[] = {{7, 9, 3.2, 2.0, 0.4, 10},  {16, 8, 3.5, 2.2, -0.3, -20}, {12, 13, 4.0, 2.4, 0.1, 30},
                {6, 16, 2.6, 1.8, -0.7, -10}, {18, 16, 3.0, 2.0, 0.9, 0}, {12, 19, 2.4, 1.6, 0.3, -30},
                {19.5, 11.5, 1.6, 1.3, 0.5, 40}, {9, 4.5, 1.7, 1.2, -0.2, 20}};
  for (const auto& c : chunks) {
    Sdf brick = Box(c.x, c.y, c.hx, c.hy, c.a, 0.5);
    // The shadow is cast inside the loop, so it also falls on the chunks already laid; the order
    // of the table decides which brick lies on top.
    p.Shadow(Moved(brick, 1.0, 1.3), 0.9, 0.5);
    DemoColour body = Shade(palette::kWallBrick, c.shade);
    p.Inked(brick, Dome(body, c.x, c.y, 4, 80, 90), 0.8);
  }
  // Mortar crumbs.
  for (int i = 0; i < 10; ++i) {
    p.Fill(Circle(3 + Hash(i, 4, 9) * 19, 4 + Hash(i, 5, 9) * 17, 0.7), Solid(palette::kConcrete), 0.8);
  }
  return p;
}

// ---------------------------------------------------------------- hedgehogs

Picture Hedgehog(double turn) {
  const double c = 12.5;
  Picture p(25, 25);
  std::vector<Sdf> beams;
  for (int i = 0; i < 3; ++i) {
    // Each beam passes through the centre, so three steps of 60 degrees make six ends. The outline
    // repeats every pi/3 of turn, about 1.05, so variants need turns that differ by less than
    // that.
    double a = turn + i * kPi / 3, dx = std::cos(a) * 9.5, dy = std::sin(a) * 9.5;
    beams.push_back(Capsule(c - dx, c - dy, c + dx, c + dy, 1.9));
  }
  Sdf all = Union(beams[0], Union(beams[1], beams[2]));
  // One shadow is cast for the joined beams; separate ones would add up and darken the middle.
  p.Shadow(Moved(all, 2.2, 2.6), 1.3, 0.5);
  // Each beam inked over the last, so the crossings read as stacked steel.
  for (const Sdf& beam : beams) {
    p.Inked(beam, [&](double x, double y) {
      double lit = Noise(x, y, 2, 5) * 30;
      return Shade(palette::kSteel, static_cast<int>(lit - 10));
    }, 0.9);
    p.Fill(Grown(beam, -1.1), Solid(palette::kSteelLight), 0.7);
  }
  p.Inked(Circle(c, c, 2.0), Dome(palette::kSteelLight, c, c, 2, 100, 80), 0.8);
  return p;
}

// ---------------------------------------------------------------- the hill

Picture Hill() {
  const double cx = 75, cy = 55, rx = 70, ry = 42;
  Picture p(150, 100);
  p.Shadow(Ellipse(cx + 6, cy + 6, rx, ry), 5, 0.45);
  // A height field lit from the top left: slopes facing the light are bright.
  auto height = [&](double x, double y) {
    // d is 0 at the summit and 1 at the foot. The bumps are scaled by 1 - d so that they fade out
    // towards the rim.
    double d = std::hypot((x - cx) / rx, (y - cy) / ry);
    double bump = 0.12 * Noise(x, y, 14, 3) + 0.05 * Noise(x, y, 5, 4);
    return std::max(0.0, 1 - d * d) + bump * (1 - d);
  };
  // The noise pushes the edge outwards by up to 3 units. This shape and the height function refer
  // to local variables, so neither may outlive this function.
  Sdf mound = [&](double x, double y) {
    double wobble = 3 * Noise(x, y, 9, 8);
    return Ellipse(cx, cy, rx, ry)(x, y) - wobble;
  };
  // This takes the place of Inked so that the hill gets a dark green rim instead of the common
  // outline colour.
  p.Fill(Grown(mound, 1.0), Solid(Shade(palette::kGrassDark, -80)));
  p.Fill(mound, [&](double x, double y) {
    // The height difference across two pixels gives the slope; ground rising to the right or
    // downwards faces the light. Without bumps, halfway up the left side gx is about 0.029, so lit
    // is 0.36 and the shade 32.
    double gx = height(x + 1, y) - height(x - 1, y), gy = height(x, y + 1) - height(x, y - 1);
    double lit = std::clamp((gx + gy) * 9 + 0.1, -1.0, 1.0);
    double top = height(x, y);
    // The bumps can lift the summit above 1, and just outside the foot the height can dip below 0,
    // hence the clamp before mixing.
    DemoColour grass = Mix(palette::kGrassDark, palette::kGrassLight, static_cast<int>(std::clamp(top, 0.0, 1.0) * 200));
    grass = Mix(grass, palette::kGrass, static_cast<int>(Noise(x, y, 3, 12) * 90));
    return Shade(grass, static_cast<int>(lit > 0 ? lit * 90 : lit * 120));
  });
  // Rocks and tufts on the slopes.
  const double rocks[][3] = {{48, 40, 4.5}, {103, 64, 5.5}, {88, 34, 3.2}, {60, 72, 3.6}, {118, 48, 2.8}};
  for (const auto& r : rocks) {
    p.Shadow(Moved(Ellipse(r[0], r[1], r[2], r[2] * 0.75), 1.5, 1.8), 1.0, 0.45);
    p.Inked(Ellipse(r[0], r[1], r[2], r[2] * 0.75), Dome(palette::kRock, r[0], r[1], r[2], 110, 90), 0.8);
  }
  for (int i = 0; i < 40; ++i) {
    double x = 20 + Hash(i, 7, 3) * 110, y = 20 + Hash(i, 8, 3) * 65;
    // Tufts that land near the rim or outside are dropped, so fewer than 40 may be drawn.
    if (Ellipse(cx, cy, rx - 8, ry - 6)(x, y) > 0) continue;
    p.Fill(Capsule(x, y, x + 0.8, y - 2.2, 0.45), Solid(Shade(palette::kGrassDark, -40)), 0.8);
  }
  return p;
}

// ---------------------------------------------------------------- trees

// A tree picture stands on its bottom edge: the trunk's foot is the cell's.
Picture LeafTree(DemoColour leaves, uint32_t seed) {
  Picture p(36, 50);
  const double footX = 18, footY = 45, crownX = 18, crownY = 22;
  p.Shadow(Ellipse(footX + 6, footY - 1, 13, 4.5), 2.0, 0.5);
  p.Inked(Box(footX, footY - 8, 2.2, 8, 0, 1), Dome(palette::kDirt, footX, footY - 8, 3, 60, 80));
  std::vector<std::pair<Sdf, double>> lobes;
  for (int i = 0; i < 7; ++i) {
    // The seed is added as radians, which turns the whole ring of seven lobes.
    double a = i * 2 * kPi / 7 + seed, r = 7.5;
    lobes.push_back({Circle(crownX + std::cos(a) * r, crownY + std::sin(a) * r * 0.85, 7.0 + Hash(i, 1, seed) * 2), 0});
  }
  // The middle circle fills the space between the lobes. All are joined before inking, so the
  // outline follows only the outside of the crown.
  Sdf crown = Circle(crownX, crownY, 10);
  for (auto& lobe : lobes) crown = Union(crown, lobe.first);
  p.Inked(crown, [&](double x, double y) {
    double nx = (x - crownX) / 16, ny = (y - crownY) / 15;
    double lit = std::clamp(-(nx + ny) * 0.8 + 0.1, -1.0, 1.0);
    DemoColour c = Mix(leaves, Shade(leaves, -60), static_cast<int>(Noise(x, y, 2.5, seed) * 150));
    return Shade(c, static_cast<int>(lit > 0 ? lit * 110 : lit * 120));
  });
  // Leaf clusters catching the light.
  for (int i = 0; i < 9; ++i) {
    // The range runs from 9 left to 5 right and from 12 above to 2 below the centre, which favours
    // the lit side.
    double x = crownX - 9 + Hash(i, 2, seed) * 14, y = crownY - 12 + Hash(i, 3, seed) * 14;
    // A cluster has radius 2, so its centre must be at least that deep for it to stay within the
    // crown.
    if (crown(x, y) > -2) continue;
    p.Fill(Circle(x, y, 2.0), Solid(Shade(leaves, 90)), 0.45);
  }
  return p;
}

Picture Conifer() {
  Picture p(36, 50);
  const double footX = 18, footY = 45;
  p.Shadow(Polygon({{footX - 6, footY}, {footX + 22, footY - 8}, {footX + 6, footY + 2}}), 2.0, 0.45);
  p.Shadow(Ellipse(footX + 3, footY, 8, 3.5), 1.5, 0.5);
  p.Inked(Box(footX, footY - 4, 2, 4.5, 0, 0.8), Solid(Shade(palette::kDirt, -30)));
  DemoColour needles = Mix(palette::kGrassDark, palette::kWaterDeep, 60);
  for (int tier = 0; tier < 4; ++tier) {
    // Tiers are 16 high but start only 8 apart, and each is painted over the foot of the one
    // above. The lowest has a half width of 15.4, which still fits the 36-pixel cell.
    double top = 4 + tier * 8, bottom = top + 16, half = 7 + tier * 2.8;
    Sdf layer = Polygon({{footX, top}, {footX + half, bottom}, {footX + half * 0.3, bottom - 1.5},
                         {footX - half * 0.3, bottom - 1.5}, {footX - half, bottom}});
    p.Inked(layer, [&](double x, double y) {
      double lit = (footX - x) / half;  // the left half faces the light
      // The second term darkens each tier towards its foot: the left corner gets 70 - 40 = 30, the
      // right one -70 - 40 = -110.
      return Shade(needles, static_cast<int>(lit * 70 + (y - top) / 16 * -40));
    });
  }
  return p;
}

Picture DeadTree(uint32_t seed) {
  const double c = 12.5;
  Picture p(25, 25);
  std::vector<Sdf> limbs;
  for (int i = 0; i < 5; ++i) {
    double a = i * 2 * kPi / 5 + seed * 0.7 + Hash(i, 1, seed) * 0.6, r = 7 + Hash(i, 2, seed) * 4;
    double ex = c + std::cos(a) * r, ey = c + std::sin(a) * r;
    limbs.push_back(Capsule(c, c, ex, ey, 1.3));
    // Twigs leave their limb at 60 percent of its length and bend to alternate sides.
    double b = a + (i % 2 ? 0.7 : -0.7);
    limbs.push_back(Capsule(c + std::cos(a) * r * 0.6, c + std::sin(a) * r * 0.6,
                            c + std::cos(a) * r * 0.6 + std::cos(b) * 3.5,
                            c + std::sin(a) * r * 0.6 + std::sin(b) * 3.5, 0.7));
  }
  Sdf all = Circle(c, c, 3.0);
  for (const Sdf& limb : limbs) all = Union(all, limb);
  p.Shadow(Moved(all, 2.0, 2.4), 1.0, 0.5);
  DemoColour bark = Mix(palette::kDirt, palette::kRock, 120);
  p.Inked(all, [&](double x, double y) {
    // The last term falls along the diagonal from the top left, so it lights that side without a
    // separate normal.
    return Shade(bark, static_cast<int>(Noise(x, y, 1.5, seed) * 60 - 20 - (x + y - 2 * c) * 4));
  }, 0.8);
  p.Inked(Circle(c, c, 2.4), [&](double x, double y) {  // the broken-off trunk's top
    return Shade(Mix(bark, palette::kSand, 140), static_cast<int>(std::hypot(x - c, y - c) * -30));
  }, 0.6);
  return p;
}

Picture Bush(uint32_t seed, bool berries) {
  const double c = 12.5;
  Picture p(25, 25);
  Sdf body = Circle(c, c, 5.5);
  std::vector<std::pair<double, double>> centres;
  for (int i = 0; i < 6; ++i) {
    double a = i * kPi / 3 + seed, r = 4.5 + Hash(i, 1, seed) * 1.8;
    centres.push_back({c + std::cos(a) * r, c + std::sin(a) * r});
    body = Union(body, Circle(centres.back().first, centres.back().second, 4.2 + Hash(i, 2, seed) * 1.2));
  }
  p.Shadow(Moved(body, 2.0, 2.5), 1.3, 0.5);
  // Seeds 1, 2 and 3 give mix amounts of 60, 120 and 0, so each bush has its own green.
  DemoColour leaves = Mix(palette::kGrass, palette::kGrassLight, static_cast<int>(seed % 3) * 60);
  p.Inked(body, [&](double x, double y) {
    double lit = std::clamp(-((x - c) + (y - c)) / 12, -1.0, 1.0);
    DemoColour k = Mix(leaves, palette::kGrassDark, static_cast<int>(Noise(x, y, 2, seed) * 160));
    return Shade(k, static_cast<int>(lit > 0 ? lit * 100 : lit * 110));
  }, 0.9);
  for (auto [x, y] : centres) p.Fill(Circle(x - 1.2, y - 1.2, 1.6), Solid(Shade(leaves, 100)), 0.4);
  if (berries) {
    for (int i = 0; i < 7; ++i) {
      double x = c - 7 + Hash(i, 3, seed) * 14, y = c - 7 + Hash(i, 4, seed) * 14;
      // Berries that would fall outside or too near the edge are skipped, so seven is an upper
      // limit.
      if (body(x, y) > -1.5) continue;
      p.Inked(Circle(x, y, 1.1), Dome(palette::kBad, x, y, 1.1, 120, 60), 0.5);
    }
  }
  return p;
}

// ---------------------------------------------------------------- walls

// A block of bricks seen from above: bevelled top, mortar joints, and when
// damaged cracks, a scorch and bitten-off corners.
Picture BrickWall(DemoColour brick, uint32_t seed, bool damaged) {
  Picture p(25, 25);
  // The block covers 0.5 to 24.5 and its rim runs over the cell border, so neighbouring walls meet
  // without a gap along their sides.
  Sdf block = Box(12.5, 12.5, 12.0, 12.0, 0, 1.2);
  if (damaged) {
    // The bites are cut before inking, so the dark rim follows the broken corners too. The seed
    // moves the two corner bites slightly.
    block = Cut(block, Circle(24 - Hash(1, 1, seed) * 3, 1 + Hash(1, 2, seed) * 3, 4.5));
    block = Cut(block, Circle(Hash(2, 1, seed) * 4, 22 + Hash(2, 2, seed) * 3, 3.5));
    block = Cut(block, Circle(14, 26, 2.4));
  }
  p.Inked(block, [&](double x, double y) {
    // Four rows of 6.25 fill the 25 pixels, and odd rows shift by half a brick. Pixel (12.5, 8.5)
    // is in row 1: 12.5 + 4 = 16.5, so column 2 with bx 0.5, which is a joint.
    int row = static_cast<int>(y / 6.25);
    double shift = row % 2 ? 4.0 : 0.0;
    double bx = std::fmod(x + shift, 8.0), by = std::fmod(y, 6.25);
    bool joint = bx < 1.0 || by < 1.0;
    int column = static_cast<int>((x + shift) / 8.0);
    DemoColour own = Shade(brick, static_cast<int>(Hash(column, row, seed) * 50 - 25));
    DemoColour c = joint ? Mix(palette::kConcrete, palette::kOutline, 70) : own;
    // Bevel: the top and left rims lit, the bottom and right in shade.
    double edge = std::min({x, y, 25 - x, 25 - y});
    // edge is a copy of one of the four values, so the exact comparison is sound: it holds when
    // the top or left side is nearest, and ties go to the lit side.
    if (edge < 2.5) c = (x < y ? x : y) == edge ? Shade(c, 70) : Shade(c, -80);
    return Shade(c, static_cast<int>(Noise(x, y, 1.3, seed) * 24 - 12));
  }, 0.8);
  if (damaged) {
    p.Fill(Ellipse(13, 12, 7, 6), Solid(palette::kOutline), 0.35);
    Sdf crack = Union(Capsule(6, 4, 11, 11, 0.45), Union(Capsule(11, 11, 9, 18, 0.45), Capsule(11, 11, 19, 14, 0.4)));
    p.Fill(crack, Solid(palette::kOutline), 0.9);
    // A pale copy shifted down and right gives the crack a lit lower lip, so it reads as a groove.
    p.Fill(Moved(crack, 0.6, 0.6), Solid(Shade(brick, 80)), 0.35);
  }
  return p;
}

Picture StoneWall(DemoColour stone, uint32_t seed) {
  Picture p(25, 25);
  Sdf block = Box(12.5, 12.5, 12.0, 12.0, 0, 1.5);
  p.Inked(block, [&](double x, double y) {
    double edge = std::min({x, y, 25 - x, 25 - y});
    DemoColour c = Shade(stone, static_cast<int>(Noise(x, y, 2.5, seed) * 40 - 20));
    if (edge < 3.0) c = (x < y ? x : y) == edge ? Shade(c, 80) : Shade(c, -90);
    return c;
  }, 0.8);
  // Slab seams and four rivets.
  p.Fill(Box(12.5, 12.5, 9.0, 0.45), Solid(Shade(stone, -120)), 0.8);
  // The light line just below the dark seam makes it look cut into the stone.
  p.Fill(Box(12.5, 13.3, 9.0, 0.35), Solid(Shade(stone, 90)), 0.5);
  for (double x : {6.0, 19.0}) {
    for (double y : {6.0, 19.0}) p.Inked(Circle(x, y, 1.3), Dome(palette::kSteelLight, x, y, 1.3, 120, 60), 0.6);
  }
  return p;
}

// ---------------------------------------------------------------- the sets

struct StructureSet {
  // This is the key that DemoStructureFrames looks up and the name written to the sprite
  // configuration.
  const char* name;
  const char* file;  // under "Images\Sprites\"
  std::function<Picture()> draw;
  // This must equal the number of pictures that draw puts side by side. The configuration and the
  // variant choice use it without drawing anything.
  int frames;
};

std::vector<Picture> BonusIcons() {
  std::vector<Picture> icons;
  for (const BonusLook& look : kBonusLooks) icons.push_back(BonusIcon(look));
  return icons;
}

// Both Wall1 sets use these colours, which keeps their frames matched.
const DemoColour kOldBrick = Mix(palette::kWallBrick, palette::kDirt, 110);
const DemoColour kMossBrick = Mix(palette::kWallBrick, palette::kGrassDark, 70);

const std::vector<StructureSet>& StructureSets() {
  // The table is built once, on first use, and returned by reference. Its order is the order of
  // the configuration blocks and of the archive members; a picture is made only when its draw is
  // called.
  static const std::vector<StructureSet> sets = {
      {"Bonuses", "bonuses.png", [] { return Strip(BonusIcons()); }, 6},
      {"BurntGround", "burnt_ground.png",
       [] { return Strip({BurntPatch(1), BurntPatch(2), BurntPatch(3), BurntPatch(4)}); }, 4},
      {"Wall1Destroyed", "wall1_rubble.png", [] { return Rubble(); }, 1},
      {"Hedgehog", "hedgehog.png", [] { return Strip({Hedgehog(0.35), Hedgehog(0.9)}); }, 2},
      {"Hill", "hill.png", [] { return Hill(); }, 1},
      {"Tree", "tree.png",
       [] {
         return Strip({LeafTree(palette::kGrass, 1), Conifer(),
                       LeafTree(Mix(palette::kEnemyOrange, palette::kGrass, 90), 4)});
       },
       3},
      {"DeadTree", "dead_tree.png", [] { return Strip({DeadTree(1), DeadTree(2)}); }, 2},
      {"Bush", "bush.png", [] { return Strip({Bush(1, false), Bush(2, true), Bush(3, false)}); }, 3},
      {"Wall1", "wall1.png",
       [] {
         return Strip({BrickWall(palette::kWallBrick, 1, false), BrickWall(kOldBrick, 2, false),
                       BrickWall(kMossBrick, 3, false)});
       },
       3},
      {"Wall1Damaged", "wall1_damaged.png",
       [] {
         // Colours and seeds repeat those of Wall1 frame by frame, so a damaged wall keeps the
         // brick pattern of the intact one.
         return Strip({BrickWall(palette::kWallBrick, 1, true), BrickWall(kOldBrick, 2, true),
                       BrickWall(kMossBrick, 3, true)});
       },
       3},
      {"Wall2", "wall2.png",
       [] {
         return Strip({StoneWall(palette::kConcrete, 1), StoneWall(palette::kRock, 2),
                       StoneWall(Mix(palette::kConcrete, palette::kSand, 100), 3)});
       },
       3},
  };
  return sets;
}

const char kSpriteFolder[] = "Sprites\\structures\\";

}  // namespace

std::string DemoStructureSpriteConfig() {
  std::string text = "// Obstacles, scenery, walls, bonuses and what explosions leave\r\n";
  for (const StructureSet& set : StructureSets()) {
    std::string file = std::string(kSpriteFolder) + set.file;
    // For the hill this writes "set = Hill", a file line ending in "hill.png, 1, 1", an afile line
    // with the same path, and "end".
    text += std::string("set = ") + set.name + "\r\n  file = " + file + ", " + std::to_string(set.frames) +
            ", " + std::to_string(set.frames) + "\r\n  afile = " + file + "\r\nend\r\n";
  }
  return text;
}

int DemoStructureFrames(const char* setName) {
  for (const StructureSet& set : StructureSets()) {
    // Names are compared by content and case matters; an unknown name falls through to 0.
    if (std::string(set.name) == setName) return set.frames;
  }
  return 0;
}

int DemoStructureVariant(const char* setName, int level, int column, int row) {
  int frames = DemoStructureFrames(setName);
  // This covers both unknown sets and those with a single frame, and keeps a zero away from the
  // remainder below.
  if (frames < 2) return 0;
  std::string name = setName;
  // Levels count from 1: 1 to 8 give frame 0, 9 to 16 frame 1, 17 to 24 frame 2, and 25 starts
  // again at 0.
  if (name == "Wall1" || name == "Wall2") return (level - 1) / 8 % frames;  // one look a stage
  // The level is the seed, so a given cell of a level gets the same frame each time. Hash can
  // return exactly 1.0, and the factor keeps the index in range: 3 * 0.9999 = 2.9997 gives frame
  // 2.
  return static_cast<int>(Hash(column, row, static_cast<uint32_t>(level)) * frames * 0.9999);
}

void AddStructureMembers(std::vector<DemoMember>& members) {
  for (const StructureSet& set : StructureSets()) {
    // The lambda holds its own copy of draw, so it does not depend on the loop variable, and the
    // picture is drawn and encoded only when the member's data is asked for.
    members.push_back({std::string("Images\\") + kSpriteFolder + set.file, ZipWriter::kStored,
                       [draw = set.draw] { return draw().Png(); }});
  }
}
