// What the options fuzzer and its seed writer share: an options class with a
// derived block of the game's size, and memory files over plain bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/framework/EngineOptions.h"
#include "engine/io/MemoryFile.h"

// "DRVS", 68 bytes of fields, "DRVE": 76 bytes, as the game's block.
class FuzzOptions : public EngineOptions {
 public:
  static constexpr int kBlockSize = 76;

  FuzzOptions();
  bool UsesSerializedForm() override { return serialized; }

  struct Block : OptionsBlock {
    uint8_t image[kBlockSize] = {};
    int BlockSize() const override { return kBlockSize; }
    void EncodeBlock(uint8_t* out) const override;
    void DecodeBlock(const uint8_t* in) override;
    void StampBlockTags() override;
    void ClearBlock() override;
  } block;
  bool serialized = false;
};

// A memory file holding a copy of the bytes; null when memory runs out.
std::unique_ptr<MemoryFile> MemoryFileOf(const uint8_t* data, size_t size);
// Room for a whole options file, for writing.
std::unique_ptr<MemoryFile> WritableMemoryFile();
// The bytes written so far.
std::vector<uint8_t> WrittenBytes(MemoryFile& file);
