// Pictures of the menus and dialogs: the title-screen and dialog backgrounds
// for every screen-size folder of the system images, the plate of the option
// buttons, the scroller arrows and thumb, and the check-box mark. Everything
// is drawn with soft edges from the one palette; the title lettering is
// rasterised by FreeType.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "tools/pakgen/DemoContent.h"
#include "tools/pakgen/DemoPalette.h"
#include "tools/pakgen/ImageWriters.h"
#include "tools/pakgen/ZipWriter.h"

#ifndef BRASTLE_DEMO_FONT_FILE
// Used when the build doesn't define its own path. BoldFontFile looks for the bold face beside
// this file, so the directory matters as well as the name.
#define BRASTLE_DEMO_FONT_FILE "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
#endif

namespace {

constexpr char kSystemFolder[] = "Images\\img_final\\Z_System\\";
constexpr char kButtonsFolder[] = "Images\\img_final\\Buttons\\";
constexpr char kTitle[] = "BRASTLE";
constexpr int kJpegQuality = 92;

// Each size folder with the screen it is drawn for; "" is the folder itself,
// used by layouts without one of their own.
struct SizeFolder {
  // Carries its own trailing backslash, because the member name is built by plain joining:
  // kSystemFolder, then folder, then the file name.
  const char* folder;
  int width, height;
};
constexpr SizeFolder kSizeFolders[] = {
    {"240x320\\", 240, 320}, {"480x640\\", 480, 640}, {"240x240\\", 240, 240},
    {"320x240\\", 320, 240}, {"240x400\\", 240, 400}, {"320x320\\", 320, 320},
    {"480x320\\", 480, 320}, {"320x480\\", 320, 480}, {"480x800\\", 480, 800},
    {"", 240, 320},
};

float Clamp01(float v) { return v < 0 ? 0 : v > 1 ? 1 : v; }

// Pixel-centre coverage of a shape from its signed distance (negative inside).
float Coverage(float distance) { return Clamp01(0.5f - distance); }

// Folds the point into one quadrant around the centre and measures from the centre of the corner
// arc. Outside, the length of (ox, oy) counts; inside, the larger negative component does. For a
// 10x10 box at 0,0 with radius 2, the point (5, 5) gives q = (-3, -3) and a result of -5. The
// radius must not exceed half the shorter side.
float RoundedBoxDistance(float px, float py, float x, float y, float w, float h, float radius) {
  const float cx = x + w / 2, cy = y + h / 2;
  const float qx = std::fabs(px - cx) - (w / 2 - radius);
  const float qy = std::fabs(py - cy) - (h / 2 - radius);
  const float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
  return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - radius;
}

// Projects the point on the segment and clamps t, so points past an end measure to that end.
// Callers subtract half a thickness to get a bar with round caps. Here len is the squared length;
// a zero-length segment is treated as a point.
float SegmentDistance(float px, float py, float ax, float ay, float bx, float by) {
  const float dx = bx - ax, dy = by - ay;
  const float len = dx * dx + dy * dy;
  float t = len > 0 ? ((px - ax) * dx + (py - ay) * dy) / len : 0;
  t = Clamp01(t);
  const float ex = px - (ax + t * dx), ey = py - (ay + t * dy);
  return std::sqrt(ex * ex + ey * ey);
}

// A triangle's signed distance; corners in any order.
float TriangleDistance(float px, float py, const float (&v)[6]) {
  float d = 1e9f;
  int inside = 0;
  for (int i = 0; i < 3; ++i) {
    const float ax = v[i * 2], ay = v[i * 2 + 1];
    const float bx = v[(i + 1) % 3 * 2], by = v[(i + 1) % 3 * 2 + 1];
    d = std::min(d, SegmentDistance(px, py, ax, ay, bx, by));
    const float cross = (bx - ax) * (py - ay) - (by - ay) * (px - ax);
    // The cross product tells which side of the edge the point is on. Inside, all three signs
    // agree, giving 3 or -3 depending on the winding, which is why the corners may come in either
    // order.
    inside += cross > 0 ? 1 : -1;
  }
  return inside == 3 || inside == -3 ? -d : d;
}

// A small repeatable noise in -1..1 for grain and terrain texture.
float Hash(int x, int y, int seed) {
  // The arithmetic is unsigned so that overflow wraps in a defined way and negative coordinates
  // work too. The result depends on the arguments alone, so each run draws the same grain.
  uint32_t n = static_cast<uint32_t>(x) * 0x8DA6B343u ^ static_cast<uint32_t>(y) * 0xD8163841u ^
               static_cast<uint32_t>(seed) * 0xCB1AB31Fu;
  n ^= n >> 16;
  n *= 0x7FEB352Du;
  n ^= n >> 15;
  n *= 0x846CA68Bu;
  n ^= n >> 16;
  // Maps the low 16 bits to the range: 0 gives -1 and 65535 gives 65535 / 32767.5 - 1 = 1.
  return static_cast<float>(n & 0xFFFF) / 32767.5f - 1.0f;
}

// Blends the Hash values of the four surrounding lattice points with an eased weight, so there are
// no creases at cell borders. At whole coordinates it returns the Hash value itself. Dividing a
// pixel position by n before the call makes blotches about n pixels wide.
float SmoothNoise(float x, float y, int seed) {
  // floor rather than a bare cast, which would round negative coordinates toward zero and push fx
  // outside 0..1.
  const int ix = static_cast<int>(std::floor(x)), iy = static_cast<int>(std::floor(y));
  const float fx = x - ix, fy = y - iy;
  const float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
  const float a = Hash(ix, iy, seed), b = Hash(ix + 1, iy, seed);
  const float c = Hash(ix, iy + 1, seed), d = Hash(ix + 1, iy + 1, seed);
  return (a + (b - a) * sx) + ((c + (d - c) * sx) - (a + (b - a) * sx)) * sy;
}

// Both planes are row by row and start at zero: black and fully transparent. Blend updates them
// together, so alpha records how much has been painted on each pixel; it reaches the output only
// through AlphaJpeg.
struct Canvas {
  int w, h;
  std::vector<float> rgb;  // 0..255 per channel
  std::vector<float> alpha;  // 0..1, for pictures with an alpha plane

