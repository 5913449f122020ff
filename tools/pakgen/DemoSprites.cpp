// The sprite configuration "Settings\sprites_obj.txt" and the pictures its sets
// name, under "Images\Sprites\": one set of every kind and way of loading, so
// the sprite-set loaders have real files to read.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/pakgen/DemoContent.h"
#include "tools/pakgen/DemoEffects.h"
#include "tools/pakgen/DemoMeshes.h"
#include "tools/pakgen/DemoEnemies.h"
#include "tools/pakgen/DemoStructures.h"
#include "tools/pakgen/DemoTanks.h"
#include "tools/pakgen/ImageWriters.h"
#include "tools/pakgen/ZipWriter.h"

namespace {

// Put narrows these to bytes without clamping, so they must stay within 0 to 255.
struct Colour {
  int r, g, b;
};

// An RGBA picture being drawn.
class Canvas {
 public:
  // The pixels start as zeros: transparent black.
  Canvas(int width, int height)
      : w(width), h(height), px(static_cast<size_t>(width) * height * 4) {}

  // Replaces the colour but keeps the larger alpha, so a later shape covers an earlier one without
  // thinning it. Points outside are dropped, which lets shapes overhang the picture.
  void Put(int x, int y, Colour c, int a) {
    if (x < 0 || y < 0 || x >= w || y >= h) return;
    uint8_t* p = &px[(static_cast<size_t>(y) * w + x) * 4];
    p[0] = static_cast<uint8_t>(c.r);
    p[1] = static_cast<uint8_t>(c.g);
    p[2] = static_cast<uint8_t>(c.b);
    p[3] = static_cast<uint8_t>(std::max<int>(p[3], a));
  }
  void Fill(int x, int y, int fw, int fh, Colour c, int a = 255) {
    for (int j = y; j < y + fh; ++j)
      for (int i = x; i < x + fw; ++i) Put(i, j, c, a);
  }
  // A disc whose alpha fades towards its rim.
  void Disc(double cx, double cy, double radius, Colour c) {
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        // Distance from the pixel's centre in radii. At 0.5 the colour is shaded to 0.75 and the
        // alpha is 255 * 0.75, cut to 191.
        double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy) / radius;
        if (d >= 1.0) continue;
        Put(x, y, Shade(c, 1.0 - 0.5 * d), static_cast<int>(255 * (1.0 - d * d)));
      }
    }
  }
  // Copies without a bounds check, so the rectangle must lie wholly inside the picture.
  Canvas Cut(int x, int y, int cw, int ch) const {
    Canvas out(cw, ch);
    for (int j = 0; j < ch; ++j)
      for (int i = 0; i < cw; ++i)
        for (int k = 0; k < 4; ++k)
          out.px[(static_cast<size_t>(j) * cw + i) * 4 + k] =
              px[(static_cast<size_t>(y + j) * w + x + i) * 4 + k];
    return out;
  }
  std::vector<uint8_t> Png() const { return EncodePng(w, h, PngColour::Rgba, px); }
  std::vector<uint8_t> ColourJpeg() const {
    std::vector<uint8_t> rgb;
    rgb.reserve(static_cast<size_t>(w) * h * 3);
    // Takes three bytes of four and drops the alpha; pixels never drawn on come out black.
    for (size_t i = 0; i < px.size(); i += 4) rgb.insert(rgb.end(), &px[i], &px[i + 3]);
    return EncodeJpeg(w, h, 3, rgb, 92);
  }
  // The alpha as a grey JPEG, the engine's separate alpha pictures.
  std::vector<uint8_t> AlphaJpeg() const {
    std::vector<uint8_t> grey;
    grey.reserve(static_cast<size_t>(w) * h);
    // Starting at byte 3 and stepping by 4 visits the alpha bytes alone.
    for (size_t i = 3; i < px.size(); i += 4) grey.push_back(px[i]);
    return EncodeJpeg(w, h, 1, grey, 95);
  }

  // A factor above 1 could push a component past 255; the callers here stay below or at 1.
  static Colour Shade(Colour c, double f) {
    return {static_cast<int>(c.r * f), static_cast<int>(c.g * f), static_cast<int>(c.b * f)};
  }

  int w, h;
  // Rows from the top, four bytes per pixel: red, green, blue, alpha.
  std::vector<uint8_t> px;
};

