// Placement and clipping shared by the drawing routines: whole-image draws
// (the source's top-left w x h part at a destination point), sub-rectangle
// draws (both surfaces clipped) and the row walk that hands each clipped row,
// mirrored when asked, to a row kernel.
#pragma once

#include <algorithm>
#include <cstdint>

#include "engine/graphics/ClipMath.h"
#include "engine/graphics/RowKernels.h"
#include "engine/graphics/SurfaceView.h"

// Source rows [rowBegin, rowEnd) and columns [colBegin, colEnd) of the
// drawn part; source (row i, column j) lands on the destination at (x + j, y + i).
struct ImageClip {
  int rowBegin = 0;
  int rowEnd = 0;
  int colBegin = 0;
  int colEnd = 0;
};

// False when nothing of the w x h image at (x, y) lies on a dw x dh destination.
inline bool ClipImage(int x, int y, int w, int h, int dw, int dh, ImageClip& clip) {
  int x0, x1, y0, y1;
  if (!ClipSpan(x, int64_t{x} + w, dw, x0, x1) || !ClipSpan(y, int64_t{y} + h, dh, y0, y1)) {
    return false;
  }
  // Differences of points inside [x, x + w): within [0, w].
  clip.rowBegin = static_cast<int>(int64_t{y0} - y);
  clip.rowEnd = static_cast<int>(int64_t{y1} - y);
  clip.colBegin = static_cast<int>(int64_t{x0} - x);
  clip.colEnd = static_cast<int>(int64_t{x1} - x);
  return true;
}

// The part of a source buffer a whole-image draw takes: width x height from
// the top-left corner (from rowStart down for a turned picture), mirrored
// over the full buffer.
struct ImageCrop {
  int width = 0;
  int height = 0;
  int rowStart = 0;
};

// w, h of 0 mean the whole buffer; larger sizes are held to it. With
// turnedCrop, a turned source (orientation 1 or 2) given both sizes takes
// them as a logical crop and turns it into buffer terms.
inline ImageCrop CropImage(const SurfaceView& s, int w, int h, bool turnedCrop) {
  ImageCrop crop;
  if (turnedCrop && s.orientation != 0 && w != 0 && h != 0) {
    crop.width = h;
    crop.height = w;
    if (s.orientation == 1) {
      // Beyond the buffer's height nothing is left to draw either way.
      crop.rowStart = static_cast<int>(std::clamp<int64_t>(int64_t{s.height} - w, 0, s.height));
    }
  } else {
    crop.width = w == 0 ? s.width : w;
    crop.height = h == 0 ? s.height : h;
  }
  crop.width = std::min(crop.width, s.width);
  crop.height = std::min(crop.height, s.height - crop.rowStart);
  return crop;
}

// Rows of a sub-rectangle draw: the source rectangle (sx, sy, w, h) at the
// destination (x, y), clipped against both buffers.
struct SubRectClip {
  int rows = 0;
  int cols = 0;
  int srcRow = 0;
  int srcCol = 0;
  int dstRow = 0;
  int dstCol = 0;
};

namespace image_walk_detail {

// Extent along one axis: destination start p, length len, source start sp,
// source size size, destination size dsize.
inline long SubRectExtent(long p, long len, long sp, long size, long dsize) {
  long lenInside = p < 0 ? len + p : len;
  long start = std::max(p, 0L);
  long a = dsize < start + lenInside ? dsize - start : lenInside;
  long b = size < len + sp ? size - std::max(sp, 0L) : len + std::min(sp, 0L);
  return std::min(a, b);
}

}  // namespace image_walk_detail

// w and h must already have their defaults. False when nothing is drawn.
inline bool ClipSubRect(int x, int y, int w, int h, int sx, int sy, int srcW, int srcH, int dstW,
                        int dstH, SubRectClip& clip) {
  using image_walk_detail::SubRectExtent;
  long rows = SubRectExtent(y, h, sy, srcH, dstH);
  long cols = SubRectExtent(x, w, sx, srcW, dstW);
  if (rows < 1 || cols < 1) return false;
  long srcRow = std::max(-static_cast<long>(y), 0L) + std::max(sy, 0);
  long srcCol = std::max(-static_cast<long>(x), 0L) + std::max(sx, 0);
  long dstRow = std::max(y, 0) + std::max(-static_cast<long>(sy), 0L);
  long dstCol = std::max(x, 0) + std::max(-static_cast<long>(sx), 0L);
  // The extents above can overshoot a buffer when the rectangle is larger than
  // the source; never step outside either one.
  rows = std::min({rows, srcH - srcRow, dstH - dstRow});
  cols = std::min({cols, srcW - srcCol, dstW - dstCol});
  if (rows < 1 || cols < 1) return false;
  clip.rows = static_cast<int>(rows);
  clip.cols = static_cast<int>(cols);
  clip.srcRow = static_cast<int>(srcRow);
  clip.srcCol = static_cast<int>(srcCol);
  clip.dstRow = static_cast<int>(dstRow);
  clip.dstCol = static_cast<int>(dstCol);
  return true;
}

