// libFuzzer target for the archive reader: the input is an archive file. It
// is opened from memory (the same reader the disk path uses), then every
// member is looked up by its own name and read the way the game reads it,
// into a memory file of the size the archive vouches for. No member is
// skipped for its size; a size the input's bytes cannot give (more than 1032
// times the whole input) is a finding of its own, since the engine allocates
// it before reading anything.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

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
    int32_t claimed = 0;
    if (archive.GetEntrySize(i, &claimed) == kPakDone &&
        static_cast<uint64_t>(claimed) > uint64_t{size} * 1032) {
      std::abort();
    }
    // A block of exactly the member's size from the engine heap, so the
    // sanitizer sees any write beyond it.
    MemoryFile member;
    member.OpenMember(&archive, i);
  }
  archive.Close();
  return 0;
}
