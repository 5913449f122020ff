// RGB565 source with an 8-bit alpha plane blended onto RGB565, full picture.

#include "bench/graphics/BenchImages.h"
#include "engine/graphics/RowKernels.h"

namespace {

using namespace bench_images;

// Compares ways of blending a picture with per-pixel alpha onto an opaque one: the engine's Blit,
// its scalar row routine and pixman. Each benchmark makes its source and destination with
// MakeImage from fixed seeds, so all work on the same data, and loops over the blend alone. The
// full-picture ones run with both random and sprite-like alpha; the last two draw a grid of small
// sprites, which adds the cost of many separate calls.
void BM_Blend_SurfaceBlit(benchmark::State& state, AlphaPattern pattern) {
  auto src = MakeImage(kWidth, kHeight, pattern, 1);
  auto dst = MakeImage(kWidth, kHeight, AlphaPattern::None, 2);
  for (auto _ : state) {
    src->Blit(dst.get(), 0, 0, 0, 0, 0);
    benchmark::ClobberMemory();
  }
  CountPixels(state, kWidth * kHeight);
}
BENCHMARK_CAPTURE(BM_Blend_SurfaceBlit, random_alpha, AlphaPattern::Random);
BENCHMARK_CAPTURE(BM_Blend_SurfaceBlit, sprite_alpha, AlphaPattern::Sprite);

// The same rule, one pixel at a time: what the vector kernel is measured against.
void BM_Blend_ScalarRule(benchmark::State& state, AlphaPattern pattern) {
  auto src = MakeImage(kWidth, kHeight, pattern, 1);
  auto dst = MakeImage(kWidth, kHeight, AlphaPattern::None, 2);
  RowSource row;
  row.pixels = static_cast<const uint16_t*>(src->Pixels());
  row.alpha = src->Alpha();
  row.rule = {0, 0, 255};
  for (auto _ : state) {
    // The whole picture goes through as one row of 480 * 800 = 384,000 pixels. This works because
    // the planes are contiguous, with no padding between rows.
    CombineRowScalar<Layout565, BlendRule::Linear>(static_cast<uint16_t*>(dst->Pixels()), row,
                                                   kWidth * kHeight);
    benchmark::ClobberMemory();
  }
  CountPixels(state, kWidth * kHeight);
}
BENCHMARK_CAPTURE(BM_Blend_ScalarRule, random_alpha, AlphaPattern::Random);
BENCHMARK_CAPTURE(BM_Blend_ScalarRule, sprite_alpha, AlphaPattern::Sprite);

void BM_Blend_Pixman(benchmark::State& state, AlphaPattern pattern) {
  auto src = MakeImage(kWidth, kHeight, pattern, 1);
  auto dst = MakeImage(kWidth, kHeight, AlphaPattern::None, 2);
  pixman_image_t* s = PixmanPixels(*src);
  pixman_image_t* m = PixmanAlpha(*src);
  pixman_image_t* d = PixmanPixels(*dst);
  for (auto _ : state) {
    // The source format has no alpha of its own, so the alpha plane is passed as the mask: source
    // times mask plus destination times the remainder.
    pixman_image_composite32(PIXMAN_OP_OVER, s, m, d, 0, 0, 0, 0, 0, 0, kWidth, kHeight);
    benchmark::ClobberMemory();
  }
  // Drops only the views; the pixel memory belongs to the surfaces, which are still alive here.
  pixman_image_unref(s);
  pixman_image_unref(m);
  pixman_image_unref(d);
  CountPixels(state, kWidth * kHeight);
}
BENCHMARK_CAPTURE(BM_Blend_Pixman, random_alpha, AlphaPattern::Random);
BENCHMARK_CAPTURE(BM_Blend_Pixman, sprite_alpha, AlphaPattern::Sprite);

// The game's way: many small sprites. 64 x 64 sprites with soft edges, one
// per 64-pixel cell of the screen, each drawn by its own call.
constexpr int kSprite = 64;

void BM_Blend_SpritesSurface(benchmark::State& state) {
  auto sprite = MakeImage(kSprite, kSprite, AlphaPattern::Sprite, 1);
  auto dst = MakeImage(kWidth, kHeight, AlphaPattern::None, 2);
  for (auto _ : state) {
    // Only whole sprites are drawn: 7 across and 12 down, 84 calls, leaving a strip uncovered at
    // the right and bottom.
    for (int y = 0; y + kSprite <= kHeight; y += kSprite) {
      for (int x = 0; x + kSprite <= kWidth; x += kSprite) sprite->Blit(dst.get(), x, y, 0, 0, 0);
    }
    benchmark::ClobberMemory();
  }
  // Counts the pixels covered, 84 * 64 * 64 = 344,064, rather than the whole screen, so the rate
  // can be set beside the full-picture ones.
  CountPixels(state, static_cast<long>(kWidth / kSprite) * (kHeight / kSprite) * kSprite * kSprite);
}
BENCHMARK(BM_Blend_SpritesSurface);

void BM_Blend_SpritesPixman(benchmark::State& state) {
  auto sprite = MakeImage(kSprite, kSprite, AlphaPattern::Sprite, 1);
  auto dst = MakeImage(kWidth, kHeight, AlphaPattern::None, 2);
  pixman_image_t* s = PixmanPixels(*sprite);
  pixman_image_t* m = PixmanAlpha(*sprite);
  pixman_image_t* d = PixmanPixels(*dst);
  for (auto _ : state) {
    for (int y = 0; y + kSprite <= kHeight; y += kSprite) {
      for (int x = 0; x + kSprite <= kWidth; x += kSprite) {
        pixman_image_composite32(PIXMAN_OP_OVER, s, m, d, 0, 0, 0, 0, x, y, kSprite, kSprite);
      }
    }
    benchmark::ClobberMemory();
  }
  pixman_image_unref(s);
  pixman_image_unref(m);
  pixman_image_unref(d);
  CountPixels(state, static_cast<long>(kWidth / kSprite) * (kHeight / kSprite) * kSprite * kSprite);
}
BENCHMARK(BM_Blend_SpritesPixman);

}  // namespace
