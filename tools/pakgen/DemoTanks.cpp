// Tanks and their effects, drawn from signed-distance shapes with 4 x 4
// samples a pixel, so every heading gets the same soft edges and the light
// stays top-left whichever way the tank faces.
#include "tools/pakgen/DemoTanks.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "tools/pakgen/DemoContent.h"
#include "tools/pakgen/ImageWriters.h"
#include "tools/pakgen/ZipWriter.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kSamples = 4;

struct Vec {
  double x, y;
};

struct Rgba {
  double r = 0, g = 0, b = 0, a = 0;  // straight colour, coverage
};

Rgba Solid(DemoColour c, double alpha = 1.0) {
  return {static_cast<double>(c.r), static_cast<double>(c.g), static_cast<double>(c.b), alpha};
}

DemoColour Lit(DemoColour c, double amount) {
  int t = static_cast<int>(std::lround(std::clamp(amount, -1.0, 1.0) * 256));
  return Shade(c, t);
}

// src over dst.
Rgba Over(const Rgba& dst, const Rgba& src) {
  double a = src.a + dst.a * (1.0 - src.a);
  if (a <= 0.0) return {};
  auto mix = [&](double s, double d) { return (s * src.a + d * dst.a * (1.0 - src.a)) / a; };
  return {mix(src.r, dst.r), mix(src.g, dst.g), mix(src.b, dst.b), a};
}

double SmoothStep(double e0, double e1, double x) {
  double t = std::clamp((x - e0) / (e1 - e0), 0.0, 1.0);
  return t * t * (3.0 - 2.0 * t);
}

// Signed distance to a rounded box centred at c with half sizes h.
double RoundBox(Vec p, Vec c, Vec h, double r) {
  double qx = std::fabs(p.x - c.x) - h.x + r, qy = std::fabs(p.y - c.y) - h.y + r;
  double outside = std::hypot(std::max(qx, 0.0), std::max(qy, 0.0));
  return outside + std::min(std::max(qx, qy), 0.0) - r;
}

double Circle(Vec p, Vec c, double r) { return std::hypot(p.x - c.x, p.y - c.y) - r; }

// Pictures accumulated from samples.
class Picture {
 public:
  Picture(int w, int h) : w_(w), h_(h), sum_(static_cast<size_t>(w) * h) {}

  // f(screen point) gives the colour of one sample.
  void Render(const std::function<Rgba(Vec)>& f) {
    for (int y = 0; y < h_; ++y) {
      for (int x = 0; x < w_; ++x) {
        Rgba acc;
        for (int j = 0; j < kSamples; ++j) {
          for (int i = 0; i < kSamples; ++i) {
            Rgba s = f({x + (i + 0.5) / kSamples, y + (j + 0.5) / kSamples});
            acc.r += s.r * s.a;
            acc.g += s.g * s.a;
            acc.b += s.b * s.a;
            acc.a += s.a;
          }
        }
        sum_[static_cast<size_t>(y) * w_ + x] = acc;
      }
    }
  }

  RgbaPicture Result() const {
    RgbaPicture out{w_, h_, std::vector<uint8_t>(static_cast<size_t>(w_) * h_ * 4)};
    for (size_t i = 0; i < sum_.size(); ++i) {
      const Rgba& s = sum_[i];
      double a = s.a / (kSamples * kSamples);
      auto channel = [&](double v) {
        return static_cast<uint8_t>(std::clamp(s.a > 0 ? v / s.a : 0.0, 0.0, 255.0));
      };
      out.pixels[i * 4 + 0] = channel(s.r);
      out.pixels[i * 4 + 1] = channel(s.g);
      out.pixels[i * 4 + 2] = channel(s.b);
      out.pixels[i * 4 + 3] = static_cast<uint8_t>(std::lround(std::clamp(a, 0.0, 1.0) * 255));
    }
    return out;
  }

 private:
  int w_, h_;
  std::vector<Rgba> sum_;
};

// The tank's own frame: u across (to the tank's right), v forward.
struct TankFrame {
  Vec forward, across;
  Vec centre;

  Vec Local(Vec screen) const {
    Vec d{screen.x - centre.x, screen.y - centre.y};
    return {d.x * across.x + d.y * across.y, d.x * forward.x + d.y * forward.y};
  }
  Vec ToScreen(Vec local) const {
    return {local.x * across.x + local.y * forward.x, local.x * across.y + local.y * forward.y};
  }
};

