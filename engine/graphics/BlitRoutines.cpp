// Whole-image blits and blends of every format.
#include <cstring>

#include "engine/graphics/ImageWalk.h"
#include "engine/graphics/RowKernels.h"
#include "engine/graphics/Surface.h"
#include "engine/graphics/SurfaceRoutines.h"

namespace {

// The caller has checked that both views are word images. Clip columns and rows count from the
// image's own corner, which is why x and y are added only on the destination side.
void BlitOpaqueWords(const SurfaceView& s, const SurfaceView& d, int x, int y, int w, int h,
                     int flip, bool turnedCrop) {
  ImageCrop crop = CropImage(s, w, h, turnedCrop);
  ImageClip clip;
  if (!ClipImage(x, y, crop.width, crop.height, d.width, d.height, clip)) return;
  const int n = clip.colEnd - clip.colBegin;
  const bool mirrorX = (flip & 1) != 0;
  const bool mirrorY = (flip & 2) != 0;
  // When the visible width equals both buffer widths, the rows follow each other without a gap in
  // source and destination. memmove also allows both to be the same buffer.
  if (!mirrorX && !mirrorY && n == s.width && n == d.width) {
    // Whole rows on both sides: one block.
    std::memmove(d.WordRow(y + clip.rowBegin), s.WordRow(crop.rowStart + clip.rowBegin),
                 static_cast<size_t>(clip.rowEnd - clip.rowBegin) * n * 2);
    return;
  }
  for (int i = clip.rowBegin; i < clip.rowEnd; ++i) {
    // Mirrored rows count back from the last row of the whole image and do not use crop.rowStart:
    // with a height of 10, row 0 shows source row 9.
    const uint16_t* from = s.WordRow(mirrorY ? s.height - 1 - i : crop.rowStart + i);
    uint16_t* to = d.WordRow(y + i) + x + clip.colBegin;
    if (!mirrorX) {
      std::memmove(to, from + clip.colBegin, static_cast<size_t>(n) * 2);
    } else {
      // Mirroring uses the full image width, not the cropped one. With width 8 and two columns
      // clipped on the left, the first pixel comes from column 8 - 1 - 2 = 5 and the reading goes
      // leftwards.
      const uint16_t* last = from + s.width - 1 - clip.colBegin;
      for (int k = 0; k < n; ++k) to[k] = last[-k];
    }
  }
}

// An offset below -255 takes even alpha byte 255 under zero, so nothing could show. That test
// comes before the alpha plane is looked at, so it hides opaque images too.
template <class L>
void BlitWords(const Surface* src, Surface* dst, int x, int y, int w, int h, int flip,
               int alphaOffset, bool turnedCrop) {
  if (!src || !dst) return;
  SurfaceView s = src->View(), d = dst->View();
  if (!s.IsWordImage() || !d.IsWordImage() || alphaOffset < -255) return;
  if (!s.alpha) {
    // Without an alpha plane the image is opaque, whatever the offset.
    BlitOpaqueWords(s, d, x, y, w, h, flip, turnedCrop);
    return;
  }
  ImageCrop crop = CropImage(s, w, h, turnedCrop);
  ImageClip clip;
  if (!ClipImage(x, y, crop.width, crop.height, d.width, d.height, clip)) return;
  RowSource row;
  row.offset = HoldOffset(alphaOffset);
  // A byte of 0 stays invisible even with a positive offset, because it is tested before the
  // offset is added. Byte 200 with offset -100 blends at 100; with +60 it reaches 260 and copies.
  row.rule = {0, 0, 255};
  WalkImageRects(s, d, x, y, clip, crop, flip,
                 [&](uint16_t* out, const uint16_t* pixels, const uint8_t* alpha, int n, int rows,
                     const RectStrides& strides) {
                   // The offset and rule set above hold for the whole image; only the two pointers
                   // change from one rectangle to the next.
                   row.pixels = pixels;
                   row.alpha = alpha;
                   CombineRect<L, BlendRule::Linear>(out, row, n, rows, strides);
                 });
}

// Rule L on the three colour bytes; a fourth byte is the destination's own.
inline void BlendBytes(uint8_t* d, const uint8_t* s, int e) {
  // BlendLinear would give the same bytes at 256; copying just saves the arithmetic. e is never 0
  // here, since the caller drops those pixels.
  if (e == 256) {
    d[0] = s[0];
    d[1] = s[1];
    d[2] = s[2];
    return;
  }
  d[0] = static_cast<uint8_t>(BlendLinear(d[0], s[0], e));
  d[1] = static_cast<uint8_t>(BlendLinear(d[1], s[1], e));
  d[2] = static_cast<uint8_t>(BlendLinear(d[2], s[2], e));
}

// Serves the 24- and 32-bit blits and blends alike. Both surfaces must have exactly bytesPerPixel
// bytes, as no format is converted. needAlpha makes an image without an alpha plane draw nothing.
void BlitBytes(const Surface* src, Surface* dst, int x, int y, int w, int h, int flip,
               int alphaOffset, int bytesPerPixel, bool needAlpha, const AlphaRule& rule) {
  if (!src || !dst) return;
  SurfaceView s = src->View(), d = dst->View();
  if (!s.pixels || !d.pixels || s.bytesPerPixel != bytesPerPixel ||
      d.bytesPerPixel != bytesPerPixel || alphaOffset < -255 || (needAlpha && !s.alpha)) {
    return;
  }
  ImageCrop crop = CropImage(s, w, h, false);
  ImageClip clip;
  if (!ClipImage(x, y, crop.width, crop.height, d.width, d.height, clip)) return;
  const int offset = HoldOffset(alphaOffset);
  // HoldOffset keeps every decision of EffectiveAlpha as it was. Under the byte rule, byte 100
  // with offset -50 blends at 50, while byte 8 is skipped whatever the offset.
  WalkImagePixels(s, d, x, y, clip, crop, flip, [&](uint8_t* out, const uint8_t* in, int byte) {
    int e = EffectiveAlpha(byte, offset, rule);
    if (e != 0) BlendBytes(out, in, e);
  });
}

// Drawn when the alpha byte and a are above 8; a above 246 copies.
constexpr AlphaRule kByteBlitRule = {8, 8, 247};

}  // namespace

