// Loading, metrics, cells and widths; the drawing is in BitmapFontDraw.cpp and
// BitmapFontGlyphs.cpp.
#include "engine/graphics/BitmapFont.h"

#include <climits>
#include <cstring>
#include <string>

#include "engine/base/AppServices.h"
#include "engine/base/String.h"
#include "engine/graphics/ImageLoader.h"
#include "engine/graphics/Surface.h"
#include "engine/io/MemoryFile.h"

namespace {

// Takes 64 bits so that any input can be compared before narrowing. The limit of 16384 quarter
// pixels keeps the sum of two metrics far from int overflow in ComputeCell.
int32_t ClampMetric(int64_t v) {
  if (v > kMaxGlyphMetric) return kMaxGlyphMetric;
  if (v < -kMaxGlyphMetric) return -kMaxGlyphMetric;
  return static_cast<int32_t>(v);
}

// The bytes are widened to unsigned before shifting, so a high top byte cannot overflow a signed
// shift. FC FF FF FF reads as -4, one pixel to the left.
int32_t LittleEndian32(const uint8_t* p) {
  return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                              static_cast<uint32_t>(p[2]) << 16 |
                              static_cast<uint32_t>(p[3]) << 24);
}

// The name with its last four characters (the extension) replaced.
String WithoutExtension(const String& name, const char* suffix) {
  // The name must have at least four characters, or the count wraps to a huge size; Load checks
  // this first. "menu.jpg" with "_eff.jpg" becomes "menu_eff.jpg".
  std::string text(name.CStr(), static_cast<size_t>(name.Length() - 4));
  text += suffix;
  return String(text.c_str());
}

}  // namespace

BitmapFont::BitmapFont(AppServices* application) : app(application) {}

BitmapFont::~BitmapFont() {
  DetachSheet();
  FreeSheet();
}

// Drops the pointers borrowed from the sheet's planes without deleting the sheet, which the font
// still owns.
void BitmapFont::DetachSheet() {
  coverage = nullptr;
  coverageStride = 1;
  colourLayer = nullptr;
}

void BitmapFont::FreeSheet() {
  delete sheet;
  sheet = nullptr;
  DetachSheet();
  sheetWidth = 0;
  sheetHeight = 0;
}

// Ownership passes to the font even on failure, when the new sheet is deleted here. The old sheet
// goes first, so newSheet must not be the one already held.
bool BitmapFont::UseSheet(Surface* newSheet, bool withColourLayer) {
  FreeSheet();
  if (!newSheet) return false;
  SurfaceView view = newSheet->View();
  if (!view.alpha || view.orientation != 0) {
    delete newSheet;
    return false;
  }
  sheet = newSheet;
  coverage = view.alpha;
  coverageStride = view.alphaStride;
  // The colour layer is read as 16-bit pixels only where the sheet has them.
  colourLayer = withColourLayer && view.pixels && view.bytesPerPixel == 2
                    ? reinterpret_cast<const uint16_t*>(view.pixels)
                    : nullptr;
  // The sizes must be set before ComputeCells, which divides them into cells and scans the
  // coverage with them.
  sheetWidth = view.width;
  sheetHeight = view.height;
  ComputeCells();
  return true;
}

bool BitmapFont::Load(const String& name) {
  FreeSheet();
  // The colour layer and metrics names cut a four-character extension.
  if (name.Length() < 5 || !app) return false;
  Surface* surface = app->NewSurface();
  if (!surface) return false;
  surface->SetOrientation(0);
  if (!DecodeJpegAlpha(app, name, surface)) {
    delete surface;
    return false;
  }
  // The colour layer is optional: a failed decode only leaves painted false, and the font then
  // draws from coverage alone.
  bool painted = DecodeJpeg(app, WithoutExtension(name, "_eff.jpg"), surface) != nullptr;
  surface->OnLoaded();
  // Cleared before UseSheet, whose ComputeCells would otherwise lay out the new sheet with the
  // previous font's metrics.
  for (GlyphMetrics& m : metrics) m = GlyphMetrics();
  verticalAdjust = 0;
  // No delete is needed on failure, because UseSheet has already deleted the surface.
  if (!UseSheet(surface, painted)) return false;

  MemoryFile file;
  // "menu.jpg" tries "menu.jpg.fdb" first, then "menu.fdb".
  if (!file.Open(app, name + String(".fdb"), kFileRead) &&
      !file.Open(app, WithoutExtension(name, ".fdb"), kFileRead)) {
    return false;
  }
  // The result is not checked, so a short metrics file still loads and its missing glyphs keep
  // zero metrics.
  ReadMetrics(file);
  file.Close();
  // The underscore's advance, as the game's layouts expect.
  spaceWidth = advance[95];
  return true;
}

