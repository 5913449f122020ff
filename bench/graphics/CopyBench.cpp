// Opaque copy of a full 480 x 800 RGB565 picture. BM_Copy_Memcpy is the
// memory-bandwidth limit every other file compares with.
#include <cstring>

#include "bench/graphics/BenchImages.h"

namespace {

using namespace bench_images;

// Times four ways of moving the same opaque picture: plain memcpy, the engine's Blit, its
// sub-rectangle Draw, and pixman. Each benchmark prepares a source and a destination without alpha
// planes before the loop, repeats the copy, and reports the same pixel count so the rates compare
// directly.
void BM_Copy_Memcpy(benchmark::State& state) {
  auto src = MakeImage(kWidth, kHeight, AlphaPattern::None, 1);
  auto dst = MakeImage(kWidth, kHeight, AlphaPattern::None, 2);
  for (auto _ : state) {
    // Two bytes a pixel, 768,000 in all; a single call suffices because the rows follow each other
    // without gaps.
    std::memcpy(dst->Pixels(), src->Pixels(), kWidth * kHeight * 2);
    benchmark::ClobberMemory();
  }
  CountPixels(state, kWidth * kHeight);
}
BENCHMARK(BM_Copy_Memcpy);

void BM_Copy_SurfaceBlit(benchmark::State& state) {
  auto src = MakeImage(kWidth, kHeight, AlphaPattern::None, 1);
  auto dst = MakeImage(kWidth, kHeight, AlphaPattern::None, 2);
  for (auto _ : state) {
    src->Blit(dst.get(), 0, 0, 0, 0, 0);
    benchmark::ClobberMemory();
  }
  CountPixels(state, kWidth * kHeight);
}
BENCHMARK(BM_Copy_SurfaceBlit);

void BM_Copy_SurfaceDrawSubRect(benchmark::State& state) {
  auto src = MakeImage(kWidth, kHeight, AlphaPattern::None, 1);
  auto dst = MakeImage(kWidth, kHeight, AlphaPattern::None, 2);
  for (auto _ : state) {
    src->Draw(dst.get(), 0, 0, 0, 0, 0, 0);
    benchmark::ClobberMemory();
  }
  CountPixels(state, kWidth * kHeight);
}
BENCHMARK(BM_Copy_SurfaceDrawSubRect);

void BM_Copy_Pixman(benchmark::State& state) {
  auto src = MakeImage(kWidth, kHeight, AlphaPattern::None, 1);
  auto dst = MakeImage(kWidth, kHeight, AlphaPattern::None, 2);
  pixman_image_t* s = PixmanPixels(*src);
  pixman_image_t* d = PixmanPixels(*dst);
  for (auto _ : state) {
    // The SRC operator with no mask replaces the destination outright, so nothing is blended.
    pixman_image_composite32(PIXMAN_OP_SRC, s, nullptr, d, 0, 0, 0, 0, 0, 0, kWidth, kHeight);
    benchmark::ClobberMemory();
  }
  // The views go before the surfaces whose memory they point into.
  pixman_image_unref(s);
  pixman_image_unref(d);
  CountPixels(state, kWidth * kHeight);
}
BENCHMARK(BM_Copy_Pixman);

}  // namespace
