// libFuzzer target for the map block reader. The cells are filled with a
// pattern first: a failed read must leave it whole. A block that reads is
// written back and read into a second map, which must hold the same cells.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "engine/base/EngineAlloc.h"
#include "engine/io/MemoryFile.h"
#include "game/core/GroundMap.h"

namespace {

constexpr int kCells = GroundMap::kMaxTiles * GroundMap::kMaxTiles;

void FillPattern(GroundMap& map) {
  for (int i = 0; i < kCells; ++i) map.Cells()[i] = static_cast<TileCell>(i * 7);
}

bool HoldsPattern(const GroundMap& map) {
  for (int i = 0; i < kCells; ++i) {
    if (map.Cells()[i] != static_cast<TileCell>(i * 7)) return false;
  }
  return true;
}

// A map whose cells exist before the first read.
bool Prepare(GroundMap& map) {
  static const uint8_t kOneCell[14] = {1, 0, 0, 0, 1, 0, 0, 0, 40, 0, 0, 0, 0, 0};
  MemoryFile file;
  void* block = EngineAlloc(sizeof kOneCell);
  if (!block) return false;
  std::memcpy(block, kOneCell, sizeof kOneCell);
  file.AdoptBuffer(block, sizeof kOneCell);
  return map.Read(file) == sizeof kOneCell;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 16)) return 0;
  GroundMap map(nullptr);
  if (!Prepare(map)) return 0;
  FillPattern(map);
  MemoryFile in;
  void* block = EngineAlloc(size > 0 ? size : 1);
  if (!block) return 0;
  if (size > 0) std::memcpy(block, data, size);
  in.AdoptBuffer(block, static_cast<int32_t>(size));
  int32_t read = map.Read(in);
  if (read < 0) {
    if (!HoldsPattern(map) || map.Columns() != 1 || map.Rows() != 1) std::abort();
    return 0;
  }
  if (read != 12 + 2 * map.Columns() * map.Rows() || read > static_cast<int32_t>(size)) {
    std::abort();
  }

  MemoryFile out;
  if (!out.Allocate(12 + 2 * kCells)) return 0;
  if (map.Write(out) != read) std::abort();
  GroundMap again(nullptr);
  if (!Prepare(again) || !out.Seek(0, kSeekBegin)) return 0;
  if (again.Read(out) != read) std::abort();
  for (int r = 0; r < map.Rows(); ++r) {
    for (int c = 0; c < map.Columns(); ++c) {
      int i = r * GroundMap::kMaxTiles + c;
      if (again.Cells()[i] != map.Cells()[i]) std::abort();
    }
  }
  return 0;
}