// A shape face: outline on the rim, a bevel lit from the top-left inside it,
// a flat face lit from above within. gradient: the shape's outward normal in
// screen space; screenY in -1..1 over the frame.
DemoColour Face(DemoColour base, double d, Vec normal, double screenY, double bevel = 1.6) {
  if (d > -0.9) return palette::kOutline;
  const Vec light{-0.7071, -0.7071};
  double facing = normal.x * light.x + normal.y * light.y;
  if (d > -0.9 - bevel) {
    double edge = 1.0 - (-d - 0.9) / bevel;
    return Lit(base, facing * 0.42 * (0.5 + 0.5 * edge));
  }
  return Lit(base, -0.12 * screenY);
}

template <typename Shape>
Vec Normal(const TankFrame& frame, Shape shape, Vec local) {
  const double e = 0.05;
  double gu = shape({local.x + e, local.y}) - shape({local.x - e, local.y});
  double gv = shape({local.x, local.y + e}) - shape({local.x, local.y - e});
  Vec n = frame.ToScreen({gu, gv});
  double len = std::hypot(n.x, n.y);
  return len > 0 ? Vec{n.x / len, n.y / len} : Vec{0, 0};
}

// The shapes, in pixels of a frame 36 wide; the player's hull is 21 long,
// 22 wide.
struct TankShapes {
  const TankBuild& b;

  double Tread(Vec p) const {
    double left = RoundBox(p, {-b.treadOffset, 0.0}, {b.treadHalfWidth, b.treadHalfLength}, 2.2);
    double right = RoundBox(p, {b.treadOffset, 0.0}, {b.treadHalfWidth, b.treadHalfLength}, 2.2);
    return std::min(left, right);
  }
  double Hull(Vec p) const { return RoundBox(p, {0.0, -0.3}, {b.hullHalfWidth, b.hullHalfLength}, 2.0); }
  double Turret(Vec p) const {
    double y = b.turretForward;
    double body = RoundBox(p, {0.0, y}, {b.turretHalfWidth, b.turretHalfLength},
                           std::min(3.0, b.turretHalfWidth - 0.5));
    double mantlet = RoundBox(p, {0.0, y + 5.4}, {2.6 + b.barrelSpacing / 2, 1.5}, 0.9);
    return std::min(body, mantlet);
  }
  double Barrel(Vec p) const {
    double d = 1e9;
    // The tube runs from inside the mantlet to the muzzle's tip.
    double start = b.turretForward + 5.6;
    double tubeCentre = (start + b.barrelReach) / 2, tubeHalf = (b.barrelReach - start) / 2;
    for (int i = 0; i < b.barrels; ++i) {
      double x = b.barrels == 1 ? 0.0 : (i == 0 ? -1 : 1) * b.barrelSpacing / 2;
      double tube = RoundBox(p, {x, tubeCentre}, {b.barrelHalfWidth, tubeHalf}, 0.6);
      double muzzle = RoundBox(p, {x, b.barrelReach - 0.6}, {b.barrelHalfWidth + 0.55, 1.3}, 0.6);
      d = std::min({d, tube, muzzle});
    }
    return d;
  }
};