  Canvas(int width, int height) : w(width), h(height), rgb(width * height * 3, 0.0f),
                                  alpha(width * height, 0.0f) {}

  // Clips to the picture, so shapes, shadows and lettering may hang over the edges without checks
  // by the caller.
  void Blend(int x, int y, DemoColour c, float a) {
    if (x < 0 || y < 0 || x >= w || y >= h || a <= 0) return;
    a = std::min(a, 1.0f);
    float* p = &rgb[(static_cast<size_t>(y) * w + x) * 3];
    p[0] += (c.r - p[0]) * a;
    p[1] += (c.g - p[1]) * a;
    p[2] += (c.b - p[2]) * a;
    float& q = alpha[static_cast<size_t>(y) * w + x];
    // Coverage accumulates without passing 1: two coats of 0.5 give 0.5 and then 0.75.
    q = q + (1 - q) * a;
  }

  // Paints every pixel where the shape covers it, coloured per pixel.
  void Shape(const std::function<float(float, float)>& distance,
             const std::function<DemoColour(float, float)>& colour, float opacity = 1.0f) {
    // Every call walks the whole canvas and samples at pixel centres. Calls paint over earlier
    // ones, so the order of Shape calls is the stacking order. The colour function runs only for
    // pixels that are covered.
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        const float px = x + 0.5f, py = y + 0.5f;
        const float cover = Coverage(distance(px, py)) * opacity;
        if (cover > 0) Blend(x, y, colour(px, py), cover);
      }
    }
  }

  void Shape(const std::function<float(float, float)>& distance, DemoColour colour,
             float opacity = 1.0f) {
    Shape(distance, [colour](float, float) { return colour; }, opacity);
  }

  std::vector<uint8_t> Jpeg() const {
    std::vector<uint8_t> bytes(rgb.size());
    for (size_t i = 0; i < rgb.size(); ++i) {
      // Clamped before the cast, since converting an out-of-range float to an 8-bit integer is
      // undefined.
      bytes[i] = static_cast<uint8_t>(std::lround(std::clamp(rgb[i], 0.0f, 255.0f)));
    }
    return EncodeJpeg(w, h, 3, bytes, kJpegQuality);
  }

  // Writes the alpha plane as a one-channel picture of the same size, 0 for untouched pixels and
  // 255 for fully painted ones. It uses a higher quality setting than the colour picture.
  std::vector<uint8_t> AlphaJpeg() const {
    std::vector<uint8_t> grey(alpha.size());
    for (size_t i = 0; i < alpha.size(); ++i) {
      grey[i] = static_cast<uint8_t>(std::lround(Clamp01(alpha[i]) * 255));
    }
    return EncodeJpeg(w, h, 1, grey, 95);
  }
};

// Captures by value, so the returned function stays valid after this call has ended.
auto RoundedBox(float x, float y, float w, float h, float radius) {
  return [=](float px, float py) { return RoundedBoxDistance(px, py, x, y, w, h, radius); };
}

// Turns a filled shape into a band lying just inside its edge: the result is negative for
// distances between -width and 0. With width 1, a distance of -0.5 gives -0.5, the middle of the
// band, while 0 and -1 both give 0.
auto Ring(std::function<float(float, float)> shape, float width) {
  return [shape, width](float px, float py) { return std::fabs(shape(px, py) + width / 2) - width / 2; };
}

// A soft-cornered panel: drop shadow, outline, body shaded from top to
// bottom, a light bevel along the top edge and a dark one along the bottom.
void Panel(Canvas& c, float x, float y, float w, float h, float radius, DemoColour body,
           float opacity = 1.0f) {
  c.Shape(RoundedBox(x + 2, y + 3, w, h, radius), palette::kShadow, 0.45f * opacity);
  c.Shape(RoundedBox(x, y, w, h, radius), palette::kOutline, opacity);
  // Inset by one pixel so the outline painted before it stays visible as a rim. The shade runs
  // from about 60 at the top to about -60 at the bottom.
  c.Shape(RoundedBox(x + 1, y + 1, w - 2, h - 2, radius - 1),
          [=](float, float py) { return Shade(body, static_cast<int>(60 - 120 * (py - y) / h)); },
          opacity);
  c.Shape(Ring(RoundedBox(x + 1.5f, y + 1.5f, w - 3, h - 3, radius - 1.5f), 1.0f),
          [=](float, float py) {
            return py < y + h / 2 ? Shade(body, 150) : Shade(body, -110);
          },
          0.55f * opacity);
}

