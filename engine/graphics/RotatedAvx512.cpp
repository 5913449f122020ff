// The AVX-512 form of the rotated draws' vector walk (RotatedWalk.inc): the
// same 256-bit steps as the AVX2 form, but with 32 vector registers the
// block's taps, weights and masks stay in registers. Only this file's
// functions are compiled for AVX-512 (F, BW and VL), and they run only where
// the processor reports it.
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

#define BRASTLE_ROTATED_AVX512 1

#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2,avx512f,avx512bw,avx512vl"))), \
                             apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx2,avx512f,avx512bw,avx512vl")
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

bool RotatedAvx512Available() {
#if defined(BRASTLE_ROTATED_AVX512)
  return RowKernelsHaveAvx512();
#else
  return false;
#endif
}

void RunRotatedAvx512(const RotatedPlan& p) {
#if defined(BRASTLE_ROTATED_AVX512)
  if (RotatedAvx512Available() && RotatedFitsInLanes(p)) {
    const RotatedTexelSource source(p, BuildTexels);
    if (const uint64_t* texels = source.Texels()) {
      Walk(p, texels, source.Content());
      return;
    }
  }
#endif
  RunRotatedVector(p);
}
