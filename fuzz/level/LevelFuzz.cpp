// libFuzzer target for the level reader (GameApp::ReadLevelBody) over a
// memory file, with the battlefield's classes. A level that reads is written
// back; that image must read again, and written once more give the same
// bytes. The first write may differ from the input and from the second:
// snapping, short extras, pad counts written as five, titles with zero bytes
// and a tank listed among the statics (written with the movables, snapped on
// the next read) settle after one pass.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "fuzz/level/LevelFuzzApp.h"

namespace {

constexpr int32_t kImageBytes = 1 << 20;

bool ReadAndWrite(GameApp& app, const uint8_t* data, size_t size, std::vector<uint8_t>& image) {
  MemoryFile in;
  if (!levelfuzz::Fill(in, data, size) || !app.ReadLevelBody(in, true)) return false;
  MemoryFile out;
  if (!out.Allocate(kImageBytes) || !app.WriteLevel(out)) std::abort();
  image = levelfuzz::Written(out);
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 16)) return 0;
  GameApp& app = levelfuzz::App();
  std::vector<uint8_t> first, second, third;
  if (ReadAndWrite(app, data, size, first)) {
    if (!ReadAndWrite(app, first.data(), first.size(), second)) std::abort();
    if (!ReadAndWrite(app, second.data(), second.size(), third) || third != second) std::abort();
  }
  app.ClearWorld();
  return 0;
}