void Rivet(Canvas& c, float cx, float cy, float r) {
  auto disc = [=](float ox, float oy) {
    return [=](float px, float py) { return std::hypot(px - cx - ox, py - cy - oy) - r; };
  };
  // The dark disc is offset down and to the right and painted first, leaving a thin crescent of
  // shadow beside the bright disc.
  c.Shape(disc(0.6f, 0.8f), palette::kOutline, 0.7f);
  // Lit from the upper left: the shade is 0 at the centre and about 85 at the upper-left rim,
  // since there the two differences add up to 1.41 r. The opposite rim gets about -85.
  c.Shape(disc(0, 0), [=](float px, float py) {
    return Shade(palette::kSteelLight, static_cast<int>(120 * ((cx - px) + (cy - py)) / (2 * r)));
  });
}

// ---------------------------------------------------------------- lettering

struct Lettering {
  // A width of 0 means that no font could be opened; TitleLettering tests for it.
  int w = 0, h = 0;
  std::vector<float> cover;
};

// Swaps the file name only when the path ends in the plain face's name and otherwise returns the
// path as it is. It doesn't check that the bold file exists; Rasterise falls back if it can't be
// opened.
std::string BoldFontFile() {
  std::string regular = BRASTLE_DEMO_FONT_FILE;
  const std::string plain = "DejaVuSans.ttf";
  if (regular.size() >= plain.size() &&
      regular.compare(regular.size() - plain.size(), plain.size(), plain) == 0) {
    return regular.substr(0, regular.size() - plain.size()) + "DejaVuSans-Bold.ttf";
  }
  return regular;
}

// The text's coverage at pixelSize, with a margin for outlines.
Lettering Rasterise(const char* text, int pixelSize, int margin) {
  Lettering out;
  FT_Library library = nullptr;
  if (FT_Init_FreeType(&library) != 0) return out;
  FT_Face face = nullptr;
  // Tries the bold face first and the configured file second. Only when both fail is the empty
  // result returned, after releasing the library.
  if (FT_New_Face(library, BoldFontFile().c_str(), 0, &face) != 0 &&
      FT_New_Face(library, BRASTLE_DEMO_FONT_FILE, 0, &face) != 0) {
    FT_Done_FreeType(library);
    return out;
  }
  FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize));
  // FreeType gives these metrics in 64ths of a pixel, hence the shift by 6. The descender is
  // negative below the baseline, so it is negated to get a height.
  const int ascent = static_cast<int>(face->size->metrics.ascender >> 6);
  const int descent = static_cast<int>(-face->size->metrics.descender >> 6);
  // The first pass only measures. Its advance and extra letter spacing must match those of the
  // drawing pass below, or letters would be cut off at the right or leave a gap there. Characters
  // that fail to load are left out of both.
  int width = 0;
  for (const char* p = text; *p; ++p) {
    if (FT_Load_Char(face, static_cast<unsigned char>(*p), FT_LOAD_DEFAULT) == 0) {
      width += static_cast<int>(face->glyph->advance.x >> 6) + pixelSize / 12;
    }
  }
  out.w = width + 2 * margin;
  out.h = ascent + descent + 2 * margin;
  out.cover.assign(static_cast<size_t>(out.w) * out.h, 0.0f);
  int penX = margin;
  for (const char* p = text; *p; ++p) {
    if (FT_Load_Char(face, static_cast<unsigned char>(*p), FT_LOAD_RENDER) != 0) continue;
    const FT_Bitmap& bitmap = face->glyph->bitmap;
    for (unsigned row = 0; row < bitmap.rows; ++row) {
      for (unsigned col = 0; col < bitmap.width; ++col) {
        const int x = penX + face->glyph->bitmap_left + static_cast<int>(col);
        // The baseline is at margin + ascent, and bitmap_top counts upward from it to the glyph's
        // first row.
        const int y = margin + ascent - face->glyph->bitmap_top + static_cast<int>(row);
        if (x < 0 || y < 0 || x >= out.w || y >= out.h) continue;
        // Rows are pitch bytes apart, which can be more than the bitmap's width.
        float v = bitmap.buffer[row * bitmap.pitch + col] / 255.0f;
        float& dst = out.cover[static_cast<size_t>(y) * out.w + x];
        // Keeps the stronger value, so where neighbouring glyph boxes overlap, an empty pixel of
        // one can't erase the other.
        dst = std::max(dst, v);
      }
    }
    penX += static_cast<int>(face->glyph->advance.x >> 6) + pixelSize / 12;
  }
  FT_Done_Face(face);
  FT_Done_FreeType(library);
  return out;
}

