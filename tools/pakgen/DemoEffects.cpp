/*
 * Draws the explosion, spark, rain and snow pictures by formula and adds them to the demo archive.
 * Each drawing function works out a colour and an alpha per pixel from distances, with noise added
 * for the explosions, and collects them as RGBA bytes in a Picture. The members hold lambdas that
 * draw and encode, so nothing is rendered until make is called. The noise keeps no state: a pixel
 * depends only on its position, frame, size and seed, and repeated calls give the same picture.
 */
#include "tools/pakgen/DemoEffects.h"

#include <algorithm>
#include <cmath>

#include "tools/pakgen/DemoContent.h"
#include "tools/pakgen/DemoPalette.h"
#include "tools/pakgen/ImageWriters.h"
#include "tools/pakgen/ZipWriter.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// Channels run on the 0 to 255 scale but may overshoot while lighting is applied; Picture::Set
// clamps them at the end.
struct Rgb {
  double r, g, b;
};

Rgb Of(DemoColour c) { return {double(c.r), double(c.g), double(c.b)}; }
// The clamp lets callers pass weights above 1, as the hot core does with hotCore * 1.3.
Rgb Lerp(Rgb a, Rgb b, double t) {
  t = std::clamp(t, 0.0, 1.0);
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}
Rgb Scale(Rgb a, double f) { return {a.r * f, a.g * f, a.b * f}; }

// Eases from 0 at edge0 to 1 at edge1 with no slope at either end. The edges may be given in
// falling order: Smooth(1.0, 0.45, d) is 0 at d = 1 and 1 at d = 0.45. They must differ, since
// their difference is the divisor.
double Smooth(double edge0, double edge1, double x) {
  double t = std::clamp((x - edge0) / (edge1 - edge0), 0.0, 1.0);
  return t * t * (3 - 2 * t);
}

// Repeatable value noise: lattice hashes smoothly interpolated.
double Hash(int x, int y, int seed) {
  // Unsigned arithmetic lets negative coordinates and large products wrap in a defined way.
  uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u +
               static_cast<uint32_t>(seed) * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return ((h ^ (h >> 16)) & 0xFFFF) / 65535.0;
}

double Noise(double x, double y, int seed) {
  // Rounding down, not towards zero, keeps cells even below zero: -0.3 falls in cell -1 with fx =
  // 0.7. The explosion's drifting clouds do reach negative y.
  int xi = static_cast<int>(std::floor(x)), yi = static_cast<int>(std::floor(y));
  double fx = x - xi, fy = y - yi;
  double sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
  double a = Hash(xi, yi, seed), b = Hash(xi + 1, yi, seed);
  double c = Hash(xi, yi + 1, seed), d = Hash(xi + 1, yi + 1, seed);
  return (a + (b - a) * sx) + ((c + (d - c) * sx) - (a + (b - a) * sx)) * sy;
}

// The weights add up to 1, so the sum stays within 0 to 1 like a single Noise call.
double Clouds(double x, double y, int seed) {
  return 0.55 * Noise(x, y, seed) + 0.3 * Noise(2 * x, 2 * y, seed + 1) +
         0.15 * Noise(4 * x, 4 * y, seed + 2);
}

class Picture {
 public:
  // The pixels start as zeros, so whatever a drawing loop skips stays fully transparent.
  Picture(int w, int h) : out_{w, h, std::vector<uint8_t>(size_t(w) * h * 4)} {}
  // Expects x and y inside the picture and alpha from 0 to 1. Fractions are cut off, so alpha 0.5
  // is stored as 127.
  void Set(int x, int y, Rgb c, double alpha) {
    uint8_t* p = &out_.rgba[(size_t(y) * out_.width + x) * 4];
    p[0] = static_cast<uint8_t>(std::clamp(c.r, 0.0, 255.0));
    p[1] = static_cast<uint8_t>(std::clamp(c.g, 0.0, 255.0));
    p[2] = static_cast<uint8_t>(std::clamp(c.b, 0.0, 255.0));
    p[3] = static_cast<uint8_t>(std::clamp(alpha * 255.0, 0.0, 255.0));
  }
  // Copies another picture in at (x, y).
  void Paste(const EffectPicture& from, int x, int y) {
    // Whole rows are overwritten, alpha included, with no blending; the pasted picture must fit
    // completely inside this one.
    for (int j = 0; j < from.height; ++j) {
      std::copy_n(&from.rgba[size_t(j) * from.width * 4], from.width * 4,
                  &out_.rgba[(size_t(y + j) * out_.width + x) * 4]);
    }
  }
  // Moves the pixels out, so this has to be the last call on a Picture.
  EffectPicture Take() { return std::move(out_); }

