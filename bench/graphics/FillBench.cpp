// Opaque fill of a full 480 x 800 RGB565 picture.
#include <cstring>

#include "bench/graphics/BenchImages.h"

namespace {

using namespace bench_images;

// Times four ways of filling a picture with one value: memset, the engine's Clear and FillRect,
// and pixman. Each writes the same destination size repeatedly and reports through CountPixels.
void BM_Fill_Memset(benchmark::State& state) {
  auto dst = MakeImage(kWidth, kHeight, AlphaPattern::None, 2);
  for (auto _ : state) {
    // memset repeats one byte, so every pixel becomes 0x5A5A; the other fills write a 16-bit
    // colour whose two bytes may differ.
    std::memset(dst->Pixels(), 0x5A, kWidth * kHeight * 2);
    benchmark::ClobberMemory();
  }
  CountPixels(state, kWidth * kHeight);
}
BENCHMARK(BM_Fill_Memset);

void BM_Fill_SurfaceClear(benchmark::State& state) {
  auto dst = MakeImage(kWidth, kHeight, AlphaPattern::None, 2);
  for (auto _ : state) {
    dst->Clear(200, 100, 50);
    benchmark::ClobberMemory();
  }
  CountPixels(state, kWidth * kHeight);
}
BENCHMARK(BM_Fill_SurfaceClear);

void BM_Fill_SurfaceFillRect(benchmark::State& state) {
  auto dst = MakeImage(kWidth, kHeight, AlphaPattern::None, 2);
  for (auto _ : state) {
    dst->FillRect(0, 0, kWidth, kHeight, 200, 100, 50);
    benchmark::ClobberMemory();
  }
  CountPixels(state, kWidth * kHeight);
}
BENCHMARK(BM_Fill_SurfaceFillRect);

void BM_Fill_Pixman(benchmark::State& state) {
  auto dst = MakeImage(kWidth, kHeight, AlphaPattern::None, 2);
  auto* bits = static_cast<uint32_t*>(dst->Pixels());
  for (auto _ : state) {
    // pixman_fill takes its stride in 32-bit words, not bytes: 480 * 2 / 4 = 240. The colour must
    // already be packed to 16 bits.
    pixman_fill(bits, kWidth * 2 / 4, 16, 0, 0, kWidth, kHeight, Pack565(200, 100, 50));
    benchmark::ClobberMemory();
  }
  CountPixels(state, kWidth * kHeight);
}
BENCHMARK(BM_Fill_Pixman);

}  // namespace
