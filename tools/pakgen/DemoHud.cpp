// The pictures of the gameplay screen and its HUD: the bottom bar and the
// upper strip per screen size, the lives, weapon and enemy panels, the heart,
// the status icon strips, the tank highlight and the enemy arrows. Shapes are
// sampled 4 x 4 per pixel, so every edge is soft.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "tools/pakgen/DemoContent.h"
#include "tools/pakgen/DemoPalette.h"
#include "tools/pakgen/DemoPictures.h"
#include "tools/pakgen/ImageWriters.h"
#include "tools/pakgen/ZipWriter.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// Channels and alpha run 0..1, with colour not multiplied by alpha. The defaults are transparent
// black, which is what a new canvas is filled with.
struct Rgba {
  double r = 0, g = 0, b = 0, a = 0;
};

Rgba Of(DemoColour c, double a = 1.0) { return {c.r / 255.0, c.g / 255.0, c.b / 255.0, a}; }

// Straight-alpha canvas; paint goes over what is there.
class Canvas {
 public:
  Canvas(int w, int h) : w_(w), h_(h), px_(static_cast<size_t>(w) * h) {}

  using Inside = std::function<bool(double x, double y)>;
  using Paint = std::function<Rgba(double x, double y)>;

  // Coverage from 16 samples per pixel, the paint taken at the centre.
  void Fill(const Inside& inside, const Paint& paint, int x0 = 0, int y0 = 0, int x1 = -1,
            int y1 = -1) {
    // A negative x1 or y1 stands for the canvas's own width or height. The strips pass x0 and x1
    // to keep each frame inside its cell, and the loops clip the range to the canvas, so shapes
    // may reach past its edges.
    if (x1 < 0) x1 = w_;
    if (y1 < 0) y1 = h_;
    for (int y = std::max(y0, 0); y < std::min(y1, h_); ++y) {
      for (int x = std::max(x0, 0); x < std::min(x1, w_); ++x) {
        int hits = 0;
        for (int sy = 0; sy < 4; ++sy) {
          // The samples sit at 1/8, 3/8, 5/8 and 7/8 of the pixel both ways, and each hit adds
          // one. With 8 hits of 16, a paint of alpha 0.9 goes on at 0.45.
          for (int sx = 0; sx < 4; ++sx) hits += inside(x + (sx + 0.5) / 4, y + (sy + 0.5) / 4);
        }
        if (hits == 0) continue;
        Rgba p = paint(x + 0.5, y + 0.5);
        Over(x, y, p, p.a * hits / 16.0);
      }
    }
  }
  void Fill(const Inside& inside, Rgba colour, int x0 = 0, int y0 = 0, int x1 = -1,
            int y1 = -1) {
    Fill(inside, Paint([colour](double, double) { return colour; }), x0, y0, x1, y1);
  }

  // Source-over for straight alpha: both colours are weighted by their share of the resulting
  // alpha. Paint at 0.5 over a pixel at 0.5 gives 0.75, with the new colour counting for two
  // thirds. The early return keeps the division away from zero when both are transparent. x and y
  // are not checked here; Fill has already clipped them.
  void Over(int x, int y, const Rgba& p, double a) {
    Rgba& d = px_[static_cast<size_t>(y) * w_ + x];
    double out = a + d.a * (1 - a);
    if (out <= 0) return;
    d.r = (p.r * a + d.r * d.a * (1 - a)) / out;
    d.g = (p.g * a + d.g * d.a * (1 - a)) / out;
    d.b = (p.b * a + d.b * d.a * (1 - a)) / out;
    d.a = out;
  }

  // Colour over black where transparent (what the alpha plane hides).
  std::vector<uint8_t> Colour() const {
    std::vector<uint8_t> rgb(px_.size() * 3);
    for (size_t i = 0; i < px_.size(); ++i) {
      const Rgba& p = px_[i];
      // Above alpha 0.02 the colour is kept at full strength, so a half-covered edge pixel is not
      // darkened here; its softness goes into the Alpha plane alone. Fainter pixels are scaled by
      // their alpha and so fall to nearly black.
      rgb[i * 3] = Byte(p.r * (p.a > 0.02 ? 1 : p.a));
      rgb[i * 3 + 1] = Byte(p.g * (p.a > 0.02 ? 1 : p.a));
      rgb[i * 3 + 2] = Byte(p.b * (p.a > 0.02 ? 1 : p.a));
    }
    return rgb;
  }
  std::vector<uint8_t> Alpha() const {
    std::vector<uint8_t> a(px_.size());
    for (size_t i = 0; i < px_.size(); ++i) a[i] = Byte(px_[i].a);
    return a;
  }
  // Premultiplied: black where transparent, as a picture whose red is its alpha.
  std::vector<uint8_t> Premultiplied() const {
    std::vector<uint8_t> rgb(px_.size() * 3);
    for (size_t i = 0; i < px_.size(); ++i) {
      const Rgba& p = px_[i];
      rgb[i * 3] = Byte(p.r * p.a);
      rgb[i * 3 + 1] = Byte(p.g * p.a);
      rgb[i * 3 + 2] = Byte(p.b * p.a);
    }
    return rgb;
  }
  int Width() const { return w_; }
  int Height() const { return h_; }

