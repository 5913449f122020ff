/*
 * Provides 16.16 vector arithmetic and a table of random flight directions for explosion debris,
 * shared by the whole program. Fill must run before Next or At is of use; it builds each entry by
 * drawing a vector, normalizing it and scaling it to the debris speed. Next then deals the entries
 * out in turn.
 */
#include "game/battlefield/ExplosionVectors.h"

#include <cmath>

#include "game/battlefield/ObjectMetrics.h"
#include "game/core/FixedPoint.h"
#include "game/core/GameApp.h"

namespace {

constexpr int32_t kSquareLimit = 181 << 16;  // beyond it x*x + y*y overflows 16.16
constexpr int kLongScale = 128;
constexpr int kSpread = 50;
constexpr int kSpeed = 2;

// Next moves the index before it reads, so entry 0 comes up last in a round.
struct DebrisTable {
  FixedVector entries[DebrisDirections::kCount];
  bool filled = false;
  int index = 0;
};

DebrisTable& Table() {
  static DebrisTable table;
  return table;
}

int32_t SquareRootOfSquares(int32_t x, int32_t y) {
  return FixedSqrt(WrapToInt32(static_cast<int64_t>(FixedProduct(x, x)) + FixedProduct(y, y)));
}

}  // namespace

// A negative input gives NaN and so 0. Otherwise the root is rounded to the nearest step: 131072
// (2.0) gives 92682, about 1.41421.
int32_t FixedSqrt(int32_t q) {
  double root = std::sqrt(q / 65536.0) * 65536.0;
  if (std::isnan(root)) return 0;
  root = root >= 0 ? root + 0.5 : root - 0.5;
  return root >= 2147483647.0 ? 0x7FFFFFFF : static_cast<int32_t>(root);
}

int32_t VectorLength(const FixedVector& v) {
  const int64_t a = FixedAbs(v.x), b = FixedAbs(v.y);
  // Testing the sum is enough, as x*x + y*y is never more than its square, and 181 squared is
  // 32761, under the 32768 limit. Longer vectors are measured at 1/128 size: (300, 400) becomes
  // (2.34375, 3.125) with length 3.90625, and times 128 that is 500.
  if (a + b <= kSquareLimit) return SquareRootOfSquares(v.x, v.y);
  return WrapToInt32(static_cast<int64_t>(SquareRootOfSquares(v.x / kLongScale, v.y / kLongScale)) *
                     kLongScale);
}

void VectorNormalize(FixedVector& v) { VectorDivideByLength(v, VectorLength(v)); }

void VectorDivideByLength(FixedVector& v, int32_t length) {
  // The quotient keeps 12 bits of fraction: (x << 4) / (length >> 8), << 4.
  // A length under 1/256 pixel leaves no divisor, and the vector stays.
  const int64_t divisor = length >> 8;
  if (divisor <= 0) return;
  // For x 3.0 and length 5.0 this is 3145728 / 1280 = 2457, times 16 = 39312, or about 0.59985.
  v.x = WrapToInt32(WrapToInt32(static_cast<int64_t>(v.x) * 16) / divisor * 16);
  v.y = WrapToInt32(WrapToInt32(static_cast<int64_t>(v.y) * 16) / divisor * 16);
}

void VectorScale(FixedVector& v, int32_t s) {
  v.x = FixedProduct(v.x, s);
  v.y = FixedProduct(v.y, s);
}

void DebrisDirections::Fill(GameApp* app) {
  DebrisTable& table = Table();
  // The first application to arrive fixes the table for the rest of the program.
  if (table.filled || !app) return;
  const int spread = MetricOf(app, Metric::kDebrisSpread, kSpread);
  const int speed = MetricOf(app, Metric::kDebrisSpeed, kSpeed);
  for (FixedVector& entry : table.entries) {
    // Starting at the spread makes each loop draw at least once. That value would give a zero
    // component, so it is drawn again and no piece flies straight along an axis.
    int c = spread, d = spread;
    while (c == spread) c = app->Random(2 * spread);
    while (d == spread) d = app->Random(2 * spread);
    // With a spread of 50, draws of 80 and 10 give (30, -40), which normalizes to about (0.6,
    // -0.8) and at speed 2 becomes about (1.2, -1.6) pixels per update.
    entry = {(c - spread) * 65536, (d - spread) * 65536};
    VectorNormalize(entry);
    VectorScale(entry, speed * 65536);
  }
  table.filled = true;
}

int DebrisDirections::LastIndex() { return Table().index; }

bool DebrisDirections::Filled() { return Table().filled; }

FixedVector DebrisDirections::Next() {
  DebrisTable& table = Table();
  table.index = (table.index + 1) % kCount;
  return table.entries[table.index];
}

// Adding kCount after the first remainder brings negative indexes into range, so -1 reads the last
// entry.
FixedVector DebrisDirections::At(int index) { return Table().entries[((index % kCount) + kCount) % kCount]; }