bool BitmapFont::ReadMetrics(File& file) {
  for (GlyphMetrics& m : metrics) m = GlyphMetrics();
  verticalAdjust = 0;
  bool complete = true;
  for (int k = 0; k < kFontMetricsRecords && complete; ++k) {
    int32_t values[3] = {0, 0, 0};
    for (int32_t& v : values) {
      uint8_t bytes[4];
      if (file.Read(bytes, 4) != 4) {
        complete = false;
        break;
      }
      v = LittleEndian32(bytes);
    }
    // Record 0 belongs to character 32 and record 223 to 255. A record cut short keeps the values
    // already read and 0 for the rest.
    GlyphMetrics& m = metrics[32 + k];
    m.bearing = ClampMetric(values[0]);
    m.ink = ClampMetric(values[1]);
    m.right = ClampMetric(values[2]);
  }
  // The adjust follows the last record, so it is looked for only when all records were read;
  // without it the value stays 0.
  if (complete) {
    uint8_t bytes[4];
    if (file.Read(bytes, 4) == 4) verticalAdjust = ClampMetric(LittleEndian32(bytes));
  }
  ComputeCells();
  return complete;
}

void BitmapFont::ComputeCells() {
  cellWidth = singleRow ? sheetWidth / 224 : sheetWidth / 16;
  cellHeight = singleRow ? sheetHeight : sheetHeight / 14;
  for (int c = 0; c < 32; ++c) {
    cells[c] = GlyphCell();
    advance[c] = 0;
  }
  for (int c = 32; c < 256; ++c) {
    int k = c - 32;
    GlyphCell& cell = cells[c];
    if (singleRow) {
      // Multiplying before dividing spreads the remainder over the row: in a sheet 1000 wide, k =
      // 100 starts at 446, not at 100 * 4 = 400.
      cell.x0 = sheetWidth * k / 224;
      cell.y0 = 0;
    } else {
      // On a 256 x 224 sheet 'A' (65) has k = 33, column 1 and row 2, so its cell starts at (16,
      // 32) and y1 is 48.
      cell.x0 = (k % 16) * sheetWidth / 16;
      cell.y0 = sheetHeight * (k / 16) / 14;
    }
    cell.y1 = cell.y0 + cellHeight;
    ComputeCell(c);
  }
  ComputeInkBoxes();
}

