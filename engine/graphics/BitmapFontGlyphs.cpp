// One glyph blended straight from the sheet's coverage into the target: no
// intermediate picture, no allocation. Coverage up to 15 is left out.
#include <cstdint>

#include "engine/graphics/BitmapFont.h"
#include "engine/graphics/Orientation.h"
#include "engine/graphics/PixelFormat.h"
#include "engine/graphics/Surface.h"

namespace {

// Pixels at or below this are left untouched. In the opaque path k = v >> 4 would be 0 for them
// anyway: 15 gives 0 and 16 gives 1.
constexpr int kFaintCoverage = 15;
constexpr int kStrongCoverage = 240;

// Cuts the glyph to the clip rectangle and always to the target's width x
// height as well, so a clip rectangle larger than the target writes nowhere
// outside it.
bool PlaceGlyph(const GlyphCell& cell, int64_t x, int64_t y, int targetW, int targetH,
                const Rect* clip, GlyphSpan& span) {
  // x1 is the last column inside the cell, while y1 is one past the last row: x0 = 10, x1 = 14 is
  // 5 columns, y0 = 0, y1 = 14 is 14 rows. The sums run in 64 bits because the position and the
  // clip rectangle may lie anywhere in the int range.
  int64_t w = int64_t{cell.x1} - cell.x0 + 1;
  int64_t h = int64_t{cell.y1} - cell.y0;
  if (w <= 0 || h <= 0) return false;
  int64_t left = 0, top = 0, right = targetW, bottom = targetH;
  if (clip) {
    if (clip->x > left) left = clip->x;
    if (clip->y > top) top = clip->y;
    if (int64_t{clip->x} + clip->w < right) right = int64_t{clip->x} + clip->w;
    if (int64_t{clip->y} + clip->h < bottom) bottom = int64_t{clip->y} + clip->h;
  }
  // Each pixel cut from the left or top moves the sheet position by the same amount, so the rest
  // of the glyph stays in place. With x = -3 and w = 8 the span starts at column x0 + 3, is 5 wide
  // and lands at 0. The right and bottom cuts come after this because they use the moved dx and
  // dy.
  int64_t sx = cell.x0, sy = cell.y0, dx = x, dy = y;
  if (dx < left) {
    sx += left - dx;
    w -= left - dx;
    dx = left;
  }
  if (dy < top) {
    sy += top - dy;
    h -= top - dy;
    dy = top;
  }
  if (dx + w > right) w = right - dx;
  if (dy + h > bottom) h = bottom - dy;
  // The cuts can make the size negative when the glyph lies wholly outside. span is written only
  // on success, when every value fits an int again.
  if (w <= 0 || h <= 0) return false;
  span = {static_cast<int>(sx), static_cast<int>(sy), static_cast<int>(dx),
          static_cast<int>(dy), static_cast<int>(w), static_cast<int>(h)};
  return true;
}

// 5-6-5 spread over one word with four spare bits under each channel, so a
// blend by sixteenths moves all three channels with one multiply.
uint32_t Spread565(uint32_t p) {
  // Blue lands on bits 4 to 8, green on 13 to 18 and red on 23 to 27. Times 16, each channel still
  // ends below the next one's start, and red ends at bit 31.
  return (p & 0xF800) << 12 | (p & 0x07E0) << 8 | (p & 0x001F) << 4;
}

// d + (t - d) * k / 16 on each channel, k in 0..16.
uint16_t BlendSixteenths(uint16_t d, uint32_t spreadText, int k) {
  // The two weights add up to 16, so no channel can carry into its neighbour. Blue 0 under text
  // blue 31 with k = 8 gives 31 * 16 * 8 = 3968, and 3968 >> 8 = 15.
  uint32_t sum =
      Spread565(d) * static_cast<uint32_t>(16 - k) + spreadText * static_cast<uint32_t>(k);
  return static_cast<uint16_t>((sum >> 27 & 0x1F) << 11 | (sum >> 17 & 0x3F) << 5 |
                               (sum >> 8 & 0x1F));
}

// Opaque text over one row. Faint coverage (mostly runs of 0) is skipped;
// the rest blends by sixteenths k = v >> 4 without a further branch, k being
// 16 above 240 so that strong coverage gives the text colour itself.
inline void BlendRowOpaque(uint16_t* d, long step, const uint8_t* cov, int covStride, int n,
                           uint32_t spreadText) {
  for (int i = 0; i < n; ++i) {
    int v = cov[static_cast<long>(i) * covStride];
    if (v <= kFaintCoverage) continue;
    // 128 gives 8, 240 gives 15 and 241 gives 15 + 1 = 16; without the added 1 the strongest
    // coverage would still let a sixteenth of the target through.
    int k = (v >> 4) + (v > kStrongCoverage);
    uint16_t& p = d[i * step];
    p = BlendSixteenths(p, spreadText, k);
  }
}

// The shift rounds down, so for w in 0..256 the result stays between d and t, but 255 is not quite
// a copy: 0 towards 31 gives 7905 >> 8 = 30, while 31 towards 0 does reach 0.
int Mix(int d, int t, int w) { return d + ((t - d) * w >> 8); }

// The text channels must already be at 5, 6 and 5 bits; the results are packed without a mask.
uint16_t Blend565(uint16_t d, int tr, int tg, int tb, int w) {
  int r = Mix(d >> 11, tr, w), g = Mix(d >> 5 & 0x3F, tg, w), b = Mix(d & 0x1F, tb, w);
  return static_cast<uint16_t>(r << 11 | g << 5 | b);
}

// Weight of a partly opaque glyph pixel.
int AlphaWeight(int v, int alpha) { return v < kStrongCoverage ? (v * alpha) >> 8 : alpha; }

// Logical size of a target and the buffer steps of its orientation.
struct TargetWalk {
  // Both steps count 16-bit words: pixelStep leads to the next logical pixel on the right, rowStep
  // to the next logical row.
  uint16_t* words = nullptr;
  int width = 0, height = 0;  // logical
  long pixelStep = 1, rowStep = 0;
};

// Fails, leaving walk unusable, when the surface has no pixels or they are not two bytes wide. The
// steps must agree with OrientSurfacePoint, which supplies the starting point.
bool WalkOf(Surface* surface, TargetWalk& walk) {
  SurfaceView view = surface->View();
  if (!view.pixels || view.bytesPerPixel != 2) return false;
  walk.words = view.Words();
  long pitch = view.width;
  switch (view.orientation) {
    // Logical x runs up a buffer column and logical y along a buffer row, so width and height
    // change places. In a buffer 320 wide the next pixel is at -320 and the next row at +1.
    case 1:
      walk.width = view.height;
      walk.height = view.width;
      walk.pixelStep = -pitch;
      walk.rowStep = 1;
      break;
    case 2:
      walk.width = view.height;
      walk.height = view.width;
      walk.pixelStep = pitch;
      walk.rowStep = -1;
      break;
    default:
      walk.width = view.width;
      walk.height = view.height;
      walk.pixelStep = 1;
      walk.rowStep = pitch;
      break;
  }
  return true;
}

// The logical point is turned into buffer coordinates in place before the address is formed. It
// must come from a placed span, so that it lies inside the target.
uint16_t* FirstPixel(Surface* surface, const TargetWalk& walk, int dx, int dy) {
  OrientSurfacePoint(surface, dx, dy);
  return walk.words + static_cast<long>(dy) * surface->BufferWidth() + dx;
}

}  // namespace

