// Colour transforms of a surface's own pixels: hue/saturation/lightness
// shifts (at load time) and brightening (the weather flash).
#include <algorithm>
#include <cstdint>

#include "engine/graphics/HslColour.h"
#include "engine/graphics/Surface.h"
#include "engine/graphics/SurfaceSettings.h"

namespace {

struct Rgb {
  int r, g, b;
};

// Each channel moves to the top of a byte and its low bits stay 0, so full 5-bit red becomes 248,
// full 6-bit green 252 and a full 4-bit channel 240, not 255.
Rgb Widen(PixelFormat format, uint16_t p) {
  switch (format) {
    case kPixelFormat555:
      return {(p >> 7) & 0xF8, (p >> 2) & 0xF8, (p << 3) & 0xFF};
    case kPixelFormat444:
      return {(p >> 4) & 0xF0, p & 0xF0, (p << 4) & 0xFF};
    default:
      return {(p >> 8) & 0xF8, (p >> 3) & 0xFC, (p << 3) & 0xFF};
  }
}

// The second % 256 brings negative hues back into 0..255: 250 + 10 wraps to 4, and 5 - 10 gives
// -5, then 251.
Rgb Shift(const Rgb& c, int dh, int ds, int dl) {
  int h, s, l;
  RgbToHsl(c.r, c.g, c.b, h, s, l);
  // The hue is an angle: it wraps. Saturation and lightness are held.
  h = ((h + dh) % 256 + 256) % 256;
  s = std::clamp(s + ds, 0, 255);
  l = std::clamp(l + dl, 0, 255);
  Rgb out;
  HslToRgb(h, s, l, out.r, out.g, out.b);
  return out;
}

}  // namespace

// The surface is marked as changed before the checks, so this happens even when no pixel is
// touched, as with 32-bit surfaces.
void Surface::ShiftColour(int dh, int ds, int dl) {
  MarkChanged();
  if (!UsablePixels() || pixelFormat == kPixelFormat32) return;
  const long count = static_cast<long>(bufferWidth) * bufferHeight;
  if (pixelFormat == kPixelFormat24) {
    if (bytesPerPixel != 3) return;
    for (long i = 0; i < count; ++i) {
      uint8_t* p = pixels + i * 3;
      // The bytes lie in the order blue, green, red, so they are swapped on the way in and again
      // on the way out.
      Rgb c = Shift({p[2], p[1], p[0]}, dh, ds, dl);
      p[0] = static_cast<uint8_t>(c.b);
      p[1] = static_cast<uint8_t>(c.g);
      p[2] = static_cast<uint8_t>(c.r);
    }
    return;
  }
  if (bytesPerPixel != 2) return;
  uint16_t* words = reinterpret_cast<uint16_t*>(pixels);
  // Sprite frames are full of runs of one colour; the conversion is costly.
  bool cached = false;
  // lastIn starts at 0, which is also a real colour. Without the cached flag a leading black pixel
  // would count as already converted and stay black even when lightness is raised.
  uint16_t lastIn = 0, lastOut = 0;
  for (long i = 0; i < count; ++i) {
    uint16_t p = words[i];
    if (!cached || p != lastIn) {
      Rgb c = Shift(Widen(pixelFormat, p), dh, ds, dl);
      lastIn = p;
      lastOut = PackColour(pixelFormat, c.r, c.g, c.b);
      cached = true;
    }
    words[i] = lastOut;
  }
}

void Surface::SetBrightness(int amount) {
  MarkChanged();
  // Only the low 16 bits count: 40000 turns negative here and the pixels stay as they are.
  const int16_t value = static_cast<int16_t>(amount);
  if (!UsablePixels() || value < 0 || bytesPerPixel != 2) return;
  const long count = static_cast<long>(bufferWidth) * bufferHeight;
  uint16_t* words = reinterpret_cast<uint16_t*>(pixels);
  // The back buffer is scaled in its own 5- and 6-bit units, without widening: red 16 with value
  // 128 gives 16 * 384 >> 8 = 24, held to 31.
  if (pixelFormat == kPixelFormat565 && IsBackBuffer(app, this)) {
    const int scale = value + 256;
    for (long i = 0; i < count; ++i) {
      uint16_t p = words[i];
      int r = std::min(((p >> 11) * scale) >> 8, 31);
      int g = std::min((((p >> 5) & 63) * scale) >> 8, 63);
      int b = std::min(((p & 31) * scale) >> 8, 31);
      words[i] = static_cast<uint16_t>(r << 11 | g << 5 | b);
    }
    return;
  }
  if (pixelFormat != kPixelFormat565 && pixelFormat != kPixelFormat444) return;
  // The gain is proportional, so black stays black: with value 128, 200 becomes 200 + 100 and is
  // held at 255.
  auto brighten = [value](int c) { return std::min(c + ((c * value) >> 8), 255); };
  for (long i = 0; i < count; ++i) {
    uint16_t p = words[i];
    if (pixelFormat == kPixelFormat565) {
      words[i] =
          Pack565(brighten((p >> 11) * 8), brighten((p >> 3) & 0xFC), brighten((p & 31) << 3));
    } else {
      words[i] = Pack444(brighten((p >> 4) & 0xF0), brighten(p & 0xF0), brighten((p & 15) << 4));
    }
  }
}