Colour Hue(int i, int n) {
  static const Colour kWheel[] = {{255, 80, 40},  {255, 200, 40}, {120, 230, 60},
                                  {40, 200, 220}, {70, 110, 255}, {200, 80, 240}};
  // Spreads n items over the six colours: n = 4 picks entries 0, 1, 3 and 4. The max avoids
  // dividing by zero, and the remainder wraps an i that reaches n.
  return kWheel[(i * 6 / std::max(n, 1)) % 6];
}

// n discs of one cell each, growing frame by frame, in a grid of `columns`.
Canvas DiscStrip(int n, int columns, int cell) {
  // Rounds up so that a partly filled last row gets its space: 6 frames in 3 columns need 2 rows,
  // 7 would need 3.
  const int rows = (n + columns - 1) / columns;
  Canvas c(columns * cell, rows * cell);
  for (int i = 0; i < n; ++i) {
    const double x = (i % columns + 0.5) * cell, y = (i / columns + 0.5) * cell;
    // The radius grows to half a cell at the last frame, so no disc spills into its neighbour.
    // With 4 frames of 32 pixels the first has radius 32 * 0.3125 = 10.
    c.Disc(x, y, cell * (0.25 + 0.25 * (i + 1) / n), Hue(i, n));
  }
  return c;
}

// Seven-segment digits, 12x16 each, for the HUD atlas.
void Digit(Canvas& c, int x, int y, int d) {
  static const uint8_t kSegments[10] = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F};
  const Colour on{250, 230, 120};
  // The digit indexes the table unchecked, so it must be 0 to 9.
  const uint8_t s = kSegments[d];
  // From the lowest bit up: top, upper right, lower right, bottom, lower left, upper left, middle.
  // The bars end at column 10 and row 14, which leaves a clear margin inside the 12x16 cell.
  if (s & 0x01) c.Fill(x + 3, y + 1, 6, 2, on);
  if (s & 0x02) c.Fill(x + 9, y + 2, 2, 6, on);
  if (s & 0x04) c.Fill(x + 9, y + 8, 2, 6, on);
  if (s & 0x08) c.Fill(x + 3, y + 13, 6, 2, on);
  if (s & 0x10) c.Fill(x + 1, y + 8, 2, 6, on);
  if (s & 0x20) c.Fill(x + 1, y + 2, 2, 6, on);
  if (s & 0x40) c.Fill(x + 3, y + 7, 6, 2, on);
}

// Shared by the atlas picture, its rectangle list and the strips cut from it, so that the three
// agree.
constexpr int kDigitW = 12, kDigitH = 16, kIconSide = 24;

// Digits along the top row, three icons below; the rest stays transparent.
Canvas HudAtlas() {
  // Ten digits take 120 of the 128 columns; digits and icons together take 16 + 24 = 40 of the 48
  // rows.
  Canvas c(128, 48);
  for (int d = 0; d < 10; ++d) Digit(c, d * kDigitW, 0, d);
  for (int i = 0; i < 3; ++i) {
    // One pixel less than half the cell, so neighbouring icons do not touch.
    c.Disc(i * kIconSide + kIconSide / 2.0, kDigitH + kIconSide / 2.0, kIconSide / 2.0 - 1,
           Hue(i * 2, 6));
  }
  return c;
}

