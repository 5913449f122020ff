// Unblended copies between surfaces, raw pixel writes, the colour-key step
// and atlas frames.
#include <algorithm>
#include <cstring>

#include "engine/graphics/ImageWalk.h"
#include "engine/graphics/Surface.h"
#include "engine/graphics/SurfaceSettings.h"
#include "engine/base/EngineAlloc.h"

// When the alpha lives in 32-bit pixels, the alpha field points at the start of the pixels, so the
// byte of pixel i is at i * 4 + 3. SurfaceView::alpha is already moved to that byte; the two
// pointers must not be mixed.
uint8_t Surface::AlphaAt(long i) const { return alphaInPixels ? alpha[i * 4 + 3] : alpha[i]; }

namespace {

// Placement shared by CopyPixelsTo and CopyAlphaTo: this surface's (0, 0)
// lands on dst (x, y). Answers false when nothing is copied.
bool PlaceCopy(int srcW, int srcH, int dstW, int dstH, int x, int y, int w, int h,
               SubRectClip& clip) {
  // A size below 1 asks for the whole source, and a larger one is cut to it, so the clipped part
  // stays inside the source buffer.
  if (w < 1) w = srcW;
  if (h < 1) h = srcH;
  w = std::min(w, srcW);
  h = std::min(h, srcH);
  // The sums are made in long so that a far-off x or y doesn't overflow int.
  if (x >= dstW || y >= dstH || static_cast<long>(x) + srcW < 0 ||
      static_cast<long>(y) + srcH < 0) {
    return false;
  }
  ImageClip image;
  if (!ClipImage(x, y, w, h, dstW, dstH, image)) return false;
  // The clip is counted in source pixels, and adding x or y gives the matching destination pixel:
  // with x = -3 and colBegin = 3, copying starts at source column 3 and dstCol 0.
  clip.srcRow = image.rowBegin;
  clip.srcCol = image.colBegin;
  clip.dstRow = y + image.rowBegin;
  clip.dstCol = x + image.colBegin;
  clip.rows = image.rowEnd - image.rowBegin;
  clip.cols = image.colEnd - image.colBegin;
  return true;
}

}  // namespace

// Copies raw bytes with no conversion, blending or key test, which is why both surfaces need the
// same pixel size.
void Surface::CopyPixelsTo(Surface* dst, int x, int y, int w, int h) {
  if (!UsablePixels() || !dst || !dst->UsablePixels() || dst->bytesPerPixel != bytesPerPixel) {
    return;
  }
  SubRectClip clip;
  if (!PlaceCopy(bufferWidth, bufferHeight, dst->bufferWidth, dst->bufferHeight, x, y, w, h,
                 clip)) {
    return;
  }
  // Refused and fully clipped copies have returned by now, so they don't mark dst as changed.
  dst->MarkChanged();
  const int bpp = bytesPerPixel;
  // A 32-bit destination keeps its own fourth bytes.
  const int copied = bpp == 4 ? 3 : bpp;
  for (int r = 0; r < clip.rows; ++r) {
    const uint8_t* from =
        pixels + (static_cast<long>(clip.srcRow + r) * bufferWidth + clip.srcCol) * bpp;
    uint8_t* to =
        dst->pixels + (static_cast<long>(clip.dstRow + r) * dst->bufferWidth + clip.dstCol) * bpp;
    if (copied == bpp) {
      // memmove, because dst may be this surface and the two row pieces may then overlap.
      std::memmove(to, from, static_cast<size_t>(clip.cols) * bpp);
    } else {
      for (int c = 0; c < clip.cols; ++c) std::memcpy(to + c * bpp, from + c * bpp, copied);
    }
  }
}

