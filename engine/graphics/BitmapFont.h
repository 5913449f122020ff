// Proportional text from a glyph sheet: a grey JPEG whose values are the
// glyphs' coverage, an optional "_eff.jpg" colour layer painted under it and a
// ".fdb" file of per-glyph metrics in quarter pixels. Characters are bytes of
// the device code page, 32..255; the sheet is a grid of 16 x 14 cells or, with
// singleRow set before loading, one row of 224 cells.
//
// Metrics from a file are never trusted: every glyph's sheet rectangle is cut
// to its own cell and to the sheet, so any ".fdb" draws inside the sheet.
#pragma once

#include <cstdint>

#include "engine/base/Geometry.h"

class AppServices;
class File;
class String;
class Surface;

enum TextEffect : int {
  EffectPlain = 0,
  EffectShadow = 1,
  EffectOutline = 2,
  EffectThickOutline = 3,
  EffectWhiteGlow = 4,
  EffectBlackGlow = 5,
};

// Quarter pixels.
struct GlyphMetrics {
  int32_t bearing = 0;
  int32_t ink = 0;
  int32_t right = 0;
};

// x1 is the last column, y1 one past the last row; x1 < x0 or y1 <= y0 is
// an empty glyph.
struct GlyphCell {
  int x0 = 0;
  int y0 = 0;
  int x1 = 0;
  int y1 = 0;
};

// The drawn part of a glyph: sheet corner, target corner, size.
struct GlyphSpan {
  int sx = 0, sy = 0;
  int dx = 0, dy = 0;
  int w = 0, h = 0;
};

// Records of the ".fdb" file: 224 of 12 bytes, then the optional adjust.
constexpr int kFontMetricsRecords = 224;
constexpr int kFontMetricsSize = kFontMetricsRecords * 12;            // 2688
constexpr int kFontMetricsSizeWithAdjust = kFontMetricsSize + 4;      // 2692
// Metric values beyond this many quarter pixels are taken as this many.
constexpr int32_t kMaxGlyphMetric = 4096 * 4;

class BitmapFont {
 public:
  explicit BitmapFont(AppServices* app);
  virtual ~BitmapFont();

  BitmapFont(const BitmapFont&) = delete;
  BitmapFont& operator=(const BitmapFont&) = delete;

  // The sheet picture (name ending in a four-character extension such as
  // ".jpg"), "<base>_eff.jpg" as its colour layer when present, and
  // "<name>.fdb" or else "<base>.fdb". False when no surface can be made, the
  // sheet cannot be decoded, the name is shorter than five characters or no
  // metrics file exists (the sheet then stays loaded).
  bool Load(const String& name);
  // Takes a made sheet whose alpha plane is the coverage (and, with
  // colourLayer, whose pixels are the painted colours); the previous sheet is
  // deleted. False, keeping nothing, for a sheet without an alpha plane.
  bool UseSheet(Surface* sheet, bool colourLayer);
  // The metrics records from the file's current position: clears all
  // metrics, reads what complete values there are and recomputes the cells.
  // False when fewer than 224 records came (the missing ones stay 0).
  bool ReadMetrics(File& file);
  // Cells and advances of every character from the metrics and the sheet.
  void ComputeCells();

  void DetachSheet();
  void FreeSheet();

  void SetGlyphMetrics(int c, int bearing, int ink, int right);
  void GetGlyphMetrics(int c, int* bearing, int* ink, int* right) const;
  void SetSpaceWidth(int pixels) { spaceWidth = pixels; }
  void SetSpaceFromChar(int c) { spaceWidth = advance[c & 255]; }
  void SetSpaceFromGlyph(int c) { spaceWidth = GlyphAdvance(c); }

  int CellWidth() const { return cellWidth; }
  int CellHeight() const { return cellHeight; }
  int LineHeight() const { return cellHeight + lineSpacing - (verticalAdjust >> 1); }
  int GlyphAdvance(int c) const { return advance[c & 255] + (metrics[c & 255].bearing >> 2); }
  // Pixels; 0 for null.
  int TextWidth(const char* text) const;
  int TextWidth(const String& text) const;

  // A line of text at (x, y) in (r, g, b) with opacity alpha 0..255 and one
  // of the TextEffect codes; clip is {left, top, width, height} or null.
  void DrawText(Surface* surface, int x, int y, const char* text, int r, int g, int b, int effect,
                int alpha, const Rect* clip) const;
  // One glyph by the surface's depth; answers its advance, 0 for a depth
  // without a glyph routine.
  int DrawGlyph(Surface* surface, int x, int y, int c, int r, int g, int b, int alpha,
                const Rect* clip) const;
  void PrepareSheet(int a, int b);

  bool HasSheet() const { return sheet != nullptr; }
  bool HasColourLayer() const { return colourLayer != nullptr; }
  const GlyphCell& Cell(int c) const { return cells[c & 255]; }
  int Advance(int c) const { return advance[c & 255]; }
  int SheetWidth() const { return sheetWidth; }
  int SheetHeight() const { return sheetHeight; }
  int VerticalAdjust() const { return verticalAdjust; }
  int SpaceWidth() const { return spaceWidth; }

  int letterSpacing = 2;
  int lineSpacing = 0;
  int verticalAdjust = 0;
  int spaceWidth = 0;
  uint8_t singleRow = 0;

 private:
  // Per-character loop of one depth, the effect drawn for each character.
  void DrawTextLoop(Surface* surface, int depth, int x, int y, const char* text, int r, int g,
                    int b, int effect, int alpha, const Rect* clip) const;
  int DrawGlyphAtDepth(Surface* surface, int depth, int x, int y, int c, int r, int g, int b,
                       int alpha, const Rect* clip) const;
  int DrawGlyph16(Surface* surface, int x, int y, int c, int r, int g, int b, int alpha,
                  const Rect* clip) const;
  int DrawGlyphColoured(Surface* surface, int x, int y, int c, int r, int g, int b, int alpha,
                        const Rect* clip) const;
  int DrawGlyphColouredTurned(Surface* surface, int x, int y, int c, int r, int g, int b,
                              int alpha, const Rect* clip) const;
  int DrawGlyphOther(Surface* surface, int depth, int x, int y, int c, int r, int g, int b,
                     int alpha, const Rect* clip) const;
  void ComputeCell(int c);
  // Bounding boxes of each cell's coverage above 15 and above 0.
  void ComputeInkBoxes();
  // The part of glyph c's rectangle that can change a pixel, and where it
  // lies from the glyph's top-left corner; false when nothing can.
  bool VisibleRect(int c, bool painted, GlyphCell& rect, int& offsetX, int& offsetY) const;
  // What glyph c draws with its pen at (x, y), cut to the clip rectangle
  // and the target's targetW x targetH.
  bool PlaceVisible(int c, bool painted, int x, int y, int targetW, int targetH, const Rect* clip,
                    GlyphSpan& out) const;

  AppServices* app = nullptr;
  Surface* sheet = nullptr;
  const uint8_t* coverage = nullptr;
  // 4 when the coverage lives in the fourth byte of 32-bit sheet pixels.
  int coverageStride = 1;
  const uint16_t* colourLayer = nullptr;
  int sheetWidth = 0;
  int sheetHeight = 0;
  GlyphMetrics metrics[256];
  int cellWidth = 0;
  int cellHeight = 0;
  GlyphCell cells[256];
  int advance[256] = {};
  // Drawing skips the blank border of every cell: boxes in sheet pixels,
  // empty when x1 < x0.
  GlyphCell inkBoxes[256];
  GlyphCell paintBoxes[256];
};
