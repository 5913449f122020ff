// Lines of text and their effects. On the 16-bit screen each effect copy is a
// whole pass over the string; the other depths draw the copies per character.
#include <cstdint>

#include "engine/graphics/BitmapFont.h"
#include "engine/graphics/Surface.h"

namespace {

struct Offset {
  int dx, dy;
};

constexpr Offset kShadow[] = {{1, 1}};
constexpr Offset kOutline[] = {{1, -1}, {-1, -1}, {-1, 1}, {1, 1}};
constexpr Offset kThickOutline[] = {{2, -2}, {-2, -2}, {-2, 2}, {2, 2},
                                    {2, 0},  {0, -2},  {0, 2},  {-2, 0}};
constexpr Offset kGlow[] = {{-1, -1}, {-1, 0}, {-1, 1}, {0, -1}, {0, 1}, {1, -1}, {1, 0}, {1, 1}};

// The defaults mean no copies, in black; alpha 0 tells the callers to skip the offsets, which may
// be null.
struct EffectCopies {
  const Offset* offsets = nullptr;
  int count = 0;
  int r = 0, g = 0, b = 0;
  int alpha = 0;
};

// The copies drawn under the text; the thick outline is black on the 16-bit
// screen and pale yellow in the per-character loops of the other depths.
EffectCopies CopiesFor(int effect, int alpha, bool sixteenBit) {
  EffectCopies e;
  switch (effect) {
    case EffectShadow:
      e.offsets = kShadow;
      e.count = 1;
      e.alpha = alpha;
      break;
    case EffectOutline:
      e.offsets = kOutline;
      e.count = 4;
      e.alpha = alpha;
      break;
    case EffectThickOutline:
      // Opacity 255 gives copies of 31 and 240 gives 16; at 224 or below they vanish.
      e.offsets = kThickOutline;
      e.count = 8;
      // Only nearly opaque text gets it.
      e.alpha = alpha >= 224 ? alpha - 224 : 0;
      if (!sixteenBit) {
        e.r = 255;
        e.g = 255;
        e.b = 90;
      }
      break;
    case EffectWhiteGlow:
      e.offsets = kGlow;
      e.count = 8;
      e.r = e.g = e.b = 255;
      // Half strength, because the eight neighbouring copies overlap and build up.
      e.alpha = alpha / 2;
      break;
    case EffectBlackGlow:
      e.offsets = kGlow;
      e.count = 8;
      e.alpha = alpha / 2;
      break;
    default:
      break;
  }
  return e;
}

bool IsEffect(int effect) { return effect >= EffectPlain && effect <= EffectBlackGlow; }

// Pens stay far from int overflow whatever the metrics and the text length.
constexpr int64_t kPenLimit = int64_t{1} << 30;

// The limit of 2^30 leaves room to add copy offsets and glyph sizes to the pen without overflowing
// int.
int ClampPen(int64_t x) {
  if (x > kPenLimit) return static_cast<int>(kPenLimit);
  if (x < -kPenLimit) return static_cast<int>(-kPenLimit);
  return static_cast<int>(x);
}

}  // namespace

void BitmapFont::DrawText(Surface* surface, int x, int y, const char* text, int r, int g, int b,
                          int effect, int alpha, const Rect* clip) const {
  if (!surface || !sheet || !text) return;
  if (alpha > 255) alpha = 255;
  // The adjust is in quarter pixels and moves the text up: 8 raises it by 2 pixels. DrawGlyph does
  // not apply it.
  y -= verticalAdjust >> 2;
  int depth = surface->BitsPerPixel();
  if (depth != 16) {
    if (depth == 12 || depth == 15 || depth == 24 || depth == 32) {
      DrawTextLoop(surface, depth, x, y, text, r, g, b, effect, alpha, clip);
    }
    return;
  }
  // An unknown effect draws nothing here, not even the plain text.
  if (!IsEffect(effect)) return;
  EffectCopies copies = CopiesFor(effect, alpha, true);
  if (copies.alpha > 0) {
    // All copies of the whole string go down before the text itself, so the outline of one letter
    // cannot cover its already drawn neighbour.
    for (int i = 0; i < copies.count; ++i) {
      DrawTextLoop(surface, 16, x + copies.offsets[i].dx, y + copies.offsets[i].dy, text,
                   copies.r, copies.g, copies.b, EffectPlain, copies.alpha, clip);
    }
  }
  // Passed as EffectPlain, since the loop would otherwise add the effect's copies a second time.
  DrawTextLoop(surface, 16, x, y, text, r, g, b, EffectPlain, alpha, clip);
}

void BitmapFont::DrawTextLoop(Surface* surface, int depth, int x, int y, const char* text, int r,
                              int g, int b, int effect, int alpha, const Rect* clip) const {
  if (!text) return;
  // Half of the extra line spacing goes above the glyphs.
  y += lineSpacing / 2;
  bool known = IsEffect(effect);
  EffectCopies copies = CopiesFor(effect, alpha, depth == 16);
  // The pen is kept in 64 bits and clamped only for drawing, so a long string cannot overflow it.
  int64_t pen = x;
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) {
    if (*p == ' ') {
      pen += spaceWidth;
      continue;
    }
    // With an unknown effect the pen moves on but no glyph is drawn.
    if (!known) {
      pen += spaceWidth + letterSpacing;
      continue;
    }
    int px = ClampPen(pen);
    if (copies.alpha > 0) {
      // The advances returned by the copies are dropped; only the main glyph moves the pen. Here a
      // letter's copies may overlap the letter before it, unlike in the 16-bit passes.
      for (int i = 0; i < copies.count; ++i) {
        DrawGlyphAtDepth(surface, depth, px + copies.offsets[i].dx, y + copies.offsets[i].dy, *p,
                         copies.r, copies.g, copies.b, copies.alpha, clip);
      }
    }
    pen += DrawGlyphAtDepth(surface, depth, px, y, *p, r, g, b, alpha, clip) + letterSpacing;
  }
}

int BitmapFont::DrawGlyph(Surface* surface, int x, int y, int c, int r, int g, int b, int alpha,
                          const Rect* clip) const {
  if (!surface) return 0;
  int depth = surface->BitsPerPixel();
  // DrawGlyphAtDepth sends whatever it does not recognise to DrawGlyphOther, so other depths are
  // stopped here.
  if (depth != 12 && depth != 15 && depth != 16 && depth != 24 && depth != 32) return 0;
  return DrawGlyphAtDepth(surface, depth, x, y, c, r, g, b, alpha > 255 ? 255 : alpha, clip);
}

int BitmapFont::DrawGlyphAtDepth(Surface* surface, int depth, int x, int y, int c, int r, int g,
                                 int b, int alpha, const Rect* clip) const {
  if (depth == 16) return DrawGlyph16(surface, x, y, c, r, g, b, alpha, clip);
  // Only 12-bit targets choose the coloured routine here; 15, 24 and 32 bits go to DrawGlyphOther
  // even when the sheet has a colour layer.
  if (depth == 12 && colourLayer) return DrawGlyphColoured(surface, x, y, c, r, g, b, alpha, clip);
  return DrawGlyphOther(surface, depth, x, y, c, r, g, b, alpha, clip);
}
