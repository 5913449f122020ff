// Sub-rectangle draws (atlas frames, font glyphs): plain, colour-keyed,
// tinted and additive, each clipped against both surfaces.
#include <climits>
#include <cstring>

#include "engine/graphics/ImageWalk.h"
#include "engine/graphics/RowKernels.h"
#include "engine/graphics/Surface.h"
#include "engine/graphics/SurfaceRoutines.h"

namespace {

// The views and clip of one draw, usable only after PrepareSubRect has returned true.
struct SubRectJob {
  SurfaceView s;
  SurfaceView d;
  SubRectClip clip;
};

// Shared entry of the draws here: it takes both views and clips the rectangle, and false means
// there is nothing to draw. The destination's view is the writable one, so its generation moves on
// even if the clip then rejects the draw.
bool PrepareSubRect(const Surface* src, Surface* dst, int x, int y, int w, int h, int sx, int sy,
                    SubRectJob& job) {
  if (!src || !dst) return false;
  job.s = src->View();
  job.d = dst->View();
  // The rows are walked as 16-bit words, so other pixel sizes are turned away before any row
  // pointer is formed.
  if (!job.s.IsWordImage() || !job.d.IsWordImage()) return false;
  // Zero stands for the source's full buffer width or height, whatever sx and sy are; the clip
  // then deals with the part that runs past the edge.
  if (w == 0) w = job.s.width;
  if (h == 0) h = job.s.height;
  return ClipSubRect(x, y, w, h, sx, sy, job.s.width, job.s.height, job.d.width, job.d.height,
                     job.clip);
}

// Runs the kernel over every clipped row; the alpha plane is used when the
// row source asks for per-pixel alpha (withAlpha).
template <class L, BlendRule R>
void RunSubRect(const SubRectJob& job, RowSource row, bool withAlpha) {
  const SubRectClip& c = job.clip;
  row.pixels = job.s.WordRow(c.srcRow) + c.srcCol;
  // The alpha plane is entered at the same row and column as the pixels, so the two stay in step.
  // Callers pass withAlpha only after checking that the plane exists.
  row.alpha = withAlpha ? job.s.AlphaRow(c.srcRow) + c.srcCol : nullptr;
  RectStrides strides;
  // Strides are whole surface widths, not the clipped width, so each step lands on the same column
  // one row down.
  strides.dst = job.d.width;
  strides.pixels = job.s.width;
  strides.alpha = job.s.width;
  // One call for every row: the kernel is chosen and prepared once.
  CombineRect<L, R>(job.d.WordRow(c.dstRow) + c.dstCol, row, c.cols, c.rows, strides);
}

// The alpha pointer is not set here; RunSubRect fills it in once the clip is known.
RowSource AlphaPlaneRow(int offset, const AlphaRule& rule) {
  RowSource row;
  row.offset = HoldOffset(offset);
  row.rule = rule;
  return row;
}

// One alpha for every pixel. The callers pass 10 to 244 for a blend, and 256 for a keyed copy.
RowSource ConstantAlphaRow(int effectiveAlpha) {
  RowSource row;
  row.constantAlpha = effectiveAlpha;
  return row;
}

// With an offset: alpha byte and a at most 10 skipped, a from 245 copies.
constexpr AlphaRule kSubRectRule = {10, 10, 245};
// As stored: bytes from 240 copy.
constexpr AlphaRule kSubRectStoredRule = {10, 10, 240};
// Tinted glyphs blend even at full alpha.
constexpr AlphaRule kTintRule = {10, 10, INT_MAX};

template <class L>
void DrawSubRectStored(const Surface* src, Surface* dst, int x, int y, int w, int h, int sx,
                       int sy) {
  SubRectJob job;
  if (!PrepareSubRect(src, dst, x, y, w, h, sx, sy, job)) return;
  // Without an alpha plane the picture is copied as it is. CopySubRect16 gets the original
  // arguments and prepares its own job, so the clip made above is not reused.
  if (!job.s.alpha) {
    CopySubRect16(src, dst, x, y, w, h, sx, sy);
    return;
  }
  RunSubRect<L, BlendRule::Linear>(job, AlphaPlaneRow(0, kSubRectStoredRule), true);
}

template <class L>
void DrawSubRectOffset(const Surface* src, Surface* dst, int x, int y, int w, int h, int sx, int sy,
                       int alphaOffset) {
  SubRectJob job;
  // An offset needs a plane to act on, so a source without one draws nothing here; DrawSubRect565
  // handles such sources before calling.
  if (!PrepareSubRect(src, dst, x, y, w, h, sx, sy, job) || !job.s.alpha) return;
  RunSubRect<L, BlendRule::Linear>(job, AlphaPlaneRow(alphaOffset, kSubRectRule), true);
}

template <class L>
void TintSubRect(const Surface* src, Surface* dst, int r, int g, int b, int x, int y, int w, int h,
                 int sx, int sy, int alphaOffset) {
  SubRectJob job;
  if (!PrepareSubRect(src, dst, x, y, w, h, sx, sy, job) || !job.s.alpha) return;
  RowSource row = AlphaPlaneRow(alphaOffset, kTintRule);
  // The source's colours give way to the tint, and the alpha plane supplies the shape.
  row.kind = RowSourceKind::Tinted;
  // Each component is cut to its low 8 bits and then to the layout's depth. In 565, red 255
  // becomes 255 >> 3 = 31 and green 200 becomes 200 >> 2 = 50, while an input of 256 wraps to 0.
  row.tintRed = (r & 0xFF) >> (8 - L::kRedBits);
  row.tintGreen = (g & 0xFF) >> (8 - L::kGreenBits);
  row.tintBlue = (b & 0xFF) >> (8 - L::kBlueBits);
  RunSubRect<L, BlendRule::Linear>(job, row, true);
}

template <class L>
void AddSubRect(const Surface* src, Surface* dst, int x, int y, int w, int h, int sx, int sy,
                int alphaOffset) {
  SubRectJob job;
  if (!PrepareSubRect(src, dst, x, y, w, h, sx, sy, job) || !job.s.alpha) return;
  RunSubRect<L, BlendRule::AddSaturate>(job, AlphaPlaneRow(alphaOffset, kSubRectRule), true);
}

}  // namespace

