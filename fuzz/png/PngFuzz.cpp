// libFuzzer target for the PNG decoder: the input is a PNG file, decoded as
// pixels with its alpha and then as an alpha plane alone, through the read
// callback over a memory file. The orientation follows the input's length.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "engine/graphics/ImageLoader.h"
#include "engine/graphics/Surface.h"
#include "engine/io/MemoryFile.h"
#include "engine/base/EngineAlloc.h"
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
  delete DecodePngFile(&app, file, nullptr);
  file.Seek(0, kSeekBegin);
  delete DecodePngAlphaFile(&app, file, nullptr);
  return 0;
}
