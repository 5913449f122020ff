#include "engine/framework/EngineOptions.h"

#include <cstring>
#include <memory>
#include <vector>

#include "engine/framework/EngineApp.h"
#include "engine/framework/EngineOptionsFile.h"
#include "engine/io/File.h"
#include "engine/io/LittleEndian.h"

namespace {

constexpr int kTagSize = 4;
constexpr int kEndTagOffset = EngineOptions::kEngineBlockSize - kTagSize;
constexpr int kKeyCodesOffset = 24;
constexpr int kKeyFlagsOffset = kKeyCodesOffset + 4 * EngineOptions::kKeyCount;
constexpr int kOrientationOffset = kKeyFlagsOffset + EngineOptions::kKeyCount;
static_assert(kOrientationOffset + 4 == kEndTagOffset, "engine block layout");

const uint32_t kEngineStart = TagValue("APPS");
const uint32_t kEngineEnd = TagValue("APPE");
const uint32_t kDerivedStart = TagValue("DRVS");
const uint32_t kDerivedEnd = TagValue("DRVE");

// Size of a derived block that can carry its two tags, else 0.
int UsableBlockSize(const OptionsBlock* block) {
  if (!block) return 0;
  int size = block->BlockSize();
  return size >= 2 * kTagSize ? size : 0;
}

}  // namespace

uint32_t TagValue(const char* text) {
  if (!text) return 0;
  uint8_t bytes[kTagSize] = {};
  for (int i = 0; i < kTagSize && text[i]; ++i) bytes[i] = static_cast<uint8_t>(text[i]);
  return LoadLe32(bytes);
}

EngineOptions::EngineOptions() { StampTags(); }

EngineOptions::~EngineOptions() = default;

void EngineOptions::SetDefaultKeys() {
  static const int32_t kDefaults[] = {37, 39, 38, 40, 13};  // left, right, up, down, action
  for (int i = 0; i < 5; ++i) {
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
  SetDefaultKeys();
}

bool EngineOptions::UsesSerializedForm() { return false; }

void EngineOptions::StampTags() {
  startTag = kEngineStart;
  endTag = kEngineEnd;
  if (UsableBlockSize(derivedBlock) > 0) derivedBlock->StampBlockTags();
}

void EngineOptions::EncodeEngineBlock(uint8_t* image) const {
  std::memset(image, 0, kEngineBlockSize);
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
  effectsVolume = static_cast<int32_t>(LoadLe32(image + 8));
  musicOn = image[12];
  musicVolume = static_cast<int32_t>(LoadLe32(image + 16));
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
  if (size == 0) return true;
  std::vector<uint8_t> derived(static_cast<size_t>(size));
  derivedBlock->EncodeBlock(derived.data());
  return file.Write(derived.data(), size) == size;
}

bool EngineOptions::Serialize(File& file, bool writing) {
  if (writing) version = 1;
  OptionsSerializer s(file, writing);
  uint8_t versionBytes[4];
  StoreLe32(versionBytes, static_cast<uint32_t>(version));
  s.Raw(versionBytes, 4);
  version = static_cast<int32_t>(LoadLe32(versionBytes));
  s.BoolByte(effectsOn);
  s.Int32(effectsVolume);
  s.BoolByte(musicOn);
  s.Int32(musicVolume);
  s.BoolByte(mute);
  s.Int32(orientationChoice);
  for (int i = 0; i < kKeyCount; ++i) {
    s.Int32(keyCodes[i]);
    s.BoolByte(keyFlags[i]);
  }
  s.Marker("BasicDataEnd");
  return s.Succeeded();
}

bool EngineOptions::Load(EngineApp* app) {
  if (UsesSerializedForm()) return LoadSerialized(app);
  return ReadOptionsFile(app, [this](File& file) { return ReadBlocks(file); });
}

bool EngineOptions::Save(EngineApp* app) {
  if (UsesSerializedForm()) return SaveSerialized(app);
  return WriteOptionsFile(app, [this](File& file) { return WriteBlocks(file); });
}

bool EngineOptions::LoadSerialized(EngineApp* app) {
  return ReadOptionsFile(app, [this](File& file) { return Serialize(file, false); });
}

bool EngineOptions::SaveSerialized(EngineApp* app) {
  return WriteOptionsFile(app, [this](File& file) { return Serialize(file, true); });
}