 private:
  EffectPicture out_;
};

std::vector<uint8_t> Png(const EffectPicture& p) {
  return EncodePng(p.width, p.height, PngColour::Rgba, p.rgba);
}

// JPEG carries no alpha, so the colour goes here and AlphaJpeg writes the matching mask as a grey
// picture of the same size.
std::vector<uint8_t> ColourJpeg(const EffectPicture& p) {
  std::vector<uint8_t> rgb;
  for (size_t i = 0; i < p.rgba.size(); i += 4) rgb.insert(rgb.end(), &p.rgba[i], &p.rgba[i + 3]);
  return EncodeJpeg(p.width, p.height, 3, rgb, 95);
}

std::vector<uint8_t> AlphaJpeg(const EffectPicture& p) {
  std::vector<uint8_t> grey;
  for (size_t i = 3; i < p.rgba.size(); i += 4) grey.push_back(p.rgba[i]);
  return EncodeJpeg(p.width, p.height, 1, grey, 95);
}

EffectPicture Strip(int side, int frames, int columns, EffectPicture (*frame)(int, int, bool),
                    bool big) {
  // Rounds up so that a part-filled last row still gets space: 40 frames in 8 columns need 5 rows,
  // 41 need 6. Frame 13 lands in column 5 of row 1.
  const int rows = (frames + columns - 1) / columns;
  Picture strip(side * columns, side * rows);
  for (int f = 0; f < frames; ++f) strip.Paste(frame(side, f, big), (f % columns) * side, (f / columns) * side);
  return strip.Take();
}

}  // namespace

