// The start-up screen's pictures: the publisher's logo (the Quillory studio:
// a quill in a roundel beside its name), the developer's logo (the game's
// name, "Brastle", in olive armour plate), and the player's tank seen from
// above in the four headings, its treads running, which the start-up screen
// drives across the progress line and the battlefield uses for the player.
#include "tools/pakgen/DemoStartup.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "tools/pakgen/DemoContent.h"
#include "tools/pakgen/DemoPalette.h"
#include "tools/pakgen/DemoPictures.h"
#include "tools/pakgen/ImageWriters.h"
#include "tools/pakgen/ZipWriter.h"

#ifndef BRASTLE_DEMO_TITLE_FONT_FILE
#define BRASTLE_DEMO_TITLE_FONT_FILE "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
#endif

const char kDemoPublisherLogoPicture[] = "img_final\\_pak_quillory_logo.jpg";

namespace {

constexpr double kPi = 3.14159265358979323846;

struct Rgb {
  double r = 0, g = 0, b = 0;
};

Rgb Of(DemoColour c) { return {double(c.r), double(c.g), double(c.b)}; }

Rgb Lerp(Rgb a, Rgb b, double t) {
  t = std::clamp(t, 0.0, 1.0);
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// Light comes from the top left: 1 at the lit edge of a shape, -1 at the far one.
Rgb Lit(DemoColour base, double light) {
  return light >= 0 ? Lerp(Of(base), Of(palette::kHighlight), 0.45 * light)
                    : Lerp(Of(base), Of(palette::kOutline), -0.55 * light);
}

// A picture being painted: RGB with coverage, composited "over".
class Paint {
 public:
  Paint(int width, int height, Rgb background, double backgroundAlpha)
      : w(width), h(height), rgb(size_t(width) * height, background),
        alpha(size_t(width) * height, backgroundAlpha) {}

  void Over(int x, int y, Rgb c, double a) {
    if (x < 0 || y < 0 || x >= w || y >= h || a <= 0) return;
    size_t i = size_t(y) * w + x;
    a = std::min(a, 1.0);
    double out = a + alpha[i] * (1 - a);
    if (out <= 0) return;
    Rgb& d = rgb[i];
    d = {(c.r * a + d.r * alpha[i] * (1 - a)) / out, (c.g * a + d.g * alpha[i] * (1 - a)) / out,
         (c.b * a + d.b * alpha[i] * (1 - a)) / out};
    alpha[i] = out;
  }

  std::vector<uint8_t> Rgb8() const {
    std::vector<uint8_t> out;
    out.reserve(rgb.size() * 3);
    for (const Rgb& c : rgb) {
      for (double v : {c.r, c.g, c.b}) out.push_back(uint8_t(std::lround(std::clamp(v, 0.0, 255.0))));
    }
    return out;
  }
  std::vector<uint8_t> Rgba8() const {
    std::vector<uint8_t> out;
    out.reserve(rgb.size() * 4);
    for (size_t i = 0; i < rgb.size(); ++i) {
      for (double v : {rgb[i].r, rgb[i].g, rgb[i].b}) {
        out.push_back(uint8_t(std::lround(std::clamp(v, 0.0, 255.0))));
      }
      out.push_back(uint8_t(std::lround(std::clamp(alpha[i], 0.0, 1.0) * 255)));
    }
    return out;
  }

  int w, h;
  std::vector<Rgb> rgb;
  std::vector<double> alpha;
};

// ------------------------------------------------------------ shapes

double Length(double x, double y) { return std::sqrt(x * x + y * y); }

double Circle(double x, double y, double r) { return Length(x, y) - r; }

// ------------------------------------------------------------ text

// Grey coverage of a line of text, tightly cropped.
struct TextMask {
  int w = 0, h = 0;
  std::vector<double> cover;
  double At(int x, int y) const {
    return x < 0 || y < 0 || x >= w || y >= h ? 0.0 : cover[size_t(y) * w + x];
  }
};

TextMask RenderText(const std::string& text, int pixelSize, int tracking) {
  TextMask mask;
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  if (FT_Init_FreeType(&library) != 0) return mask;
  if (FT_New_Face(library, BRASTLE_DEMO_TITLE_FONT_FILE, 0, &face) != 0) {
    FT_Done_FreeType(library);
    return mask;
  }
  FT_Set_Pixel_Sizes(face, 0, FT_UInt(pixelSize));
  struct Placed {
    int x, top, w, rows;
    std::vector<uint8_t> bits;
  };
  std::vector<Placed> glyphs;
  int pen = 0, ascent = 0, descent = 0;
  for (char c : text) {
    if (FT_Load_Char(face, FT_ULong(static_cast<unsigned char>(c)), FT_LOAD_RENDER) != 0) continue;
    FT_GlyphSlot slot = face->glyph;
    Placed g{pen + slot->bitmap_left, slot->bitmap_top, int(slot->bitmap.width),
             int(slot->bitmap.rows), {}};
    for (int y = 0; y < g.rows; ++y) {
      for (int x = 0; x < g.w; ++x) g.bits.push_back(slot->bitmap.buffer[y * slot->bitmap.pitch + x]);
    }
    ascent = std::max(ascent, g.top);
    descent = std::max(descent, g.rows - g.top);
    pen += int(slot->advance.x >> 6) + tracking;
    glyphs.push_back(std::move(g));
  }
  FT_Done_Face(face);
  FT_Done_FreeType(library);
  if (glyphs.empty()) return mask;
  int left = glyphs.front().x, right = 0;
  for (const Placed& g : glyphs) {
    left = std::min(left, g.x);
    right = std::max(right, g.x + g.w);
  }
  mask.w = right - left;
  mask.h = ascent + descent;
  mask.cover.assign(size_t(mask.w) * mask.h, 0.0);
  for (const Placed& g : glyphs) {
    for (int y = 0; y < g.rows; ++y) {
      for (int x = 0; x < g.w; ++x) {
        size_t i = size_t(ascent - g.top + y) * mask.w + (g.x - left + x);
        mask.cover[i] = std::max(mask.cover[i], g.bits[size_t(y) * g.w + x] / 255.0);
      }
    }
  }
  return mask;
}

// The mask grown by a disc of the radius: an outline that follows the letters.
TextMask Grow(const TextMask& mask, double radius) {
  int pad = int(std::ceil(radius)) + 1;
  TextMask out;
  out.w = mask.w + 2 * pad;
  out.h = mask.h + 2 * pad;
  out.cover.assign(size_t(out.w) * out.h, 0.0);
  for (int y = 0; y < out.h; ++y) {
    for (int x = 0; x < out.w; ++x) {
      double best = 0;
      for (int dy = -pad; dy <= pad; ++dy) {
        for (int dx = -pad; dx <= pad; ++dx) {
          double reach = std::clamp(radius + 0.5 - Length(dx, dy), 0.0, 1.0);
          if (reach > 0) best = std::max(best, reach * mask.At(x - pad + dx, y - pad + dy));
        }
      }
      out.cover[size_t(y) * out.w + x] = best;
    }
  }
  return out;
}

// ------------------------------------------------------------ the logos

// "Brastle" in olive plate: a soft shadow, a dark rim, the letters lit from
// above with a bright upper edge, on a gold bar that runs behind them.
std::vector<uint8_t> TitleLogo() {
  // Shown on the white start-up screen: the ground is white too.
  Paint p(kDemoLogoWidth, kDemoLogoHeight, {255, 255, 255}, 1.0);
  TextMask letters = RenderText("BRASTLE", 33, 1);
  TextMask rim = Grow(letters, 2.2);
  int rimX = (p.w - rim.w) / 2, rimY = (p.h - rim.h) / 2 - 3;
  int pad = (rim.w - letters.w) / 2;

  // The bar: a gold band with dark edges across the middle.
  int barTop = rimY + rim.h / 2 - 4, barBottom = barTop + 9;
  for (int y = barTop - 1; y <= barBottom + 1; ++y) {
    for (int x = 6; x < p.w - 6; ++x) {
      double fade = std::clamp(std::min(x - 6, p.w - 7 - x) / 14.0, 0.0, 1.0);
      bool edge = y == barTop - 1 || y == barBottom + 1;
      Rgb c = edge ? Of(palette::kOutline) : Lit(palette::kAccent, 1.0 - 2.0 * (y - barTop) / 9.0);
      p.Over(x, y, c, fade * (edge ? 0.8 : 1.0));
    }
  }
  // Shadow, down and right, softened.
  for (int y = 0; y < rim.h; ++y) {
    for (int x = 0; x < rim.w; ++x) {
      double a = 0;
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) a += rim.At(x + dx, y + dy);
      p.Over(rimX + x + 3, rimY + y + 3, Of(palette::kShadow), 0.35 * a / 9.0);
    }
  }
  for (int y = 0; y < rim.h; ++y) {
    for (int x = 0; x < rim.w; ++x) p.Over(rimX + x, rimY + y, Of(palette::kOutline), rim.At(x, y));
  }
  for (int y = 0; y < letters.h; ++y) {
    for (int x = 0; x < letters.w; ++x) {
      double a = letters.At(x, y);
      if (a <= 0) continue;
      double t = double(y) / std::max(letters.h - 1, 1);
      // A bright upper lip where the letter's top edge is near.
      bool lip = letters.At(x, y - 2) < 0.5;
      Rgb c = Lit(palette::kArmyOlive, 0.9 - 1.6 * t);
      if (lip) c = Lerp(c, Of(palette::kArmyOliveLight), 0.7);
      // Rivets along the plate's middle line.
      if (y == letters.h / 2 && x % 9 == 4) c = Of(palette::kSteelLight);
      p.Over(rimX + pad + x, rimY + pad + y, c, a);
    }
  }
  return EncodeJpeg(p.w, p.h, 3, p.Rgb8(), 92);
}

// The Quillory roundel: a dark disc with a gold ring, a white quill crossing
// it, beside the studio's name and a gold rule.
std::vector<uint8_t> StudioLogo() {
  Paint p(kDemoLogoWidth, kDemoLogoHeight, {255, 255, 255}, 1.0);
  const double cx = 32, cy = 32, radius = 27;
  const int samples = 4;
  for (int y = 0; y < p.h; ++y) {
    for (int x = 0; x < 66; ++x) {
      Rgb sum{};
      double cover = 0;
      for (int sy = 0; sy < samples; ++sy) {
        for (int sx = 0; sx < samples; ++sx) {
          double px = x + (sx + 0.5) / samples, py = y + (sy + 0.5) / samples;
          double d = Circle(px - cx, py - cy, radius);
          if (d > 0) continue;
          Rgb c;
          if (d > -2.6) {
            c = Lit(palette::kAccent, (cy - py) / radius);  // the ring
          } else if (d > -3.4) {
            c = Of(palette::kOutline);
          } else {
            c = Lerp(Of(palette::kPanel), Of(palette::kPanelDark), (py - cy + radius) / (2 * radius));
            // The quill: a feather leaning right, its vane an ellipse, its
            // spine dark, its nib a point below.
            double a = 38 * kPi / 180;
            double u = (px - cx) * std::cos(a) + (py - cy + 2) * std::sin(a);
            double v = -(px - cx) * std::sin(a) + (py - cy + 2) * std::cos(a);
            double vane = Length(u / 5.5, (v + 4) / 17.0) - 1.0;
            double barbs = std::sin((v + u * 0.8) * 1.6);
            if (vane < 0) {
              c = Lit(palette::kText, 0.4 - 0.5 * u / 5.5);
              if (barbs > 0.85 && std::fabs(u) > 1.2) c = Lerp(c, Of(palette::kRockLight), 0.5);
              if (std::fabs(u) < 0.55) c = Of(palette::kPanelLight);
            } else if (v > 12 && v < 20 && std::fabs(u) < 1.6 - (v - 12) * 0.18) {
              c = Of(palette::kAccentLight);  // the nib
            }
          }
          sum.r += c.r;
          sum.g += c.g;
          sum.b += c.b;
          cover += 1;
        }
      }
      if (cover > 0) {
        p.Over(x, y, {sum.r / cover, sum.g / cover, sum.b / cover}, cover / (samples * samples));
      }
    }
  }
  TextMask name = RenderText("Quillory", 27, 0);
  int nameX = 70, nameY = 8;
  for (int y = 0; y < name.h; ++y) {
    for (int x = 0; x < name.w; ++x) {
      double t = double(y) / std::max(name.h - 1, 1);
      p.Over(nameX + x, nameY + y, Lit(palette::kPanelDark, 0.5 - t), name.At(x, y));
    }
  }
  int ruleY = nameY + name.h + 4;
  for (int x = nameX; x < std::min(nameX + name.w, p.w - 2); ++x) {
    double fade = std::clamp((nameX + name.w - x) / 10.0, 0.0, 1.0);
    p.Over(x, ruleY, Of(palette::kAccent), fade);
    p.Over(x, ruleY + 1, Lit(palette::kAccent, -0.6), fade);
  }
  TextMask studio = RenderText("STUDIOS", 10, 3);
  for (int y = 0; y < studio.h; ++y) {
    for (int x = 0; x < studio.w; ++x) {
      p.Over(nameX + 1 + x, ruleY + 5 + y, Of(palette::kPanelLight), studio.At(x, y));
    }
  }
  return EncodeJpeg(p.w, p.h, 3, p.Rgb8(), 92);
}

}  // namespace

void AddStartupMembers(std::vector<DemoMember>& members) {
  const std::string images = kDemoImagesFolder;
  members.push_back({images + kDemoLogoPicture, ZipWriter::kStored, TitleLogo});
  members.push_back({images + kDemoPublisherLogoPicture, ZipWriter::kStored, StudioLogo});
}
