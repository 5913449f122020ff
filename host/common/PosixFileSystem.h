// The file calls of host::System over POSIX. Both back ends use it; the
// headless one wraps it with fault injection.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "host/common/FolderMounts.h"
#include "host/host.h"

namespace host {

// Error codes answered by LastError are errno values (2 no such file,
// 13 access denied, 17 exists, ...); 0 means none.
struct FileHandle {
  int fd = -1;
  bool writable = false;
  std::string path;  // the engine path it was opened with
};

class PosixFileSystem {
 public:
  FileHandle* OpenFile(const std::string& path, FileMode mode, bool write);
  bool ReadFile(FileHandle* file, void* buffer, uint32_t n, uint32_t& got);
  bool WriteFile(FileHandle* file, const void* buffer, uint32_t n, uint32_t& written);
  int64_t SeekFile(FileHandle* file, int64_t offset, SeekOrigin origin);
  int64_t GetFileSize(FileHandle* file);
  void CloseFile(FileHandle* file);
  bool DeleteFile(const std::string& path);
  bool RenameFile(const std::string& from, const std::string& to);
  bool PathExists(const std::string& path);
  bool CreateFolder(const std::string& path);
  bool FolderExists(const std::string& path);
  bool FlushFile(FileHandle* file);
  bool FlushFolder(const std::string& path);
  // Sorted, so that every run sees the same order.
  std::vector<std::string> ListFolder(const std::string& path);

  // Per thread, like the system's own last-error code; only failures set it.
  static int LastError();
  static void SetLastError(int code);

  // The folders shown to the engine under a path of their own; every call
  // above maps its engine paths through them. Set up before the engine runs.
  FolderMounts& Mounts() { return mounts_; }

 private:
  FolderMounts mounts_;
};

// The running executable's host path ("/opt/brastle/brastle"), empty when
// unknown.
std::string ExecutablePath();

}  // namespace host
