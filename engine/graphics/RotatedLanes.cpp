#include "engine/graphics/RotatedLanes.h"

#include <initializer_list>
#include <memory>
#include <new>

uint64_t* RotatedTexelBuffer(size_t count) {
  thread_local std::unique_ptr<uint64_t[]> buffer;
  thread_local size_t capacity = 0;
  if (capacity < count) {
    buffer.reset(new (std::nothrow) uint64_t[count]);
    capacity = buffer ? count : 0;
  }
  return buffer.get();
}

// The source points are linear in column and row, so the four corners of the
// box bound them all.
bool RotatedFitsInLanes(const RotatedPlan& p) {
  if (p.width + 2 > 32767 || p.height + 1 > 32767) return false;
  constexpr int64_t kLimit = int64_t{1} << 30;
  const int64_t cols = p.lastCol - p.firstCol, rows = p.lastRow - p.firstRow;
  if (p.du * 16 >= kLimit || p.du * 16 <= -kLimit || p.dv * 16 >= kLimit || p.dv * 16 <= -kLimit) {
    return false;
  }
  for (int64_t i : {int64_t{0}, cols}) {
    for (int64_t j : {int64_t{0}, rows}) {
      const int64_t u = p.u + i * p.du + j * p.duRow, v = p.v + i * p.dv + j * p.dvRow;
      if (u >= kLimit || u <= -kLimit || v >= kLimit || v <= -kLimit) return false;
    }
  }
  return true;
}
