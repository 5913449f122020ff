// The campaign map's level points: "map_levels.txt" holds one point a line,
// in level order, as x and y in the map picture's pixels; the screen layout
// moves and scales them onto the back buffer as they are read.
#pragma once

#include <cstdint>

class File;

struct MapPoint {
  int32_t x, y;
};

// A growable block of points; it grows by one point at a time, as the file
// is read once and the lists stay short.
class MapPointList {
 public:
  MapPointList() = default;
  MapPointList(const MapPointList&) = delete;
  MapPointList& operator=(const MapPointList&) = delete;
  ~MapPointList();

  // False, with the list as it was, when memory runs out.
  bool Add(MapPoint point);
  void Clear();
  int Count() const { return count_; }
  // index must be below Count().
  const MapPoint& At(int index) const { return points_[index]; }

 private:
  MapPoint* points_ = nullptr;
  int count_ = 0;
  int capacity_ = 0;
};

// Where the file's pixels land on the screen: scaled, then moved.
struct MapPlacement {
  int32_t offsetX = 0, offsetY = 0;
  double scaleX = 1.0, scaleY = 1.0;

  // Products truncated toward zero, then clamped into the int32 range, so a
  // huge value in the file cannot overflow.
  MapPoint Place(int32_t x, int32_t y) const;
};

// The placement of a display type: the map picture centred on the screen
// (no offset without a picture: width and height below 1), 1.5 times the
// file's pixels on the 480-wide layouts and the wide layout's own offsets
// and scales.
MapPlacement MapPlacementFor(int displayType, int screenW, int screenH, int pictureW,
                             int pictureH);

// A tap selects a stage start closer than this, squared (about 316 pixels).
constexpr int64_t kMapTapReach = 100000;

// Among the stage starts (every stride-th point from 0) up to highest that
// the list holds, the first nearest to (px, py) within reach; 0 when none is.
int NearestStageStart(const MapPointList& points, int highest, int stride, int px, int py);

// Appends the file's points from its current position to its end. Lines with
// fewer than two values are skipped and text after the second is ignored.
// False only when memory runs out.
bool ReadMapLevels(File& file, const MapPlacement& placement, MapPointList& points);
