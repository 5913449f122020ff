/*
 * Converts the engine's options between their fields and two file forms, and supplies their
 * defaults. Load and Save pick the form through UsesSerializedForm: either framed blocks with
 * fixed offsets, or a field-by-field sequence closed by a marker. Both pass a callback to the
 * options file helpers, which handle the disk. The block form checks the tags of every block
 * before it changes a field, while the serialized form fills fields as it reads and relies on Load
 * to clear them after a failure.
 */
#include "engine/framework/EngineOptions.h"

#include <cstring>
#include <memory>
#include <vector>

#include "engine/framework/EngineApp.h"
#include "engine/framework/EngineOptionsFile.h"
#include "engine/io/File.h"
#include "engine/io/FileSerializer.h"
#include "engine/io/LittleEndian.h"

namespace {

constexpr int kTagSize = 4;
// The offsets work out as key codes 24 to 151, key flags 152 to 183, orientation 184 and end tag
// 188. Changing kKeyCount or the block size breaks the assertion below and the format of existing
// files.
constexpr int kEndTagOffset = EngineOptions::kEngineBlockSize - kTagSize;
constexpr int kKeyCodesOffset = 24;
constexpr int kKeyFlagsOffset = kKeyCodesOffset + 4 * EngineOptions::kKeyCount;
constexpr int kOrientationOffset = kKeyFlagsOffset + EngineOptions::kKeyCount;
static_assert(kOrientationOffset + 4 == kEndTagOffset, "engine block layout");

// TagValue as a constant, so no static initialiser order is involved.
constexpr uint32_t Tag(const char (&text)[5]) {
  // The array length in the parameter makes a text of other than four characters fail to compile.
  // "APPS" gives 0x53505041, the value LoadLe32 yields for those bytes in file order.
  return static_cast<uint32_t>(static_cast<uint8_t>(text[0])) |
         static_cast<uint32_t>(static_cast<uint8_t>(text[1])) << 8 |
         static_cast<uint32_t>(static_cast<uint8_t>(text[2])) << 16 |
         static_cast<uint32_t>(static_cast<uint8_t>(text[3])) << 24;
}

constexpr uint32_t kEngineStart = Tag("APPS");
constexpr uint32_t kEngineEnd = Tag("APPE");
constexpr uint32_t kDerivedStart = Tag("DRVS");
constexpr uint32_t kDerivedEnd = Tag("DRVE");
const char kSerializedMarker[] = "BasicDataEnd";

// A damaged or foreign file must not hand the mixer a volume outside 0..100.
int32_t ClampVolume(int32_t volume) { return volume < 0 ? 0 : volume > 100 ? 100 : volume; }

// The switch passes through a bool, so any nonzero field is written as true and reading back
// yields just 0 or 1.
void SerializeSwitch(FileSerializer& s, uint8_t* field) {
  bool value = *field != 0;
  s.CountBoolByte(&value);
  if (!s.writing) *field = value ? 1 : 0;
}

// Size of a derived block that can carry its two tags, else 0.
int UsableBlockSize(const OptionsBlock* block) {
  if (!block) return 0;
  int size = block->BlockSize();
  // A block smaller than 8 bytes has no room for both tags and is treated as absent by every
  // caller here.
  return size >= 2 * kTagSize ? size : 0;
}

}  // namespace

uint32_t TagValue(const char* text) {
  if (!text) return 0;
  uint8_t bytes[kTagSize] = {};
  // Texts shorter than four characters leave the remaining bytes 0, so "AB" gives 0x00004241.
  for (int i = 0; i < kTagSize && text[i]; ++i) bytes[i] = static_cast<uint8_t>(text[i]);
  return LoadLe32(bytes);
}

// derivedBlock is still null at this point, so a derived class that sets it must have its tags
// stamped afterwards.
EngineOptions::EngineOptions() { StampTags(); }

// derivedBlock is a plain pointer and is not freed here; its owner has to do that.
EngineOptions::~EngineOptions() = default;

void EngineOptions::SetDefaultKeys() {
  static const int32_t kDefaults[] = {37, 39, 38, 40, 13};  // left, right, up, down, action
  for (int i = 0; i < 5; ++i) {
    // Entry 0 and the entries from 6 up keep their contents.
    keyCodes[i + 1] = kDefaults[i];
    keyFlags[i + 1] = 0;
  }
}

void EngineOptions::SetDefaults() {
  effectsVolume = 50;
  musicVolume = 50;
  effectsOn = 1;
  musicOn = 1;
  version = 1;
  mute = 0;
  orientationChoice = 0;
  // A virtual call, so a derived class can replace the key table alone.
  SetDefaultKeys();
}

bool EngineOptions::UsesSerializedForm() { return false; }

void EngineOptions::StampTags() {
  startTag = kEngineStart;
  endTag = kEngineEnd;
  if (UsableBlockSize(derivedBlock) > 0) derivedBlock->StampBlockTags();
}

void EngineOptions::EncodeEngineBlock(uint8_t* image) const {
  // The gaps behind the one-byte switches, such as bytes 5 to 7, are written as zeros instead of
  // stack contents.
  std::memset(image, 0, kEngineBlockSize);
  // The tags come from the fields, so they must be stamped before encoding or ReadBlocks will
  // refuse the file.
  StoreLe32(image + 0, startTag);
  image[4] = effectsOn;
  StoreLe32(image + 8, static_cast<uint32_t>(effectsVolume));
  image[12] = musicOn;
  StoreLe32(image + 16, static_cast<uint32_t>(musicVolume));
  image[20] = mute;
  for (int i = 0; i < kKeyCount; ++i) {
    StoreLe32(image + kKeyCodesOffset + 4 * i, static_cast<uint32_t>(keyCodes[i]));
    image[kKeyFlagsOffset + i] = keyFlags[i];
  }
  StoreLe32(image + kOrientationOffset, static_cast<uint32_t>(orientationChoice));
  StoreLe32(image + kEndTagOffset, endTag);
}

