// Nearest-neighbour scaled draws of every format.
#include <cstring>
#include <vector>

#include "engine/graphics/RowKernels.h"
#include "engine/graphics/ScaledWalk.h"
#include "engine/graphics/Surface.h"
#include "engine/graphics/SurfaceRoutines.h"

namespace {

// Both the word and the byte path pass this one rule to EffectiveAlpha, so the two keep the same
// notion of an opaque and an invisible pixel.
constexpr AlphaRule kScaledRule = {0, 0, 255};
// Pixels gathered per blend pass into the stack buffers. A row of 600 drawn columns goes through
// as 256, 256 and 88.
constexpr int kChunk = 256;

// Source column of every drawn destination column, computed once per draw.
class ColumnTable {
 public:
  // Entry 0 belongs to walk.colBegin, not to destination column 0. Stretching 2 source columns to
  // 4 gives stepX 128, so positions 0, 128, 256, 384 yield columns 0, 0, 1, 1, or 1, 1, 0, 0 when
  // mirrored with sx 0.
  ColumnTable(const ScaledWalk& walk, int n) {
    if (n > kInline) {
      heap_.resize(n);
      columns_ = heap_.data();
    }
    int64_t position = walk.startX;
    for (int i = 0; i < n; ++i, position += walk.stepX) {
      columns_[i] = static_cast<int>(walk.SourceColumn(position));
    }
  }
  const int* data() const { return columns_; }

 private:
  static constexpr int kInline = 1024;
  int inline_[kInline];
  std::vector<int> heap_;
  // Points into this object or its own vector, so a table is used where it was built and not
  // copied.
  int* columns_ = inline_;
};

template <class T>
void Gather(const T* row, const int* columns, int count, T* out) {
  for (int i = 0; i < count; ++i) out[i] = row[columns[i]];
}

// Zero stands for the whole source size, and w falls back to the source width, not to sw: w 0 with
// sw 10 on a 64-wide source stretches 10 columns over 64. Negative sizes pass through for
// PlanScaledWalk to refuse.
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
  // A successful plan leaves at least one row and one column, and every one of them maps inside
  // the source. The loops below index without bounds checks because of this.
  if (!PlanScaledWalk(x, y, w, h, sx, sy, sw, sh, s.width, s.height, d.width, d.height, flip,
                      walk)) {
    return;
  }
  RowSource row;
  row.rule = kScaledRule;
  row.offset = HoldOffset(alphaOffset);
  // Without an alpha plane all pixels share one weight, so it is worked out once: 0 draws nothing
  // and 256 is a plain copy.
  const int opaqueAlpha = EffectiveAlpha(255, row.offset, kScaledRule);
  if (!s.alpha && opaqueAlpha == 0) return;
  const int n = walk.colEnd - walk.colBegin;
  const ColumnTable columns(walk, n);
  uint16_t pixelChunk[kChunk];
  uint8_t alphaChunk[kChunk];
  int64_t positionY = walk.startY;
  // Starts at -1, which no planned source row equals, so the first opaque row is gathered rather
  // than copied.
  int copiedRow = -1;  // the last row copied opaque, with its source row
  int copiedFrom = -1;
  for (int r = walk.rowBegin; r < walk.rowEnd; ++r, positionY += walk.stepY) {
    const int v = static_cast<int>(walk.SourceRow(positionY));
    const uint16_t* srcRow = s.WordRow(v);
    const uint8_t* alphaRow = s.AlphaRow(v);
    uint16_t* out = d.WordRow(r) + walk.colBegin;
    // At double height, destination rows 0 and 1 both map to source row 0, so row 1 is copied from
    // the finished row 0 and skips the column lookups.
    if (!alphaRow && opaqueAlpha == 256) {
      if (v == copiedFrom) {
        // A stretched picture repeats its rows: copy the one just drawn.
        std::memcpy(out, d.WordRow(copiedRow) + walk.colBegin, static_cast<size_t>(n) * 2);
      } else {
        Gather(srcRow, columns.data(), n, out);
      }
      copiedRow = r;
      copiedFrom = v;
      continue;
    }
    row.alpha = nullptr;
    row.constantAlpha = opaqueAlpha;
    for (int done = 0; done < n; done += kChunk) {
      int count = std::min(kChunk, n - done);
      // Pixels and alpha are gathered with the same slice of the column table, so entry i of both
      // chunks comes from the same source pixel.
      Gather(srcRow, columns.data() + done, count, pixelChunk);
      if (alphaRow) {
        Gather(alphaRow, columns.data() + done, count, alphaChunk);
        row.alpha = alphaChunk;
      }
      row.pixels = pixelChunk;
      CombineRow<L, BlendRule::Split>(out + done, row, count);
    }
  }
}

void BlitScaledBytes(const Surface* src, Surface* dst, int x, int y, int w, int h, int sx, int sy,
                     int sw, int sh, int flip, int alphaOffset, int bytesPerPixel) {
  if (!src || !dst || alphaOffset < -255) return;
  SurfaceView s = src->View(), d = dst->View();
  // Both surfaces must have exactly the requested pixel size; no conversion between formats
  // happens here.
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
      // A missing plane counts as alpha 255. The stride lets alpha bytes lie apart from each
      // other, for instance between other channel bytes.
      int e = EffectiveAlpha(alphaRow ? alphaRow[u * s.alphaStride] : 255, offset, kScaledRule);
      if (e == 0) continue;
      const uint8_t* in = srcRow + u * bytesPerPixel;
      uint8_t* p = out + static_cast<long>(c) * bytesPerPixel;
      // Only three bytes are written, so the fourth byte of a 32-bit destination pixel keeps its
      // value. Weight 256 copies the source bytes exactly instead of sending them through the
      // blend.
      for (int k = 0; k < 3; ++k) {
        p[k] = e == 256 ? in[k] : static_cast<uint8_t>(BlendDivide(p[k], in[k], e));
      }
    }
  }
}

}  // namespace

// The three word entry points differ only in the layout type for which CombineRow is instantiated.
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

// The last argument is both the pixel size demanded of the two surfaces and the distance between
// neighbouring pixels.
void BlitScaled24(const Surface* src, Surface* dst, int x, int y, int w, int h, int sx, int sy,
                  int sw, int sh, int flip, int alphaOffset) {
  BlitScaledBytes(src, dst, x, y, w, h, sx, sy, sw, sh, flip, alphaOffset, 3);
}

void BlitScaled32(const Surface* src, Surface* dst, int x, int y, int w, int h, int sx, int sy,
                  int sw, int sh, int flip, int alphaOffset) {
  BlitScaledBytes(src, dst, x, y, w, h, sx, sy, sw, sh, flip, alphaOffset, 4);
}
