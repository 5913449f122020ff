/*
 * Blends an orange square into the pixels of a surface, stronger with the distance from its
 * centre. Draw turns the centre into the buffer's orientation, clips the square, and picks a
 * painter by pixel format. Shape gives the slope and intensity for a radius, and WeightOf turns
 * them and a distance into a blend weight. SetScreen has to come first, because a screen width of
 * 0 makes Draw leave at once for a radius above zero.
 */
#include "game/battlefield/PulseWaveGlow.h"

#include <algorithm>

#include "engine/graphics/Surface.h"
#include "engine/graphics/SurfaceView.h"
#include "game/battlefield/ObjectMetrics.h"
#include "game/core/GameApp.h"

namespace {

constexpr int kFadeRadius = 100;

// The slope 2048 / r in 16.16 and the intensity, or false when nothing shows.
bool Shape(int32_t radius, int32_t fadeRadius, int64_t& slope, int64_t& intensity) {
  // This test also guards the division below. With a fade radius of 100, radius 40 gives slope 51
  // and intensity 255, while radius 170 gives slope 12 and intensity 185. At radius 355 the
  // intensity reaches 0 and nothing is drawn.
  if (radius <= 0) return false;
  slope = 1048576 / (static_cast<int64_t>(radius) * 512);
  intensity = radius < fadeRadius ? 255 : static_cast<int64_t>(fadeRadius) - radius + 255;
  return intensity > 0;
}

// For radius 40 (slope 51, intensity 255) a distance of 40 weighs 127 and a corner at distance 80
// weighs 254.
int32_t WeightOf(int64_t d, int64_t intensity, int64_t slope) {
  return static_cast<int32_t>((d * intensity * slope * 16) >> 16);
}

// One channel of width `bits` at `shift` moved toward t by w (0..255).
inline uint32_t Toward(uint32_t pixel, int shift, uint32_t mask, int t, int w) {
  // The weight is a share of 256, so 255 stops just short of the target: from 0 toward 31 it gives
  // 31 x 255 / 256, cut to 30.
  int c = static_cast<int>((pixel >> shift) & mask);
  c += (w * (t - c)) >> 8;
  return static_cast<uint32_t>(c) << shift;
}

// A 16-bit layout and the glow colour reduced to it.
struct Packed {
  int redShift, greenShift;
  uint32_t redMask, greenMask, blueMask;
  int t[3];
};

// Each colour part keeps its top bits. Green 128 becomes 32 in a six-bit channel and red 255
// becomes 31 in a five-bit one.
Packed Reduced(int redShift, int greenShift, int redBits, int greenBits, int blueBits, int r,
               int g, int b) {
  return {redShift,
          greenShift,
          (1u << redBits) - 1,
          (1u << greenBits) - 1,
          (1u << blueBits) - 1,
          {(r & 255) >> (8 - redBits), (g & 255) >> (8 - greenBits), (b & 255) >> (8 - blueBits)}};
}

// The far edges x1 and y1 are not painted. The centre is 64-bit because it may lie far outside the
// clipped block.
struct Block {
  int x0, x1, y0, y1;
  int64_t cx, cy;
  int red, green, blue;
};

void PaintWords(const SurfaceView& view, const Block& b, const Packed& f, int64_t u, int64_t m) {
  for (int y = b.y0; y < b.y1; y += 2) {
    uint16_t* row = view.WordRow(y);
    const int64_t dy = y > b.cy ? y - b.cy : b.cy - y;
    for (int x = b.x0; x < b.x1; x += 2) {
      const int64_t dx = x > b.cx ? x - b.cx : b.cx - x;
      int w = WeightOf(dx + dy, u, m);
      // Rounding and large distances can push the weight past a byte, and Toward needs it at 255
      // or less.
      if (w >= 256) w = 255;
      const uint32_t p = row[x];
      row[x] = static_cast<uint16_t>(Toward(p, f.redShift, f.redMask, f.t[0], w) |
                                     Toward(p, f.greenShift, f.greenMask, f.t[1], w) |
                                     Toward(p, 0, f.blueMask, f.t[2], w));
    }
  }
}

void PaintBytes(const SurfaceView& view, const Block& b, int64_t u, int64_t m) {
  const int target[3] = {b.blue, b.green, b.red};  // bytes blue, green, red
  for (int y = b.y0; y < b.y1; y += 2) {
    uint8_t* row = view.ByteRow(y);
    const int64_t dy = y > b.cy ? y - b.cy : b.cy - y;
    for (int x = b.x0; x < b.x1; x += 2) {
      const int64_t dx = x > b.cx ? x - b.cx : b.cx - x;
      // The distance is halved here, unlike in PaintWords, so a corner of a radius 40 square
      // weighs 127 and not 254.
      const int32_t w = WeightOf((dx + dy) / 2, u, m);
      if (w <= 0) continue;
      const int weight = std::min(w, 255);
      uint8_t* p = row + x * 3;
      for (int k = 0; k < 3; ++k) {
        const int c = p[k];
        p[k] = static_cast<uint8_t>(std::min(255, c + (target[k] - c) * weight / 255));
      }
    }
  }
}

}  // namespace

