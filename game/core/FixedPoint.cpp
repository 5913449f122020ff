/*
 * Keeps 16.16 results within 32 bits; 1.0 / 0.5 is 1048576 / 128 = 8192, times 16, or 2.0.
 */
#include "game/core/FixedPoint.h"

void Fixed::MultiplyAssign(int32_t& a, int32_t b) { a = FixedProduct(a, b); }

int32_t Fixed::Divide(int32_t a, int32_t b) {
  const int64_t divisor = b >> 8;
  if (divisor == 0) return 0;
  const int64_t quotient =
      (static_cast<int64_t>(WrapToInt32(static_cast<int64_t>(a) * 16))) / divisor;
  return WrapToInt32(quotient * 16);
}