// The fireball swells over the first frames, white-hot at the core and
// orange to red at its ragged rim; it cools into a lumpy grey cloud that
// thins away. Light comes from the top left. Soft alpha everywhere, so the
// blended draw lets it glow over the ground.
EffectPicture DemoExplosionFrame(int side, int frame, bool big) {
  Picture picture(side, side);
  const double t = frame / double(kDemoExplosionFrames - 1);
  const double c = side / 2.0;
  const double grow = 1.0 - std::exp(-(frame + 1) / 3.5);
  const double radius = side * 0.47 * (0.35 + 0.65 * grow);
  // Heat is full up to frame 2, 0.5 at frame 11 and gone from frame 20. The fade begins after
  // frame 18 and reaches zero at frame 39.
  const double heat = std::clamp(1.0 - (frame - 2) / 18.0, 0.0, 1.0);
  const double fade = frame < 18 ? 1.0 : std::clamp(1.0 - (frame - 18) / 21.0, 0.0, 1.0);
  const Rgb core = Of(palette::kFireCore), fire = Of(palette::kFire), rim = Of(palette::kBad);
  const Rgb smoke = Of(palette::kSmoke), soot = Of(palette::kOutline);
  const int seed = big ? 71 : 13;
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x) {
      const double dx = x + 0.5 - c, dy = y + 0.5 - c;
      // The edge noise is sampled along a circle, so it meets itself without a seam where the
      // angle jumps from pi to -pi.
      const double angle = std::atan2(dy, dx);
      // A ragged edge that boils as the frames go by.
      const double ragged =
          1.0 + 0.16 * (Noise(3.0 + 2.2 * std::cos(angle), 3.0 + 2.2 * std::sin(angle) + t * 3, seed) - 0.5);
      const double d = std::hypot(dx, dy) / (radius * ragged);
      // Opaque out to 0.72 of the ragged radius, then soft to nothing at 1. Pixels beyond are
      // skipped, except in the big blast's first eight frames, where the ring may still cover
      // them.
      double alpha = 1.0 - Smooth(0.72, 1.0, d);
      if (alpha <= 0.0 && !(big && frame < 8)) continue;
      // Billows inside the ball: brighter lumps, darker folds.
      const double billow = Clouds(x * 5.0 / side + t * 2, y * 5.0 / side - t * 3, seed + 5);
      // The hottest part sits at the centre and shrinks as the ball cools.
      const double hotCore = (1.0 - Smooth(0.0, 0.55 + 0.4 * heat, d)) * heat;
      Rgb flame = Lerp(rim, fire, Smooth(1.0, 0.45, d) * (0.6 + 0.4 * heat));
      flame = Lerp(flame, core, hotCore * 1.3);
      Rgb cloud = Lerp(smoke, soot, 0.35 + 0.5 * (1.0 - billow));
      // While hot the flame covers the cloud; folds of smoke show through
      // only as it cools, never in the white-hot core.
      Rgb colour = Lerp(cloud, flame, std::clamp(heat * 1.4 * (0.75 + 0.5 * billow) + hotCore, 0.0, 1.0));
      // Top-left light, bottom-right shade, stronger on the cooled cloud.
      const double light = 1.0 + (1.0 - heat) * 0.28 * (-(dx + dy) / (radius * 1.4));
      // At the top-left rim dx + dy is about -1.4 times the radius, so light rises to about 1.28
      // once heat is 0, and falls to about 0.72 at the opposite rim.
      colour = Scale(colour, light * (0.92 + 0.16 * billow));
      // Smoke thins into wisps as it fades.
      const double wisps = heat > 0.5 ? 1.0 : Smooth(0.15, 0.55, billow + 0.45 * fade);
      // Wisps start at heat 0.5, while fade is still 1; any billow of 0.1 or more then gives 1, so
      // the switch hardly shows.
      alpha *= fade * (0.75 + 0.25 * heat) * (heat + (1.0 - heat) * wisps);
      if (big && frame < 8) {
        // A shock ring flashes out past the fireball.
        const double ringRadius = side * (0.18 + 0.06 * frame);
        const double ring = std::exp(-std::pow((std::hypot(dx, dy) - ringRadius) / 2.2, 2)) *
                            (1.0 - frame / 8.0);
        // With ring 0.8 over alpha 0.2 the colour moves 0.75 of the way to the core. Outside the
        // ball alpha is 0, so the ring is pure core colour.
        if (ring > alpha) colour = Lerp(colour, core, (ring - alpha) / ring);
        alpha = std::max(alpha, ring * 0.85);
      }
      if (alpha > 0.0) picture.Set(x, y, colour, alpha);
    }
  }
  return picture.Take();
}

EffectPicture DemoExplosionStrip(int side, bool big) {
  return Strip(side, kDemoExplosionFrames, kDemoExplosionColumns, DemoExplosionFrame, big);
}

// A hot dot: a white core in a yellow-orange halo that falls off softly.
EffectPicture DemoSpark() {
  Picture picture(kDemoSparkSide, kDemoSparkSide);
  const double c = kDemoSparkSide / 2.0;
  for (int y = 0; y < kDemoSparkSide; ++y) {
    for (int x = 0; x < kDemoSparkSide; ++x) {
      const double d = std::hypot(x + 0.5 - c, y + 0.5 - c) / c;
      const Rgb colour = Lerp(Of(palette::kFireCore), Of(palette::kFire), Smooth(0.1, 0.8, d));
      // The exponential alone would leave about 0.04 at d = 1 and show the square's border; the
      // second factor brings it to exactly zero.
      const double alpha = std::exp(-d * d * 3.2) * (1.0 - Smooth(0.85, 1.0, d));
      // Transparent pixels are written too, so the colour JPEG has the halo colour in its corners
      // instead of black.
      picture.Set(x, y, colour, alpha);
    }
  }
  return picture.Take();
}

