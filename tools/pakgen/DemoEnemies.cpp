// Enemy tanks told apart at a glance by colour and build, light to heavy:
// a narrow red scout, an orange long gun, a broad purple battle tank, a grey
// twin-gun and a black heavy twin-gun with a red band; the bonus tank wears
// the player's green with a gold turret. The missiles grow with their kind.
#include "tools/pakgen/DemoEnemies.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "tools/pakgen/DemoContent.h"
#include "tools/pakgen/ImageWriters.h"
#include "tools/pakgen/ZipWriter.h"

namespace {

constexpr int kSamples = 4;

struct Sample {
  double r = 0, g = 0, b = 0, a = 0;
};

Sample Paint(DemoColour c, double alpha) {
  return {double(c.r), double(c.g), double(c.b), std::clamp(alpha, 0.0, 1.0)};
}

// src over dst, straight colour.
Sample Over(const Sample& dst, const Sample& src) {
  double a = src.a + dst.a * (1.0 - src.a);
  if (a <= 0.0) return {};
  auto mix = [&](double s, double d) { return (s * src.a + d * dst.a * (1.0 - src.a)) / a; };
  return {mix(src.r, dst.r), mix(src.g, dst.g), mix(src.b, dst.b), a};
}

double Coverage(double distance) { return std::clamp(0.5 - distance * 1.2, 0.0, 1.0); }

// 4 x 4 samples a pixel; f gets the point in pixels from the picture's centre.
RgbaPicture Render(int side, const std::function<Sample(double, double)>& f) {
  RgbaPicture out{side, side, std::vector<uint8_t>(static_cast<size_t>(side) * side * 4)};
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x) {
      double r = 0, g = 0, b = 0, a = 0;
      for (int j = 0; j < kSamples; ++j) {
        for (int i = 0; i < kSamples; ++i) {
          Sample s = f(x + (i + 0.5) / kSamples - side / 2.0, y + (j + 0.5) / kSamples - side / 2.0);
          r += s.r * s.a, g += s.g * s.a, b += s.b * s.a, a += s.a;
        }
      }
      uint8_t* p = &out.pixels[(static_cast<size_t>(y) * side + x) * 4];
      auto channel = [&](double v) { return uint8_t(std::clamp(a > 0 ? v / a : 0.0, 0.0, 255.0)); };
      p[0] = channel(r), p[1] = channel(g), p[2] = channel(b);
      p[3] = uint8_t(std::lround(std::clamp(a / (kSamples * kSamples), 0.0, 1.0) * 255));
    }
  }
  return out;
}

// Distance to a capsule along v from v0 to v1 with radius r (u across).
double Capsule(double u, double v, double v0, double v1, double r) {
  double t = std::clamp(v, v0, v1);
  return std::hypot(u, v - t) - r;
}

struct MissileLook {
  DemoColour body, tip, glow;
  double length, radius, halo;
  bool fins;
};

const MissileLook kMissileLooks[3] = {
    // A brass shell.
    {Mix(palette::kAccent, palette::kDirt, 90), palette::kAccentLight, palette::kFire, 2.6, 1.25, 3.2, false},
    // A finned rocket with an orange flame.
    {palette::kSteelLight, palette::kEnemyOrange, palette::kFire, 3.4, 1.35, 3.8, true},
    // A red plasma bolt.
    {palette::kBad, palette::kFireCore, palette::kEnemyRed, 3.6, 1.8, 5.0, false},
};

