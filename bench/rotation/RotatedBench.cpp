// A 64 x 64 sprite drawn turned through 36 angles per iteration, at several
// scales, into a 480 x 800 RGB565 back buffer; beside it pixman's bilinear
// transformed composite of the same sprite (its alpha plane as the mask) over
// the same destination boxes. Mpix/s counts the pixels of those boxes, the
// same for every entry.
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "engine/graphics/RotatedBlit.h"
#include "engine/graphics/RotatedPlan.h"
#include "engine/graphics/RotationTables.h"
#include "engine/graphics/Surface.h"

namespace {

constexpr int kScreenWidth = 480;
constexpr int kScreenHeight = 800;
constexpr int kSprite = 64;
constexpr int kAngles = 36;

enum class Kind { Plain, Opaque, Translucent, Mask, Additive };

// The fixed seed gives the same texels on every run, so timings of different runs compare like
// with like. Without alpha the plane is freed, which leaves the surface fully opaque.
std::unique_ptr<Surface> MakeSprite(bool withAlpha) {
  auto s = std::make_unique<Surface>(nullptr);
  s->Create(kSprite, kSprite);
  std::mt19937 random(7);
  auto* pixels = static_cast<uint16_t*>(s->Pixels());
  for (int i = 0; i < kSprite * kSprite; ++i) pixels[i] = static_cast<uint16_t>(random());
  if (!withAlpha) {
    s->FreeAlpha();
    return s;
  }
  // A 56-pixel disc with a 4-pixel soft rim, transparent around it.
  for (int y = 0; y < kSprite; ++y) {
    for (int x = 0; x < kSprite; ++x) {
      // Doubled coordinates put the centre between pixels 31 and 32 and keep the distance whole,
      // so 48 and 56 stand for radii of 24 and 28 pixels. The rim's divisor is 56 * 56 - 48 * 48 =
      // 832. Pixel (57, 37) has dx 51, dy 11 and d 2722, hence alpha 414 * 255 / 832 = 126.
      const int dx = 2 * x + 1 - kSprite, dy = 2 * y + 1 - kSprite, d = dx * dx + dy * dy;
      s->Alpha()[y * kSprite + x] = d < 48 * 48   ? 255
                                    : d < 56 * 56 ? static_cast<uint8_t>((56 * 56 - d) * 255 / 832)
                                                  : 0;
    }
  }
  return s;
}

std::unique_ptr<Surface> MakeScreen() {
  auto s = std::make_unique<Surface>(nullptr);
  s->Create(kScreenWidth, kScreenHeight);
  s->FreeAlpha();
  std::mt19937 random(3);
  auto* pixels = static_cast<uint16_t*>(s->Pixels());
  for (int i = 0; i < kScreenWidth * kScreenHeight; ++i) {
    pixels[i] = static_cast<uint16_t>(random());
  }
  return s;
}

int AngleAt(int i) { return i * 92160 / kAngles + 123; }

// Sprite, target and prepared plans for one scale. The surfaces are initialised before the
// constructor's body runs, since planning needs both, and they must outlive the plans, which refer
// to their pixels.
struct Draws {
  RotationTables tables{nullptr, 3600};
  std::unique_ptr<Surface> sprite;
  std::unique_ptr<Surface> screen = MakeScreen();
  std::vector<RotatedPlan> plans;
  long pixels = 0;
  // The centre of the screen in 1/256 pixel: 480 * 128 = 240 * 256.
  const int x = kScreenWidth * 128, y = kScreenHeight * 128;