Rgba TankSample(const TankLook& look, const TankFrame& frame, int phase, Vec screen, int side) {
  Vec p = frame.Local(screen);
  const TankBuild& build = look.build;
  const TankShapes shapes{build};
  auto TreadShape = [&](Vec q) { return shapes.Tread(q); };
  auto HullShape = [&](Vec q) { return shapes.Hull(q); };
  auto TurretShape = [&](Vec q) { return shapes.Turret(q); };
  auto BarrelShape = [&](Vec q) { return shapes.Barrel(q); };
  double screenY = (screen.y - side / 2.0) / (side / 2.0);
  Rgba out;

  // The shadow falls down and right, soft at its rim.
  {
    Vec offset{1.6, 2.4};
    Vec q = frame.Local({screen.x - offset.x, screen.y - offset.y});
    double d = std::min(TreadShape(q), HullShape(q));
    double a = 0.5 * (1.0 - SmoothStep(-1.8, 2.2, d));
    if (a > 0) out = Over(out, Solid(palette::kShadow, a));
  }

  double dt = TreadShape(p);
  if (dt < 0) {
    DemoColour c = Face(look.tread, dt, Normal(frame, TreadShape, p), screenY, 1.2);
    if (dt < -0.9) {
      // Links across the run, sliding back a quarter link each frame; the
      // raised middle of each link catches the light.
      double period = 3.0;
      double along = std::fmod(p.y + 20.0 * period - phase * period / 4.0, period);
      if (along < 0.9) {
        c = Lit(look.tread, -0.55);
      } else if (along < 1.6) {
        c = Lit(c, 0.22);
      }
      double sideOfRun = std::fabs(std::fabs(p.x) - build.treadOffset);
      if (sideOfRun < 0.6 && along >= 0.9) c = Lit(c, 0.12);  // guide horns
    }
    out = Over(out, Solid(c));
  }

  double dh = HullShape(p);
  if (dh < 0) {
    DemoColour base = look.hull;
    double frontPlate = build.hullHalfLength - 3.6, tail = -build.hullHalfLength;
    if (p.y > frontPlate) base = Lit(base, 0.10);  // the front plate faces the sun more
    DemoColour c = Face(base, dh, Normal(frame, HullShape, p), screenY);
    if (dh < -2.5) {
      // Engine deck: a grille of slats behind the turret.
      if (p.y < tail + 3.8 && p.y > tail + 0.8 && std::fabs(p.x) < build.hullHalfWidth - 2.6) {
        double slat = std::fmod(p.y + 30.0, 1.5);
        c = slat < 0.6 ? Lit(base, -0.45) : Lit(base, -0.08);
      }
      // Seam of the front plate.
      if (std::fabs(p.y - frontPlate) < 0.35) c = Lit(base, -0.35);
      // Stowage boxes over the tread guards.
      if (std::fabs(std::fabs(p.x) - (build.hullHalfWidth - 1.8)) < 0.9 && p.y > -4.0 && p.y < 1.0) {
        c = Lit(base, -0.2);
      }
    }
    out = Over(out, Solid(c));
  }

  double db = BarrelShape(p);
  if (db < 0) {
    DemoColour c = Face(look.barrel, db, Normal(frame, BarrelShape, p), screenY, 0.6);
    // The tube's shine runs along the side that faces the light.
    double tubeX = build.barrels == 1 ? 0.0 : build.barrelSpacing / 2;
    if (db < -0.9 && std::fabs(std::fabs(p.x) - tubeX) < 0.45) c = Lit(look.barrel, 0.3);
    out = Over(out, Solid(c));
  }

  double du = TurretShape(p);
  if (du < 0) {
    // A band across the turret, in front of the hatch.
    bool banded = build.stripe && std::fabs(p.y - (build.turretForward + 1.6)) < 0.9;
    DemoColour c = Face(banded ? look.stripe : look.turret, du, Normal(frame, TurretShape, p), screenY, 2.0);
    if (du < -2.9) {
      // Commander's hatch: a dark ring around a lit lid.
      double hatch = Circle(p, {0.0, build.turretForward - 1.8}, 2.0);
      if (hatch < 0) c = hatch > -0.8 ? Lit(look.turret, -0.55) : Lit(look.turret, 0.28);
    }
    out = Over(out, Solid(c));
  }
  return out;
}

// The sparkle of the shield and bonus stars: four rays and a bright core,
// swelling and fading over the 18 frames.
RgbaPicture StarFrame(int index) {
  const int side = 12;
  double t = std::sin(kPi * (index + 0.5) / 18.0);
  double turn = index * kPi / 36.0;
  Picture picture(side, side);
  picture.Render([&](Vec s) {
    double x = s.x - side / 2.0, y = s.y - side / 2.0;
    double cu = std::cos(turn), su = std::sin(turn);
    double u = x * cu + y * su, v = -x * su + y * cu;
    double r = std::hypot(u, v);
    double reach = 1.5 + 4.2 * t;
    double ray = std::max(1.0 - std::fabs(u) / 0.7, 0.0) * std::max(1.0 - std::fabs(v) / reach, 0.0);
    ray = std::max(ray, std::max(1.0 - std::fabs(v) / 0.7, 0.0) *
                            std::max(1.0 - std::fabs(u) / reach, 0.0));
    double core = std::max(1.0 - r / (1.0 + 1.4 * t), 0.0);
    double a = std::clamp(std::max(ray, core) * (0.45 + 0.55 * t), 0.0, 1.0);
    return Solid(palette::kHighlight, a);
  });
  return picture.Result();
}

// A death-smoke puff: a soft lumpy disc, only its alpha is used.
RgbaPicture SmokePuff() {
  const int side = 16;
  Picture picture(side, side);
  picture.Render([&](Vec s) {
    double x = s.x - side / 2.0, y = s.y - side / 2.0;
    double angle = std::atan2(y, x);
    double rim = 6.6 + 0.8 * std::sin(3 * angle + 0.7) + 0.5 * std::sin(5 * angle);
    double r = std::hypot(x, y);
    double a = (1.0 - SmoothStep(rim - 3.5, rim, r)) * (0.75 + 0.25 * std::cos(r * 0.9));
    return Solid(palette::kSmoke, std::clamp(a, 0.0, 1.0));
  });
  return picture.Result();
}