// Answers 1 after a copy and 0 when a plane is missing or nothing overlaps. The views hide whether
// the alpha is a plane of its own or sits in the pixels, so either kind can be copied to the
// other.
int Surface::CopyAlphaTo(Surface* dst, int x, int y, int w, int h) {
  if (!alpha || !dst || !dst->alpha) return 0;
  SubRectClip clip;
  if (!PlaceCopy(bufferWidth, bufferHeight, dst->bufferWidth, dst->bufferHeight, x, y, w, h,
                 clip)) {
    return 0;
  }
  SurfaceView from = View();
  SurfaceView to = dst->View();
  for (int r = 0; r < clip.rows; ++r) {
    const uint8_t* src =
        from.AlphaRow(clip.srcRow + r) + static_cast<long>(clip.srcCol) * from.alphaStride;
    uint8_t* out = to.AlphaRow(clip.dstRow + r) + static_cast<long>(clip.dstCol) * to.alphaStride;
    if (from.alphaStride == 1 && to.alphaStride == 1) {
      std::memmove(out, src, clip.cols);
    } else {
      // Each side steps by its own stride: from 32-bit pixels to a plain plane, c = 2 reads offset
      // 8 and writes offset 2.
      for (int c = 0; c < clip.cols; ++c) out[c * to.alphaStride] = src[c * from.alphaStride];
    }
  }
  return 1;
}

// The indexes count pixels from the start of the buffer, not rows, so a run may continue over a
// row end. A run that doesn't fit is refused whole: a 100 x 10 source at 2 bytes has 2000 bytes,
// so srcIndex 990 with n = 10 passes and n = 11 doesn't.
void Surface::CopyRowTo(Surface* dst, int srcIndex, int dstIndex, int n) {
  if (!UsablePixels() || !dst || !dst->UsablePixels() || n <= 0 || srcIndex < 0 ||
      dstIndex < 0) {
    return;
  }
  const long bpp = bytesPerPixel;
  const long srcBytes = static_cast<long>(bufferWidth) * bufferHeight * bpp;
  const long dstBytes =
      static_cast<long>(dst->bufferWidth) * dst->bufferHeight * dst->bytesPerPixel;
  if ((srcIndex + static_cast<long>(n)) * bpp > srcBytes ||
      (dstIndex + static_cast<long>(n)) * bpp > dstBytes) {
    return;
  }
  dst->MarkChanged();
  std::memmove(dst->pixels + dstIndex * bpp, pixels + srcIndex * bpp, n * bpp);
}

void Surface::WritePixels(int x, int y, const uint16_t* data, int n) {
  MarkChanged();
  if (!pixels || !data || bytesPerPixel != 2 || n <= 0 || x < 0 || y < 0) return;
  // Only the end of the buffer limits the run, not the end of the row: at width 100, x = 95, y = 2
  // and n = 10 fill pixels 295 to 304, the last five in row 3.
  long start = static_cast<long>(y) * bufferWidth + x;
  if (start + n > static_cast<long>(bufferWidth) * bufferHeight) return;
  std::memcpy(reinterpret_cast<uint16_t*>(pixels) + start, data, static_cast<size_t>(n) * 2);
}

void Surface::WriteAlpha(int x, int y, const uint8_t* data, int n) {
  MarkChanged();
  if (!alpha || !data || n <= 0 || x < 0 || y < 0) return;
  long start = static_cast<long>(y) * bufferWidth + x;
  if (start + n > static_cast<long>(bufferWidth) * bufferHeight) return;
  if (alphaInPixels) {
    for (int i = 0; i < n; ++i) alpha[(start + i) * 4 + 3] = data[i];
  } else {
    std::memcpy(alpha + start, data, n);
  }
}