 private:
  // Clamps before scaling, so the cast cannot wrap, and rounds to nearest: 0.5 becomes 128.
  static uint8_t Byte(double v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255)); }
  int w_, h_;
  std::vector<Rgba> px_;
};

// Clamping the point to the rectangle inset by r finds the nearest corner centre or core point,
// and the point is inside if that lies within r. Both sides must measure at least 2r, or
// std::clamp gets its bounds in the wrong order. The shape is captured by value because it
// outlives the call.
Canvas::Inside RoundRect(double x0, double y0, double x1, double y1, double r) {
  return [=](double x, double y) {
    if (x < x0 || x > x1 || y < y0 || y > y1) return false;
    double cx = std::clamp(x, x0 + r, x1 - r), cy = std::clamp(y, y0 + r, y1 - r);
    return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r;
  };
}

Canvas::Inside Circle(double cx, double cy, double r) {
  return [=](double x, double y) { return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r; };
}

Canvas::Inside Ring(double cx, double cy, double r0, double r1) {
  return [=](double x, double y) {
    double d = (x - cx) * (x - cx) + (y - cy) * (y - cy);
    return d >= r0 * r0 && d <= r1 * r1;
  };
}

// Convex polygon, points in order.
Canvas::Inside Polygon(std::vector<std::pair<double, double>> points) {
  // A point is inside when it is never on opposite sides of two edges, so the points may run
  // either way round. A point exactly on an edge gives a zero cross product and counts as inside.
  // A concave outline would lose area, which is why the arrows join two polygons.
  return [points](double x, double y) {
    bool positive = false, negative = false;
    for (size_t i = 0; i < points.size(); ++i) {
      auto [ax, ay] = points[i];
      auto [bx, by] = points[(i + 1) % points.size()];
      double cross = (bx - ax) * (y - ay) - (by - ay) * (x - ax);
      positive |= cross > 0;
      negative |= cross < 0;
    }
    return !(positive && negative);
  };
}

// A point stays only if its four neighbours at distance `by` are also in the shape, which trims a
// border about that wide without knowing the geometry. Each test calls the shape up to four times,
// so nesting these multiplies the work.
Canvas::Inside Shrunk(const Canvas::Inside& shape, double by) {
  return [shape, by](double x, double y) {
    return shape(x - by, y) && shape(x + by, y) && shape(x, y - by) && shape(x, y + by);
  };
}

// Top to bottom between two colours.
Canvas::Paint Vertical(DemoColour top, DemoColour bottom, double y0, double y1, double a = 1.0) {
  return [=](double, double y) {
    // The mix weight runs from 0 at y0 to 256 at y1, so halfway down it is 128, and rows outside
    // the span take the nearer end's colour. y0 and y1 must differ, as their difference is the
    // divisor.
    int t = static_cast<int>(std::clamp((y - y0) / (y1 - y0), 0.0, 1.0) * 256);
    return Of(Mix(top, bottom, t), a);
  };
}

// An outlined, shaded panel: outline, gradient body, a light rim at the top.
void Panel(Canvas& c, double x0, double y0, double x1, double y1, double r) {
  // The outline is painted as the full shape and the body, one pixel smaller, goes over it, so the
  // order of the fills makes the border. The rim is cut from the body and cannot spill onto the
  // outline; it covers about y0 + 1 to y0 + 2.2.
  auto outer = RoundRect(x0, y0, x1, y1, r);
  c.Fill(outer, Of(palette::kOutline));
  auto body = Shrunk(outer, 1.0);
  c.Fill(body, Vertical(Shade(palette::kPanel, 40), palette::kPanelDark, y0, y1));
  auto rim = [body, y0](double x, double y) { return body(x, y) && y < y0 + 2.2; };
  c.Fill(rim, Of(palette::kPanelLight, 0.7));
}

