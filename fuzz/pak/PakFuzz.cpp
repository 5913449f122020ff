// libFuzzer target for the archive reader: the input is an archive file. It
// is opened from memory (the same reader the disk path uses), then every
// member is looked up by its own name and read the way the game reads it,
// into a memory file of the size the archive vouches for. Nothing is skipped
// for size: a member claim the reader lets through is allocated, so
// libFuzzer's malloc limit catches a claim the archive's bytes cannot back.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/io/MemoryFile.h"
#include "engine/io/PakArchive.h"
#include "engine/base/EngineAlloc.h"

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
    int32_t found = -1;
    PakEntryDetails details;
    archive.GetEntryName(i, &name);
    archive.GetEntryDetails(i, &details);
    archive.Find(name.CStr() ? name.CStr() : "", &found);
    // The engine's road: a block of exactly the member's size from the
    // engine heap, so the sanitizer sees any write beyond it.
    MemoryFile member;
    member.OpenMember(&archive, i);
    // And straight into a caller's buffer, as tools do.
    int32_t size32 = 0;
    if (archive.GetEntrySize(i, &size32) != kPakDone) continue;
    std::vector<uint8_t> buffer(static_cast<size_t>(size32));
    uint8_t spare = 0;
    archive.Extract(i, size32 > 0 ? buffer.data() : &spare);
  }
  archive.Close();
  return 0;
}