// Writes each rectangle as five lines. The count of 13 is fixed text, ten digits plus three icons,
// and must change along with the loops. The names have to match what the atlas_indexes patterns in
// kSpriteConfig produce.
std::string HudAtlasData() {
  std::string text =
      "// HUD atlas rectangles: the count, then name, x, y, w, h of each\r\n"
      "13\r\n";
  auto add = [&](const std::string& name, int x, int y, int w, int h) {
    text += name + "\r\n" + std::to_string(x) + "\r\n" + std::to_string(y) + "\r\n" +
            std::to_string(w) + "\r\n" + std::to_string(h) + "\r\n";
  };
  for (int d = 0; d < 10; ++d) add("digit_" + std::to_string(d), d * kDigitW, 0, kDigitW, kDigitH);
  text += "\r\n// icons\r\n";
  for (int i = 0; i < 3; ++i) {
    // Gives icon_01 to icon_03, as icon_%02d does; the literal zero holds for numbers below ten.
    add("icon_0" + std::to_string(i + 1), i * kIconSide, kDigitH, kIconSide, kIconSide);
  }
  return text;
}

// A strip of the same cells as a part of the atlas: what the referring sets
// load when the application does not use atlases.
Canvas Row(const Canvas& atlas, int y, int cellW, int cellH, int count) {
  // Works for cells that lie side by side from column 0, as the digits and the icons do.
  return atlas.Cut(0, y, cellW * count, cellH);
}

// File names, frame counts and columns here must agree with the members AddSpriteMembers adds:
// "expl_small.png, 6, 3" goes with DiscStrip(6, 3, 32).
const char kSpriteConfig[] =
    "// Sprite sets of the demo data.\r\n"
    "// set = name [, multi | multi_optional | common_alpha], then the block's lines, then end\r\n"
    "\r\n"
    "set = bonus_icons                      // a strip of 4 frames in one row\r\n"
    "  file  = Sprites\\bonus_strip.jpg, 4\r\n"
    "  afile = Sprites\\bonus_strip.jpg     // the picture's own _a.jpg alpha\r\n"
    "end\r\n"
    "\r\n"
    "set = expl_small\r\n"
    "  file = Sprites\\expl_small.png, 6, 3  // 3 columns, 2 rows\r\n"
    "  afile = Sprites\\expl_small.png\r\n"
    "end\r\n"
    "\r\n"
    "set = smoke_puff\r\n"
    "  file = Sprites\\smoke.jpg, 4, 2\r\n"
    "  afile = Sprites\\smoke_mask.jpg, 4, 2 // alpha cut by the same grid\r\n"
    "end\r\n"
    "\r\n"
    "// one file per frame, numbered from 1\r\n"
    "set = tank_turn, multi\r\n"
    "  file = Sprites\\tank_%02d, 3, 1\r\n"
    "end\r\n"
    "\r\n"
    "// frame 2 has no picture\r\n"
    "set = wreck_parts, multi_optional\r\n"
    "  file = Sprites\\wreck_%d.jpg, 4, 0\r\n"
    "  afile = Sprites\\wreck_mask_%d.jpg\r\n"
    "end\r\n"
    "\r\n"
    "set = muzzle_flash, common_alpha\r\n"
    "  file = Sprites\\flash_strip.jpg, 5\r\n"
    "  afile = Sprites\\flash_alpha.jpg     // one cell, shared by every frame\r\n"
    "end\r\n"
    "\r\n"
    "// the HUD atlas picture and its rectangles\r\n"
    "set = hud_atlas\r\n"
    "  file = Sprites\\hud_atlas.png, 1\r\n"
    "  afile = Sprites\\hud_atlas.png\r\n"
    "  atlas_data = \"Sprites\\hud_atlas.txt\"\r\n"
    "end\r\n"
    "\r\n"
    "set = hud_digits\r\n"
    "  file = Sprites\\hud_digits.png, 10\r\n"
    "  afile = Sprites\\hud_digits.png\r\n"
    "  atlas_texture = \"hud_atlas\"\r\n"
    "  atlas_indexes = \"digit_%d\", 0, 10\r\n"
    "end\r\n"
    "\r\n"
    "// the atlas texture carries over from the block above\r\n"
    "set = hud_icons\r\n"
    "  file = Sprites\\hud_icons.png, 3\r\n"
    "  afile = Sprites\\hud_icons.png\r\n"
    "  atlas_indexes = icon_%02d, 1, 3\r\n"
    "end\r\n"
    "\r\n"
    "set = sparks\r\n"
    "  file = Sprites\\sparks.png, 8, 4\r\n"
    "  afile = Sprites\\sparks.png\r\n"
    "  force_atlas\r\n"
    "end\r\n"
    "\r\n"
    "set = SpecialTarget\r\n"
    "  file = Sprites\\special_target.png, 1\r\n"
    "  afile = Sprites\\special_target.png\r\n"
    "end\r\n"
    "\r\n"
    "set = \"Shield Glow\"\r\n"
    "  file = \"Sprites\\shield glow.png\", 2\r\n"
    "  afile = \"Sprites\\shield glow.png\"\r\n"
    "  remove_rgba_in3d\r\n"
    "  force_8888_texture = 1\r\n"
    "  force_atlas = 0\r\n"
    "end\r\n";