void PulseWaveGlow::SetScreen(GameApp* owner) {
  app = owner;
  Surface* back = owner ? owner->backBuffer : nullptr;
  screenWidth = back ? back->Width() : 0;
  screenHeight = back ? back->Height() : 0;
  fadeRadius = MetricOf(owner, Metric::kPulseWaveFadeRadius, kFadeRadius);
}

void PulseWaveGlow::SetCentre(int32_t x, int32_t y, int32_t startRadius) {
  centreX = x;
  centreY = y;
  radius = startRadius;
}

int32_t PulseWaveGlow::Weight(int32_t d, int32_t r, int32_t fade) {
  int64_t slope = 0, intensity = 0;
  if (!Shape(r, fade, slope, intensity)) return 0;
  return WeightOf(d, intensity, slope);
}

void PulseWaveGlow::Draw(Surface* surface, int cameraX, int cameraY) const {
  const int32_t r = radius;
  if (!surface || r > 4 * static_cast<int64_t>(screenWidth)) return;
  int64_t m = 0, u = 0;
  if (!Shape(r, fadeRadius, m, u)) return;

  // 64-bit: a resumed wave's centre and the camera may lie anywhere.
  int64_t x = static_cast<int64_t>(centreX) - cameraX, y = static_cast<int64_t>(centreY) - cameraY;
  int width = screenWidth, height = screenHeight;
  const int mode = app ? app->orientationMode : 0;
  // Both turned modes map the centre into the buffer's axes and swap the limits with it. In mode 1
  // with a buffer height of 320, x 10 becomes row 309. The square looks the same when turned, so
  // the radius stays.
  if (mode == 1) {
    const int64_t turned = surface->BufferHeight() - x - 1;
    x = y;
    y = turned;
    std::swap(width, height);
  } else if (mode == 2) {
    const int64_t turned = surface->BufferWidth() - y - 1;
    y = x;
    x = turned;
    std::swap(width, height);
  }
  // Never past the buffer the glow writes into, whatever size it was told.
  width = std::min(width, surface->BufferWidth());
  height = std::min(height, surface->BufferHeight());

  // A border of one pixel is left alone: a width of 240 allows columns 1 to 238.
  const int64_t x0 = std::max<int64_t>(x - r, 1), x1 = std::min<int64_t>(x + r, width - 1);
  const int64_t y0 = std::max<int64_t>(y - r, 1), y1 = std::min<int64_t>(y + r, height - 1);
  // Must stay ahead of the casts to int below: only a square that meets the buffer has edges that
  // surely fit.
  if (x0 >= x1 || y0 >= y1) return;
  const SurfaceView view = surface->View();
  if (!view.pixels) return;
  Block b{static_cast<int>(x0), static_cast<int>(x1), static_cast<int>(y0), static_cast<int>(y1),
          x, y, red & 255, green & 255, blue & 255};
  if (b.x0 >= b.x1 || b.y0 >= b.y1) return;
  if (view.format == kPixelFormat24) {
    if (view.bytesPerPixel == 3) PaintBytes(view, b, u, m);
    return;
  }
  if (view.bytesPerPixel != 2) return;
  switch (view.format) {
    case kPixelFormat565: PaintWords(view, b, Reduced(11, 5, 5, 6, 5, red, green, blue), u, m); break;
    case kPixelFormat555: PaintWords(view, b, Reduced(10, 5, 5, 5, 5, red, green, blue), u, m); break;
    case kPixelFormat444: PaintWords(view, b, Reduced(8, 4, 4, 4, 4, red, green, blue), u, m); break;
    default: break;
  }
}
