// The vector walk against the scalar reference over random draws: every
// pixel must come out the same.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <vector>

#include "engine/graphics/RotatedPlan.h"
#include "engine/graphics/RotationTables.h"
#include "engine/graphics/Surface.h"
#include "tests/graphics/SurfaceTestSupport.h"

namespace {

// Compares each faster walk with the scalar one over 3000 random draws. Each test first asks
// whether its walk can run and then hands it to ExpectSameAsScalar. That function makes a random
// picture with one of the Alpha kinds, plans the same draw onto two equal destinations, runs one
// walk on each and compares all pixels.
enum class Alpha { None, Random, Opaque, Sprite };

std::unique_ptr<Surface> Image(std::mt19937& random, int w, int h, Alpha alpha) {
  auto s = MakeSurface(w, h, kBlack, alpha == Alpha::None ? -1 : 255);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      SetPixel(*s, x, y, static_cast<uint16_t>(random()));
      if (alpha == Alpha::Random) SetAlpha(*s, x, y, static_cast<uint8_t>(random()));
      if (alpha == Alpha::Sprite) {
        // A disc with a soft rim, so coverage runs through every threshold.
        const int dx = 2 * x - w, dy = 2 * y - h, r = std::min(w, h);
        const int d = dx * dx + dy * dy;
        SetAlpha(*s, x, y, d < r * r / 2 ? 255 : d < r * r ? static_cast<uint8_t>(random()) : 0);
      }
    }
  }
  return s;
}

void ExpectSameAsScalar(void (*run)(const RotatedPlan&)) {
  RotationTables tables(nullptr, 3600);
  ASSERT_TRUE(tables.Build());
  // The fixed seed repeats the same draws on every run, so the trial number in a failure message
  // leads back to the same case.
  std::mt19937 random(20261218);
  const RotatedOp ops[] = {RotatedOp::Write, RotatedOp::Mask, RotatedOp::Add};
  int drawn = 0;
  for (int trial = 0; trial < 3000; ++trial) {
    // Mostly sprite sizes; now and then a wide one, for the long texel rows.
    const int widest = trial % 10 == 0 ? 300 : 70;
    const int w = 1 + static_cast<int>(random() % widest);
    const int h = 1 + static_cast<int>(random() % 70);
    const Alpha alpha = static_cast<Alpha>(random() % 4);
    auto src = Image(random, w, h, alpha);
    const int dw = 1 + static_cast<int>(random() % 90), dh = 1 + static_cast<int>(random() % 90);
    auto scalar = MakeSurface(dw, dh, kBlack, -1);
    for (int i = 0; i < dw * dh; ++i) {
      static_cast<uint16_t*>(scalar->Pixels())[i] = static_cast<uint16_t>(random());
    }
    auto vector = MakeSurface(dw, dh, kBlack, -1);
    std::copy_n(static_cast<uint16_t*>(scalar->Pixels()), dw * dh,
                static_cast<uint16_t*>(vector->Pixels()));
    // The centre may lie up to 8 pixels (2048 / 256) outside either edge, which brings in clipped
    // draws.
    const int x = static_cast<int>(random() % (dw * 256 + 4096)) - 2048;
    const int y = static_cast<int>(random() % (dh * 256 + 4096)) - 2048;
    // Up to two turns either way, so angles that need folding occur too.
    const int angle = static_cast<int>(random() % (4 * 92160)) - 2 * 92160;
    // Full size, the smallest scale that draws, a range of uneven ones, and powers of two from 2
    // to 256 times.
    const int scales[] = {65536, 4096, 4097 + static_cast<int>(random() % 300000),
                          1 << (17 + random() % 8)};
    const int scale = scales[random() % 4];
    RotatedPlan a, b;
    // A refused plan has nothing to compare and is not counted as drawn.
    if (!PlanRotated(tables, src.get(), scalar.get(), x, y, angle, scale, a)) continue;
    ASSERT_TRUE(PlanRotated(tables, src.get(), vector.get(), x, y, angle, scale, b));
    // Operation, offset and colour are set after planning and must be equal in both plans. The
    // offset is 0 or lies between -254 and 0.
    a.op = b.op = ops[random() % 3];
    a.offset = b.offset = random() % 2 ? 0 : -static_cast<int>(random() % 255);
    a.colour = b.colour = static_cast<uint16_t>(random());
    RunRotatedScalar(a);
    run(b);
    ASSERT_EQ(AllPixels(*vector), AllPixels(*scalar))
        << "trial " << trial << ": " << w << "x" << h << " alpha " << static_cast<int>(alpha)
        << " onto " << dw << "x" << dh << " at " << x << "," << y << " angle " << angle << " scale "
        << scale << " op " << static_cast<int>(a.op) << " offset " << a.offset;
    ++drawn;
  }
  // Guards against a pass in which nearly all the draws were refused.
  EXPECT_GT(drawn, 1000);
}

TEST(RotatedVector, SamePixelsAsTheScalarWalk) {
  if (!RotatedVectorAvailable()) GTEST_SKIP() << "no vector walk on this processor";
  ExpectSameAsScalar(RunRotatedVector);
}

TEST(RotatedVector, Avx512WalkGivesTheSamePixelsAsTheScalarWalk) {
  // Asked first, because running AVX-512 instructions on a processor without them would crash the
  // test program.
  if (!RotatedAvx512Available()) GTEST_SKIP() << "no AVX-512 walk on this processor";
  ExpectSameAsScalar(RunRotatedAvx512);
}

TEST(RotatedVector, Sse2WalkGivesTheSamePixelsAsTheScalarWalk) {
  if (!RotatedSse2Available()) GTEST_SKIP() << "no SSE2 walk in this build";
  ExpectSameAsScalar(RunRotatedSse2);
}

}  // namespace
