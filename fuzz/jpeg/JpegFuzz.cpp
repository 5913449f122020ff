// libFuzzer target for the JPEG decoder: the input is a JPEG file, decoded
// as pixels through the engine's data source over a memory file (read in
// place), then as the alpha plane of the same surface over a file that is
// not one (read through the 4096-byte buffer). The orientation follows the
// input's length, so every placement gets its share of inputs.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "engine/graphics/ImageLoader.h"
#include "engine/graphics/Surface.h"
#include "engine/io/MemoryFile.h"
#include "engine/base/EngineAlloc.h"
#include "tests/support/StubApp.h"

namespace {

// Any other File: the data source copies it through its own buffer.
class PlainFile : public File {
 public:
  PlainFile(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  bool Open(AppServices*, const String&, FileOpenFlags) override { return true; }
  bool IsOpen() override { return true; }
  void Close() override {}
  int32_t GetSize() override { return static_cast<int32_t>(size_); }
  bool Seek(int32_t, SeekOrigin) override { return false; }
  int32_t Read(void* destination, int32_t n) override {
    size_t count = size_ - at_ < static_cast<size_t>(n) ? size_ - at_ : static_cast<size_t>(n);
    if (count > 0) std::memcpy(destination, data_ + at_, count);
    at_ += count;
    return static_cast<int32_t>(count);
  }
  int32_t Write(const void*, int32_t) override { return -1; }
  void DeleteFile(const String&) override {}

 private:
  const uint8_t* data_;
  size_t size_;
  size_t at_ = 0;
};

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
  PlainFile plain(data, size);
  // Into the decoded surface (the sizes must agree), else into a new one.
  Surface* alpha = DecodeJpegAlphaFile(&app, plain, surface);
  if (!surface) delete alpha;
  delete surface;
  return 0;
}
