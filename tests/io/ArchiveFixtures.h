// Archives built in the test, opened through memory files, so each case
// shows its own bytes.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/io/MemoryFile.h"
#include "engine/io/PakArchive.h"
#include "engine/base/EngineAlloc.h"

inline std::vector<uint8_t> BytesOf(const std::string& text) {
  return std::vector<uint8_t>(text.begin(), text.end());
}

// A memory file holding a copy of bytes.
inline MemoryFile* NewMemoryFileWith(const std::vector<uint8_t>& bytes) {
  auto* file = new MemoryFile;
  void* block = EngineAlloc(bytes.size());
  if (!bytes.empty()) std::memcpy(block, bytes.data(), bytes.size());
  file->AdoptBuffer(block, static_cast<int32_t>(bytes.size()));
  return file;
}

struct OpenedArchive {
  std::unique_ptr<PakArchive> archive;
  PakResult result = 0;
};

inline OpenedArchive OpenArchiveBytes(const std::vector<uint8_t>& bytes,
                                      const char* path = "\\data\\test.pak") {
  OpenedArchive opened;
  opened.archive = std::make_unique<PakArchive>(nullptr);
  opened.result = opened.archive->OpenFromFile(NewMemoryFileWith(bytes), path);
  return opened;
}

// Finds and extracts one member; empty with ok false when anything fails.
struct Extracted {
  PakResult find = 0;
  PakResult extract = 0;
  std::vector<uint8_t> bytes;
};

inline Extracted ExtractByName(PakArchive& archive, const char* name) {
  Extracted out;
  int32_t index = -1;
  out.find = archive.Find(name, &index);
  if (out.find != kPakDone) return out;
  int32_t size = 0;
  // A refused size fails the member as a failed extraction would.
  const PakResult sized = archive.GetEntrySize(index, &size);
  if (sized != kPakDone) {
    out.extract = sized;
    return out;
  }
  // One guard byte past the end catches a write beyond the member's size.
  std::vector<uint8_t> buffer(static_cast<size_t>(size) + 1, 0xA5);
  out.extract = archive.Extract(index, buffer.data());
  if (buffer.back() != 0xA5) out.extract = -1000;
  buffer.pop_back();
  out.bytes = std::move(buffer);
  return out;
}

inline void Put16At(std::vector<uint8_t>& bytes, size_t at, uint32_t value) {
  bytes[at] = static_cast<uint8_t>(value);
  bytes[at + 1] = static_cast<uint8_t>(value >> 8);
}

inline void Put32At(std::vector<uint8_t>& bytes, size_t at, uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

// The sizes of the EngineAlloc requests that an action makes, seen without
// granting any: the action runs again and again with the first, second, ...
// request failed, and each failure reports its size. A request of gigabytes
// is therefore noted, never made.
inline std::vector<long>& ReportedAllocSizes() {
  static std::vector<long> sizes;
  return sizes;
}

inline void NoteAllocFailure(const char* text) {
  long size = 0;
  if (std::sscanf(text, "Malloc failed: %ld bytes", &size) == 1) {
    ReportedAllocSizes().push_back(size);
  }
}

template <typename Action>
std::vector<long> EngineAllocSizesOf(Action action, int maxRequests = 64) {
  ReportedAllocSizes().clear();
  SetAllocFailureReporter(&NoteAllocFailure);
  for (int n = 1; n <= maxRequests; ++n) {
    const size_t before = ReportedAllocSizes().size();
    FailEngineAllocNumber(n);
    action();
    FailEngineAllocNumber(0);
    // Fewer than n requests: all of them have been seen.
    if (ReportedAllocSizes().size() == before) break;
  }
  SetAllocFailureReporter(nullptr);
  return ReportedAllocSizes();
}
