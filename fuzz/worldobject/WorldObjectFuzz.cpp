// libFuzzer target for the base object records. The input is a run of
// records, each a selector byte (even: definition, odd: state) and the
// record's bytes; reading stops at the first record that fails. A record that
// reads back is written again and must give the bytes it came from.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "engine/io/MemoryFile.h"
#include "game/core/WorldObject.h"

namespace {

constexpr int kTypeTag = 9;

struct Tagged : StaticObject {
  Tagged() : StaticObject(nullptr) {}
  int GetTypeId() const override { return kTypeTag; }
};

void Require(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0 || size > (1u << 16)) return 0;
  MemoryFile file;
  if (!file.Allocate(static_cast<int32_t>(size))) return 0;
  Require(file.Write(data, static_cast<int32_t>(size)) == static_cast<int32_t>(size));
  Require(file.Seek(0, kSeekBegin));
  Tagged object;
  object.rect = {0x10000, 0x20000, 24 << 16, 24 << 16};
  for (;;) {
    uint8_t selector = 0;
    if (file.ReadByte(&selector) != 1) break;
    int32_t start = file.Tell();
    bool definition = (selector & 1) == 0;
    if (!(definition ? object.ReadDefinition(file) : object.ReadState(file))) break;
    int32_t length = file.Tell() - start;
    Require(object.rect.w == 24 << 16 && object.rect.h == 24 << 16);
    MemoryFile out;
    Require(out.Allocate(16));
    Require(definition ? object.WriteDefinition(out) : object.WriteState(out));
    const auto* written = static_cast<const uint8_t*>(out.GetBuffer());
    int32_t skip = definition ? 1 : 0;  // the type tag comes first
    Require(out.Tell() == length + skip);
    if (definition) Require(written[0] == kTypeTag);
    Require(std::memcmp(written + skip, data + start, static_cast<size_t>(length)) == 0);
  }
  return 0;
}
