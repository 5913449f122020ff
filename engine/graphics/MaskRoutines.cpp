// Silhouettes: the source's alpha plane drawn in one colour.
#include "engine/graphics/ImageWalk.h"
#include "engine/graphics/RowKernels.h"
#include "engine/graphics/Surface.h"
#include "engine/graphics/SurfaceRoutines.h"

namespace {

// The word routines pass a whole run of alpha bytes to the row kernel as one pointer, so the bytes
// must lie side by side. BlitMaskBytes steps by the stride instead and needs no such test.
bool HasPlainAlpha(const SurfaceView& s) { return s.alpha && s.alphaStride == 1; }

// Callers must have ruled out null surfaces, since both views are taken unchecked here. The layout
// L decides how the colour is packed and blended; the clipping is the same for every word format.
template <class L>
void BlitMaskWords(const Surface* src, Surface* dst, int r, int g, int b, int x, int y, int flip,
                   int alphaOffset) {
  SurfaceView s = src->View(), d = dst->View();
  if (!HasPlainAlpha(s) || !d.IsWordImage()) return;
  ImageCrop crop = CropImage(s, 0, 0, false);
  ImageClip clip;
  if (!ClipImage(x, y, crop.width, crop.height, d.width, d.height, clip)) return;
  RowSource row;
  row.kind = RowSourceKind::Colour;
  row.colour = L::PackColour(r, g, b);
  row.offset = HoldOffset(alphaOffset);
  row.rule = {0, 0, 255};
  s.pixels = nullptr;  // only the alpha plane shapes a silhouette
  WalkImageRects(s, d, x, y, clip, crop, flip,
                 [&](uint16_t* out, const uint16_t*, const uint8_t* alpha, int n, int rows,
                     const RectStrides& strides) {
                   // The lambda shares one row by reference: colour, offset and rule are set once,
                   // and only the alpha pointer changes for each rectangle of the walk.
                   row.alpha = alpha;
                   CombineRect<L, BlendRule::Linear>(out, row, n, rows, strides);
                 });
}

void BlitMaskBytes(const Surface* src, Surface* dst, int r, int g, int b, int x, int y, int flip,
                   int alphaOffset, int bytesPerPixel) {
  if (!src || !dst || alphaOffset < -255) return;
  SurfaceView s = src->View(), d = dst->View();
  if (!s.alpha || !d.pixels || d.bytesPerPixel != bytesPerPixel) return;
  ImageCrop crop = CropImage(s, 0, 0, false);
  ImageClip clip;
  if (!ClipImage(x, y, crop.width, crop.height, d.width, d.height, clip)) return;
  // Blue comes first to match the byte order of the destination pixel. The casts keep the low
  // eight bits, so a component of 256 would turn into 0.
  const uint8_t colour[3] = {static_cast<uint8_t>(b), static_cast<uint8_t>(g),
                             static_cast<uint8_t>(r)};
  const int offset = HoldOffset(alphaOffset);
  const AlphaRule rule = {0, 0, 255};
  const bool mirrorX = (flip & 1) != 0, mirrorY = (flip & 2) != 0;
  for (int i = clip.rowBegin; i < clip.rowEnd; ++i) {
    // i and j count from the corner of the unclipped picture, so mirroring is taken over the full
    // size: with a height of 10, row 0 reads alpha row 9.
    const uint8_t* alphaRow = s.AlphaRow(mirrorY ? s.height - 1 - i : i);
    uint8_t* out = d.ByteRow(y + i) + static_cast<long>(x) * bytesPerPixel;
    for (int j = clip.colBegin; j < clip.colEnd; ++j) {
      int col = mirrorX ? s.width - 1 - j : j;
      int e = EffectiveAlpha(alphaRow[static_cast<long>(col) * s.alphaStride], offset, rule);
      if (e == 0) continue;
      uint8_t* p = out + static_cast<long>(j) * bytesPerPixel;
      for (int k = 0; k < 3; ++k) {
        // A weight of 256 is full cover and replaces the byte without a blend. Three bytes are
        // written, so the fourth byte of a 32-bit pixel keeps its value.
        p[k] = e == 256 ? colour[k] : static_cast<uint8_t>(BlendLinear(p[k], colour[k], e));
      }
    }
  }
}

}  // namespace