// The coverage grown by radius pixels: the outline around the letters.
std::vector<float> Grow(const Lettering& letters, float radius) {
  // Each output pixel takes the strongest nearby coverage, weighted by distance: full weight up to
  // radius - 0.5, fading to none at radius + 0.5. For radius 1.5, a direct neighbour counts fully,
  // a diagonal one about 0.59 and one two pixels away not at all. The array keeps its size, so
  // growth beyond the margin would be cut off.
  std::vector<float> out(letters.cover.size(), 0.0f);
  const int r = static_cast<int>(std::ceil(radius));
  for (int y = 0; y < letters.h; ++y) {
    for (int x = 0; x < letters.w; ++x) {
      float best = 0;
      for (int dy = -r; dy <= r; ++dy) {
        for (int dx = -r; dx <= r; ++dx) {
          const int sx = x + dx, sy = y + dy;
          if (sx < 0 || sy < 0 || sx >= letters.w || sy >= letters.h) continue;
          const float fall = Clamp01(radius + 0.5f - std::sqrt(float(dx * dx + dy * dy)));
          best = std::max(best, letters.cover[static_cast<size_t>(sy) * letters.w + sx] * fall);
        }
      }
      out[static_cast<size_t>(y) * letters.w + x] = best;
    }
  }
  return out;
}

// The game's name in gold with a dark outline and a cast shadow, centred on
// cx with its top at top.
void TitleLettering(Canvas& c, float cx, int top, int pixelSize) {
  // The margin has to stay wider than the outline grown below. At pixelSize 38 it is 4, against an
  // outline radius of about 2.7.
  const int margin = std::max(3, pixelSize / 8);
  Lettering letters = Rasterise(kTitle, pixelSize, margin);
  // Without a usable font the picture is still made, only without its title.
  if (letters.w == 0) return;
  const std::vector<float> outline = Grow(letters, std::max(1.5f, pixelSize / 14.0f));
  const int left = static_cast<int>(cx) - letters.w / 2;
  const int shadow = std::max(2, pixelSize / 12);
  // The shadow gets a full pass of its own. Merged into the loop below, it would fall on letter
  // pixels that had already been painted.
  for (int y = 0; y < letters.h; ++y) {
    for (int x = 0; x < letters.w; ++x) {
      const size_t i = static_cast<size_t>(y) * letters.w + x;
      c.Blend(left + x + shadow, top + y + shadow, palette::kOutline, outline[i] * 0.5f);
    }
  }
  for (int y = 0; y < letters.h; ++y) {
    // 0 at the top of the font's ascent and close to 1 at the bottom of its descent; rows in the
    // upper margin give negative values. The highlight's weight is 160 at t = 0 and runs out at t
    // = 0.4, while the deep gold is complete at t = 0.98.
    const float t = static_cast<float>(y - margin) / std::max(letters.h - 2 * margin, 1);
    // Bright at the top, a sharp horizon across the middle, deep gold below.
    DemoColour fill = t < 0.48f ? Mix(palette::kAccentLight, palette::kHighlight,
                                      static_cast<int>(std::max(0.0f, 0.4f - t) * 400))
                                : Mix(palette::kAccent, Shade(palette::kAccent, -110),
                                      static_cast<int>(Clamp01((t - 0.48f) * 2) * 256));
    for (int x = 0; x < letters.w; ++x) {
      const size_t i = static_cast<size_t>(y) * letters.w + x;
      c.Blend(left + x, top + y, palette::kOutline, outline[i]);
      c.Blend(left + x, top + y, fill, letters.cover[i]);
    }
  }
}

// ---------------------------------------------------------------- title screen

// Height of a ridge line in 0..1 of the picture at x, from a few waves.
float Ridge(float x, float w, float base, float amplitude, int seed) {
  // Using the fraction of the width gives each screen size the same skyline. The three wave
  // weights add up to 1, so the result stays within amplitude of base: 0.57 and 0.05 keep it
  // between 0.52 and 0.62. Smaller values are higher on the picture.
  const float u = x / w;
  return base - amplitude * (0.55f * std::sin(u * 6.3f + seed) + 0.3f * std::sin(u * 13.1f + seed * 2) +
                             0.15f * SmoothNoise(u * 24, 0.5f, seed));
}

// A tank in silhouette, facing right, standing on (x, y), length len.
void TankSilhouette(Canvas& c, float x, float y, float len, DemoColour colour) {
  // All parts scale with len. The turret overlaps the hull by a pixel so no seam shows between
  // them, and the barrel reaches beyond len, to about 1.155 len with its round cap.
  const float hullH = len * 0.22f, turretW = len * 0.42f, turretH = len * 0.18f;
  c.Shape(RoundedBox(x, y - hullH, len, hullH, hullH * 0.45f), colour);
  c.Shape(RoundedBox(x + len * 0.26f, y - hullH - turretH + 1, turretW, turretH, turretH * 0.45f),
          colour);
  const float by = y - hullH - turretH * 0.55f;
  c.Shape([=](float px, float py) {
    return SegmentDistance(px, py, x + len * 0.6f, by, x + len * 1.12f, by - len * 0.05f) -
           len * 0.035f;
  }, colour);
}