// Calls fn(dstRow, srcPixels, srcAlpha, n) for every clipped row of a 16-bit
// whole-image draw. Mirrored columns are gathered into small buffers first so
// that every kernel only ever sees forward runs. srcPixels or srcAlpha is null
// when the source lacks that plane.
template <class RowFn>
void WalkImageRows(const SurfaceView& s, const SurfaceView& d, int x, int y, const ImageClip& clip,
                   const ImageCrop& crop, int flip, RowFn fn) {
  const bool mirrorX = (flip & 1) != 0;
  const bool mirrorY = (flip & 2) != 0;
  const int n = clip.colEnd - clip.colBegin;
  constexpr int kChunk = 256;
  uint16_t pixelChunk[kChunk];
  uint8_t alphaChunk[kChunk];
  for (int i = clip.rowBegin; i < clip.rowEnd; ++i) {
    int row = mirrorY ? s.height - 1 - i : crop.rowStart + i;
    const uint16_t* srcPixels = s.pixels ? s.WordRow(row) : nullptr;
    const uint8_t* srcAlpha = s.AlphaRow(row);
    uint16_t* dstRow = d.WordRow(y + i) + x + clip.colBegin;
    if (!mirrorX) {
      fn(dstRow, srcPixels ? srcPixels + clip.colBegin : nullptr,
         srcAlpha ? srcAlpha + clip.colBegin : nullptr, n);
      continue;
    }
    // Column c of the drawn part is source column width - 1 - c.
    for (int done = 0; done < n; done += kChunk) {
      int count = std::min(kChunk, n - done);
      int first = s.width - 1 - (clip.colBegin + done);
      if (srcPixels) {
        for (int k = 0; k < count; ++k) pixelChunk[k] = srcPixels[first - k];
      }
      if (srcAlpha) {
        for (int k = 0; k < count; ++k) alphaChunk[k] = srcAlpha[first - k];
      }
      fn(dstRow + done, srcPixels ? pixelChunk : nullptr, srcAlpha ? alphaChunk : nullptr, count);
    }
  }
}

// The same walk handing over whole rectangles, so that a kernel picks its
// loop and builds its constants once per draw rather than once per row:
// fn(dstRow, srcPixels, srcAlpha, n, rows, strides) with the strides of
// RowKernels.h. Rows mirrored top to bottom are walked with negative source
// strides; a left-right mirror goes through WalkImageRows, one row at a time.
template <class RectFn>
void WalkImageRects(const SurfaceView& s, const SurfaceView& d, int x, int y,
                    const ImageClip& clip, const ImageCrop& crop, int flip, RectFn fn) {
  if ((flip & 1) != 0) {
    WalkImageRows(s, d, x, y, clip, crop, flip,
                  [&](uint16_t* out, const uint16_t* pixels, const uint8_t* alpha, int n) {
                    fn(out, pixels, alpha, n, 1, RectStrides{});
                  });
    return;
  }
  const bool mirrorY = (flip & 2) != 0;
  const int first = mirrorY ? s.height - 1 - clip.rowBegin : crop.rowStart + clip.rowBegin;
  const long step = mirrorY ? -static_cast<long>(s.width) : s.width;
  const uint16_t* srcPixels = s.pixels ? s.WordRow(first) + clip.colBegin : nullptr;
  const uint8_t* srcAlpha = s.alpha ? s.AlphaRow(first) + clip.colBegin : nullptr;
  RectStrides strides;
  strides.dst = d.width;
  strides.pixels = step;
  strides.alpha = step * s.alphaStride;
  fn(d.WordRow(y + clip.rowBegin) + x + clip.colBegin, srcPixels, srcAlpha,
     clip.colEnd - clip.colBegin, clip.rowEnd - clip.rowBegin, strides);
}

// The same walk for byte formats, one pixel at a time:
// fn(dstPixel, srcPixel, alphaByte or 255 without a plane).
template <class PixelFn>
void WalkImagePixels(const SurfaceView& s, const SurfaceView& d, int x, int y,
                     const ImageClip& clip, const ImageCrop& crop, int flip, PixelFn fn) {
  const bool mirrorX = (flip & 1) != 0;
  const bool mirrorY = (flip & 2) != 0;
  const int sbpp = s.bytesPerPixel, dbpp = d.bytesPerPixel;
  for (int i = clip.rowBegin; i < clip.rowEnd; ++i) {
    int row = mirrorY ? s.height - 1 - i : crop.rowStart + i;
    const uint8_t* srcRow = s.ByteRow(row);
    const uint8_t* alphaRow = s.AlphaRow(row);
    uint8_t* dstRow = d.ByteRow(y + i) + static_cast<long>(x) * dbpp;
    for (int j = clip.colBegin; j < clip.colEnd; ++j) {
      int col = mirrorX ? s.width - 1 - j : j;
      int byte = alphaRow ? alphaRow[static_cast<long>(col) * s.alphaStride] : 255;
      fn(dstRow + static_cast<long>(j) * dbpp, srcRow + static_cast<long>(col) * sbpp, byte);
    }
  }
}
