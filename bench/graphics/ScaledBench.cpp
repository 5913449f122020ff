// Nearest-neighbour 2x stretch of a 240 x 400 RGB565 picture onto 480 x 800.
// The bandwidth limit is BM_Copy_Memcpy (the same destination bytes).
#include "bench/graphics/BenchImages.h"

namespace {

using namespace bench_images;

// Compares the engine's DrawScaled with pixman when a quarter-size picture is stretched to full
// screen. Both benchmarks take an alpha pattern and run once opaque and once with random alpha, on
// images made from the same seeds.
constexpr int kSourceWidth = kWidth / 2;
constexpr int kSourceHeight = kHeight / 2;

void BM_Scaled_Surface(benchmark::State& state, AlphaPattern pattern) {
  auto src = MakeImage(kSourceWidth, kSourceHeight, pattern, 1);
  auto dst = MakeImage(kWidth, kHeight, AlphaPattern::None, 2);
  for (auto _ : state) {
    src->DrawScaled(dst.get(), 0, 0, kWidth, kHeight, 0, 0, 0, 0, 0, 0);
    benchmark::ClobberMemory();
  }
  // Counts the 384,000 pixels written, not the 96,000 in the source.
  CountPixels(state, kWidth * kHeight);
}
BENCHMARK_CAPTURE(BM_Scaled_Surface, opaque, AlphaPattern::None);
BENCHMARK_CAPTURE(BM_Scaled_Surface, random_alpha, AlphaPattern::Random);

void BM_Scaled_Pixman(benchmark::State& state, AlphaPattern pattern) {
  auto src = MakeImage(kSourceWidth, kSourceHeight, pattern, 1);
  auto dst = MakeImage(kWidth, kHeight, AlphaPattern::None, 2);
  pixman_image_t* s = PixmanPixels(*src);
  pixman_image_t* m = pattern == AlphaPattern::None ? nullptr : PixmanAlpha(*src);
  pixman_image_t* d = PixmanPixels(*dst);
  pixman_transform_t half;
  // The transform maps destination to source, so doubling the size takes a factor of 0.5:
  // destination column 479 reads source column 239.
  pixman_transform_init_scale(&half, pixman_double_to_fixed(0.5), pixman_double_to_fixed(0.5));
  pixman_image_set_transform(s, &half);
  pixman_image_set_filter(s, PIXMAN_FILTER_NEAREST, nullptr, 0);
  // The mask needs the same transform and filter as the pixels, or the alpha would not line up
  // with them.
  if (m) {
    pixman_image_set_transform(m, &half);
    pixman_image_set_filter(m, PIXMAN_FILTER_NEAREST, nullptr, 0);
  }
  // Without a mask a plain replace is enough; with one, the source has to be blended.
  const pixman_op_t op = m ? PIXMAN_OP_OVER : PIXMAN_OP_SRC;
  for (auto _ : state) {
    pixman_image_composite32(op, s, m, d, 0, 0, 0, 0, 0, 0, kWidth, kHeight);
    benchmark::ClobberMemory();
  }
  pixman_image_unref(s);
  if (m) pixman_image_unref(m);
  pixman_image_unref(d);
  CountPixels(state, kWidth * kHeight);
}
BENCHMARK_CAPTURE(BM_Scaled_Pixman, opaque, AlphaPattern::None);
BENCHMARK_CAPTURE(BM_Scaled_Pixman, random_alpha, AlphaPattern::Random);

}  // namespace