// rect and the offsets have no initial value, so VisibleRect must succeed before PlaceGlyph reads
// them; && keeps that order. The shift of the bearing rounds down: 7 moves the glyph by 1, -1 by
// -1.
bool BitmapFont::PlaceVisible(int c, bool painted, int x, int y, int targetW, int targetH,
                              const Rect* clip, GlyphSpan& out) const {
  GlyphCell rect;
  int offsetX, offsetY;
  return VisibleRect(c, painted, rect, offsetX, offsetY) &&
         PlaceGlyph(rect, int64_t{x} + (metrics[c & 255].bearing >> 2) + offsetX,
                    int64_t{y} + offsetY, targetW, targetH, clip, out);
}

// The advance is returned on every path, even when nothing is drawn, so the result does not depend
// on clipping or alpha.
int BitmapFont::DrawGlyph16(Surface* surface, int x, int y, int c, int r, int g, int b, int alpha,
                            const Rect* clip) const {
  c &= 255;
  int answer = GlyphAdvance(c);
  if (!surface || !coverage || alpha <= 0) return answer;
  if (colourLayer) return DrawGlyphColoured(surface, x, y, c, r, g, b, alpha, clip);
  TargetWalk walk;
  GlyphSpan span;
  // WalkOf has to run first, since the glyph is clipped to the logical size it fills in.
  if (!WalkOf(surface, walk) ||
      !PlaceVisible(c, false, x, y, walk.width, walk.height, clip, span)) {
    return answer;
  }
  uint16_t text = Pack565(r, g, b);
  uint32_t spreadText = Spread565(text);
  int tr = text >> 11, tg = text >> 5 & 0x3F, tb = text & 0x1F;
  uint16_t* row = FirstPixel(surface, walk, span.dx, span.dy);
  for (int j = 0; j < span.h; ++j, row += walk.rowStep) {
    // The sheet is addressed by pixel index times coverageStride: with a sheet 256 wide, row 2 and
    // column 5 are pixel 517.
    const uint8_t* cov =
        coverage + (static_cast<long>(span.sy + j) * sheetWidth + span.sx) * coverageStride;
    if (alpha >= 255) {
      // Both calls draw the same pixels. The literal steps of 1 let the inlined loop be compiled
      // for adjacent pixels.
      if (walk.pixelStep == 1 && coverageStride == 1) {
        BlendRowOpaque(row, 1, cov, 1, span.w, spreadText);
      } else {
        BlendRowOpaque(row, walk.pixelStep, cov, coverageStride, span.w, spreadText);
      }
      continue;
    }
    uint16_t* d = row;
    for (int i = 0; i < span.w; ++i, d += walk.pixelStep, cov += coverageStride) {
      int v = *cov;
      if (v <= kFaintCoverage) continue;
      // Coverage 128 at alpha 128 weighs 64, which moves red from 0 towards 31 by 31 * 64 >> 8 =
      // 7. Coverage of 240 or more takes alpha whole, so the text word is stored unblended only
      // when alpha itself is above 240.
      int w = AlphaWeight(v, alpha);
      *d = w > kStrongCoverage ? text : Blend565(*d, tr, tg, tb, w);
    }
  }
  return answer;
}