// Paints from back to front: sky, sun, clouds, hills, tanks, field, title and finally the plate.
// Each layer relies on covering the ones before it.
std::vector<uint8_t> MenuBackground(int w, int h) {
  Canvas c(w, h);
  const bool large = w >= 480 && h >= 640;
  const float horizon = h * 0.56f;
  // Evening sky: deep blue above, warm near the horizon, with a low sun.
  for (int y = 0; y < h; ++y) {
    // Stays at 1 below the horizon, so the warm colour continues down behind the hills.
    const float t = Clamp01(y / horizon);
    DemoColour sky = t < 0.55f ? Mix(Mix(palette::kWaterDeep, palette::kPanelDark, 90),
                                     palette::kWater, static_cast<int>(t / 0.55f * 256))
                               : Mix(palette::kWater, palette::kAccentLight,
                                     static_cast<int>((t - 0.55f) / 0.45f * 256));
    for (int x = 0; x < w; ++x) c.Blend(x, y, sky, 1);
  }
  // The menu rows and the plate behind them, as the menu lays them out
  // with the big font of this size.
  const int lineH = large ? 30 : 15;
  const bool shortScreen = (w == 320 && h == 240) || (w == 240 && h == 240);
  // These numbers have to follow the menu's own layout, or the rows won't sit on the painted
  // plate. At 240x320 a row is 15 high and the first starts at ((320 - 90) >> 1) + 30 = 145; at
  // 480x800 a row is 33 and the first starts at 301 + 66 = 367.
  const int rowH = shortScreen ? lineH - 3 : w <= 208 ? lineH + 2 : h > 320 ? lineH + 3 : lineH;
  const int firstRow = shortScreen ? 90 : ((h - 6 * rowH) >> 1) + 2 * rowH;
  const float pad = rowH * 0.8f;
  const float plateTop = firstRow - pad, plateBottom = firstRow + 6 * rowH + pad;

  const float sunX = w * 0.8f, sunR = std::min(w, h) * 0.055f;
  // The sun has to clear both the horizon and the plate, so the higher position wins. At 240x320
  // the radius is 13.2; the horizon would allow about 163, but the plate's top at 133 lifts the
  // centre to about 112.
  const float sunY = std::min(horizon - sunR * 1.2f, plateTop - sunR * 1.6f);
  // A glow that fades out smoothly around the sun.
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const float d = std::hypot(x + 0.5f - sunX, y + 0.5f - sunY) / (sunR * 4.0f);
      // Squaring the falloff lets the glow end without a visible rim: 0.45 at the centre, about
      // 0.11 halfway out and 0 at four sun radii.
      if (d < 1) c.Blend(x, y, palette::kFireCore, 0.45f * (1 - d) * (1 - d));
    }
  }
  c.Shape([=](float px, float py) { return std::hypot(px - sunX, py - sunY) - sunR; },
          palette::kFireCore);
  // Long soft clouds, lit from below by the low sun.
  struct Cloud {
    // Fractions of the picture: x, y is the centre and length the full length. thickness is
    // measured from the centre line to one side, so the cloud is about twice as deep.
    float x, y, length, thickness;
  } clouds[] = {{0.22f, 0.30f, 0.34f, 0.018f}, {0.70f, 0.26f, 0.28f, 0.014f},
                {0.48f, 0.39f, 0.40f, 0.016f}, {0.92f, 0.42f, 0.22f, 0.012f}};
  for (const Cloud& cl : clouds) {
    const float cx = cl.x * w, cy = cl.y * h, half = cl.length * w / 2, th = cl.thickness * h;
    c.Shape([=](float px, float py) {
      // Runs from -1 to 1 along the cloud, so 1 - u * u tapers it toward both ends. The centre
      // height also feeds the lumps, which gives clouds at different heights different outlines.
      const float u = (px - cx) / half;
      const float lump = 1 + 0.35f * std::sin(px * 0.09f + cy) + 0.2f * SmoothNoise(px / 11, cy, 5);
      const float thick = th * lump * std::max(0.0f, 1 - u * u);
      // Beyond its ends a cloud is nowhere, not a hairline.
      return thick <= 0 ? 1e6f : std::fabs(py - cy) - thick;
    }, [=](float, float py) {
      return py > cy ? Mix(palette::kAccentLight, palette::kFireCore, 120)
                     : Shade(Mix(palette::kWater, palette::kHighlight, 140), -10);
    }, 0.55f);
  }
  // Three ranges of hills, paler with distance.
  struct Range {
    float base, amplitude;
    int seed;
    DemoColour colour;
  } ranges[] = {
      {0.50f, 0.06f, 3, Mix(palette::kRock, palette::kAccentLight, 120)},
      {0.57f, 0.05f, 7, Mix(palette::kGrassDark, palette::kRock, 110)},
      {0.66f, 0.04f, 11, palette::kGrassDark},
  };
  for (const Range& r : ranges) {
    // This is the vertical distance to the ridge line, not the shortest one. It is positive above
    // the line, so everything below gets filled and later ranges cover the feet of earlier ones.
    c.Shape([=](float px, float py) { return Ridge(px, w, r.base, r.amplitude, r.seed) * h - py; },
            [=](float px, float py) {
              const float g = SmoothNoise(px / 9, py / 9, r.seed) * 18;
              return Shade(r.colour, static_cast<int>(g));
            });
  }
  // Two tanks on the ridge, one either side of the menu.
  const float tankLen = std::max(16.0f, w * 0.075f);
  for (float tx : {w * 0.03f, w - w * 0.03f - tankLen}) {
    // The last three arguments repeat base, amplitude and seed of the middle range; change them
    // together or the tanks will float or sink. The height is taken at the tank's middle, and the
    // extra pixel settles it into the ground.
    const float ty = Ridge(tx + tankLen / 2, w, 0.57f, 0.05f, 7) * h + 1;
    TankSilhouette(c, tx, ty, tankLen, Shade(palette::kGrassDark, -150));
  }
  // The near field: grass with a worn track winding toward the hills.
  const float fieldTop = horizon + h * 0.12f;
  c.Shape([=](float px, float py) {
    return fieldTop + h * 0.012f * std::sin(px * 0.05f) + h * 0.006f * SmoothNoise(px / 17, 1, 4) - py;
  },
          [=](float px, float py) {
            const float g = SmoothNoise(px / 6, py / 4, 21) * 24 + Hash(int(px), int(py), 5) * 6;
            return Shade(Mix(palette::kGrass, palette::kGrassDark, 90), static_cast<int>(g));
          });
  c.Shape([=](float px, float py) {
    // 0 at the far edge of the field and 1 at the bottom of the picture. The half width grows with
    // t squared for perspective: on a 240-pixel-wide screen from 4.8 to 43.2 pixels.
    const float t = Clamp01((py - fieldTop) / (h - fieldTop));
    const float centre = w * (0.5f + 0.18f * std::sin(t * 3.4f + 0.6f));
    const float half = w * (0.02f + 0.16f * t * t);
    // max intersects two shapes: the winding strip and the area starting two pixels below the
    // field's mean edge, which keeps the track off the hills.
    return std::max(std::fabs(px - centre) - half, fieldTop + 2 - py);
  }, [=](float px, float py) {
    const float g = SmoothNoise(px / 4, py / 3, 8) * 26 + Hash(int(px), int(py), 6) * 8;
    return Shade(palette::kDirt, static_cast<int>(g));
  }, 0.9f);
  // The lettering across the sky.
  const int titleSize = std::min(static_cast<int>(w * 0.16f), static_cast<int>(h * 0.17f));
  TitleLettering(c, w / 2.0f, static_cast<int>(h * (h > w ? 0.06f : 0.035f)), titleSize);
  // Half the screen's width but at least 140 pixels, so a 240-pixel screen gets 140 rather than
  // 120.
  const float plateW = std::max(140.0f, w * 0.5f);
  const float radius = large ? 14 : 8;
  const float px0 = (w - plateW) / 2;
  c.Shape(RoundedBox(px0 + 3, plateTop + 4, plateW, plateBottom - plateTop, radius),
          palette::kShadow, 0.5f);
  c.Shape(RoundedBox(px0, plateTop, plateW, plateBottom - plateTop, radius), palette::kOutline,
          0.85f);
  // Leaves a rim of the outline and is slightly translucent, so the landscape shows faintly
  // through the plate.
  c.Shape(RoundedBox(px0 + 1.5f, plateTop + 1.5f, plateW - 3, plateBottom - plateTop - 3, radius - 1.5f),
          [=](float x, float y) {
            const float t = (y - plateTop) / (plateBottom - plateTop);
            const float grain = SmoothNoise(x / 5, y / 5, 31) * 10;
            return Shade(Mix(palette::kSand, palette::kSandDark, static_cast<int>(t * 140)),
                         static_cast<int>(70 - t * 60 + grain));
          }, 0.86f);
  c.Shape(Ring(RoundedBox(px0 + 4, plateTop + 4, plateW - 8, plateBottom - plateTop - 8, radius - 3),
               large ? 2.0f : 1.0f),
          palette::kAccent, 0.9f);
  const float inset = large ? 12 : 7;
  for (float rx : {px0 + inset, px0 + plateW - inset}) {
    for (float ry : {plateTop + inset, plateBottom - inset}) Rivet(c, rx, ry, large ? 4 : 2.2f);
  }
  return c.Jpeg();
}

