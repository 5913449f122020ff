/*
 * Turns text lines of two numbers into screen points and finds the stage start nearest to a tap.
 * ReadMapLevels sends each parsed pair through the MapPlacement that MapPlacementFor chose and
 * appends the result to a MapPointList, which NearestStageStart searches later. Points are stored
 * already placed, so taps are compared in screen pixels, and a change of layout needs the file
 * read again.
 */
#include "game/frontend/MapLevels.h"

#include <cstring>

#include "engine/base/EngineAlloc.h"
#include "engine/io/TextReader.h"
#include "game/core/LayoutMetrics.h"

namespace {

constexpr int kGrowthStep = 1;

int32_t ClampToInt32(double value) {
  if (!(value > -2147483648.0)) return INT32_MIN;  // also NaN
  if (value >= 2147483647.0) return INT32_MAX;
  return static_cast<int32_t>(value);
}

int32_t ClampedSum(int64_t a, int64_t b) {
  const int64_t sum = a + b;
  return sum < INT32_MIN ? INT32_MIN : sum > INT32_MAX ? INT32_MAX : static_cast<int32_t>(sum);
}

// A capped difference squared is at most 2^60, so the sum of two is at most 2^61 and fits in
// int64.
constexpr int64_t kDifferenceCap = int64_t{1} << 30;

int64_t CapDifference(int64_t d) {
  return d > kDifferenceCap ? kDifferenceCap : d < -kDifferenceCap ? -kDifferenceCap : d;
}

}  // namespace

MapPointList::~MapPointList() { Clear(); }

// The old block is freed only once the larger one is filled, so a failed allocation loses no
// points.
bool MapPointList::Add(MapPoint point) {
  if (count_ == capacity_) {
    const int grown = capacity_ + kGrowthStep;
    auto* block = static_cast<MapPoint*>(EngineAlloc(sizeof(MapPoint) * grown));
    if (!block) return false;
    if (count_ > 0) std::memcpy(block, points_, sizeof(MapPoint) * count_);
    EngineFree(points_);
    points_ = block;
    capacity_ = grown;
  }
  points_[count_++] = point;
  return true;
}

// Nulling the pointer and both counts makes a second Clear harmless and lets Add start afresh.
void MapPointList::Clear() {
  EngineFree(points_);
  points_ = nullptr;
  count_ = capacity_ = 0;
}

// On the wide layout (100, 100) becomes (125 + 36, 120 - 39), that is (161, 81).
MapPoint MapPlacement::Place(int32_t x, int32_t y) const {
  return MapPoint{ClampedSum(ClampToInt32(x * scaleX), offsetX),
                  ClampedSum(ClampToInt32(y * scaleY), offsetY)};
}

MapPlacement MapPlacementFor(int displayType, int screenW, int screenH, int pictureW,
                             int pictureH) {
  MapPlacement placement;
  if (pictureW > 0 && pictureH > 0) {
    // A picture larger than the screen gives a negative offset: (240 - 320) >> 1 is -40.
    placement.offsetX = (screenW - pictureW) >> 1;
    placement.offsetY = (screenH - pictureH) >> 1;
  }
  switch (displayType) {
    case DisplayTypes::k480x640:
    case DisplayTypes::k480x800:
      placement.scaleX = placement.scaleY = 1.5;
      break;
    case DisplayTypes::kWide:
      placement.offsetX = 36;
      placement.offsetY = -39;
      placement.scaleX = 1.25;
      placement.scaleY = 1.2;
      break;
    default: break;
  }
  return placement;
}

int NearestStageStart(const MapPointList& points, int highest, int stride, int px, int py) {
  // A stride of 0 would keep the loop below on one point for ever.
  if (stride < 1) return 0;
  int best = 0;
  int64_t bestDistance = kMapTapReach;
  // Only points the file has: a short file leaves the later stages unplaced.
  for (int i = 0; i <= highest && i < points.Count(); i += stride) {
    const MapPoint& point = points.At(i);
    // In 64 bits: points far off the screen square past the int32 range.
    // Differences are capped far beyond reach, so two squares still fit.
    const int64_t dx = CapDifference(static_cast<int64_t>(px) - point.x);
    const int64_t dy = CapDifference(static_cast<int64_t>(py) - point.y);
    const int64_t distance = dx * dx + dy * dy;
    // Strictly less, so the earlier of two equally near starts wins.
    if (distance < bestDistance) {
      bestDistance = distance;
      best = i;
    }
  }
  return best;
}

bool ReadMapLevels(File& file, const MapPlacement& placement, MapPointList& points) {
  ShortString line;
  ShortString values[2];
  while (ReadToken(file, &line)) {
    int count = 0;
    SplitValues(line, 2, values, &count);
    if (count < 2) continue;
    if (!points.Add(placement.Place(ParseInt(values[0]), ParseInt(values[1])))) return false;
  }
  return true;
}
