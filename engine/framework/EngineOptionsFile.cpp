#include "engine/framework/EngineOptionsFile.h"

#include <cstring>
#include <memory>

#include "engine/framework/EngineApp.h"
#include "engine/framework/EngineOptions.h"
#include "engine/io/LittleEndian.h"
#include "engine/io/MemoryFile.h"

namespace {

String OptionsPath(EngineApp* app) { return app->GetSaveFolder() + String("global.opt"); }

}  // namespace

bool ReadOptionsFile(EngineApp* app, const std::function<bool(File&)>& read) {
  std::unique_ptr<MemoryFile> file(app->NewMemoryFile());
  if (!file) return false;
  if (!file->OpenFromDisk(app, OptionsPath(app), kFileRead)) return false;
  file->Seek(0, kSeekBegin);
  bool ok = read(*file);
  file->Close();
  return ok;
}

bool WriteOptionsFile(EngineApp* app, const std::function<bool(File&)>& write) {
  std::unique_ptr<MemoryFile> file(app->NewMemoryFile());
  if (!file || !file->Allocate(EngineOptions::kSaveBufferSize)) return false;
  if (!write(*file)) return false;
  // The memory file saves through a temporary name; a failed disk write
  // leaves the old file and is not reported.
  file->SaveToDisk(app, OptionsPath(app));
  file->Close();
  return true;
}

void OptionsSerializer::Count(int32_t expected, int32_t moved) {
  if (moved < 0) moved = 0;
  if (moved < expected) shortfall_ += expected - moved;
}

void OptionsSerializer::Raw(uint8_t* bytes, int32_t n) {
  Count(n, writing_ ? file_.Write(bytes, n) : file_.Read(bytes, n));
}

void OptionsSerializer::Int32(int32_t& value) {
  uint8_t bytes[4];
  StoreLe32(bytes, static_cast<uint32_t>(value));
  Raw(bytes, 4);
  if (!writing_) value = static_cast<int32_t>(LoadLe32(bytes));
}

void OptionsSerializer::BoolByte(uint8_t& value) {
  uint8_t byte = value ? 1 : 0;
  Raw(&byte, 1);
  if (!writing_) value = byte ? 1 : 0;
}

void OptionsSerializer::Marker(const char* text) {
  int32_t length = static_cast<int32_t>(std::strlen(text));
  uint8_t lengthBytes[4];
  if (writing_) {
    StoreLe32(lengthBytes, static_cast<uint32_t>(length));
    if (file_.Write(lengthBytes, 4) != 4 || file_.Write(text, length) != length) ok_ = false;
    return;
  }
  char read[32] = {};
  if (length >= static_cast<int32_t>(sizeof(read)) || file_.Read(lengthBytes, 4) != 4) {
    ok_ = false;
    return;
  }
  // Any other length cannot be the marker, so its bytes are not worth reading.
  if (static_cast<int32_t>(LoadLe32(lengthBytes)) != length) {
    ok_ = false;
    return;
  }
  if (file_.Read(read, length) != length || std::memcmp(read, text, length) != 0) ok_ = false;
}
