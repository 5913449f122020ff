/*
 * Finds a direction with integers alone: the ratio of the smaller to the larger component picks an
 * angle of 0 to 45 from a table, and the signs and the longer axis unfold it to the full circle.
 * Each table belongs with its divisor.
 */
#include "engine/base/Angles.h"

#include <cstdint>

namespace {

constexpr int kCoarseTable[21] = {0,  3,  6,  8,  11, 14, 17, 19, 22, 24, 26,
                                  29, 31, 33, 35, 37, 38, 40, 42, 43, 45};
constexpr int kFineTable[41] = {0,  1,  3,  4,  6,  7,  8,  9,  11, 12, 14, 15, 17, 18,
                                19, 20, 22, 23, 24, 25, 26, 27, 29, 30, 31, 32, 33, 34,
                                35, 36, 37, 38, 38, 39, 40, 41, 42, 42, 43, 44, 45};

// indexDivisor 64 gives 0..20 for the coarse table, 32 gives 0..40.
int Angle(int x, int y, const int* table, int indexDivisor) {
  // Leaving here on x = 0 also guarantees a non-zero divisor below.
  if (x == 0) return y > 0 ? 90 : 270;
  // 64 bits: |INT_MIN| and ratio x 256 both fit.
  int64_t a = x < 0 ? -int64_t{x} : int64_t{x};
  int64_t b = y < 0 ? -int64_t{y} : int64_t{y};
  bool xLarger = a >= b;
  int64_t larger = xLarger ? a : b;
  int64_t smaller = xLarger ? b : a;
  // For (30, 40) the ratio is 192, coarse index 15 gives 37, and the answer is 90 - 37 = 53.
  int64_t ratio = smaller * 256 / larger;
  int t = table[ratio * 5 / indexDivisor];
  if (x > 0 && y > 0) return xLarger ? t : 90 - t;
  if (x > 0) return xLarger ? 360 - t : 270 + t;
  if (y > 0) return xLarger ? 180 - t : 90 + t;
  return xLarger ? 180 + t : 270 - t;
}

}  // namespace

int AngleFromVector(int x, int y) { return Angle(x, y, kCoarseTable, 64); }

int AngleFromVectorFine(int x, int y) { return Angle(x, y, kFineTable, 32); }
