// libFuzzer target for the JPEG decoder: the input is a JPEG file, decoded
// as pixels and then as the alpha plane of the same surface, through the
// engine's data source over a memory file. The orientation follows the
// input's length, so every placement gets its share of inputs.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "engine/graphics/ImageLoader.h"
#include "engine/graphics/Surface.h"
#include "engine/io/MemoryFile.h"
#include "engine/platform/EngineAlloc.h"
#include "tests/support/StubApp.h"

namespace {

bool Fill(MemoryFile& file, const uint8_t* data, size_t size) {
  void* block = EngineAlloc(size);
  if (!block) return false;
  if (size > 0) std::memcpy(block, data, size);
  return file.AdoptBuffer(block, static_cast<int32_t>(size));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 24)) return 0;
  StubApp app;
  app.orientationMode = static_cast<OrientationMode>(size % 3);
  MemoryFile file;
  if (!Fill(file, data, size)) return 0;
  Surface* surface = DecodeJpegFile(&app, file, nullptr);
  if (!surface) return 0;
  file.Seek(0, kSeekBegin);
  DecodeJpegAlphaFile(&app, file, surface);
  delete surface;
  return 0;
}