// Two separately encoded JPEGs of the same size, since JPEG has no alpha channel of its own.
struct Picture {
  std::vector<uint8_t> colour, alpha;
};

Picture Encode(const Canvas& c) {
  return {EncodeJpeg(c.Width(), c.Height(), 3, c.Colour(), 92),
          EncodeJpeg(c.Width(), c.Height(), 1, c.Alpha(), 92)};
}

// ---------------------------------------------------------------- the bar

constexpr int kBarHeight = 26;

// Tiles every 40 pixels, so any screen width cuts it cleanly.
Picture BottomBar(int width) {
  Canvas c(width, kBarHeight);
  // Covers every pixel at full alpha first. Translucent paint over an opaque pixel leaves it
  // opaque, so the lines and rivets below keep the bar solid and its alpha plane can be left out.
  c.Fill([](double, double) { return true; },
         Vertical(Shade(palette::kPanel, 24), palette::kPanelDark, 0, kBarHeight));
  c.Fill([](double, double y) { return y < 1; }, Of(palette::kOutline));
  c.Fill([](double, double y) { return y >= 1 && y < 2; }, Of(palette::kAccent, 0.85));
  c.Fill([](double, double y) { return y >= 2 && y < 3; }, Of(palette::kPanelLight, 0.6));
  c.Fill([](double, double y) { return y >= kBarHeight - 1; }, Of(palette::kOutline, 0.8));
  // Rivets start half a step in, at 20, 60, 100 and so on. A width that is a multiple of 40 leaves
  // 20 pixels at both ends: 320 gets 8 rivets, the last at 300, and 800 gets 20.
  for (int x = 20; x < width; x += 40) {
    double cx = x, cy = kBarHeight - 5.5;
    c.Fill(Circle(cx, cy, 1.8), Of(palette::kOutline, 0.8));
    c.Fill(Circle(cx - 0.4, cy - 0.4, 1.1), Of(palette::kPanelLight));
  }
  return Encode(c);
}

// The tab behind the enemy count, hanging from the top edge.
Picture UpperStrip(int width, int height) {
  Canvas c(width, height);
  double r = height / 3.0;
  // The shape starts above the picture so that its rounded top corners fall outside and only the
  // lower ones show. At height 20, r is about 6.7 and the top corners end at y -1.
  auto outer = RoundRect(0, -r - 1, width, height, r);
  c.Fill(outer, Of(palette::kOutline, 0.9));
  auto body = Shrunk(outer, 1.0);
  c.Fill(body, Vertical(palette::kPanelDark, Shade(palette::kPanel, 16), 0, height, 0.92));
  auto trim = [body, height](double x, double y) { return body(x, y) && y > height - 3.2; };
  c.Fill(trim, Of(palette::kAccent, 0.9));
  return Encode(c);
}

// ---------------------------------------------------------------- panels

// Heart at 2..22 x 0..18 of the panel, the bar trough under x 26..80, y 2..5.
Picture LivesPanel() {
  Canvas c(86, 20);
  Panel(c, 0, 0, 86, 20, 5);
  // Half a pixel of the dark red trough shows around the bar: shrinking by 1 leaves x 25.5..80.5
  // and y 1.5..5.5 around a bar at 26..80 and 2..5.
  auto trough = RoundRect(24.5, 0.5, 81.5, 6.5, 2);
  c.Fill(trough, Of(palette::kOutline));
  c.Fill(Shrunk(trough, 1.0), Of(Shade(palette::kBad, -180)));
  return Encode(c);
}

Picture Heart() {
  Canvas c(20, 18);
  // Two lobes and a point, as one implicit shape.
  auto heart = [](double x, double y) {
    // Scales pixels to the curve's units and flips y, as the formula has up positive. The
    // subtracted term lifts the two lobes where v is positive and narrows the shape towards a
    // point where it is negative. On the centre line the notch lies at v = 1, which is y 1.35.
    double u = (x - 10) / 9.0, v = (9 - y) / 9.0 + 0.15;
    double a = u * u + v * v - 1;
    return a * a * a - u * u * v * v * v <= 0;
  };
  c.Fill(heart, Of(palette::kOutline));
  auto body = Shrunk(heart, 1.0);
  c.Fill(body, [](double x, double y) {
    // Brightest at (7, 5), up and left of the middle, and falling to nothing 12 pixels away; at 6
    // pixels the mix weight is 128.
    double light = std::clamp(1.0 - std::hypot(x - 7, y - 5) / 12.0, 0.0, 1.0);
    return Of(Mix(Shade(palette::kBad, -60), Shade(palette::kBad, 60), static_cast<int>(light * 256)));
  });
  c.Fill(Circle(6.5, 5.5, 1.8), Of(palette::kHighlight, 0.85));
  return Encode(c);
}