  Draws(bool withAlpha, int scale) : sprite(MakeSprite(withAlpha)) {
    tables.Build();
    for (int i = 0; i < kAngles; ++i) {
      RotatedPlan p;
      // An angle that yields no plan is left out of the pixel count as well.
      if (!PlanRotated(tables, sprite.get(), screen.get(), x, y, AngleAt(i), scale, p)) continue;
      if (!withAlpha) p.alpha = nullptr;
      plans.push_back(p);
      // First and last are both inclusive, hence the + 1: columns 208 to 271 make 64.
      pixels += static_cast<long>(p.lastCol - p.firstCol + 1) * (p.lastRow - p.firstRow + 1);
    }
  }
};

// Takes the pixels of one iteration, multiplies by the iterations run and lets kIsRate divide by
// the elapsed time. 200000 pixels over 500 iterations are 100 Mpix; in 2 seconds that reports 50.
void Count(benchmark::State& state, long pixels) {
  state.counters["Mpix/s"] = benchmark::Counter(
      static_cast<double>(pixels) * static_cast<double>(state.iterations()) / 1e6,
      benchmark::Counter::kIsRate);
}

// Times the complete draw calls, which start from angle and scale each time. The scalar, AVX2 and
// SSE2 entries below run plans prepared before the loop, so their times leave the planning out.
void BM_Rotated(benchmark::State& state, Kind kind) {
  const int scale = static_cast<int>(state.range(0));
  Draws d(kind != Kind::Opaque, scale);
  for (auto _ : state) {
    for (int i = 0; i < kAngles; ++i) {
      const int angle = AngleAt(i);
      switch (kind) {
        // These two share a call and differ in the sprite: Opaque is built without an alpha plane.
        case Kind::Plain:
        case Kind::Opaque:
          d.tables.DrawRotated(d.sprite.get(), d.screen.get(), d.x, d.y, angle, scale);
          break;
        case Kind::Translucent:
          d.tables.DrawRotatedTranslucent(d.sprite.get(), d.screen.get(), d.x, d.y, angle, scale,
                                          -100);
          break;
        case Kind::Mask:
          d.tables.DrawRotatedMask(d.sprite.get(), d.screen.get(), d.x, d.y, angle, scale, 255, 200,
                                   40, -30);
          break;
        case Kind::Additive:
          d.tables.DrawRotatedAdditive(d.sprite.get(), d.screen.get(), d.x, d.y, angle, scale, 0, 0,
                                       0, -60);
          break;
      }
    }
    // Makes the compiler treat the pixels written as observed, so it can't drop the drawing.
    benchmark::ClobberMemory();
  }
  Count(state, d.pixels);
}

// The reference the vector walk is held to.
void BM_Rotated_Scalar(benchmark::State& state) {
  Draws d(true, static_cast<int>(state.range(0)));
  for (auto _ : state) {
    for (const RotatedPlan& p : d.plans) RunRotatedScalar(p);
    benchmark::ClobberMemory();
  }
  Count(state, d.pixels);
}

// The walk of processors with AVX2 but without AVX-512.
void BM_Rotated_Avx2(benchmark::State& state) {
  Draws d(true, static_cast<int>(state.range(0)));
  for (auto _ : state) {
    for (const RotatedPlan& p : d.plans) RunRotatedVector(p);
    benchmark::ClobberMemory();
  }
  Count(state, d.pixels);
}

// The walk of processors without AVX2.
void BM_Rotated_Sse2(benchmark::State& state) {
  Draws d(true, static_cast<int>(state.range(0)));
  for (auto _ : state) {
    for (const RotatedPlan& p : d.plans) RunRotatedSse2(p);
    benchmark::ClobberMemory();
  }
  Count(state, d.pixels);
}

void BM_Rotated_Pixman(benchmark::State& state) {
  const int scale = static_cast<int>(state.range(0));
  Draws d(true, scale);
  // The images wrap the surfaces' own memory without copying it, so d has to outlive them. Strides
  // are in bytes and must be multiples of four: 128 for the colours, 64 for the alpha plane.
  pixman_image_t* src = pixman_image_create_bits(
      PIXMAN_r5g6b5, kSprite, kSprite, static_cast<uint32_t*>(d.sprite->Pixels()), kSprite * 2);
  pixman_image_t* mask = pixman_image_create_bits(
      PIXMAN_a8, kSprite, kSprite, reinterpret_cast<uint32_t*>(d.sprite->Alpha()), kSprite);
  pixman_image_t* dst =
      pixman_image_create_bits(PIXMAN_r5g6b5, kScreenWidth, kScreenHeight,
                               static_cast<uint32_t*>(d.screen->Pixels()), kScreenWidth * 2);
  pixman_image_set_filter(src, PIXMAN_FILTER_BILINEAR, nullptr, 0);
  pixman_image_set_filter(mask, PIXMAN_FILTER_BILINEAR, nullptr, 0);
  // Destination to source: turn back about the centre, divide by the scale.
  std::vector<pixman_transform_t> transforms;
  for (int i = 0; i < kAngles; ++i) {
    // Since this maps destination to source, the factor is the inverse of the scale: 131072,
    // double size, gives 0.5, half a source pixel per screen pixel.
    const double t = AngleAt(i) / 256.0 * M_PI / 180.0, k = 65536.0 / scale;
    const double c = std::cos(t) * k, s = std::sin(t) * k;
    const double cx = d.x / 256.0, cy = d.y / 256.0;
    // The last column pins the centres together: at (cx, cy) the rotated terms cancel and 32
    // remains on both axes, the middle of the sprite.
    pixman_f_transform_t f = {{{c, s, kSprite / 2.0 - c * cx - s * cy},
                               {-s, c, kSprite / 2.0 + s * cx - c * cy},
                               {0, 0, 1}}};
    pixman_transform_t m;
    pixman_transform_from_pixman_f_transform(&m, &f);
    transforms.push_back(m);
  }
  for (auto _ : state) {
    // Plan i and transform i describe the same angle as long as every angle produced a plan.
    for (size_t i = 0; i < d.plans.size(); ++i) {
      const RotatedPlan& p = d.plans[i];
      pixman_image_set_transform(src, &transforms[i]);
      // The mask needs the same transform as the colours, or the disc's edge would no longer
      // follow the picture.
      pixman_image_set_transform(mask, &transforms[i]);
      const int w = p.lastCol - p.firstCol + 1, h = p.lastRow - p.firstRow + 1;
      // Source and mask origins repeat the destination origin because the transform expects
      // absolute screen coordinates. With zeros there, each box would sample from the wrong place.
      pixman_image_composite32(PIXMAN_OP_OVER, src, mask, dst, p.firstCol, p.firstRow, p.firstCol,
                               p.firstRow, p.firstCol, p.firstRow, w, h);
    }
    benchmark::ClobberMemory();
  }
  pixman_image_unref(src);
  pixman_image_unref(mask);
  pixman_image_unref(dst);
  Count(state, d.pixels);
}

// Scales: unchanged, half, double, and one that is not a power of two.
#define BRASTLE_SCALES Arg(65536)->Arg(32768)->Arg(131072)->Arg(98304)

// The captured word becomes part of the name and the scale arrives as state.range(0), as in
// BM_Rotated/alpha/65536.
BENCHMARK_CAPTURE(BM_Rotated, alpha, Kind::Plain)->BRASTLE_SCALES;
BENCHMARK_CAPTURE(BM_Rotated, opaque, Kind::Opaque)->BRASTLE_SCALES;
BENCHMARK_CAPTURE(BM_Rotated, translucent, Kind::Translucent)->BRASTLE_SCALES;
BENCHMARK_CAPTURE(BM_Rotated, mask, Kind::Mask)->BRASTLE_SCALES;
BENCHMARK_CAPTURE(BM_Rotated, additive, Kind::Additive)->BRASTLE_SCALES;
BENCHMARK(BM_Rotated_Scalar)->BRASTLE_SCALES;
BENCHMARK(BM_Rotated_Avx2)->BRASTLE_SCALES;
BENCHMARK(BM_Rotated_Sse2)->BRASTLE_SCALES;
BENCHMARK(BM_Rotated_Pixman)->BRASTLE_SCALES;

}  // namespace