int BitmapFont::DrawGlyphColoured(Surface* surface, int x, int y, int c, int r, int g, int b,
                                  int alpha, const Rect* clip) const {
  c &= 255;
  int answer = GlyphAdvance(c);
  if (!surface || !sheet || alpha <= 0) return answer;
  // Only an unturned target is drawn from the sheet image; any other orientation is blended pixel
  // by pixel from colourLayer and coverage.
  if (surface->Orientation() != 0) {
    return DrawGlyphColouredTurned(surface, x, y, c, r, g, b, alpha, clip);
  }
  GlyphSpan span;
  if (PlaceVisible(c, true, x, y, surface->Width(), surface->Height(),
                 clip, span)) {
    // This path asks PlaceVisible with painted set, unlike those that read coverage. Alpha goes on
    // as an offset from opaque: 255 becomes 0 and 128 becomes -127.
    sheet->DrawSubRectTinted(surface, r, g, b, span.dx, span.dy, span.w, span.h, span.sx, span.sy,
                             alpha - 255);
  }
  return answer;
}

// surface must not be null here, as WalkOf reads it at once; DrawGlyphColoured has already tested
// it.
int BitmapFont::DrawGlyphColouredTurned(Surface* surface, int x, int y, int c, int r, int g, int b,
                                        int alpha, const Rect* clip) const {
  c &= 255;
  int answer = GlyphAdvance(c);
  TargetWalk walk;
  GlyphSpan span;
  if (!colourLayer || !coverage || alpha <= 0 || !WalkOf(surface, walk) ||
      !PlaceVisible(c, false, x, y, walk.width, walk.height, clip, span)) {
    return answer;
  }
  // The tint is cut to the width of each channel so that it can multiply the paint directly. A
  // full tint takes 31 to 31 * 31 >> 5 = 30 and green 63 to 62.
  int r5 = (r & 255) >> 3, g6 = (g & 255) >> 2, b5 = (b & 255) >> 3;
  uint16_t* row = FirstPixel(surface, walk, span.dx, span.dy);
  for (int j = 0; j < span.h; ++j, row += walk.rowStep) {
    // One pixel index serves both layers: coverage scales it by coverageStride, colourLayer holds
    // one word per pixel.
    long first = static_cast<long>(span.sy + j) * sheetWidth + span.sx;
    const uint8_t* cov = coverage + first * coverageStride;
    const uint16_t* paint = colourLayer + first;
    uint16_t* d = row;
    for (int i = 0; i < span.w; ++i, d += walk.pixelStep, cov += coverageStride, ++paint) {
      int v = *cov;
      if (v <= kFaintCoverage) continue;
      int w = alpha >= 255 ? v : AlphaWeight(v, alpha);
      int pr = ((*paint >> 11) * r5) >> 5, pg = ((*paint >> 5 & 0x3F) * g6) >> 6,
          pb = ((*paint & 0x1F) * b5) >> 5;
      *d = Blend565(*d, pr, pg, pb, w);
    }
  }
  return answer;
}