// A missile icon on the left; the level text follows at x 22.
Picture WeaponPanel() {
  Canvas c(60, 20);
  Panel(c, 0, 0, 60, 20, 5);
  auto body = RoundRect(4, 8, 17, 12, 2);
  auto nose = Polygon({{16, 7.5}, {20.5, 10}, {16, 12.5}});
  auto fins = Polygon({{3, 6}, {7, 8.5}, {7, 11.5}, {3, 14}});
  // Fins and nose come before the body because they overlap it, the fins up to x 7 and the nose
  // from x 16, and the body then covers the joints.
  c.Fill(fins, Of(palette::kOutline));
  c.Fill(Shrunk(fins, 0.7), Of(palette::kEnemyRed));
  c.Fill(nose, Of(palette::kOutline));
  c.Fill(Shrunk(nose, 0.7), Of(palette::kFire));
  c.Fill(body, Of(palette::kOutline));
  c.Fill(Shrunk(body, 0.8), Vertical(palette::kSteelLight, palette::kSteel, 8, 12));
  return Encode(c);
}

// A small enemy tank seen from above; the count follows at x 22 (32 large).
Picture EnemiesPanel(int width, int height) {
  Canvas c(width, height);
  Panel(c, 0, 0, width, height, height / 4.0);
  // The tank is laid out for a panel 18 high and scaled by height alone; width only stretches the
  // panel. The gun ends at 20 * s, so at x 20 in the small panel and about 28.9 in the one 26
  // high, short of the count.
  double s = height / 18.0;
  auto hull = RoundRect(3 * s, 4 * s, 17 * s, 14 * s, 2 * s);
  auto track1 = RoundRect(3 * s, 3 * s, 17 * s, 6 * s, 1.2 * s);
  auto track2 = RoundRect(3 * s, 12 * s, 17 * s, 15 * s, 1.2 * s);
  c.Fill(track1, Of(palette::kOutline));
  c.Fill(track2, Of(palette::kOutline));
  c.Fill(hull, Of(palette::kOutline));
  c.Fill(Shrunk(hull, 0.9 * s), Vertical(Shade(palette::kEnemyRed, 50), Shade(palette::kEnemyRed, -50), 4 * s, 14 * s));
  c.Fill(Circle(9 * s, 9 * s, 3.2 * s), Of(palette::kOutline));
  c.Fill(Circle(9 * s, 9 * s, 2.3 * s), Of(Shade(palette::kEnemyRed, 20)));
  auto gun = RoundRect(11 * s, 8.2 * s, 20 * s, 9.8 * s, 0.6 * s);
  c.Fill(gun, Of(palette::kOutline));
  c.Fill(Circle(8.2 * s, 8.2 * s, 0.9 * s), Of(palette::kHighlight, 0.7));
  return Encode(c);
}

// ---------------------------------------------------------------- icons

constexpr int kIconSize = 24;
constexpr int kIconFrames = 4;

// A round shield whose glint turns once over the four frames.
Picture ShieldStrip() {
  Canvas c(kIconSize * kIconFrames, kIconSize);
  for (int f = 0; f < kIconFrames; ++f) {
    double ox = f * kIconSize, cx = ox + 12, cy = 12;
    auto shape = [=](double x, double y) {
      double u = x - cx, v = y - cy;
      // The upper half is a box 9 to each side, the lower half an ellipse also 9 wide at v = 0, so
      // the sides meet without a step. The point reaches about 10.5 below the centre.
      if (v < 0) return std::fabs(u) <= 9 && v >= -9;
      return u * u / 81.0 + v * v / 110.0 <= 1;
    };
    c.Fill(shape, Of(palette::kOutline), static_cast<int>(ox), 0, static_cast<int>(ox) + kIconSize);
    c.Fill(Shrunk(shape, 1.2), Vertical(Shade(palette::kWater, 60), palette::kWaterDeep, 3, 22),
           static_cast<int>(ox), 0, static_cast<int>(ox) + kIconSize);
    double angle = f * kPi / 2;
    auto glint = [=](double x, double y) {
      double u = x - cx, v = y - cy;
      // Projects the point onto the frame's direction; keeping values within 2 gives a band 4
      // pixels wide across that direction. Frame 0 has an upright band, frame 1 a level one. The
      // shrunk shape keeps it off the border.
      double along = u * std::cos(angle) + v * std::sin(angle);
      return shape(x, y) && Shrunk(shape, 2.5)(x, y) && std::fabs(along) < 2.0;
    };
    c.Fill(glint, Of(palette::kWaterFoam, 0.75), static_cast<int>(ox), 0,
           static_cast<int>(ox) + kIconSize);
    c.Fill(Ring(cx, cy + 1, 3.2, 4.6), Of(palette::kHighlight, 0.9), static_cast<int>(ox), 0,
           static_cast<int>(ox) + kIconSize);
  }
  return Encode(c);
}