// Ice around a frozen tank (48 x 48 over its 24 x 24 rectangle): a faceted
// block, bright at its edges and cracks, thin inside so the tank shows.
RgbaPicture FrozenOverlay() {
  const int side = 48;
  Picture picture(side, side);
  picture.Render([&](Vec s) {
    double x = s.x - side / 2.0, y = s.y - side / 2.0;
    // An octagon: a square and a diamond together.
    double square = std::max(std::fabs(x), std::fabs(y)) - 17.0;
    double diamond = (std::fabs(x) + std::fabs(y)) / std::sqrt(2.0) - 20.0;
    double d = std::max(square, diamond);
    if (d > 0.8) return Rgba{};
    double edge = 1.0 - SmoothStep(-3.0, 0.0, -std::fabs(d + 1.0));
    double body = 0.22;
    // Facet lines from the centre to the corners, and two cracks.
    double facet = 0.0;
    for (int k = 0; k < 8; ++k) {
      double a = k * kPi / 4.0 + kPi / 8.0;
      double dist = std::fabs(-std::sin(a) * x + std::cos(a) * y);
      double along = std::cos(a) * x + std::sin(a) * y;
      if (along > 6.0) facet = std::max(facet, 1.0 - dist / 0.9);
    }
    double crack = std::max(1.0 - std::fabs(y - 0.45 * x - 3.0) / 0.7, 0.0) * (x > -8 && x < 12);
    double glint = std::max(1.0 - std::hypot(x + 9.0, y + 10.0) / 3.0, 0.0);
    double a = std::max({body, edge * 0.95, facet * 0.7, crack * 0.8, glint});
    a *= 1.0 - SmoothStep(-0.4, 0.8, d);
    return Solid(palette::kSnow, std::clamp(a, 0.0, 1.0));
  });
  return picture.Result();
}

// The tutorial's target reticle (60 x 60 around the tank's centre): a ring,
// corner brackets and four ticks, drawn red by the game.
RgbaPicture TutorialTarget() {
  const int side = 60;
  Picture picture(side, side);
  picture.Render([&](Vec s) {
    double x = s.x - side / 2.0, y = s.y - side / 2.0;
    double r = std::hypot(x, y);
    double a = 0.0;
    auto band = [](double dist, double half) { return std::clamp(half + 0.5 - std::fabs(dist), 0.0, 1.0); };
    a = std::max(a, band(r - 21.0, 1.3));
    double ax = std::fabs(x), ay = std::fabs(y);
    // Brackets at the corners of a 50-pixel square.
    bool nearCorner = ax > 17.0 && ay > 17.0;
    if (nearCorner) a = std::max({a, band(ax - 26.0, 1.2) * (ay > 17.0), band(ay - 26.0, 1.2) * (ax > 17.0)});
    if (ax > 27.5 || ay > 27.5) a = 0.0;
    // Ticks pointing in.
    if (r > 13.0 && r < 25.0) a = std::max(a, std::max(band(x, 1.0), band(y, 1.0)));
    return Solid(palette::kHighlight, a);
  });
  return picture.Result();
}

// The spawn pad (4 frames): a round plate with glowing segments turning.
RgbaPicture PadFrame(int index) {
  const int side = 32;
  Picture picture(side, side);
  picture.Render([&](Vec s) {
    double x = s.x - side / 2.0, y = s.y - side / 2.0;
    double r = std::hypot(x, y);
    if (r > 14.5) return Rgba{};
    // A quarter of the segment spacing a frame, so the four frames loop.
    double angle = std::atan2(y, x) + index * kPi / 12.0;
    Rgba out = Solid(Lit(palette::kSteel, -0.25 - 0.2 * y / 16.0));
    if (r > 13.3) out = Solid(palette::kOutline);
    else if (r > 11.0) {
      double seg = std::fmod(angle + 8 * kPi, kPi / 3.0);
      out = Solid(seg < kPi / 5.0 ? palette::kAccentLight : Lit(palette::kAccent, -0.45));
    } else if (r > 10.2) {
      out = Solid(palette::kOutline);
    } else if (r < 4.0) {
      out = Solid(Lit(palette::kAccent, 0.2 - 0.1 * index));
    }
    out.a *= 1.0 - SmoothStep(14.0, 14.5, r);
    return out;
  });
  return picture.Result();
}