// ---------------------------------------------------------------- dialogs

std::vector<uint8_t> DialogBackground(int w, int h) {
  Canvas c(w, h);
  const bool large = w >= 480 && h >= 640;
  // Brushed dark steel with a faint diagonal tread.
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const float t = static_cast<float>(y) / h;
      // x + y is constant along a diagonal, so the division makes slanted stripes, 5 or 8 steps
      // wide, that alternate between a shade of 6 and -6.
      const float tread = ((x + y) / (large ? 8 : 5)) % 2 == 0 ? 6.0f : -6.0f;
      // The noise is stretched twenty times as far across as down, which makes it read as
      // horizontal brush strokes.
      const float grain = SmoothNoise(x / 40.0f, y / 2.0f, 9) * 8 + Hash(x, y, 3) * 3;
      c.Blend(x, y, Shade(Mix(palette::kPanel, palette::kPanelDark, static_cast<int>(t * 200)),
                          static_cast<int>(tread + grain)), 1);
    }
  }
  // The title band along the top and the soft-key bar along the bottom.
  const float band = large ? 52 : 30;
  const float bar = large ? 46 : 24;
  // Draws a full-width band, shaded from -70 at its top to -10 at its bottom.
  auto strip = [&](float top, float height) {
    c.Shape([=](float, float py) { return std::max(top - py, py - (top + height)); },
            [=](float, float py) {
              return Shade(palette::kPanelDark, static_cast<int>(-70 + 60 * (py - top) / height));
            });
  };
  strip(0, band);
  strip(h - bar, bar);
  const float trim = large ? 2.5f : 1.5f;
  // Each gold line starts at ty, with a one-pixel dark line right below it. The lower pair's dark
  // line falls on the first row of the bottom bar, so the strips have to be painted first.
  for (float ty : {band, h - bar - trim}) {
    c.Shape([=](float, float py) { return std::fabs(py - ty - trim / 2) - trim / 2; },
            palette::kAccent);
    c.Shape([=](float, float py) { return std::fabs(py - ty - trim - 0.5f) - 0.5f; },
            palette::kOutline, 0.8f);
  }
  // The recessed content panel.
  const float m = large ? 14 : 7;
  const float top = band + m, bottom = h - bar - m;
  const float radius = large ? 12 : 6;
  // One pixel larger than the panel on each side. The part that the next shape leaves uncovered is
  // a faint light rim, which makes the panel look sunken.
  c.Shape(RoundedBox(m - 1, top - 1, w - 2 * m + 2, bottom - top + 2, radius + 1),
          Shade(palette::kPanelLight, 40), 0.35f);
  c.Shape(RoundedBox(m, top, w - 2 * m, bottom - top, radius), palette::kOutline, 0.9f);
  c.Shape(RoundedBox(m + 1.5f, top + 1.5f, w - 2 * m - 3, bottom - top - 3, radius - 1),
          [=](float x, float y) {
            const float t = (y - top) / (bottom - top);
            // A fine woven texture: a smooth gradient this dark would show
            // the screen's colour steps as blotches.
            const int cell = large ? 6 : 4;
            const int cx = static_cast<int>(x) / cell, cy = static_cast<int>(y) / cell;
            const float fx = std::fmod(x, static_cast<float>(cell)) / cell;
            const float fy = std::fmod(y, static_cast<float>(cell)) / cell;
            // Neighbouring cells ramp alternately across and down, from -0.5 to 0.5. The shade
            // then swings between about -25 and -3.
            const float weave = ((cx + cy) & 1) ? (fx - 0.5f) : (fy - 0.5f);
            return Shade(Mix(palette::kPanelDark, palette::kPanel, static_cast<int>(t * 120)),
                         static_cast<int>(-14 + weave * 22));
          });
  c.Shape(Ring(RoundedBox(m + 1.5f, top + 1.5f, w - 2 * m - 3, bottom - top - 3, radius - 1), 1),
          Shade(palette::kPanelLight, -20), 0.6f);
  const float r = large ? 4.5f : 2.5f;
  // Centres the rivets in the narrow side margins: with m = 7 and r = 2.5 they stand 4 pixels from
  // the edge and span 1.5 to 6.5.
  for (float rx : {m * 0.5f + r * 0.2f, w - m * 0.5f - r * 0.2f}) {
    for (float ry : {band * 0.5f, h - bar * 0.5f}) Rivet(c, rx, ry, r);
  }
  return c.Jpeg();
}