// Replaces the alpha plane with a one-colour key: pixels below the threshold take the key colour
// and the others keep theirs. At threshold 128, alpha 127 becomes key and 128 stays a picture
// pixel.
void Surface::AlphaToColourKey() {
  MarkChanged();
  if (!UsablePixels() || !alpha) return;
  ColourKeySettings settings = ReadColourKeySettings(app);
  // Depths other than 16 and 12 bits use the plain value 1 as their key.
  uint16_t key = 1;
  if (bitsPerPixel == 16) {
    key = Pack565(settings.red, settings.green, settings.blue);
  } else if (bitsPerPixel == 12) {
    key = Pack444(settings.red, settings.green, settings.blue);
  }
  long count = static_cast<long>(bufferWidth) * bufferHeight;
  for (long i = 0; i < count; ++i) {
    if (AlphaAt(i) >= settings.threshold) continue;
    if (bytesPerPixel == 2) {
      reinterpret_cast<uint16_t*>(pixels)[i] = key;
    } else {
      // Wider pixels hold the key in their first two bytes.
      uint8_t* p = pixels + i * bytesPerPixel;
      p[0] = static_cast<uint8_t>(key & 0xFF);
      p[1] = static_cast<uint8_t>(key >> 8);
      p[2] = 0;
    }
  }
  // The alpha may go only now, since the loop above reads it for each pixel.
  FreeAlpha();
  colourKey = key;
  colourKeyOn = true;
}

// Gives this surface its own copy of the part of src that lies inside src's buffer; later changes
// to src don't reach it. The size becomes that of the clipped part, which may be smaller than w x
// h.
bool Surface::AttachSubImage(Surface* src, int x, int y, int w, int h) {
  MarkChanged();
  if (!src || src == this || (!src->UsablePixels() && !src->alpha) || w <= 0 || h <= 0) {
    return false;
  }
  if (src->bytesPerPixel != bytesPerPixel) return false;
  int x0, y0, x1, y1;
  if (!ClipSpan(x, int64_t{x} + w, src->bufferWidth, x0, x1) ||
      !ClipSpan(y, int64_t{y} + h, src->bufferHeight, y0, y1)) {
    return false;
  }
  const int cw = x1 - x0, ch = y1 - y0;
  const size_t count = static_cast<size_t>(cw) * ch;
  const int bpp = bytesPerPixel;
  SurfaceView from = src->View();

  uint8_t* newPixels = nullptr;
  uint8_t* newAlpha = nullptr;
  const bool copyPixels = from.pixels != nullptr;
  // Copied 32-bit pixels already bring their fourth byte along, so a plane is made only for alpha
  // that the pixel copy doesn't contain.
  const bool separateAlpha = from.alpha && !(src->alphaInPixels && copyPixels);
  if (copyPixels && !(newPixels = static_cast<uint8_t*>(EngineAlloc(count * bpp)))) return false;
  if (separateAlpha && !(newAlpha = static_cast<uint8_t*>(EngineAlloc(count)))) {
    // The old planes are still in place here, so a failed allocation leaves the picture as it was.
    EngineFree(newPixels);
    return false;
  }
  for (int r = 0; r < ch; ++r) {
    if (newPixels) {
      std::memcpy(newPixels + static_cast<size_t>(r) * cw * bpp,
                  from.ByteRow(y0 + r) + static_cast<long>(x0) * bpp,
                  static_cast<size_t>(cw) * bpp);
    }
    // The new plane is packed at one byte per pixel, whatever the stride of the source.
    if (newAlpha) {
      const uint8_t* a = from.AlphaRow(y0 + r) + static_cast<long>(x0) * from.alphaStride;
      for (int c = 0; c < cw; ++c)
        newAlpha[static_cast<size_t>(r) * cw + c] = a[c * from.alphaStride];
    }
  }
  // Only a complete copy replaces what the frame had.
  DropPlanes();
  // Both buffers were allocated here, so the borrowed flags are cleared to mark them as this
  // surface's own.
  pixels = newPixels;
  pixelBytes = bpp;
  pixelsBorrowed = false;
  sharedBufferBorrowed = false;
  if (newAlpha) {
    alpha = newAlpha;
    alphaInPixels = false;
  } else if (from.alpha && newPixels) {
    alpha = newPixels;  // 32-bit pixels carry their alpha along
    alphaInPixels = true;
  }
  alphaBorrowed = false;
  bufferWidth = cw;
  bufferHeight = ch;
  // The pixels were copied unconverted, so the source's key value still matches them.
  colourKeyOn = src->colourKeyOn;
  colourKey = src->colourKey;
  return true;
}
