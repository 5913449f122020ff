// Files over fuzz input: a memory file holding a copy, and a plain File that
// the readers must take byte by byte.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

#include "engine/io/File.h"
#include "engine/io/MemoryFile.h"
#include "engine/base/EngineAlloc.h"

// Offers one input through two kinds of file, so that the text target can compare what the readers
// get from each. The memory file adopts its own copy of the bytes, while FuzzByteFile borrows the
// caller's pointer, which must outlive it, and moves a position through it.
inline std::unique_ptr<MemoryFile> FuzzMemoryFile(const uint8_t* data, size_t size) {
  auto file = std::make_unique<MemoryFile>();
  // An empty input still asks for one byte, so null here means a failed allocation; the adopted
  // size stays 0.
  void* block = EngineAlloc(size > 0 ? size : 1);
  if (!block) return nullptr;
  if (size > 0) std::memcpy(block, data, size);
  file->AdoptBuffer(block, static_cast<int32_t>(size));
  return file;
}

class FuzzByteFile : public File {
 public:
  FuzzByteFile(const uint8_t* data, size_t size) : data_(data), size_(static_cast<int32_t>(size)) {}

  bool Open(AppServices*, const String&, FileOpenFlags) override { return true; }
  bool IsOpen() override { return true; }
  void Close() override {}
  int32_t GetSize() override { return size_; }
  bool Seek(int32_t offset, SeekOrigin origin) override {
    // An offset from the end counts backwards: size 10 and offset 3 give 7. The 64-bit sum cannot
    // overflow, and a target equal to the size is allowed.
    int64_t target = (origin & kSeekBegin)     ? offset
                     : (origin & kSeekCurrent) ? int64_t{position_} + offset
                                               : int64_t{size_} - offset;
    if (target < 0 || target > size_) return false;
    position_ = static_cast<int32_t>(target);
    return true;
  }
  int32_t Read(void* destination, int32_t n) override {
    int32_t left = size_ - position_;
    // Clamped to what is left: size 10, position 8 and n = 5 give 2 bytes, and the next read gives
    // 0.
    int32_t count = n < left ? n : left;
    if (count <= 0) return 0;
    std::memcpy(destination, data_ + position_, static_cast<size_t>(count));
    position_ += count;
    return count;
  }
  int32_t Write(const void*, int32_t) override { return -1; }
  int32_t Tell() override { return position_; }
  void DeleteFile(const String&) override {}

 private:
  const uint8_t* data_;
  int32_t size_;
  int32_t position_ = 0;
};
