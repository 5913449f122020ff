// libFuzzer target for the resume reader (the level image, the counters and
// every object's runtime state) over a memory file. A resume that reads is
// written back; that image must read again to the same level number, and
// written once more give the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "fuzz/level/LevelFuzzApp.h"
#include "game/core/LevelImage.h"

namespace {

constexpr int32_t kImageBytes = 1 << 20;

bool ReadAndWrite(GameApp& app, const uint8_t* data, size_t size, int32_t& level,
                  std::vector<uint8_t>& image) {
  MemoryFile in;
  if (!levelfuzz::Fill(in, data, size) || ReadResume(app, in, level) != LevelError::None) return false;
  if (level < kFirstLevel || level > kLastLevel) std::abort();
  MemoryFile out;
  if (!out.Allocate(kImageBytes) || !WriteResume(app, out, level)) std::abort();
  image = levelfuzz::Written(out);
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 16)) return 0;
  GameApp& app = levelfuzz::App();
  std::vector<uint8_t> first, second, third;
  int32_t level = 0, again = 0, third_level = 0;
  if (ReadAndWrite(app, data, size, level, first)) {
    if (!ReadAndWrite(app, first.data(), first.size(), again, second) || again != level) std::abort();
    if (!ReadAndWrite(app, second.data(), second.size(), third_level, third) || third != second) {
      std::abort();
    }
  }
  app.ClearWorld();
  return 0;
}