// The marker over an indicated target: a red ring with four inward ticks and
// a dark rim, soft at its edges so that it reads on grass and on sand alike.
Canvas TargetMarker() {
  const int side = 40;
  // The centre falls between pixels 19 and 20, so pixel centres lie 0.5, 1.5 and so on from each
  // axis and the marker is symmetric.
  const double c = side / 2.0;
  Canvas canvas(side, side);
  auto coverage = [](double distance, double half) {
    // A one-pixel soft edge: full up to half - 0.5, half covered at half, nothing from half + 0.5
    // on.
    return std::clamp(half + 0.5 - std::fabs(distance), 0.0, 1.0);
  };
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x) {
      double dx = x + 0.5 - c, dy = y + 0.5 - c;
      double r = std::hypot(dx, dy);
      double ring = coverage(r - 15.0, 1.6);
      // The same circle as the ring but 1.2 wider on both sides, which leaves a dark border around
      // the red.
      double rim = coverage(r - 15.0, 2.8);
      double tick = 0.0;
      if (r > 9.0 && r < 19.5) {
        // The distance to the nearer axis, so a single test draws all four ticks.
        double across = std::min(std::fabs(dx), std::fabs(dy));
        tick = coverage(across, 1.1);
      }
      double body = std::max(ring, tick);
      // Beside a tick, a pixel 1.5 from the axis has tick coverage 0.1 but outline 1. It turns
      // dark with alpha 204, so a tick is two red pixels wide with a dark one on either side.
      double outline = std::max(rim, tick > 0 ? coverage(std::min(std::fabs(dx), std::fabs(dy)), 2.2) *
                                                    (r > 8.0 && r < 20.5 ? 1.0 : 0.0)
                                              : 0.0);
      if (outline <= 0.0) continue;
      // The factor runs from about 0.7 at the bottom to just under 1 at the top, so no component
      // exceeds 255.
      Colour red = Canvas::Shade({255, 64, 48}, 0.85 - 0.3 * dy / side);  // lit from above
      Colour dark = {70, 12, 8};
      Colour colour = body > 0.5 ? red : dark;
      canvas.Put(x, y, colour, static_cast<int>(255 * std::max(body, 0.8 * outline)));
    }
  }
  return canvas;
}

// Copies the characters alone, with no terminating zero.
std::vector<uint8_t> Bytes(const std::string& text) {
  return std::vector<uint8_t>(text.begin(), text.end());
}

void Add(std::vector<DemoMember>& members, const std::string& name, uint16_t method,
         std::function<std::vector<uint8_t>()> make) {
  members.push_back({name, method, std::move(make)});
}

}  // namespace