// A snowflake turning by 15 degrees a frame.
Picture FrozenStrip() {
  Canvas c(kIconSize * kIconFrames, kIconSize);
  for (int f = 0; f < kIconFrames; ++f) {
    double ox = f * kIconSize, cx = ox + 12, cy = 12;
    // Three bars 60 degrees apart look the same after a turn of 60. The frames stand at 0, 15, 30
    // and 45 degrees, so going from the last back to the first is one more equal step.
    double turn = f * kPi / 12;
    auto arms = [=](double x, double y, double width, double length) {
      for (int k = 0; k < 3; ++k) {
        double a = turn + k * kPi / 3;
        double u = (x - cx) * std::cos(a) + (y - cy) * std::sin(a);
        double v = -(x - cx) * std::sin(a) + (y - cy) * std::cos(a);
        if (std::fabs(v) <= width && std::fabs(u) <= length) return true;
        // Barbs two thirds out on each arm.
        for (double side : {-1.0, 1.0}) {
          // Measures from a point 0.62 of the way along the arm, with both flanks folded together
          // by fabs. Where the distance across nearly equals the distance along, the point lies on
          // a diagonal, so each barb group is a small X. At length 9.3 it is centred 5.8 pixels
          // out.
          double bu = u - side * length * 0.62, bv = std::fabs(v);
          if (std::fabs(bv - std::fabs(bu)) <= width * 0.9 && std::fabs(bu) < length * 0.3 &&
              side * bu <= 0.0 + length * 0.3) {
            return true;
          }
        }
      }
      return false;
    };
    int x0 = static_cast<int>(ox), x1 = x0 + kIconSize;
    c.Fill(Circle(cx, cy, 11), Of(palette::kWaterDeep, 0.55), x0, 0, x1);
    c.Fill([=](double x, double y) { return arms(x, y, 2.1, 10.2); }, Of(palette::kOutline), x0, 0, x1);
    c.Fill([=](double x, double y) { return arms(x, y, 1.1, 9.3); },
           [=](double x, double y) {
             // Needs no clamp: the flake drawn here ends about 9.4 pixels from the centre, and a
             // touched pixel's centre lies at most about half a pixel further, so d stays below 1.
             double d = std::hypot(x - cx, y - cy) / 10.0;
             return Of(Mix(palette::kHighlight, palette::kWaterFoam, static_cast<int>(d * 256)));
           },
           x0, 0, x1);
  }
  return Encode(c);
}

// A soft golden ring that the screen pulses under the player's tank.
Picture TankHighlight() {
  const int size = 48;
  Canvas c(size, size);
  // Every pixel is painted and the shape lives in the alpha alone. d is 1 at the middle of each
  // side; the ring peaks at 0.72, about 17 pixels out, with alpha near 1, and has sunk to about
  // 0.04 at d = 1. The centre keeps a faint 0.35.
  c.Fill([](double, double) { return true; }, [size](double x, double y) {
    double d = std::hypot(x - size / 2.0, y - size / 2.0) / (size / 2.0);
    double ring = std::exp(-std::pow((d - 0.72) / 0.16, 2));
    double glow = std::clamp(1.0 - d, 0.0, 1.0) * 0.35;
    return Of(Mix(palette::kAccent, palette::kAccentLight, static_cast<int>(ring * 256)),
              std::clamp(ring * 0.9 + glow, 0.0, 1.0));
  });
  return Encode(c);
}

