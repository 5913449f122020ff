// libFuzzer target for the archive reader: the input is an archive file. It
// is opened from memory (the same reader the disk path uses), then every
// member is looked up by its own name and extracted.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/io/MemoryFile.h"
#include "engine/io/PakArchive.h"
#include "engine/base/EngineAlloc.h"

namespace {

// Members claiming more than this are only looked at, which keeps the
// fuzzer's allocations bounded; the reader itself refuses nothing for size.
constexpr int32_t kMaxMemberSize = 1 << 24;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto* file = new MemoryFile;
  void* block = EngineAlloc(size);
  if (!block) {
    delete file;
    return 0;
  }
  if (size > 0) std::memcpy(block, data, size);
  file->AdoptBuffer(block, static_cast<int32_t>(size));

  PakArchive archive(nullptr);
  if (archive.OpenFromFile(file, "\\fuzz\\input.pak") != kPakDone) return 0;
  int32_t count = 0;
  if (archive.GetCount(&count) != kPakDone) {
    int32_t index = 0;
    archive.Find("a", &index);
    return 0;
  }
  for (int32_t i = 0; i < count; ++i) {
    String name;
    int32_t size32 = 0, found = -1;
    uint16_t method = 0;
    uint32_t packed = 0;
    archive.GetEntryName(i, &name);
    archive.GetEntryDetails(i, &method, &packed);
    if (archive.GetEntrySize(i, &size32) != kPakDone) continue;
    archive.Find(name.CStr() ? name.CStr() : "", &found);
    if (size32 > kMaxMemberSize) continue;
    // A fresh block of exactly the member's size: the sanitizer sees any
    // write beyond it.
    std::vector<uint8_t> buffer(static_cast<size_t>(size32));
    uint8_t spare = 0;
    archive.Extract(i, size32 > 0 ? buffer.data() : &spare);
  }
  archive.Close();
  return 0;
}
