// A plain file of the host's file system. It keeps its own position and never
// asks the system for it; a failed read or seek is retried and then repeated
// on a reopened handle, because the device's storage cards drop handles when
// they wake from sleep.
#pragma once

#include <cstdint>

#include "engine/io/File.h"

namespace host {
struct FileHandle;
}

class DiskFile : public File {
 public:
  DiskFile() = default;
  DiskFile(const DiskFile&) = delete;
  DiskFile& operator=(const DiskFile&) = delete;
  ~DiskFile() override;

  bool Open(AppServices* app, const String& name, FileOpenFlags flags) override;
  bool IsOpen() override { return handle_ != nullptr; }
  void Close() override;
  int32_t GetSize() override;
  bool Seek(int32_t offset, SeekOrigin origin) override;
  int32_t Read(void* destination, int32_t n) override;
  int32_t Write(const void* source, int32_t n) override;

  using File::ReadByte;
  using File::ReadInt16;

  int32_t Tell() override { return position_; }
  void DeleteFile(const String& name) override;

  // Waits until what was written is on the storage; false when it may not be
  // (or the file is closed). A save must not replace a good file before this.
  bool Flush();

 private:
  // One read call on the current handle; false on an error.
  bool ReadOnce(void* destination, int32_t n, int32_t& got);
  bool SeekOnce(int32_t target);
  // Closes the handle and opens the kept name again, never emptying a file
  // that was created for writing.
  bool Reopen();

  host::FileHandle* handle_ = nullptr;
  String name_;
  FileOpenFlags flags_ = 0;
  int32_t position_ = 0;
  int32_t size_ = -1;
};