// ---------------------------------------------------------------- buttons

constexpr int kPlateWidth = 150, kPlateHeight = 24;

// The option buttons' plate: a steel pill with a gold rim; the code draws the
// caption over it and shifts the whole button while it is pressed.
Canvas ButtonPlate() {
  Canvas c(kPlateWidth, kPlateHeight);
  // Three pixels smaller than the canvas, which leaves room for the shadow: shifted by 2 and 3, it
  // ends at 149 and 24 within 150x24. With the radius at half the height, the ends are full half
  // circles.
  const float w = kPlateWidth - 3, h = kPlateHeight - 3, radius = h / 2;
  c.Shape(RoundedBox(2, 3, w, h, radius), palette::kShadow, 0.6f);
  c.Shape(RoundedBox(0, 0, w, h, radius), palette::kOutline);
  // The nested shapes leave rims: one pixel of outline, then 1.5 pixels of gold before the steel
  // begins. Pixels outside the pill and its shadow keep an alpha of 0.
  c.Shape(RoundedBox(1, 1, w - 2, h - 2, radius - 1), palette::kAccent);
  c.Shape(RoundedBox(2.5f, 2.5f, w - 5, h - 5, radius - 2.5f), [=](float, float py) {
    const float t = (py - 2.5f) / (h - 5);
    // Two gradients meet at the middle: 40 down to 0 on the lighter steel, then 0 down to -60 on
    // the darker one. The change of colour there gives a hard reflection line.
    return t < 0.5f ? Shade(palette::kPanelLight, static_cast<int>(40 - t * 80))
                    : Shade(palette::kPanel, static_cast<int>(-(t - 0.5f) * 120));
  });
  c.Shape(RoundedBox(radius * 0.6f, 3.5f, w - radius * 1.2f, h * 0.28f, h * 0.14f),
          palette::kHighlight, 0.22f);
  return c;
}

