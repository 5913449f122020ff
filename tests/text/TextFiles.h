// Files over test bytes: a memory file, and a plain File that is not one, so
// the reader's byte-by-byte road runs on the same cases.
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "engine/io/File.h"
#include "engine/io/MemoryFile.h"
#include "engine/base/EngineAlloc.h"

// A memory file holding a copy of text; extra bytes lie in the block past
// the file's size, where no reader may look.
inline std::unique_ptr<MemoryFile> MemoryFileOf(const std::string& text,
                                                const std::string& beyond = "") {
  auto file = std::make_unique<MemoryFile>();
  std::string all = text + beyond;
  void* block = EngineAlloc(all.empty() ? 1 : all.size());
  if (!all.empty()) std::memcpy(block, all.data(), all.size());
  file->AdoptBuffer(block, static_cast<int32_t>(text.size()));
  return file;
}

// Reads and seeks over a string; optionally refuses every seek.
class StringFile : public File {
 public:
  explicit StringFile(std::string text, bool seekable = true)
      : text_(std::move(text)), seekable_(seekable) {}

  bool Open(AppServices*, const String&, FileOpenFlags) override { return true; }
  bool IsOpen() override { return true; }
  void Close() override {}
  int32_t GetSize() override { return static_cast<int32_t>(text_.size()); }
  bool Seek(int32_t offset, SeekOrigin origin) override {
    if (!seekable_) return false;
    int64_t target = origin & kSeekBegin ? offset
                     : origin & kSeekCurrent ? int64_t{position_} + offset
                                             : int64_t(text_.size()) - offset;
    if (target < 0 || target > static_cast<int64_t>(text_.size())) return false;
    position_ = static_cast<int32_t>(target);
    return true;
  }
  int32_t Read(void* destination, int32_t n) override {
    int32_t left = static_cast<int32_t>(text_.size()) - position_;
    int32_t count = n < left ? n : left;
    if (count <= 0) return 0;
    std::memcpy(destination, text_.data() + position_, static_cast<size_t>(count));
    position_ += count;
    return count;
  }
  int32_t Write(const void*, int32_t) override { return -1; }
  int32_t Tell() override { return position_; }
  void DeleteFile(const String&) override {}

 private:
  std::string text_;
  bool seekable_;
  int32_t position_ = 0;
};
