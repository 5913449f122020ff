// libFuzzer target for the options-file reader: the input is a "global.opt".
// It is read as the engine block alone, as the engine block with a derived
// block, as the game's settings with their score table, and in the
// field-by-field form; whatever was read is written back, which must always
// succeed, and the game's fields stay within their ranges.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "fuzz/options/OptionsFuzzCommon.h"
#include "game/core/GameSettings.h"
#include "host/headless/HeadlessHost.h"

namespace {

void ReadAndWriteBack(EngineOptions& options, const uint8_t* data, size_t size, bool serialized) {
  auto in = MemoryFileOf(data, size);
  if (!in) return;
  options.SetDefaults();
  bool read = serialized ? options.Serialize(*in, false) : options.ReadBlocks(*in);
  if (!read) options.SetDefaults();
  auto out = WritableMemoryFile();
  if (!out) return;
  bool written = serialized ? options.Serialize(*out, true) : options.WriteBlocks(*out);
  if (!written) std::abort();
}

}  // namespace

void CheckRanges(const GameSettings& s) {
  if (s.progress > GameSettings::kMaxProgress || s.health > GameSettings::kMaxHealth ||
      s.weaponLevel > GameSettings::kMaxWeaponLevel || s.tankColour > GameSettings::kMaxTankColour ||
      s.controlMode > GameSettings::kMaxControlMode) {
    std::abort();
  }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The game's defaults ask the device for its OEM text.
  static host::HeadlessHost host;
  if (!host::IsInstalled()) host::Install(&host);
  GameSettings game(nullptr);
  ReadAndWriteBack(game, data, size, false);
  CheckRanges(game);
  EngineOptions engineOnly;
  ReadAndWriteBack(engineOnly, data, size, false);
  FuzzOptions withBlock;
  ReadAndWriteBack(withBlock, data, size, false);
  FuzzOptions serialized;
  ReadAndWriteBack(serialized, data, size, true);
  return 0;
}
