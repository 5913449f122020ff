// A turned and scaled copy of a whole surface, filtered in sixteenths.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <new>

#include "engine/base/AppServices.h"
#include "engine/graphics/RotatedBlit.h"
#include "engine/graphics/RotationTables.h"
#include "engine/graphics/Surface.h"

namespace {

// Larger copies would not fit the 16.16 walk and no screen shows them.
constexpr int64_t kMaxSide = 8192;

// The caller owns the result and must check it for null; without app services the surface is made
// directly, and a failed allocation gives null instead of throwing.
Surface* NewSurfaceFor(AppServices* app) {
  return app ? app->NewSurface() : new (std::nothrow) Surface(nullptr);
}

}  // namespace

// Works backwards: each output pixel is turned and scaled back into the source, where four
// neighbouring pixels are weighted together. The caller owns the returned surface.
Surface* MakeRotatedCopy(const RotationTables& tables, const Surface* src, int angle, int scale) {
  if (!src || scale < 16 || !tables.IsBuilt()) return nullptr;
  const SurfaceView s = src->View();
  if (!s.pixels && !s.alpha) return nullptr;
  if ((s.pixels && s.bytesPerPixel != 2) || (s.alpha && s.alphaStride != 1)) return nullptr;
  const int64_t w = s.width, h = s.height;
  if (w < 1 || h < 1) return nullptr;

  const int index = tables.TableIndex(angle);
  const int64_t sn = tables.Sin8(index), cs = tables.Cos8(index);
  // Half sizes scaled by scale / 256, corners turned to whole pixels.
  const int64_t hw = w * scale >> 9, hh = h * scale >> 9;
  // Two corners are enough, as the other two are their negatives. A 100 by 40 source at scale 256
  // has half sizes 50 and 20; with sine 256 and cosine 0 the spans become 20 and 50, giving a 40
  // by 100 copy.
  const int64_t ax = (-hw * cs >> 8) - (-hh * sn >> 8), ay = (-hh * cs >> 8) + (-hw * sn >> 8);
  const int64_t bx = (hw * cs >> 8) - (-hh * sn >> 8), by = (-hh * cs >> 8) + (hw * sn >> 8);
  const int64_t spanX = std::max({ax, bx, -ax, -bx}), spanY = std::max({ay, by, -ay, -by});
  const int64_t outW = std::max<int64_t>(2 * spanX, 1), outH = std::max<int64_t>(2 * spanY, 1);
  if (outW > kMaxSide || outH > kMaxSide) return nullptr;

  std::unique_ptr<Surface> out(NewSurfaceFor(tables.App()));
  if (!out || !out->Create(static_cast<int>(outW), static_cast<int>(outH))) return nullptr;
  // The copy keeps only the planes the source has.
  if (!s.pixels) out->FreePixels();
  if (!s.alpha) out->FreeAlpha();
  const SurfaceView o = out->View();
  if ((o.pixels && o.bytesPerPixel != 2) || (o.alpha && o.alphaStride != 1)) return nullptr;

  std::unique_ptr<uint16_t[]> pixelRow(new (std::nothrow) uint16_t[outW]);
  std::unique_ptr<uint8_t[]> alphaRow(new (std::nothrow) uint8_t[outW]);
  if (!pixelRow || !alphaRow) return nullptr;
  // 1 / scale in 16.16 for a scale in 8.8.
  const int64_t inv = (int64_t{1} << 24) / scale;
  const uint16_t* pixels = s.Words();
  for (int64_t y = 0; y < outH; ++y) {
    const int64_t dy = y - outH / 2;
    for (int64_t x = 0; x < outW; ++x) {
      const int64_t dx = x - outW / 2;
      // The inverse turn, in 16.16, measured from the source's centre. With sine 0, cosine 256 and
      // scale 256, inv is 65536, so for a width of 100 a dx of -50 lands on source column 0 and a
      // dx of 0 on column 50.
      const int64_t u = ((dx * cs + dy * sn) * 256) * inv / 65536 + w * 32768;
      const int64_t v = ((dy * cs - dx * sn) * 256) * inv / 65536 + h * 32768;
      const int64_t ix = u >> 16, iy = v >> 16;
      // The filter also reads the pixel to the right and the row below, so positions in the last
      // column or row count as outside and become zero in both planes.
      if (ix < 0 || iy < 0 || ix >= w - 1 || iy >= h - 1) {
        pixelRow[x] = 0;
        alphaRow[x] = 0;
        continue;
      }
      const int fx = static_cast<int>((u >> 12) & 15), fy = static_cast<int>((v >> 12) & 15);
      // The weights always sum to 256, which the shift by 8 later divides out. For fx 4 and fy 8
      // they are 96, 32, 96 and 32.
      const int weights[4] = {(16 - fx) * (16 - fy), fx * (16 - fy), (16 - fx) * fy, fx * fy};
      const long at = static_cast<long>(iy * w + ix);
      const long taps[4] = {at, at + 1, at + static_cast<long>(w), at + static_cast<long>(w) + 1};
      int red = 0, green = 0, blue = 0, a = 0;
      for (int k = 0; k < 4; ++k) {
        if (pixels) {
          const uint16_t p = pixels[taps[k]];
          red += (p >> 11) * weights[k];
          green += ((p >> 5) & 63) * weights[k];
          blue += (p & 31) * weights[k];
        }
        if (s.alpha) a += s.alpha[taps[k]] * weights[k];
      }
      // A weighted mean cannot exceed its channel's maximum, so no channel spills into its
      // neighbour's bits.
      pixelRow[x] = static_cast<uint16_t>((red >> 8) << 11 | (green >> 8) << 5 | (blue >> 8));
      alphaRow[x] = static_cast<uint8_t>(a >> 8);
    }
    out->WritePixels(0, static_cast<int>(y), pixelRow.get(), static_cast<int>(outW));
    out->WriteAlpha(0, static_cast<int>(y), alphaRow.get(), static_cast<int>(outW));
  }
  return out.release();
}