// Slanted streaks, longer frame by frame, bright at the head and trailing
// off; drawn as a white mask, so only their alpha counts.
EffectPicture DemoRainStrip() {
  constexpr int kW = 6, kH = 14;
  Picture picture(kW * kDemoRainFrames, kH);
  for (int f = 0; f < kDemoRainFrames; ++f) {
    const double length = 6.0 + 2.2 * f;
    const double hx = kW / 2.0 + 1.2, hy = kH - 2.0;  // head at the bottom
    const double ux = -0.25, uy = -1.0;               // towards the tail
    const double norm = std::hypot(ux, uy);
    for (int y = 0; y < kH; ++y) {
      for (int x = 0; x < kW; ++x) {
        const double px = x + 0.5 - hx, py = y + 0.5 - hy;
        // Splits the offset from the head into distance up the streak and distance sideways from
        // its axis.
        const double along = (px * ux + py * uy) / norm;
        const double across = std::fabs(px * uy - py * ux) / norm;
        // The one pixel allowed below the head is where the head factor fades from 1 to 0; the cut
        // keeps that factor from going negative.
        if (along < -1.0 || along > length) continue;
        const double body = std::clamp(1.0 - across / 0.9, 0.0, 1.0);
        const double tail = 1.0 - Smooth(0.0, length, along);
        const double head = along < 0 ? 1.0 + along : 1.0;
        const double alpha = body * (0.25 + 0.75 * tail) * head * 0.9;
        if (alpha > 0) picture.Set(f * kW + x, y, Of(palette::kWaterFoam), alpha);
      }
    }
  }
  return picture.Take();
}

// Soft round flakes of four sizes with a brighter centre.
EffectPicture DemoSnowStrip() {
  constexpr int kSide = 8;
  Picture picture(kSide * kDemoSnowFrames, kSide);
  for (int f = 0; f < kDemoSnowFrames; ++f) {
    // Radii run 1.6, 2.2, 2.8, 3.4; beyond 4 a flake would be cut off at its 8-pixel cell.
    const double radius = 1.6 + 0.6 * f;
    for (int y = 0; y < kSide; ++y) {
      for (int x = 0; x < kSide; ++x) {
        const double d = std::hypot(x + 0.5 - kSide / 2.0, y + 0.5 - kSide / 2.0) / radius;
        const double alpha = (1.0 - Smooth(0.55, 1.0, d)) * (0.75 + 0.25 * (1.0 - d));
        if (alpha > 0) picture.Set(f * kSide + x, y, Of(palette::kSnow), alpha);
      }
    }
  }
  return picture.Take();
}

// Frame counts, columns and file names are plain text here, so a change to the strip constants or
// to the member names in AddEffectMembers must be repeated by hand.
std::string DemoEffectSpriteConfig() {
  return "// explosions: 40 frames, 8 to a row\r\n"
         "set = ExplosionSmall\r\n"
         "  file = Sprites\\explosion_small.png, 40, 8\r\n"
         "  afile = Sprites\\explosion_small.png\r\n"
         "end\r\n"
         "\r\n"
         "set = ExplosionBig\r\n"
         "  file = Sprites\\explosion_big.png, 40, 8\r\n"
         "  afile = Sprites\\explosion_big.png\r\n"
         "end\r\n"
         "\r\n"
         "// weather: drawn as white masks\r\n"
         "set = RainDrops\r\n"
         "  file = Sprites\\rain_drops.png, 4\r\n"
         "  afile = Sprites\\rain_drops.png\r\n"
         "end\r\n"
         "\r\n"
         "set = SnowFlakes\r\n"
         "  file = Sprites\\snow_flakes.png, 4\r\n"
         "  afile = Sprites\\snow_flakes.png\r\n"
         "end\r\n";
}

// PNG and JPEG data are already compressed, so deflating them again would gain next to nothing.
void AddEffectMembers(std::vector<DemoMember>& members) {
  const uint16_t kStored = ZipWriter::kStored;
  const std::string sprites = "Images\\Sprites\\", pictures = "Images\\img_final\\";
  members.push_back({sprites + "explosion_small.png", kStored,
                     [] { return Png(DemoExplosionStrip(kDemoSmallExplosionSide, false)); }});
  members.push_back({sprites + "explosion_big.png", kStored,
                     [] { return Png(DemoExplosionStrip(kDemoBigExplosionSide, true)); }});
  members.push_back({sprites + "rain_drops.png", kStored, [] { return Png(DemoRainStrip()); }});
  members.push_back({sprites + "snow_flakes.png", kStored, [] { return Png(DemoSnowStrip()); }});
  // The spark is drawn once for each file; both drawings are identical, so colour and mask line
  // up.
  members.push_back({pictures + "_pak_particle2.jpg", kStored, [] { return ColourJpeg(DemoSpark()); }});
  members.push_back({pictures + "_pak_particle2_a.jpg", kStored, [] { return AlphaJpeg(DemoSpark()); }});
}
