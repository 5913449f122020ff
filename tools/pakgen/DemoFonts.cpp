// The game's two bitmap fonts, rasterised by FreeType from DejaVu Sans: a
// grey coverage sheet of 16 x 14 cells for the characters 32..255 in the
// device code page, the ".fdb" metrics in quarter pixels, and for the big font
// a painted colour layer ("_eff.jpg"). Each font exists for the small screens
// (the system images folder) and for the 480-wide ones ("480x640\").
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>

#include "host/CodePage.h"
#include "tools/pakgen/DemoContent.h"
#include "tools/pakgen/ImageWriters.h"
#include "tools/pakgen/ZipWriter.h"

#ifndef BRASTLE_DEMO_FONT_FILE
#define BRASTLE_DEMO_FONT_FILE "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
#endif

namespace {

constexpr char kSystemFolder[] = "Images\\img_final\\Z_System\\";
constexpr char kLargeScreenFolder[] = "480x640\\";
constexpr int kFirstChar = 32;
constexpr int kCharCount = 224;
constexpr int kColumns = 16;
constexpr int kRows = 14;
// The engine adds this many pixels after every glyph by default; the right
// bearings leave it out so that text keeps the typeface's own advances.
constexpr int kDefaultLetterSpacing = 2;

struct FontStyle {
  int pixelSize;
  // Blank rows above and below the glyphs, taken back by the vertical adjust
  // so the big font's lines keep their spacing.
  int margin;
  bool painted;
};

struct RasterFont {
  int width = 0, height = 0;
  std::vector<uint8_t> coverage;  // width x height
  std::vector<int32_t> metrics;   // 3 a character, quarter pixels
  int32_t verticalAdjust = 0;
  bool withAdjust = false;
};

struct Glyph {
  int left = 0, top = 0, width = 0, rows = 0;
  int advanceQuarters = 0;
  std::vector<uint8_t> bitmap;
};

// The game draws its shift key with 0x81, a place Windows-1252 leaves empty.
constexpr int kShiftKeyCode = 0x81;
constexpr char32_t kShiftArrow = 0x21E7;

bool RenderGlyph(FT_Face face, int code, Glyph& glyph) {
  char32_t unicode = code == kShiftKeyCode ? kShiftArrow
                                           : host::UnicodeFromCp1252(static_cast<unsigned char>(code));
  FT_UInt index = FT_Get_Char_Index(face, unicode);
  if (FT_Load_Glyph(face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT) != 0) return false;
  FT_GlyphSlot slot = face->glyph;
  const FT_Bitmap& bm = slot->bitmap;
  glyph.left = slot->bitmap_left;
  glyph.top = slot->bitmap_top;
  glyph.width = static_cast<int>(bm.width);
  glyph.rows = static_cast<int>(bm.rows);
  glyph.advanceQuarters = static_cast<int>((slot->advance.x + 8) / 16);
  glyph.bitmap.assign(static_cast<size_t>(glyph.width) * glyph.rows, 0);
  for (int y = 0; y < glyph.rows; ++y) {
    for (int x = 0; x < glyph.width; ++x) {
      glyph.bitmap[static_cast<size_t>(y) * glyph.width + x] = bm.buffer[y * bm.pitch + x];
    }
  }
  return true;
}

RasterFont Rasterise(const FontStyle& style) {
  RasterFont font;
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  if (FT_Init_FreeType(&library) != 0) return font;
  if (FT_New_Face(library, BRASTLE_DEMO_FONT_FILE, 0, &face) != 0) {
    std::fprintf(stderr, "pakgen: cannot open the font %s\n", BRASTLE_DEMO_FONT_FILE);
    FT_Done_FreeType(library);
    return font;
  }
  FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(style.pixelSize));
  std::vector<Glyph> glyphs(kCharCount);
  for (int k = 0; k < kCharCount; ++k) RenderGlyph(face, kFirstChar + k, glyphs[k]);
  int ascent = static_cast<int>((face->size->metrics.ascender + 63) / 64);
  int descent = static_cast<int>((-face->size->metrics.descender + 63) / 64);
  FT_Done_Face(face);
  FT_Done_FreeType(library);

