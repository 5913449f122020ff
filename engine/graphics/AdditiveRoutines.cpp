// The 565 additive image draw: a colour shaped by the source's alpha, added
// with saturation in spread form (each field with five guard bits above it).
#include "engine/graphics/ImageWalk.h"
#include "engine/graphics/Surface.h"
#include "engine/graphics/SurfaceRoutines.h"

namespace {

constexpr uint32_t kSpreadFields = 0x1F07C1F;

inline uint32_t ToSpread(uint16_t p) {
  // The green field keeps only its top five bits.
  return (p & 31u) | ((p >> 6) & 31u) << 10 | static_cast<uint32_t>(p >> 11) << 20;
}

inline uint16_t FromSpread(uint32_t v) {
  uint32_t blue = v & 31, green = (v >> 10) & 31, red = (v >> 20) & 31;
  return static_cast<uint16_t>(red << 11 | (green << 1) << 5 | blue);
}

}  // namespace

uint32_t SaturatingAdd565(uint32_t colour, uint32_t dst, int weight) {
  uint32_t sum = dst + ((colour * static_cast<uint32_t>(weight)) >> 4);
  uint32_t ones = 0;
  if (sum & (1u << 25)) ones |= 0x1FFFFFF;  // red overflowed: white
  if (sum & (1u << 15)) ones |= 0x7FFF;     // green overflowed, blue with it
  if (sum & (1u << 5)) ones |= 0x1F;
  return ones | (sum & kSpreadFields);
}

void BlitAdditive565(const Surface* src, Surface* dst, int r, int g, int b, int x, int y, int w,
                     int h, int flip, int alphaOffset) {
  if (!src || !dst || alphaOffset < -255) return;
  SurfaceView s = src->View(), d = dst->View();
  if (!s.alpha || s.alphaStride != 1 || !d.IsWordImage()) return;
  ImageCrop crop = CropImage(s, 0, 0, false);
  ImageClip clip;
  if (!ClipImage(x, y, crop.width, crop.height, d.width, d.height, clip)) return;
  const uint32_t colour = static_cast<uint32_t>((b & 0xFF) >> 3) |
                          static_cast<uint32_t>((g & 0xFF) >> 3) << 10 |
                          static_cast<uint32_t>((r & 0xFF) >> 3) << 20;
  const bool mirrorX = (flip & 1) != 0, mirrorY = (flip & 2) != 0;
  for (int i = clip.rowBegin; i < clip.rowEnd; ++i) {
    const uint8_t* alphaRow = s.AlphaRow(mirrorY ? s.height - 1 - i : i);
    uint16_t* out = d.WordRow(y + i) + x;
    for (int j = clip.colBegin; j < clip.colEnd; ++j) {
      int byte = alphaRow[mirrorX ? s.width - 1 - j : j];
      if (byte == 0) continue;
      int a = byte + alphaOffset;
      if (a <= 0) continue;
      int weight = (a > 255 ? 255 : a) >> 4;
      out[j] = FromSpread(SaturatingAdd565(colour, ToSpread(out[j]), weight));
    }
  }
}