void BlitMask565(const Surface* src, Surface* dst, int r, int g, int b, int x, int y, int w, int h,
                 int flip, int alphaOffset) {
  if (!src || !dst || alphaOffset < -255) return;
  // A colour-keyed source takes its shape from its pixels, so it must branch off before
  // BlitMaskWords, which draws nothing without an alpha plane.
  if (src->IsColourKeyed()) {
    BlitMaskKey565(src, dst, r, g, b, x, y, w, h, flip, alphaOffset);
    return;
  }
  BlitMaskWords<Layout565>(src, dst, r, g, b, x, y, flip, alphaOffset);
}

void BlitMaskKey565(const Surface* src, Surface* dst, int r, int g, int b, int x, int y, int w,
                    int h, int flip, int alphaOffset) {
  if (!src || !dst || alphaOffset < -255) return;
  // One constant weight serves the whole picture: an offset of -100 gives 155, while -255 gives 0
  // and draws nothing.
  int a = alphaOffset + 255;
  if (a <= 0) return;
  SurfaceView s = src->View(), d = dst->View();
  if (!s.IsWordImage() || !d.IsWordImage()) return;
  ImageCrop crop = CropImage(s, 0, 0, false);
  ImageClip clip;
  if (!ClipImage(x, y, crop.width, crop.height, d.width, d.height, clip)) return;
  RowSource row;
  row.kind = RowSourceKind::Colour;
  row.colour = Pack565(r, g, b);
  // Weights from 245 up become full cover: an offset of -10 gives 245 and so 256, while -11 stays
  // at 244. This also caps positive offsets.
  row.constantAlpha = a >= 245 ? 256 : a;
  row.keyed = true;
  row.key = s.key;
  s.alpha = nullptr;  // a keyed picture has no alpha; the key alone shapes it
  WalkImageRects(s, d, x, y, clip, crop, 0,
                 [&](uint16_t* out, const uint16_t* pixels, const uint8_t*, int n, int rows,
                     const RectStrides& strides) {
                   row.pixels = pixels;
                   CombineRect<Layout565, BlendRule::Linear>(out, row, n, rows, strides);
                 });
}

void BlitMask555(const Surface* src, Surface* dst, int r, int g, int b, int x, int y, int w, int h,
                 int flip, int alphaOffset) {
  if (!src || !dst || alphaOffset < -255) return;
  BlitMaskWords<Layout555>(src, dst, r, g, b, x, y, flip, alphaOffset);
}

void BlitMask444(const Surface* src, Surface* dst, int r, int g, int b, int x, int y, int w, int h,
                 int flip, int alphaOffset) {
  if (!src || !dst || alphaOffset < -255) return;
  BlitMaskWords<Layout444>(src, dst, r, g, b, x, y, flip, alphaOffset);
}

// Null and offset checks are left to BlitMaskBytes, which also refuses a destination whose pixels
// are not 3 bytes wide.
void BlitMask24(const Surface* src, Surface* dst, int r, int g, int b, int x, int y, int w, int h,
                int flip, int alphaOffset) {
  BlitMaskBytes(src, dst, r, g, b, x, y, flip, alphaOffset, 3);
}

void BlitMask32(const Surface* src, Surface* dst, int r, int g, int b, int x, int y, int w, int h,
                int flip, int alphaOffset) {
  BlitMaskBytes(src, dst, r, g, b, x, y, flip, alphaOffset, 4);
}

void BlitAdditiveNone(const Surface*, Surface*, int, int, int, int, int, int, int, int, int) {}
