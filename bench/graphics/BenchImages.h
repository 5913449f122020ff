// Shared pictures for the drawing benchmarks: RGB565 surfaces of the game's
// largest back buffer, their pixman views, and the Mpix/s counter.
#pragma once

#include <benchmark/benchmark.h>
#include <pixman.h>

#include <cstdint>
#include <memory>
#include <random>

#include "engine/graphics/Surface.h"

namespace bench_images {

constexpr int kWidth = 480;
constexpr int kHeight = 800;

enum class AlphaPattern {
  None,    // no alpha plane
  Random,  // every byte different: no pixel can be skipped or copied
  Sprite,  // opaque shapes with soft edges on a transparent field
};

inline std::unique_ptr<Surface> MakeImage(int w, int h, AlphaPattern alpha, unsigned seed) {
  auto s = std::make_unique<Surface>(nullptr);
  if (!s->Create(w, h)) return nullptr;
  std::mt19937 random(seed);
  auto* pixels = static_cast<uint16_t*>(s->Pixels());
  for (int i = 0; i < w * h; ++i) pixels[i] = static_cast<uint16_t>(random());
  if (alpha == AlphaPattern::None) {
    s->FreeAlpha();
    return s;
  }
  uint8_t* plane = s->Alpha();
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      uint8_t a;
      if (alpha == AlphaPattern::Random) {
        a = static_cast<uint8_t>(random());
      } else {
        // 40-pixel discs on a 48-pixel grid, with a 4-pixel ramp at the edge.
        int dx = x % 48 - 24, dy = y % 48 - 24;
        int d = dx * dx + dy * dy;
        a = d < 16 * 16 ? 255 : d < 20 * 20 ? static_cast<uint8_t>((400 - d) * 255 / 144) : 0;
      }
      plane[y * w + x] = a;
    }
  }
  return s;
}

// Views of a surface's planes for pixman; the memory stays the surface's.
inline pixman_image_t* PixmanPixels(Surface& s) {
  return pixman_image_create_bits(PIXMAN_r5g6b5, s.BufferWidth(), s.BufferHeight(),
                                  static_cast<uint32_t*>(s.Pixels()), s.BufferWidth() * 2);
}

inline pixman_image_t* PixmanAlpha(Surface& s) {
  return pixman_image_create_bits(PIXMAN_a8, s.BufferWidth(), s.BufferHeight(),
                                  reinterpret_cast<uint32_t*>(s.Alpha()), s.BufferWidth());
}

// Pixels written per second, in millions.
inline void CountPixels(benchmark::State& state, long pixelsPerIteration) {
  state.counters["Mpix/s"] = benchmark::Counter(
      static_cast<double>(pixelsPerIteration) * static_cast<double>(state.iterations()) / 1e6,
      benchmark::Counter::kIsRate);
  state.SetBytesProcessed(state.iterations() * pixelsPerIteration * 2);
}

}  // namespace bench_images
