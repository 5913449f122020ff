// libFuzzer target for the object records of level and resume files. The
// input is a run of records, each a selector byte and the record's bytes;
// reading stops at the first record that fails. Bit 0 of the selector picks
// the record (even: definition, odd: state); the rest picks the object: 0 the
// plain base object, n the factory's class n - 1 (ids beyond the table wrap).
//
// A base record that reads back is written again and must give the bytes it
// came from. A class record may tidy what it read (flags written as 0/1, a
// short tail kept as before), so its written form must read back and write
// again to the same bytes. Explosions and pulse waves that read back also
// play a few frames and draw into a small picture from what they read.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "engine/graphics/Surface.h"
#include "engine/io/MemoryFile.h"
#include "game/battlefield/Explosion.h"
#include "game/battlefield/ObjectClasses.h"
#include "game/battlefield/PulseWave.h"
#include "game/core/ObjectFactory.h"
#include "game/core/WorldObject.h"

namespace {

constexpr int kTypeTag = 9;
constexpr int32_t kRoom = 4096;

struct Tagged : StaticObject {
  Tagged() : StaticObject(nullptr) {}
  int GetTypeId() const override { return kTypeTag; }
};

void Require(bool condition) {
  if (!condition) std::abort();
}

std::unique_ptr<WorldObject> Make(int typeId) {
  std::unique_ptr<WorldObject> object(ObjectFactory().Create(typeId));
  Require(object != nullptr && object->GetTypeId() == typeId);
  // A wave in play was attached to its tank, which gave it a radius.
  if (auto* wave = dynamic_cast<PulseWave*>(object.get())) wave->glow.radius = 40;
  return object;
}

bool Read(WorldObject& object, File& file, bool definition) {
  return definition ? object.ReadDefinition(file) : object.ReadState(file);
}

// The record written into out; a definition without its type tag.
void Write(WorldObject& object, MemoryFile& out, bool definition) {
  Require(out.Allocate(kRoom));
  Require(definition ? object.WriteDefinition(out) : object.WriteState(out));
  if (definition) Require(static_cast<const uint8_t*>(out.GetBuffer())[0] == object.GetTypeId());
}

void CheckClassRecord(int typeId, WorldObject& object, bool definition) {
  MemoryFile first;
  Write(object, first, definition);
  int32_t skip = definition ? 1 : 0;
  MemoryFile again;
  Require(again.Allocate(first.Tell() - skip));
  Require(again.Write(static_cast<const uint8_t*>(first.GetBuffer()) + skip, first.Tell() - skip) ==
          first.Tell() - skip);
  Require(again.Seek(0, kSeekBegin));
  std::unique_ptr<WorldObject> copy = Make(typeId);
  Require(Read(*copy, again, definition));
  Require(again.Tell() == again.GetSize());
  MemoryFile second;
  Write(*copy, second, definition);
  Require(second.Tell() == first.Tell());
  Require(std::memcmp(first.GetBuffer(), second.GetBuffer(), static_cast<size_t>(first.Tell())) == 0);
}

// A few frames of an effect as it was read, drawn near the picture's corner
// so the glow's and frames' clipping are exercised too.
void Play(WorldObject& object) {
  auto* wave = dynamic_cast<PulseWave*>(&object);
  if (!wave && !dynamic_cast<Explosion*>(&object)) return;
  static Surface* picture = [] {
    auto* s = new Surface(nullptr, kPixelFormat565, 16);
    Require(s->Create(48, 40));
    return s;
  }();
  if (wave) {
    wave->glow.screenWidth = picture->Width();
    wave->glow.screenHeight = picture->Height();
  }
  for (int frame = 0; frame < 3; ++frame) {
    object.Update();
    object.Draw(picture, (object.rect.x >> 16) - 8, (object.rect.y >> 16) - 8);
    if (wave) {
      // The camera just off the centre, wrapped as the game's ints would be.
      const auto camera = [](int32_t centre, int32_t offset) {
        return static_cast<int32_t>(static_cast<uint32_t>(centre) + static_cast<uint32_t>(offset));
      };
      wave->glow.Draw(picture, camera(wave->glow.centreX, -30), camera(wave->glow.centreY, 5));
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0 || size > (1u << 16)) return 0;
  ObjectFactory::InstallClasses(&NewBattlefieldObject);
  MemoryFile file;
  if (!file.Allocate(static_cast<int32_t>(size))) return 0;
  Require(file.Write(data, static_cast<int32_t>(size)) == static_cast<int32_t>(size));
  Require(file.Seek(0, kSeekBegin));
  Tagged base;
  base.rect = {0x10000, 0x20000, 24 << 16, 24 << 16};
  for (;;) {
    uint8_t selector = 0;
    if (file.ReadByte(&selector) != 1) break;
    int32_t start = file.Tell();
    bool definition = (selector & 1) == 0;
    int target = selector >> 1;
    if (target != 0) {
      int typeId = (target - 1) % ObjectFactory::TypeCount();
      std::unique_ptr<WorldObject> object = Make(typeId);
      int32_t w = object->rect.w, h = object->rect.h;
      if (!Read(*object, file, definition)) break;
      Require(object->rect.w == w && object->rect.h == h);
      CheckClassRecord(typeId, *object, definition);
      Play(*object);
      continue;
    }
    if (!Read(base, file, definition)) break;
    int32_t length = file.Tell() - start;
    Require(base.rect.w == 24 << 16 && base.rect.h == 24 << 16);
    MemoryFile out;
    Require(out.Allocate(16));
    Require(definition ? base.WriteDefinition(out) : base.WriteState(out));
    const auto* written = static_cast<const uint8_t*>(out.GetBuffer());
    int32_t skip = definition ? 1 : 0;  // the type tag comes first
    Require(out.Tell() == length + skip);
    if (definition) Require(written[0] == kTypeTag);
    Require(std::memcmp(written + skip, data + start, static_cast<size_t>(length)) == 0);
  }
  return 0;
}