// Any alpha plane of the source is ignored, so every pixel inside the clip is copied.
void BlitOpaque16(const Surface* src, Surface* dst, int x, int y, int w, int h, int flip) {
  if (!src || !dst) return;
  SurfaceView s = src->View(), d = dst->View();
  if (!s.IsWordImage() || !d.IsWordImage()) return;
  BlitOpaqueWords(s, d, x, y, w, h, flip, true);
}

// The 5-6-5 blit and BlitOpaque16 ask for the turned crop; the 5-5-5 and 4-4-4 blits do not.
void Blit565(const Surface* src, Surface* dst, int x, int y, int w, int h, int flip,
             int alphaOffset) {
  BlitWords<Layout565>(src, dst, x, y, w, h, flip, alphaOffset, true);
}

void Blit555(const Surface* src, Surface* dst, int x, int y, int w, int h, int flip,
             int alphaOffset) {
  BlitWords<Layout555>(src, dst, x, y, w, h, flip, alphaOffset, false);
}

void Blit444(const Surface* src, Surface* dst, int x, int y, int w, int h, int flip,
             int alphaOffset) {
  BlitWords<Layout444>(src, dst, x, y, w, h, flip, alphaOffset, false);
}

void Blit24(const Surface* src, Surface* dst, int x, int y, int w, int h, int flip,
            int alphaOffset) {
  BlitBytes(src, dst, x, y, w, h, flip, alphaOffset, 3, false, kByteBlitRule);
}

void Blit32(const Surface* src, Surface* dst, int x, int y, int w, int h, int flip,
            int alphaOffset) {
  BlitBytes(src, dst, x, y, w, h, flip, alphaOffset, 4, false, kByteBlitRule);
}

// Needs an alpha plane, unlike Blit565, which copies an image without one.
void Blend16(const Surface* src, Surface* dst, int x, int y) {
  if (!src || !dst) return;
  SurfaceView s = src->View(), d = dst->View();
  if (!s.IsWordImage() || !s.alpha || !d.IsWordImage()) return;
  ImageCrop crop = CropImage(s, 0, 0, false);
  ImageClip clip;
  if (!ClipImage(x, y, crop.width, crop.height, d.width, d.height, clip)) return;
  RowSource row;
  // These limits are tighter than those of the 16-bit blits: bytes up to 9 are skipped and an
  // alpha of 245 or more copies, so nearly clear and nearly solid pixels are not blended.
  row.rule = {9, 9, 245};
  WalkImageRects(s, d, x, y, clip, crop, 0,
                 [&](uint16_t* out, const uint16_t* pixels, const uint8_t* alpha, int n, int rows,
                     const RectStrides& strides) {
                   row.pixels = pixels;
                   row.alpha = alpha;
                   CombineRect<Layout565, BlendRule::Linear>(out, row, n, rows, strides);
                 });
}

// With offset 0 the alpha byte decides alone: up to 8 is skipped, 9 to 246 blends, and 247 or more
// copies.
void Blend24(const Surface* src, Surface* dst, int x, int y) {
  BlitBytes(src, dst, x, y, 0, 0, 0, 0, 3, true, kByteBlitRule);
}

void Blend32(const Surface* src, Surface* dst, int x, int y) {
  BlitBytes(src, dst, x, y, 0, 0, 0, 0, 4, true, kByteBlitRule);
}