void EngineOptions::DecodeEngineBlock(const uint8_t* image) {
  effectsOn = image[4];
  effectsVolume = ClampVolume(static_cast<int32_t>(LoadLe32(image + 8)));
  musicOn = image[12];
  musicVolume = ClampVolume(static_cast<int32_t>(LoadLe32(image + 16)));
  mute = image[20];
  for (int i = 0; i < kKeyCount; ++i) {
    keyCodes[i] = static_cast<int32_t>(LoadLe32(image + kKeyCodesOffset + 4 * i));
    keyFlags[i] = image[kKeyFlagsOffset + i];
  }
  orientationChoice = static_cast<int32_t>(LoadLe32(image + kOrientationOffset));
}

bool EngineOptions::ReadBlocks(File& file) {
  uint8_t engine[kEngineBlockSize];
  bool ok = file.Read(engine, kEngineBlockSize) == kEngineBlockSize &&
            LoadLe32(engine) == kEngineStart && LoadLe32(engine + kEndTagOffset) == kEngineEnd;
  std::vector<uint8_t> derived(static_cast<size_t>(UsableBlockSize(derivedBlock)));
  // Both blocks are read and checked before either is decoded, so a bad derived block cannot leave
  // the engine fields half replaced.
  if (ok && !derived.empty()) {
    int size = static_cast<int>(derived.size());
    ok = file.Read(derived.data(), size) == size && LoadLe32(derived.data()) == kDerivedStart &&
         LoadLe32(derived.data() + size - kTagSize) == kDerivedEnd;
  }
  if (!ok) {
    StampTags();
    return false;
  }
  DecodeEngineBlock(engine);
  if (!derived.empty()) derivedBlock->DecodeBlock(derived.data());
  return true;
}

bool EngineOptions::WriteBlocks(File& file) {
  uint8_t engine[kEngineBlockSize];
  EncodeEngineBlock(engine);
  if (file.Write(engine, kEngineBlockSize) != kEngineBlockSize) return false;
  int size = UsableBlockSize(derivedBlock);
  // Without a derived block the 192 engine bytes are the whole output.
  if (size == 0) return true;
  std::vector<uint8_t> derived(static_cast<size_t>(size));
  derivedBlock->EncodeBlock(derived.data());
  return file.Write(derived.data(), size) == size;
}

// One sequence of calls serves both directions, so the order below is the file format; moving a
// line makes existing files unreadable.
bool EngineOptions::Serialize(File& file, bool writing) {
  if (writing) version = 1;
  FileSerializer s(&file, writing);
  uint8_t versionBytes[4];
  StoreLe32(versionBytes, static_cast<uint32_t>(version));
  s.CountBytes4(versionBytes);
  if (!writing) version = static_cast<int32_t>(LoadLe32(versionBytes));
  SerializeSwitch(s, &effectsOn);
  s.CountInt32(&effectsVolume);
  SerializeSwitch(s, &musicOn);
  s.CountInt32(&musicVolume);
  SerializeSwitch(s, &mute);
  s.CountInt32(&orientationChoice);
  for (int i = 0; i < kKeyCount; ++i) {
    s.CountInt32(&keyCodes[i]);
    SerializeSwitch(s, &keyFlags[i]);
  }
  String marker(kSerializedMarker);
  s.CountString8(&marker);
  if (!writing) {
    effectsVolume = ClampVolume(effectsVolume);
    musicVolume = ClampVolume(musicVolume);
    // The marker comes last, so a record with fields missing or shifted does not match it and is
    // refused.
    if (!String::EqualsText(marker, kSerializedMarker)) return false;
  }
  return s.Succeeded();
}

bool EngineOptions::Load(EngineApp* app) {
  bool loaded = UsesSerializedForm()
                    ? ReadOptionsFile(app, [this](File& file) { return Serialize(file, false); })
                    : ReadOptionsFile(app, [this](File& file) { return ReadBlocks(file); });
  // Nothing of a damaged file survives into the defaults the caller applies next.
  if (!loaded) Clear();
  return loaded;
}

bool EngineOptions::Save(EngineApp* app) {
  // Must choose by the same test as Load, or the file could not be read back.
  if (UsesSerializedForm()) {
    return WriteOptionsFile(app, [this](File& file) { return Serialize(file, true); });
  }
  return WriteOptionsFile(app, [this](File& file) { return WriteBlocks(file); });
}

void EngineOptions::Clear() {
  effectsOn = 0;
  effectsVolume = 0;
  musicOn = 0;
  musicVolume = 0;
  mute = 0;
  std::memset(keyCodes, 0, sizeof keyCodes);
  std::memset(keyFlags, 0, sizeof keyFlags);
  orientationChoice = 0;
  // SetDefaults puts the version back to 1.
  version = 0;
  if (UsableBlockSize(derivedBlock) > 0) derivedBlock->ClearBlock();
  // Comes after ClearBlock, which wipes the derived tags along with the other fields.
  StampTags();
}