// Scans whole cells rather than the width the metrics give, so SetGlyphMetrics can change a glyph
// without a new scan. Must run after the cell corners are set.
void BitmapFont::ComputeInkBoxes() {
  for (int c = 0; c < 256; ++c) {
    inkBoxes[c] = {0, 0, -1, 0};
    paintBoxes[c] = {0, 0, -1, 0};
    if (c < 32 || !coverage) continue;
    const GlyphCell& cell = cells[c];
    int right = cell.x0 + cellWidth;
    if (right > sheetWidth) right = sheetWidth;
    // Starts inside out, so the first covered pixel sets all four sides and a blank cell is
    // recognised by x1 < x0.
    GlyphCell ink{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
    GlyphCell paint = ink;
    for (int y = cell.y0; y < cell.y1; ++y) {
      const uint8_t* row = coverage + static_cast<long>(y) * sheetWidth * coverageStride;
      for (int x = cell.x0; x < right; ++x) {
        int v = row[static_cast<long>(x) * coverageStride];
        if (v == 0) continue;
        // Coverage above 15 widens both boxes, 1 to 15 only the paint box, so the ink box always
        // lies within the paint box.
        GlyphCell& box = v > 15 ? ink : paint;
        for (GlyphCell* b : {&box, &paint}) {
          if (x < b->x0) b->x0 = x;
          if (x > b->x1) b->x1 = x;
          if (y < b->y0) b->y0 = y;
          if (y + 1 > b->y1) b->y1 = y + 1;
        }
      }
    }
    if (ink.x1 >= ink.x0) inkBoxes[c] = ink;
    if (paint.x1 >= paint.x0) paintBoxes[c] = paint;
  }
}

// Intersects the metrics rectangle with the coverage box. With cell columns 16 to 25 and box
// columns 18 to 23, columns 18 to 23 remain and offsetX is 2, which keeps the glyph in place after
// trimming.
bool BitmapFont::VisibleRect(int c, bool painted, GlyphCell& rect, int& offsetX,
                             int& offsetY) const {
  const GlyphCell& cell = cells[c & 255];
  const GlyphCell& box = painted ? paintBoxes[c & 255] : inkBoxes[c & 255];
  rect.x0 = cell.x0 > box.x0 ? cell.x0 : box.x0;
  rect.x1 = cell.x1 < box.x1 ? cell.x1 : box.x1;
  rect.y0 = cell.y0 > box.y0 ? cell.y0 : box.y0;
  rect.y1 = cell.y1 < box.y1 ? cell.y1 : box.y1;
  offsetX = rect.x0 - cell.x0;
  offsetY = rect.y0 - cell.y0;
  return rect.x1 >= rect.x0 && rect.y1 > rect.y0;
}

// x1 and advance of one character, the rectangle kept inside its cell and
// the sheet whatever the metrics say.
void BitmapFont::ComputeCell(int c) {
  const GlyphMetrics& m = metrics[c];
  GlyphCell& cell = cells[c];
  // Reached only from SetGlyphMetrics, since ComputeCells starts at 32; such characters have an
  // advance but no cell.
  if (c < 32) {
    advance[c] = (m.ink + m.right) / 4;
    return;
  }
  // With x0 = 16 and a 16-pixel cell, bearing 4 and ink 36 give 26. Ink 100 would give 42 and is
  // cut to 31, the cell's last column.
  int x1 = cell.x0 + (m.bearing + m.ink) / 4;
  int lastColumn = cell.x0 + cellWidth - 1;
  if (lastColumn > sheetWidth - 1) lastColumn = sheetWidth - 1;
  if (x1 > lastColumn) x1 = lastColumn;
  // x0 - 1 is the lowest value needed: it already marks the glyph as empty.
  if (x1 < cell.x0 - 1) x1 = cell.x0 - 1;
  cell.x1 = x1;
  advance[c] = (m.ink + m.right) / 4;
}

void BitmapFont::SetGlyphMetrics(int c, int bearing, int ink, int right) {
  if (c < 0 || c > 255) return;
  metrics[c].bearing = ClampMetric(bearing);
  metrics[c].ink = ClampMetric(ink);
  metrics[c].right = ClampMetric(right);
  ComputeCell(c);
}

void BitmapFont::GetGlyphMetrics(int c, int* bearing, int* ink, int* right) const {
  const GlyphMetrics& m = metrics[c & 255];
  if (bearing) *bearing = m.bearing;
  if (ink) *ink = m.ink;
  if (right) *right = m.right;
}

int BitmapFont::TextWidth(const char* text) const {
  if (!text) return 0;
  int64_t width = 0;
  // Bytes are read as unsigned so that characters above 127 index correctly. Letter spacing
  // follows every character except a space, the last one included: advances of 10, a space of 6
  // and spacing 2 make "A A" 30 wide.
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) {
    width += *p == ' ' ? spaceWidth : GlyphAdvance(*p) + letterSpacing;
  }
  if (width > INT_MAX) return INT_MAX;
  if (width < INT_MIN) return INT_MIN;
  return static_cast<int>(width);
}

int BitmapFont::TextWidth(const String& text) const { return TextWidth(text.CStr()); }

void BitmapFont::PrepareSheet(int a, int b) {
  if (sheet) sheet->PrepareFrame();
}