// 12-, 15-, 24- and 32-bit targets: drawn in buffer order whatever the
// orientation, cut to the buffer.
int BitmapFont::DrawGlyphOther(Surface* surface, int depth, int x, int y, int c, int r, int g,
                               int b, int alpha, const Rect* clip) const {
  c &= 255;
  int answer = GlyphAdvance(c);
  if (!surface || !coverage || alpha <= 0) return answer;
  SurfaceView view = surface->View();
  // Depths 12 and 15 both take two bytes; the view must have exactly this pixel size or nothing is
  // drawn.
  int bytes = depth == 32 ? 4 : depth == 24 ? 3 : 2;
  GlyphSpan span;
  if (!view.pixels || view.bytesPerPixel != bytes ||
      !PlaceVisible(c, false, x, y, view.width, view.height, clip, span)) {
    return answer;
  }
  // Text channels at the target's width: 8 bits, or 5-5-5, or 4-4-4.
  int shift = depth == 15 ? 3 : depth == 12 ? 4 : 0;
  int t[3] = {(r & 255) >> shift, (g & 255) >> shift, (b & 255) >> shift};
  for (int j = 0; j < span.h; ++j) {
    const uint8_t* cov =
        coverage + (static_cast<long>(span.sy + j) * sheetWidth + span.sx) * coverageStride;
    uint8_t* d = view.pixels + (static_cast<long>(span.dy + j) * view.width + span.dx) * bytes;
    for (int i = 0; i < span.w; ++i, d += bytes, cov += coverageStride) {
      int v = *cov;
      if (v <= kFaintCoverage) continue;
      // keep is the share of the target, not of the text; ^ 255 equals 255 minus the weight
      // because that weight fits a byte. At full alpha coverage 255 keeps 0 and gives the text
      // exactly; alpha 128 with coverage 128 keeps 64 ^ 255 = 191.
      int keep = alpha >= 255 ? 255 - v : ((alpha * v) >> 8) ^ 255;
      if (bytes > 2) {
        // Blue, green, red; a fourth byte stays as it was.
        d[0] = static_cast<uint8_t>(t[2] + ((d[0] - t[2]) * keep >> 8));
        d[1] = static_cast<uint8_t>(t[1] + ((d[1] - t[1]) * keep >> 8));
        d[2] = static_cast<uint8_t>(t[0] + ((d[2] - t[0]) * keep >> 8));
        continue;
      }
      // The word is read and written low byte first, whatever the machine's byte order. Bits above
      // the three channels come back as 0.
      uint16_t p = static_cast<uint16_t>(d[0] | d[1] << 8);
      int bits = depth == 15 ? 5 : 4;
      int mask = (1 << bits) - 1;
      int cr = p >> (2 * bits) & mask, cg = p >> bits & mask, cb = p & mask;
      cr = t[0] + ((cr - t[0]) * keep >> 8);
      cg = t[1] + ((cg - t[1]) * keep >> 8);
      cb = t[2] + ((cb - t[2]) * keep >> 8);
      p = static_cast<uint16_t>(cr << (2 * bits) | cg << bits | cb);
      d[0] = static_cast<uint8_t>(p);
      d[1] = static_cast<uint8_t>(p >> 8);
    }
  }
  return answer;
}