// Frames side by side, `columns` to a row.
RgbaPicture Strip(const std::vector<RgbaPicture>& frames, int columns) {
  const int w = frames.front().width, h = frames.front().height;
  const int rows = (static_cast<int>(frames.size()) + columns - 1) / columns;
  RgbaPicture out{w * columns, h * rows,
                  std::vector<uint8_t>(static_cast<size_t>(w) * columns * h * rows * 4)};
  for (size_t i = 0; i < frames.size(); ++i) {
    int ox = static_cast<int>(i % columns) * w, oy = static_cast<int>(i / columns) * h;
    for (int y = 0; y < h; ++y) {
      std::copy_n(&frames[i].pixels[static_cast<size_t>(y) * w * 4], w * 4,
                  &out.pixels[(static_cast<size_t>(oy + y) * out.width + ox) * 4]);
    }
  }
  return out;
}

std::vector<uint8_t> Png(const RgbaPicture& p) {
  return EncodePng(p.width, p.height, PngColour::Rgba, p.pixels);
}

// The alpha as a grey JPEG: the game takes only the alpha plane of these.
std::vector<uint8_t> AlphaJpeg(const RgbaPicture& p) {
  std::vector<uint8_t> grey;
  grey.reserve(static_cast<size_t>(p.width) * p.height);
  for (size_t i = 3; i < p.pixels.size(); i += 4) grey.push_back(p.pixels[i]);
  return EncodeJpeg(p.width, p.height, 1, grey, 95);
}

void Add(std::vector<DemoMember>& members, const std::string& name,
         std::function<std::vector<uint8_t>()> make) {
  members.push_back({name, ZipWriter::kStored, std::move(make)});
}

}  // namespace

TankLook DemoPlayerTankLook() {
  return {palette::kArmyOlive, Mix(palette::kArmyOlive, palette::kArmyOliveLight, 150), Mix(palette::kSteel, palette::kOutline, 90),
          Mix(palette::kArmyOliveLight, palette::kSteelLight, 110)};
}

RgbaPicture DrawDemoTank(const TankLook& look, int heading, int phase) {
  const int side = kDemoTankFrameSide;
  double angle = heading * kPi / 4.0;
  TankFrame frame;
  frame.forward = {std::sin(angle), std::cos(angle)};
  frame.across = {std::cos(angle), -std::sin(angle)};
  frame.centre = {side / 2.0, side / 2.0};
  Picture picture(side, side);
  picture.Render([&](Vec s) { return TankSample(look, frame, phase, s, side); });
  return picture.Result();
}

RgbaPicture DemoTankStrip(const TankLook& look) {
  std::vector<RgbaPicture> frames;
  for (int group = 0; group < 4; ++group) {
    for (int phase = 0; phase < 4; ++phase) frames.push_back(DrawDemoTank(look, group * 2, phase));
    frames.push_back(DrawDemoTank(look, group * 2 + 1, 0));
  }
  return Strip(frames, 5);
}

std::string DemoTankSpriteConfig() {
  return "// the player's tank: down, right, up, left, 4 driving frames and a diagonal each\r\n"
         "set = GoodTank\r\n"
         "  file = Sprites\\goodtank.png, 20, 5\r\n"
         "  afile = Sprites\\goodtank.png\r\n"
         "end\r\n"
         "\r\n"
         "set = TankCreator                      // the spawn pad, turning\r\n"
         "  file = Sprites\\tankcreator.png, 4\r\n"
         "  afile = Sprites\\tankcreator.png\r\n"
         "end\r\n"
         "\r\n"
         "set = Stars                            // shield and bonus sparkles\r\n"
         "  file = Sprites\\stars.png, 18, 9\r\n"
         "  afile = Sprites\\stars.png\r\n"
         "end\r\n";
}

void AddTankMembers(std::vector<DemoMember>& members) {
  const std::string sprites = "Images\\Sprites\\";
  const std::string pictures = "Images\\img_final\\";
  Add(members, sprites + "goodtank.png", [] { return Png(DemoTankStrip(DemoPlayerTankLook())); });
  Add(members, sprites + "tankcreator.png", [] {
    std::vector<RgbaPicture> frames;
    for (int i = 0; i < 4; ++i) frames.push_back(PadFrame(i));
    return Png(Strip(frames, 4));
  });
  Add(members, sprites + "stars.png", [] {
    std::vector<RgbaPicture> frames;
    for (int i = 0; i < 18; ++i) frames.push_back(StarFrame(i));
    return Png(Strip(frames, 9));
  });
  Add(members, pictures + "_pak_smoke_a.jpg", [] { return AlphaJpeg(SmokePuff()); });
  Add(members, pictures + "_pak_frozentank_a.jpg", [] { return AlphaJpeg(FrozenOverlay()); });
  Add(members, pictures + "_pak_tutorial_target.jpg", [] { return AlphaJpeg(TutorialTarget()); });
}