Sample MissileSample(const MissileLook& look, int direction, bool blink, double x, double y) {
  // v forward along the flight, u across; down, right, up, left.
  double u = 0, v = 0;
  switch (direction) {
    case 1: u = y, v = x; break;
    case 2: u = x, v = -y; break;
    case 3: u = y, v = -x; break;
    default: u = x, v = y; break;
  }
  Sample out;
  // Exhaust glow behind; the blink frame flares around the whole missile.
  double trail = Capsule(u, v, -look.length - 2.5, -look.length + 0.5, 0.2);
  double glow = std::exp(-std::max(trail, 0.0) / (look.halo * 0.45)) * (blink ? 0.95 : 0.6);
  double rim = std::clamp((5.8 - std::max(std::fabs(x), std::fabs(y))) / 1.6, 0.0, 1.0);
  out = Over(out, Paint(look.glow, glow * 0.85 * rim));
  if (blink) {
    double halo = std::exp(-std::max(Capsule(u, v, -look.length, look.length, look.radius), 0.0) /
                           (look.halo * 0.6));
    // Faded out before the frame's edge, so no square shows.
    double edge = std::clamp((5.8 - std::max(std::fabs(x), std::fabs(y))) / 1.6, 0.0, 1.0);
    out = Over(out, Paint(Mix(look.glow, palette::kFireCore, 120), std::min(1.0, halo * 1.05) * edge));
  }
  if (look.fins) {
    double fin = std::max(std::fabs(v + look.length - 0.6) - 0.7, std::fabs(u) - look.radius - 1.1);
    out = Over(out, Paint(Shade(look.body, -90), Coverage(fin)));
  }
  // Body with an outline, lit from the top-left whatever the direction.
  double body = Capsule(u, v, -look.length, look.length - look.radius, look.radius);
  double outline = body - 0.6;
  out = Over(out, Paint(palette::kOutline, Coverage(outline) * 0.9));
  double light = -(x + y) / (look.radius * 4.0);
  DemoColour face = Shade(look.body, static_cast<int>(std::clamp(light, -0.6, 0.6) * 180));
  if (v > look.length - look.radius * 2.2) face = Mix(face, look.tip, 170);
  if (blink) face = Mix(Shade(face, 90), palette::kFireCore, 90);
  out = Over(out, Paint(face, Coverage(body)));
  // A glint on the upper-left flank.
  double glint = std::hypot(x + look.radius * 0.35, y + look.radius * 0.35) - look.radius * 0.35;
  out = Over(out, Paint(palette::kHighlight, Coverage(glint) * (blink ? 0.9 : 0.6) * Coverage(body)));
  return out;
}

std::vector<uint8_t> Png(const RgbaPicture& p) {
  return EncodePng(p.width, p.height, PngColour::Rgba, p.pixels);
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

void Add(std::vector<DemoMember>& members, const std::string& name,
         std::function<std::vector<uint8_t>()> make) {
  members.push_back({name, ZipWriter::kStored, std::move(make)});
}

const char* const kEnemySets[kDemoEnemyLooks] = {"Tank1", "Tank2", "Tank3", "Tank4", "Tank5", "GoodTankBonus"};
const char* const kEnemyFiles[kDemoEnemyLooks] = {"tank1.png", "tank2.png", "tank3.png",
                                                  "tank4.png", "tank5.png", "goodtankbonus.png"};
const char* const kEnemyNotes[kDemoEnemyLooks] = {
    "light scout", "long gun", "battle tank", "twin gun", "heavy twin gun", "the friendly bonus tank"};

}  // namespace

