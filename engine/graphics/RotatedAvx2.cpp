// The AVX2 form of the rotated draws' vector walk (RotatedWalk.inc). Only
// this file's functions are compiled for AVX2, and they run only where the
// processor reports it.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>

#include "engine/graphics/RotatedLanes.h"
#include "engine/graphics/RotatedPixel.h"
#include "engine/graphics/RotatedPlan.h"
#include "engine/graphics/RowKernels.h"

#if defined(__SSE2__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>

#define BRASTLE_ROTATED_AVX2 1

#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx2")
#endif

namespace {

#include "engine/graphics/RotatedWalk.inc"

}  // namespace

#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif

#endif

bool RotatedVectorAvailable() {
#if defined(BRASTLE_ROTATED_AVX2)
  return RowKernelsHaveAvx2();
#else
  return false;
#endif
}

void RunRotatedVector(const RotatedPlan& p) {
#if defined(BRASTLE_ROTATED_AVX2)
  if (RotatedVectorAvailable() && RotatedFitsInLanes(p)) {
    const RotatedTexelSource source(p, BuildTexels);
    if (const uint64_t* texels = source.Texels()) {
      Walk(p, texels, source.Content());
      return;
    }
  }
#endif
  RunRotatedScalar(p);
}