// Copies the words unchanged, ignoring both the alpha plane and the colour key.
void CopySubRect16(const Surface* src, Surface* dst, int x, int y, int w, int h, int sx, int sy) {
  SubRectJob job;
  if (!PrepareSubRect(src, dst, x, y, w, h, sx, sy, job)) return;
  const SubRectClip& c = job.clip;
  // When the clip spans the full width of both surfaces, the rows follow one another without gaps
  // and a single move covers them. Both start columns are then 0, which is why they are left out.
  if (c.cols == job.s.width && c.cols == job.d.width) {
    std::memmove(job.d.WordRow(c.dstRow), job.s.WordRow(c.srcRow),
                 static_cast<size_t>(c.rows) * c.cols * 2);
    return;
  }
  for (int r = 0; r < c.rows; ++r) {
    std::memmove(job.d.WordRow(c.dstRow + r) + c.dstCol, job.s.WordRow(c.srcRow + r) + c.srcCol,
                 static_cast<size_t>(c.cols) * 2);
  }
}

void DrawSubRectAlpha565(const Surface* src, Surface* dst, int x, int y, int w, int h, int sx,
                         int sy) {
  DrawSubRectStored<Layout565>(src, dst, x, y, w, h, sx, sy);
}

void DrawSubRect565(const Surface* src, Surface* dst, int x, int y, int w, int h, int sx, int sy,
                    int alphaOffset) {
  // Offsets from -10 up count as opaque for a picture without alpha: -10 gives 245 and is copied,
  // -11 gives 244 and is blended below. A null source with an offset falls through to the last
  // call, where PrepareSubRect rejects it.
  if (alphaOffset == 0 || (src && !src->Alpha() && alphaOffset + 255 >= 245)) {
    DrawSubRectAlpha565(src, dst, x, y, w, h, sx, sy);
    return;
  }
  if (src && !src->Alpha()) {
    // One alpha for the whole picture; from 10 up it blends.
    int a = alphaOffset + 255;
    // An offset of -246 gives 9 and draws nothing, while -245 gives 10 and still blends.
    if (a < 10) return;
    SubRectJob job;
    if (!PrepareSubRect(src, dst, x, y, w, h, sx, sy, job)) return;
    RunSubRect<Layout565, BlendRule::Linear>(job, ConstantAlphaRow(a), false);
    return;
  }
  DrawSubRectOffset<Layout565>(src, dst, x, y, w, h, sx, sy, alphaOffset);
}

void DrawSubRectAlpha444(const Surface* src, Surface* dst, int x, int y, int w, int h, int sx,
                         int sy) {
  DrawSubRectStored<Layout444>(src, dst, x, y, w, h, sx, sy);
}