TankLook DemoEnemyLook(int index) {
  const DemoColour darkTread = Mix(palette::kSteel, palette::kOutline, 120);
  TankLook look;
  switch (index) {
    case 0: {  // scout: narrow, small turret, short thin gun
      look = {palette::kEnemyRed, Shade(palette::kEnemyRed, 40), darkTread, palette::kSteelLight};
      TankBuild& b = look.build;
      b.treadOffset = 7.6, b.treadHalfWidth = 2.0, b.treadHalfLength = 9.4;
      b.hullHalfWidth = 5.8, b.hullHalfLength = 8.6;
      b.turretHalfWidth = 3.7, b.turretHalfLength = 4.0, b.turretForward = -1.0;
      b.barrelHalfWidth = 1.05, b.barrelReach = 12.2;
      break;
    }
    case 1: {  // long gun: the standard hull, a long slim barrel
      look = {palette::kEnemyOrange, Shade(palette::kEnemyOrange, 50), darkTread, palette::kSteel};
      TankBuild& b = look.build;
      b.hullHalfWidth = 6.8;
      b.turretHalfWidth = 4.4, b.turretHalfLength = 4.8, b.turretForward = -2.2;
      b.barrelHalfWidth = 1.15, b.barrelReach = 16.6;
      break;
    }
    case 2: {  // battle tank: broad hull, big turret
      look = {palette::kEnemyPurple, Shade(palette::kEnemyPurple, 45), darkTread, palette::kSteelLight};
      TankBuild& b = look.build;
      b.treadOffset = 9.8, b.treadHalfWidth = 2.8, b.treadHalfLength = 11.0;
      b.hullHalfWidth = 7.8, b.hullHalfLength = 10.2;
      b.turretHalfWidth = 5.6, b.turretHalfLength = 5.6;
      b.barrelHalfWidth = 1.6, b.barrelReach = 15.2;
      break;
    }
    case 3: {  // twin gun: wide treads, two barrels side by side
      look = {palette::kEnemyGrey, Shade(palette::kEnemyGrey, 55), Mix(palette::kOutline, palette::kSteel, 90),
              palette::kSteelLight};
      TankBuild& b = look.build;
      b.treadOffset = 10.2, b.treadHalfWidth = 3.2, b.treadHalfLength = 11.2;
      b.hullHalfWidth = 8.0, b.hullHalfLength = 10.4;
      b.turretHalfWidth = 5.8, b.turretHalfLength = 5.8;
      b.barrels = 2, b.barrelSpacing = 3.8, b.barrelHalfWidth = 1.15, b.barrelReach = 15.4;
      break;
    }
    case 4: {  // heavy twin gun: the biggest, black with a red band
      look = {palette::kEnemyBlack, Shade(palette::kEnemyBlack, 50), Mix(palette::kOutline, palette::kSteel, 70),
              palette::kSteel};
      TankBuild& b = look.build;
      b.treadOffset = 10.8, b.treadHalfWidth = 3.6, b.treadHalfLength = 12.0;
      b.hullHalfWidth = 8.6, b.hullHalfLength = 11.0;
      b.turretHalfWidth = 6.4, b.turretHalfLength = 6.2, b.turretForward = -1.8;
      b.barrels = 2, b.barrelSpacing = 4.6, b.barrelHalfWidth = 1.4, b.barrelReach = 16.4;
      b.stripe = true;
      look.stripe = palette::kBad;
      break;
    }
    default: {  // the bonus tank: friendly green, gold turret
      look = DemoPlayerTankLook();
      look.hull = Mix(palette::kGood, palette::kArmyOlive, 110);
      look.turret = palette::kAccent;
      look.barrel = palette::kAccentLight;
      look.build.stripe = true;
      look.stripe = palette::kHighlight;
      break;
    }
  }
  return look;
}

RgbaPicture DrawDemoMissile(int frame) {
  frame = std::clamp(frame, 0, kDemoMissileFrames - 1);
  const MissileLook& look = kMissileLooks[frame / 8];
  int direction = frame % 4;
  bool blink = (frame % 8) >= 4;
  return Render(kDemoMissileSide,
                [&](double x, double y) { return MissileSample(look, direction, blink, x, y); });
}

std::string DemoEnemySpriteConfig() {
  std::string config;
  for (int i = 0; i < kDemoEnemyLooks; ++i) {
    config += std::string("set = ") + kEnemySets[i] + "  // " + kEnemyNotes[i] +
              ": down, right, up, left, 4 driving frames and a diagonal each\r\n"
              "  file = Sprites\\" + kEnemyFiles[i] + ", 20, 5\r\n"
              "  afile = Sprites\\" + kEnemyFiles[i] + "\r\n"
              "end\r\n\r\n";
  }
  config +=
      "set = Missiles                         // shell, rocket, plasma: 4 directions, then blinking\r\n"
      "  file = Sprites\\missiles.png, 24, 8\r\n"
      "  afile = Sprites\\missiles.png\r\n"
      "end\r\n";
  return config;
}

void AddEnemyMembers(std::vector<DemoMember>& members) {
  const std::string sprites = "Images\\Sprites\\";
  for (int i = 0; i < kDemoEnemyLooks; ++i) {
    Add(members, sprites + kEnemyFiles[i], [i] { return Png(DemoTankStrip(DemoEnemyLook(i))); });
  }
  Add(members, sprites + "missiles.png", [] {
    std::vector<RgbaPicture> frames;
    for (int i = 0; i < kDemoMissileFrames; ++i) frames.push_back(DrawDemoMissile(i));
    return Png(Strip(frames, 8));
  });
}
