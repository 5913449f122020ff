/*
 * Keeps the derived options block as a raw byte image, so encoding and decoding are plain copies
 * that accept any field values, and wraps byte arrays in memory files that the options code can
 * read from or write to.
 */
#include "fuzz/options/OptionsFuzzCommon.h"

#include <cstring>

#include "engine/io/LittleEndian.h"
#include "engine/base/EngineAlloc.h"

FuzzOptions::FuzzOptions() {
  derivedBlock = &block;
  StampTags();
}

void FuzzOptions::Block::EncodeBlock(uint8_t* out) const { std::memcpy(out, image, kBlockSize); }

void FuzzOptions::Block::DecodeBlock(const uint8_t* in) { std::memcpy(image, in, kBlockSize); }

void FuzzOptions::Block::StampBlockTags() {
  StoreLe32(image, TagValue("DRVS"));
  StoreLe32(image + kBlockSize - 4, TagValue("DRVE"));
}

// Wipes the two tags as well, so StampBlockTags has to run afterwards for the image to carry them.
void FuzzOptions::Block::ClearBlock() { std::memset(image, 0, kBlockSize); }

std::unique_ptr<MemoryFile> MemoryFileOf(const uint8_t* data, size_t size) {
  auto file = std::make_unique<MemoryFile>();
  void* block = EngineAlloc(size > 0 ? size : 1);
  if (!block) return nullptr;
  if (size > 0) std::memcpy(block, data, size);
  file->AdoptBuffer(block, static_cast<int32_t>(size));
  return file;
}

std::unique_ptr<MemoryFile> WritableMemoryFile() {
  auto file = std::make_unique<MemoryFile>();
  if (!file->Allocate(EngineOptions::kSaveBufferSize)) return nullptr;
  return file;
}

std::vector<uint8_t> WrittenBytes(MemoryFile& file) {
  const auto* start = static_cast<const uint8_t*>(file.GetBuffer());
  // The file position serves as the length, so call this before any seek back.
  return std::vector<uint8_t>(start, start + file.Tell());
}