// A scroller arrow: a rounded steel key with a gold arrow head.
Canvas ScrollerArrow(bool up) {
  const int size = 18;
  Canvas c(size, size);
  // This picture is added without an alpha file, so the corners around the key must be filled with
  // an opaque background.
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) c.Blend(x, y, palette::kPanelDark, 1);
  }
  Panel(c, 0.5f, 0.5f, size - 2.5f, size - 2.5f, 4, palette::kPanel);
  // top is the height of the tip and base that of the flat side; swapping them turns the arrow
  // over. TriangleDistance accepts either corner order, so both directions share the code below.
  const float top = up ? 5.0f : 11.5f, base = up ? 11.5f : 5.0f;
  const float tri[6] = {8.0f, top, 3.5f, base, 12.5f, base};
  const float shadowTri[6] = {8.6f, top + 0.8f, 4.1f, base + 0.8f, 13.1f, base + 0.8f};
  c.Shape([&](float px, float py) { return TriangleDistance(px, py, shadowTri) - 0.3f; },
          palette::kOutline, 0.8f);
  // Subtracting 0.3 grows the triangle slightly and rounds its corners.
  c.Shape([&](float px, float py) { return TriangleDistance(px, py, tri) - 0.3f; },
          [=](float, float py) {
            return Shade(palette::kAccent, static_cast<int>(90 - 20 * std::fabs(py - 8)));
          });
  return c;
}

// The scroller's thumb: a gold bar with three grip grooves.
Canvas ScrollerThumb() {
  const int w = 18, h = 33;
  Canvas c(w, h);
  // Opaque for the same reason as in ScrollerArrow: there is no alpha picture for the thumb.
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) c.Blend(x, y, palette::kPanelDark, 1);
  }
  c.Shape(RoundedBox(2, 1, w - 4, h - 2, 4), palette::kOutline);
  c.Shape(RoundedBox(3, 2, w - 6, h - 4, 3), [=](float px, float) {
    return Shade(palette::kAccent, static_cast<int>(110 - 20 * std::fabs(px - w / 2.0f)));
  });
  for (int i = -1; i <= 1; ++i) {
    // The grooves are centred at 12.5, 16.5 and 20.5. Each is a dark line eight pixels long with a
    // light one 1.2 pixels lower, which makes it look cut into the bar.
    const float gy = h / 2.0f + i * 4;
    c.Shape([=](float px, float py) { return std::max(std::fabs(py - gy) - 0.6f, std::fabs(px - w / 2.0f) - 4); },
            Shade(palette::kAccent, -130));
    c.Shape([=](float px, float py) { return std::max(std::fabs(py - gy - 1.2f) - 0.5f, std::fabs(px - w / 2.0f) - 4); },
            palette::kAccentLight, 0.8f);
  }
  return c;
}

// The check-box mark: a green tick with a dark edge, inside the frame the
// code draws one pixel in from the edge.
Canvas CheckMark() {
  const int size = 20;
  Canvas c(size, size);
  // min joins the two strokes into one shape, and grow is half their thickness. Painting first
  // with 2.9 and then with 1.8 leaves a dark edge of 1.1 pixels.
  auto tick = [](float grow) {
    return [grow](float px, float py) {
      return std::min(SegmentDistance(px, py, 4.5f, 10.5f, 8.5f, 14.5f),
                      SegmentDistance(px, py, 8.5f, 14.5f, 15.5f, 5.0f)) -
             grow;
    };
  };
  c.Shape(tick(2.9f), palette::kOutline);
  c.Shape(tick(1.8f), [](float, float py) {
    return Shade(palette::kGood, static_cast<int>(100 - py * 9));
  });
  return c;
}

// Nothing is drawn here: each member holds a copy of draw and runs it when its content is asked
// for. With alpha, the colour and "_a" pictures come from two separate runs, so draw must give the
// same canvas each time or the two won't match.
void AddCanvas(std::vector<DemoMember>& members, const std::string& base,
               std::function<Canvas()> draw, bool withAlpha) {
  members.push_back({base + ".jpg", ZipWriter::kStored, [draw] { return draw().Jpeg(); }});
  if (withAlpha) {
    members.push_back(
        {base + "_a.jpg", ZipWriter::kStored, [draw] { return draw().AlphaJpeg(); }});
  }
}

}  // namespace

// Appends to the list and leaves existing members alone. The size folders get backgrounds drawn
// for their own screens, while the button, scroller and check-box pictures are added once for all
// sizes.
void AddMenuMembers(std::vector<DemoMember>& members) {
  for (const SizeFolder& size : kSizeFolders) {
    const std::string folder = std::string(kSystemFolder) + size.folder;
    const int w = size.width, h = size.height;
    // The size is captured by value, so the function doesn't depend on the loop variable when it
    // runs later. The first entry becomes "Images\img_final\Z_System\240x320\_pak_menubg.jpg".
    // JPEG data is already compressed, so deflating it again would gain little.
    members.push_back({folder + "_pak_menubg.jpg", ZipWriter::kStored,
                       [w, h] { return MenuBackground(w, h); }});
    members.push_back({folder + "_pak_dialogbg.jpg", ZipWriter::kStored,
                       [w, h] { return DialogBackground(w, h); }});
  }
  const std::string buttons = kButtonsFolder;
  AddCanvas(members, buttons + "_pak_btn_normal", ButtonPlate, true);
  AddCanvas(members, buttons + "_pak_scroller_up", [] { return ScrollerArrow(true); }, false);
  AddCanvas(members, buttons + "_pak_scroller_down", [] { return ScrollerArrow(false); }, false);
  AddCanvas(members, buttons + "_pak_scroller_mid", ScrollerThumb, false);
  AddCanvas(members, std::string(kSystemFolder) + "_pak_checkboxon", CheckMark, true);
}
