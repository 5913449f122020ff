// RGB565 source with an 8-bit alpha plane blended onto RGB565, full picture.
#include <cstring>

#include "bench/graphics/BenchImages.h"
#include "engine/graphics/RowKernels.h"

namespace {

using namespace bench_images;

void BM_Blend_SurfaceBlit(benchmark::State& state) {
  auto pattern = static_cast<AlphaPattern>(state.range(0));
  auto src = MakeImage(kWidth, kHeight, pattern, 1);
  auto dst = MakeImage(kWidth, kHeight, AlphaPattern::None, 2);
  for (auto _ : state) {
    src->Blit(dst.get(), 0, 0, 0, 0, 0);
    benchmark::ClobberMemory();
  }
  CountPixels(state, kWidth * kHeight);
}
BENCHMARK(BM_Blend_SurfaceBlit)
    ->ArgName("sprite")
    ->Arg(static_cast<int>(AlphaPattern::Random))
    ->Arg(static_cast<int>(AlphaPattern::Sprite));

// The same rule, one pixel at a time: what the vector kernel is measured against.
void BM_Blend_ScalarRule(benchmark::State& state) {
  auto pattern = static_cast<AlphaPattern>(state.range(0));
  auto src = MakeImage(kWidth, kHeight, pattern, 1);
  auto dst = MakeImage(kWidth, kHeight, AlphaPattern::None, 2);
  RowSource row;
  row.pixels = static_cast<const uint16_t*>(src->Pixels());
  row.alpha = src->Alpha();
  row.rule = {0, 0, 255};
  for (auto _ : state) {
    CombineRowScalar<Layout565, BlendRule::Linear>(static_cast<uint16_t*>(dst->Pixels()), row,
                                                   kWidth * kHeight);
    benchmark::ClobberMemory();
  }
  CountPixels(state, kWidth * kHeight);
}
BENCHMARK(BM_Blend_ScalarRule)
    ->ArgName("sprite")
    ->Arg(static_cast<int>(AlphaPattern::Random))
    ->Arg(static_cast<int>(AlphaPattern::Sprite));

void BM_Blend_Pixman(benchmark::State& state) {
  auto pattern = static_cast<AlphaPattern>(state.range(0));
  auto src = MakeImage(kWidth, kHeight, pattern, 1);
  auto dst = MakeImage(kWidth, kHeight, AlphaPattern::None, 2);
  pixman_image_t* s = PixmanPixels(*src);
  pixman_image_t* m = PixmanAlpha(*src);
  pixman_image_t* d = PixmanPixels(*dst);
  for (auto _ : state) {
    pixman_image_composite32(PIXMAN_OP_OVER, s, m, d, 0, 0, 0, 0, 0, 0, kWidth, kHeight);
    benchmark::ClobberMemory();
  }
  pixman_image_unref(s);
  pixman_image_unref(m);
  pixman_image_unref(d);
  CountPixels(state, kWidth * kHeight);
}
BENCHMARK(BM_Blend_Pixman)
    ->ArgName("sprite")
    ->Arg(static_cast<int>(AlphaPattern::Random))
    ->Arg(static_cast<int>(AlphaPattern::Sprite));

}  // namespace
