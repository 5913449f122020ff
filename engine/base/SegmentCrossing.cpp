/*
 * Rejects a line outside the segment's range, then computes the crossing coordinate and checks it
 * against the span. The horizontal test is the vertical one with x and y exchanged.
 */
#include "engine/base/SegmentCrossing.h"

#include <algorithm>
#include <cstdint>

namespace {

// Works along the line's axis "u" with the crossing coordinate "v": the
// vertical case passes x as u, the horizontal case passes y.
bool Crosses(int64_t u1, int64_t v1, int64_t u2, int64_t v2, int64_t lineU, int64_t spanA,
             int64_t spanB, int* crossing) {
  int64_t spanLow = std::min(spanA, spanB), spanHigh = std::max(spanA, spanB);
  if (lineU < std::min(u1, u2) || lineU > std::max(u1, u2)) return false;
  int64_t v;
  // A segment parallel to the line has no slope to divide by, so the overlap of the two ranges
  // decides.
  if (u1 == u2) {
    int64_t low = std::max(std::min(v1, v2), spanLow);
    int64_t high = std::min(std::max(v1, v2), spanHigh);
    if (low > high) return false;
    v = std::clamp(v1, low, high);
  } else if (lineU == u2) {
    // The truncated slope could miss the end point: (0,0)-(3,1) has slope 85, and 85 * 3 / 256
    // gives 0 instead of 1.
    v = v2;
  } else {
    int64_t slope = (v2 - v1) * 256 / (u2 - u1);  // 8.8
    // For (0,0)-(4,10) at 2 the slope is 640, and 640 * 2 / 256 gives 5.
    v = v1 + slope * (lineU - u1) / 256;
  }
  if (v < spanLow || v > spanHigh) return false;
  if (crossing) *crossing = static_cast<int>(v);
  return true;
}

}  // namespace

bool SegmentCrossesVertical(int x1, int y1, int x2, int y2, int lineX, int top, int bottom,
                            int* crossY) {
  return Crosses(x1, y1, x2, y2, lineX, top, bottom, crossY);
}

bool SegmentCrossesHorizontal(int x1, int y1, int x2, int y2, int lineY, int left, int right,
                              int* crossX) {
  return Crosses(y1, x1, y2, x2, lineY, left, right, crossX);
}