// Most pictures are painted when a member's function runs, not here. The functions capture loop
// values by copy, because those are gone by then. Pictures are stored since PNG and JPEG are
// already compressed; the texts are deflated.
void AddSpriteMembers(std::vector<DemoMember>& members) {
  const uint16_t kStored = ZipWriter::kStored, kDeflated = ZipWriter::kDeflated;
  const std::string dir = "Images\\Sprites\\";
  Add(members, "Settings\\sprites_obj.txt", kDeflated, [] {
    // The sets of the other generators join this one file, with a line break between the parts so
    // that no block runs into the next.
    return Bytes(std::string(kSpriteConfig) + "\r\n" + DemoTextureSetConfig() + "\r\n" +
                 DemoTankSpriteConfig() + "\r\n" + DemoStructureSpriteConfig() + "\r\n" +
                 DemoEffectSpriteConfig() + "\r\n" + DemoEnemySpriteConfig());
  });

  // The colour and alpha pictures come from identical DiscStrip calls, so their frames line up.
  Add(members, dir + "bonus_strip.jpg", kStored, [] { return DiscStrip(4, 4, 32).ColourJpeg(); });
  Add(members, dir + "bonus_strip_a.jpg", kStored, [] { return DiscStrip(4, 4, 32).AlphaJpeg(); });
  Add(members, dir + "expl_small.png", kStored, [] { return DiscStrip(6, 3, 32).Png(); });
  Add(members, dir + "smoke.jpg", kStored, [] { return DiscStrip(4, 2, 32).ColourJpeg(); });
  Add(members, dir + "smoke_mask.jpg", kStored, [] { return DiscStrip(4, 2, 32).AlphaJpeg(); });
  // Counts from 1, as the config's "tank_%02d, 3, 1" asks. Hue(3, 3) wraps around to the first
  // colour.
  for (int i = 1; i <= 3; ++i) {
    Add(members, dir + "tank_0" + std::to_string(i) + ".png", kStored, [i] {
      Canvas c(24, 24);
      c.Fill(4, 4, 16, 16, Hue(i, 3));
      // Drawn after the body, because the later colour wins where they overlap.
      c.Fill(11, 0, 2, 12, {60, 60, 60});
      return c.Png();
    });
  }
  // Frame 2 is left out on purpose: the set is multi_optional and asks for 4 frames from 0.
  for (int i : {0, 1, 3}) {
    // Painted at once and copied into both functions below, so the colour and its mask share one
    // cell.
    Canvas part = DiscStrip(4, 4, 16).Cut(i * 16, 0, 16, 16);
    Add(members, dir + "wreck_" + std::to_string(i) + ".jpg", kStored,
        [part] { return part.ColourJpeg(); });
    Add(members, dir + "wreck_mask_" + std::to_string(i) + ".jpg", kStored,
        [part] { return part.AlphaJpeg(); });
  }
  Add(members, dir + "flash_strip.jpg", kStored, [] { return DiscStrip(5, 5, 20).ColourJpeg(); });
  Add(members, dir + "flash_alpha.jpg", kStored, [] {
    Canvas c(20, 20);
    // Fills one 20-pixel cell, the cell size of flash_strip.jpg. The white is discarded, as only
    // the alpha is encoded.
    c.Disc(10, 10, 10, {255, 255, 255});
    return c.AlphaJpeg();
  });
  Add(members, dir + "hud_atlas.png", kStored, [] { return HudAtlas().Png(); });
  Add(members, dir + "hud_atlas.txt", kDeflated, [] { return Bytes(HudAtlasData()); });
  // Cut from the same drawing as the atlas, so the digits look alike with or without it; the strip
  // is 120 by 16.
  Add(members, dir + "hud_digits.png", kStored,
      [] { return Row(HudAtlas(), 0, kDigitW, kDigitH, 10).Png(); });
  Add(members, dir + "hud_icons.png", kStored,
      [] { return Row(HudAtlas(), kDigitH, kIconSide, kIconSide, 3).Png(); });
  Add(members, dir + "sparks.png", kStored, [] { return DiscStrip(8, 4, 16).Png(); });
  // The space in the name must match the quoted path in the config.
  Add(members, dir + "shield glow.png", kStored, [] { return DiscStrip(2, 2, 40).Png(); });
  Add(members, dir + "special_target.png", kStored, [] { return TargetMarker().Png(); });
}
