// Nearest-neighbour scaled draws of every format.
#include "engine/graphics/RowKernels.h"
#include "engine/graphics/ScaledWalk.h"
#include "engine/graphics/Surface.h"
#include "engine/graphics/SurfaceRoutines.h"

namespace {

constexpr AlphaRule kScaledRule = {0, 0, 255};
constexpr int kChunk = 256;

// Gathers count source pixels (and alpha bytes) of one row, column by column.
template <class T>
void GatherRow(const ScaledWalk& walk, const T* row, int64_t position, int count, T* out) {
  if (!walk.mirrorX) {
    for (int i = 0; i < count; ++i, position += walk.stepX) out[i] = row[position >> 8];
  } else {
    for (int i = 0; i < count; ++i, position += walk.stepX) {
      out[i] = row[walk.mirrorBaseX - (position >> 8)];
    }
  }
}

void ApplyDefaults(const SurfaceView& s, int& w, int& h, int& sw, int& sh) {
  if (w == 0) w = s.width;
  if (h == 0) h = s.height;
  if (sw == 0) sw = s.width;
  if (sh == 0) sh = s.height;
}

template <class L>
void BlitScaledWords(const Surface* src, Surface* dst, int x, int y, int w, int h, int sx, int sy,
                     int sw, int sh, int flip, int alphaOffset) {
  if (!src || !dst || alphaOffset < -255) return;
  SurfaceView s = src->View(), d = dst->View();
  if (!s.IsWordImage() || !d.IsWordImage()) return;
  ApplyDefaults(s, w, h, sw, sh);
  ScaledWalk walk;
  if (!PlanScaledWalk(x, y, w, h, sx, sy, sw, sh, s.width, s.height, d.width, d.height, flip,
                      walk)) {
    return;
  }
  RowSource row;
  row.rule = kScaledRule;
  row.offset = HoldOffset(alphaOffset);
  const int opaqueAlpha = EffectiveAlpha(255, row.offset, kScaledRule);
  if (!s.alpha && opaqueAlpha == 0) return;
  const int n = walk.colEnd - walk.colBegin;
  uint16_t pixelChunk[kChunk];
  uint8_t alphaChunk[kChunk];
  int64_t positionY = walk.startY;
  for (int r = walk.rowBegin; r < walk.rowEnd; ++r, positionY += walk.stepY) {
    const int v = static_cast<int>(walk.SourceRow(positionY));
    const uint16_t* srcRow = s.WordRow(v);
    const uint8_t* alphaRow = s.AlphaRow(v);
    uint16_t* out = d.WordRow(r) + walk.colBegin;
    if (!alphaRow && opaqueAlpha == 256) {
      GatherRow(walk, srcRow, walk.startX, n, out);
      continue;
    }
    row.alpha = nullptr;
    row.constantAlpha = opaqueAlpha;
    int64_t positionX = walk.startX;
    for (int done = 0; done < n; done += kChunk) {
      int count = std::min(kChunk, n - done);
      GatherRow(walk, srcRow, positionX, count, pixelChunk);
      if (alphaRow) {
        GatherRow(walk, alphaRow, positionX, count, alphaChunk);
        row.alpha = alphaChunk;
      }
      row.pixels = pixelChunk;
      CombineRow<L, BlendRule::Split>(out + done, row, count);
      positionX += walk.stepX * count;
    }
  }
}

void BlitScaledBytes(const Surface* src, Surface* dst, int x, int y, int w, int h, int sx, int sy,
                     int sw, int sh, int flip, int alphaOffset, int bytesPerPixel) {
  if (!src || !dst || alphaOffset < -255) return;
  SurfaceView s = src->View(), d = dst->View();
  if (!s.pixels || !d.pixels || s.bytesPerPixel != bytesPerPixel ||
      d.bytesPerPixel != bytesPerPixel) {
    return;
  }
  ApplyDefaults(s, w, h, sw, sh);
  ScaledWalk walk;
  if (!PlanScaledWalk(x, y, w, h, sx, sy, sw, sh, s.width, s.height, d.width, d.height, flip,
                      walk)) {
    return;
  }
  const int offset = HoldOffset(alphaOffset);
  int64_t positionY = walk.startY;
  for (int r = walk.rowBegin; r < walk.rowEnd; ++r, positionY += walk.stepY) {
    const int v = static_cast<int>(walk.SourceRow(positionY));
    const uint8_t* srcRow = s.ByteRow(v);
    const uint8_t* alphaRow = s.AlphaRow(v);
    uint8_t* out = d.ByteRow(r);
    int64_t positionX = walk.startX;
    for (int c = walk.colBegin; c < walk.colEnd; ++c, positionX += walk.stepX) {
      const long u = static_cast<long>(walk.SourceColumn(positionX));
      int e = EffectiveAlpha(alphaRow ? alphaRow[u * s.alphaStride] : 255, offset, kScaledRule);
      if (e == 0) continue;
      const uint8_t* in = srcRow + u * bytesPerPixel;
      uint8_t* p = out + static_cast<long>(c) * bytesPerPixel;
      for (int k = 0; k < 3; ++k) {
        p[k] = e == 256 ? in[k] : static_cast<uint8_t>(BlendDivide(p[k], in[k], e));
      }
    }
  }
}

}  // namespace

void BlitScaled565(const Surface* src, Surface* dst, int x, int y, int w, int h, int sx, int sy,
                   int sw, int sh, int flip, int alphaOffset) {
  BlitScaledWords<Layout565>(src, dst, x, y, w, h, sx, sy, sw, sh, flip, alphaOffset);
}

void BlitScaled555(const Surface* src, Surface* dst, int x, int y, int w, int h, int sx, int sy,
                   int sw, int sh, int flip, int alphaOffset) {
  BlitScaledWords<Layout555>(src, dst, x, y, w, h, sx, sy, sw, sh, flip, alphaOffset);
}

void BlitScaled444(const Surface* src, Surface* dst, int x, int y, int w, int h, int sx, int sy,
                   int sw, int sh, int flip, int alphaOffset) {
  BlitScaledWords<Layout444>(src, dst, x, y, w, h, sx, sy, sw, sh, flip, alphaOffset);
}

void BlitScaled24(const Surface* src, Surface* dst, int x, int y, int w, int h, int sx, int sy,
                  int sw, int sh, int flip, int alphaOffset) {
  BlitScaledBytes(src, dst, x, y, w, h, sx, sy, sw, sh, flip, alphaOffset, 3);
}

void BlitScaled32(const Surface* src, Surface* dst, int x, int y, int w, int h, int sx, int sy,
                  int sw, int sh, int flip, int alphaOffset) {
  BlitScaledBytes(src, dst, x, y, w, h, sx, sy, sw, sh, flip, alphaOffset, 4);
}
