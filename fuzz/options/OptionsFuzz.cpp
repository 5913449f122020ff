// libFuzzer target for the options-file reader: the input is a "global.opt".
// It is read as the engine block alone, as the engine block with a derived
// block, and in the field-by-field form; whatever was read is written back,
// which must always succeed.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "fuzz/options/OptionsFuzzCommon.h"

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

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  EngineOptions engineOnly;
  ReadAndWriteBack(engineOnly, data, size, false);
  FuzzOptions withBlock;
  ReadAndWriteBack(withBlock, data, size, false);
  FuzzOptions serialized;
  ReadAndWriteBack(serialized, data, size, true);
  return 0;
}