// Eight arrows, one per heading from down clockwise to down-left. The
// picture is its own alpha plane (by its red), so it is drawn on black.
std::vector<uint8_t> EnemyArrows() {
  const int cell = 26, frames = 8;
  Canvas c(cell * frames, cell);
  static const double kDx[8] = {0, 1, 1, 1, 0, -1, -1, -1};
  static const double kDy[8] = {1, 1, 0, -1, -1, -1, 0, 1};
  for (int f = 0; f < frames; ++f) {
    double len = std::hypot(kDx[f], kDy[f]);
    // Dividing by the length makes the diagonal arrows as long as the straight ones: heading (1,
    // 1) becomes about (0.71, 0.71). (vx, vy) is the same vector turned a quarter, so `at` can
    // place points by distance along and across the arrow.
    double ux = kDx[f] / len, uy = kDy[f] / len, vx = -uy, vy = ux;
    double cx = f * cell + cell / 2.0, cy = cell / 2.0;
    auto at = [&](double along, double across) {
      return std::make_pair(cx + ux * along + vx * across, cy + uy * along + vy * across);
    };
    auto head = Polygon({at(10.5, 0), at(1, 9), at(1, -9)});
    auto shaft = Polygon({at(2, 3.6), at(2, -3.6), at(-9, -3.6), at(-9, 3.6)});
    int x0 = f * cell, x1 = x0 + cell;
    auto arrow = [&](double x, double y) { return head(x, y) || shaft(x, y); };
    c.Fill(arrow, Of(palette::kBad), x0, 0, x1);
    // Shrunk copies the lambda, but that copy still refers to head and shaft, so inner must be
    // used within this pass of the loop.
    auto inner = Shrunk(arrow, 1.3);
    c.Fill(inner, [=](double x, double y) {
      double along = (x - cx) * ux + (y - cy) * uy;
      int t = static_cast<int>(std::clamp((along + 9) / 20.0, 0.0, 1.0) * 256);
      return Of(Mix(palette::kFire, palette::kFireCore, t));
    }, x0, 0, x1);
  }
  // Uses the premultiplied colours, so an edge pixel with half coverage has half its red and fades
  // when red is read as alpha. Colour() would leave such edges at full strength.
  return EncodeJpeg(c.Width(), c.Height(), 3, c.Premultiplied(), 95);
}

// Nothing is drawn here; the members hold functions that draw when called. With alpha, make runs
// once per member and each keeps one plane of the pair, so it must give the same picture every
// time or colour and alpha would not match.
void AddPicture(std::vector<DemoMember>& members, const std::string& name,
                std::function<Picture()> make, bool withAlpha = true) {
  std::string base = std::string(kDemoImagesFolder) + name;
  members.push_back({base + ".jpg", ZipWriter::kStored, [make] { return make().colour; }});
  if (withAlpha) {
    members.push_back({base + "_a.jpg", ZipWriter::kStored, [make] { return make().alpha; }});
  }
}

}  // namespace

void AddHudMembers(std::vector<DemoMember>& members) {
  const std::string system = "img_final\\Z_System\\";
  // The bar is drawn opaque; it has no alpha plane.
  AddPicture(members, system + "hud_bg", [] { return BottomBar(320); }, false);
  AddPicture(members, system + "480x640\\hud_bg", [] { return BottomBar(800); }, false);
  AddPicture(members, system + "480x320\\hud_bg", [] { return BottomBar(800); }, false);
  AddPicture(members, system + "hud_upper_bg", [] { return UpperStrip(100, 20); });
  AddPicture(members, system + "480x640\\hud_upper_bg", [] { return UpperStrip(200, 34); });
  AddPicture(members, system + "hud_lifes_bg", LivesPanel);
  AddPicture(members, system + "hud_lifes_heart", Heart);
  AddPicture(members, system + "hud_weapon", WeaponPanel);
  AddPicture(members, system + "hud_enemies", [] { return EnemiesPanel(52, 18); });
  AddPicture(members, system + "480x640\\hud_enemies", [] { return EnemiesPanel(80, 26); });
  AddPicture(members, "img_final\\_pak_obj_shield", ShieldStrip);
  AddPicture(members, "img_final\\_pak_obj_frozen", FrozenStrip);
  AddPicture(members, "img_final\\_pak_tankhl", TankHighlight);
  // Added directly rather than through AddPicture, because EnemyArrows returns one finished JPEG
  // instead of a Picture and has no separate alpha file.
  members.push_back({std::string(kDemoImagesFolder) + "img_final\\_pak_enemy_dir.jpg",
                     ZipWriter::kStored, EnemyArrows});
}
