// Writes the seeds of fuzz_groundmap into the folder named last on the
// command line: a full 40 x 40 map, a narrow stride, a small map and near
// misses of it (41 columns, a stride past the map, cells cut short).
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/common/SeedFiles.h"

namespace {

std::vector<uint8_t> Block(int32_t columns, int32_t rows, int32_t stride, int cells) {
  std::vector<uint8_t> bytes;
  auto put = [&bytes](uint32_t value, int width) {
    for (int i = 0; i < width; ++i) bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
  };
  put(static_cast<uint32_t>(columns), 4);
  put(static_cast<uint32_t>(rows), 4);
  put(static_cast<uint32_t>(stride), 4);
  for (int i = 0; i < cells; ++i) put(static_cast<uint32_t>(100 + i % 70), 2);
  return bytes;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 1;
  std::string folder = argv[argc - 1];
  if (!seedfiles::MakeFolder(folder)) return 1;
  bool ok = seedfiles::Write(folder, "full.map", Block(40, 40, 40, 1600)) &&
            seedfiles::Write(folder, "narrow_stride.map", Block(3, 4, 3, 12)) &&
            seedfiles::Write(folder, "small.map", Block(5, 3, 40, 15)) &&
            seedfiles::Write(folder, "wide.map", Block(41, 1, 41, 41)) &&
            seedfiles::Write(folder, "stride_past.map", Block(40, 40, 41, 1600)) &&
            seedfiles::Write(folder, "short.map", Block(5, 3, 40, 14));
  return ok ? 0 : 1;
}