void DrawSubRect444(const Surface* src, Surface* dst, int x, int y, int w, int h, int sx, int sy,
                    int alphaOffset) {
  // A source without an alpha plane draws nothing here, even at offset 0, whereas
  // DrawSubRectAlpha444 called directly would copy it.
  if (!src || !src->Alpha()) return;
  if (alphaOffset == 0) {
    DrawSubRectAlpha444(src, dst, x, y, w, h, sx, sy);
    return;
  }
  DrawSubRectOffset<Layout444>(src, dst, x, y, w, h, sx, sy, alphaOffset);
}

void CopySubRectKey(const Surface* src, Surface* dst, int x, int y, int w, int h, int sx, int sy) {
  SubRectJob job;
  if (!PrepareSubRect(src, dst, x, y, w, h, sx, sy, job)) return;
  // At 256 the pixels that differ from the key are copied, not blended.
  RowSource row = ConstantAlphaRow(256);
  row.keyed = true;
  // The key comes from the source's view without a look at the view's keyed flag.
  row.key = job.s.key;
  RunSubRect<Layout565, BlendRule::Linear>(job, row, false);
}

void DrawSubRectKey(const Surface* src, Surface* dst, int x, int y, int w, int h, int sx, int sy,
                    int alphaOffset) {
  if (alphaOffset == 0) {
    CopySubRectKey(src, dst, x, y, w, h, sx, sy);
    return;
  }
  int a = alphaOffset + 255;
  // The limit is one step higher than in DrawSubRect565: offset -245 gives 10, which is skipped
  // here but blended there.
  if (a <= 10) return;
  SubRectJob job;
  if (!PrepareSubRect(src, dst, x, y, w, h, sx, sy, job)) return;
  // Offsets from -10 up, positive ones included, are raised to the full 256; -11 stays at 244 and
  // blends.
  RowSource row = ConstantAlphaRow(a >= 245 ? 256 : a);
  row.keyed = true;
  row.key = job.s.key;
  RunSubRect<Layout565, BlendRule::Linear>(job, row, false);
}

// With offset 0 the glyph's own alpha decides the blend, and the tint rule keeps even a byte of
// 255 from turning into a plain copy.
void TintSubRectAlpha565(const Surface* src, Surface* dst, int r, int g, int b, int x, int y, int w,
                         int h, int sx, int sy) {
  TintSubRect<Layout565>(src, dst, r, g, b, x, y, w, h, sx, sy, 0);
}

void TintSubRect565(const Surface* src, Surface* dst, int r, int g, int b, int x, int y, int w,
                    int h, int sx, int sy, int alphaOffset) {
  TintSubRect<Layout565>(src, dst, r, g, b, x, y, w, h, sx, sy, alphaOffset);
}

void TintSubRectAlpha444(const Surface* src, Surface* dst, int r, int g, int b, int x, int y, int w,
                         int h, int sx, int sy) {
  TintSubRect<Layout444>(src, dst, r, g, b, x, y, w, h, sx, sy, 0);
}

void TintSubRect444(const Surface* src, Surface* dst, int r, int g, int b, int x, int y, int w,
                    int h, int sx, int sy, int alphaOffset) {
  TintSubRect<Layout444>(src, dst, r, g, b, x, y, w, h, sx, sy, alphaOffset);
}

// Offset 0 still goes by the offset rule with its limit of 245, not by the stored rule's 240, and
// a source without an alpha plane adds nothing.
void AddSubRectAlpha565(const Surface* src, Surface* dst, int x, int y, int w, int h, int sx,
                        int sy) {
  AddSubRect<Layout565>(src, dst, x, y, w, h, sx, sy, 0);
}

void AddSubRect565(const Surface* src, Surface* dst, int x, int y, int w, int h, int sx, int sy,
                   int alphaOffset) {
  AddSubRect<Layout565>(src, dst, x, y, w, h, sx, sy, alphaOffset);
}

void AddSubRectAlpha444(const Surface* src, Surface* dst, int x, int y, int w, int h, int sx,
                        int sy) {
  AddSubRect<Layout444>(src, dst, x, y, w, h, sx, sy, 0);
}

void AddSubRect444(const Surface* src, Surface* dst, int x, int y, int w, int h, int sx, int sy,
                   int alphaOffset) {
  AddSubRect<Layout444>(src, dst, x, y, w, h, sx, sy, alphaOffset);
}
