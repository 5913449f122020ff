// libFuzzer target for "map_levels.txt": the input is read as the map file
// under each layout's placement, then tapped at the screen's corners and
// centre and at every point read, so the search meets whatever values the
// reader let through.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "engine/base/EngineAlloc.h"
#include "engine/io/MemoryFile.h"
#include "game/core/LayoutMetrics.h"
#include "game/frontend/MapLevels.h"

namespace {

struct Layout {
  int displayType, width, height, pictureW, pictureH;
};

constexpr Layout kLayouts[] = {
    {DisplayTypes::k240x320, 240, 320, 320, 320},
    {DisplayTypes::k480x800, 480, 800, 480, 480},
    {DisplayTypes::kWide, 480, 320, 480, 320},
    {DisplayTypes::k240x240, 240, 240, 0, 0},
};

constexpr int kStride = 8;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 20)) return 0;
  for (const Layout& layout : kLayouts) {
    MemoryFile file;
    void* block = EngineAlloc(size + 1);
    if (!block) return 0;
    if (size > 0) std::memcpy(block, data, size);
    file.AdoptBuffer(block, static_cast<int32_t>(size));
    const MapPlacement placement = MapPlacementFor(layout.displayType, layout.width, layout.height,
                                                   layout.pictureW, layout.pictureH);
    MapPointList points;
    if (!ReadMapLevels(file, placement, points)) std::abort();  // only memory can fail
    const int taps[][2] = {{0, 0}, {layout.width, layout.height}, {layout.width / 2, layout.height / 2}};
    for (int highest : {0, 79, 1 << 30}) {
      for (const auto& tap : taps) {
        const int index = NearestStageStart(points, highest, kStride, tap[0], tap[1]);
        if (index != 0 && (index >= points.Count() || index > highest || index % kStride)) std::abort();
      }
      for (int i = 0; i < points.Count(); ++i) {
        const int index = NearestStageStart(points, highest, kStride, points.At(i).x, points.At(i).y);
        if (index < 0 || (index > 0 && index >= points.Count())) std::abort();
      }
    }
  }
  return 0;
}