  // Ink sits at the left of its cell and is drawn at the pen plus the
  // bearing; the drawn columns run to the bearing plus the ink width, so the
  // cell holds both. A bearing below -1 pixel is taken as -1: the glyph moves
  // right a little rather than losing its first columns.
  int cellWidth = 1;
  for (const Glyph& g : glyphs) {
    int bearing = std::max(g.left, -1);
    cellWidth = std::max(cellWidth, std::max(bearing, 0) + g.width + 1);
  }
  int cellHeight = ascent + descent + 2 * style.margin;
  int baseline = style.margin + ascent;
  font.width = cellWidth * kColumns;
  font.height = cellHeight * kRows;
  font.coverage.assign(static_cast<size_t>(font.width) * font.height, 0);
  font.metrics.assign(kCharCount * 3, 0);
  for (int k = 0; k < kCharCount; ++k) {
    const Glyph& g = glyphs[k];
    int cellX = (k % kColumns) * cellWidth, cellY = (k / kColumns) * cellHeight;
    for (int y = 0; y < g.rows; ++y) {
      int row = baseline - g.top + y;
      if (row < 0 || row >= cellHeight) continue;
      for (int x = 0; x < g.width && x < cellWidth; ++x) {
        font.coverage[static_cast<size_t>(cellY + row) * font.width + cellX + x] =
            g.bitmap[static_cast<size_t>(y) * g.width + x];
      }
    }
    int32_t bearing = std::max(g.left, -1) * 4;
    int32_t ink = g.width * 4;
    font.metrics[k * 3] = bearing;
    font.metrics[k * 3 + 1] = ink;
    font.metrics[k * 3 + 2] = g.advanceQuarters - bearing - ink - kDefaultLetterSpacing * 4;
  }
  if (style.margin > 0) {
    font.verticalAdjust = style.margin * 4;
    font.withAdjust = true;
  }
  return font;
}

const RasterFont& FontFor(const FontStyle& style) {
  static std::map<int, RasterFont> cache;
  auto it = cache.find(style.pixelSize);
  if (it == cache.end()) it = cache.emplace(style.pixelSize, Rasterise(style)).first;
  return it->second;
}

void PutLittleEndian(std::vector<uint8_t>& out, int32_t value) {
  uint32_t v = static_cast<uint32_t>(value);
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

std::vector<uint8_t> SheetJpeg(const FontStyle& style) {
  const RasterFont& font = FontFor(style);
  if (font.coverage.empty()) return {};
  return EncodeJpeg(font.width, font.height, 1, font.coverage, 95);
}

std::vector<uint8_t> MetricsFile(const FontStyle& style) {
  const RasterFont& font = FontFor(style);
  std::vector<uint8_t> out;
  for (int32_t v : font.metrics) PutLittleEndian(out, v);
  if (font.withAdjust) PutLittleEndian(out, font.verticalAdjust);
  return out;
}

// Warm white at the top of each cell to amber at the bottom.
std::vector<uint8_t> ColourLayerJpeg(const FontStyle& style) {
  const RasterFont& font = FontFor(style);
  if (font.coverage.empty()) return {};
  int cellHeight = font.height / kRows;
  std::vector<uint8_t> rgb(static_cast<size_t>(font.width) * font.height * 3);
  for (int y = 0; y < font.height; ++y) {
    int t = (y % cellHeight) * 255 / std::max(cellHeight - 1, 1);
    uint8_t r = 255, g = static_cast<uint8_t>(255 - t * 90 / 255),
            b = static_cast<uint8_t>(235 - t * 175 / 255);
    for (int x = 0; x < font.width; ++x) {
      size_t i = (static_cast<size_t>(y) * font.width + x) * 3;
      rgb[i] = r;
      rgb[i + 1] = g;
      rgb[i + 2] = b;
    }
  }
  return EncodeJpeg(font.width, font.height, 3, rgb, 92);
}

void AddFont(std::vector<DemoMember>& members, const std::string& folder, const char* name,
             FontStyle style) {
  std::string base = std::string(kSystemFolder) + folder + name;
  members.push_back({base + ".jpg", ZipWriter::kStored, [style] { return SheetJpeg(style); }});
  members.push_back({base + ".fdb", ZipWriter::kDeflated, [style] { return MetricsFile(style); }});
  if (style.painted) {
    members.push_back(
        {base + "_eff.jpg", ZipWriter::kStored, [style] { return ColourLayerJpeg(style); }});
  }
}

}  // namespace

void AddFontMembers(std::vector<DemoMember>& members) {
  AddFont(members, "", "FontBig", {14, 1, true});
  AddFont(members, "", "FontSmall", {11, 0, false});
  AddFont(members, kLargeScreenFolder, "FontBig", {26, 2, true});
  AddFont(members, kLargeScreenFolder, "FontSmall", {19, 0, false});
}
