/*
 * Carries out the engine's file calls with POSIX functions. Engine paths pass through mounts_ to
 * become host paths, and listed names go back as Windows-1252. OpenFile creates a FileHandle on
 * the heap, the other file calls work on its descriptor, and CloseFile closes and frees it. Failed
 * operations store an errno code that LastError returns; success does not reset it, so it has
 * meaning only right after a failure.
 */
#include "host/common/PosixFileSystem.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>

#include "host/common/EnginePath.h"
#include "host/common/Windows1252.h"

namespace host {
namespace {

// One code per thread, so a failure on another thread cannot replace it before the caller reads
// it.
thread_local int lastError = 0;

// Returns false so that a caller can store the code and fail in one statement.
bool Fail(int code) {
  lastError = code;
  return false;
}

// fsync; a file system that keeps nothing to flush (or cannot) counts as
// flushed, since there is nothing more the program could do about it.
bool Synchronise(int fd) {
  while (::fsync(fd) != 0) {
    if (errno == EINTR) continue;
    // errno is left as fsync set it, and the callers read it after a false result.
    return errno == EINVAL || errno == ENOTSUP || errno == EROFS;
  }
  return true;
}

}  // namespace

int PosixFileSystem::LastError() { return lastError; }
void PosixFileSystem::SetLastError(int code) { lastError = code; }

FileHandle* PosixFileSystem::OpenFile(const std::string& path, FileMode mode, bool write) {
  if (path.empty()) {
    Fail(ENOENT);
    return nullptr;
  }
  std::string hostPath = mounts_.HostPath(path);
  int flags = O_CLOEXEC;
  if (mode == FileMode::CreateAlways) {
    // Creating needs write access on the host even when only reading is asked.
    flags |= O_RDWR | O_CREAT | O_TRUNC;
  } else {
    flags |= write ? O_RDWR : O_RDONLY;
  }
  int fd;
  // A signal can interrupt open before it finishes; that is no real failure, so the call is
  // repeated.
  do {
    fd = ::open(hostPath.c_str(), flags, 0666);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    Fail(errno);
    return nullptr;
  }
  struct stat st;
  // Opening a folder for reading succeeds on POSIX systems, so folders have to be turned away
  // here.
  if (fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
    int code = S_ISDIR(st.st_mode) ? EISDIR : errno;
    ::close(fd);
    Fail(code);
    return nullptr;
  }
  auto* handle = new FileHandle;
  handle->fd = fd;
  // Records what the caller asked for, not what the descriptor allows: a file created with write
  // false is open for both, yet WriteFile refuses it with EACCES.
  handle->writable = write;
  handle->path = path;
  return handle;
}

bool PosixFileSystem::ReadFile(FileHandle* file, void* buffer, uint32_t n, uint32_t& got) {
  got = 0;
  if (!file || file->fd < 0) return Fail(EBADF);
  auto* out = static_cast<uint8_t*>(buffer);
  // read may deliver less than asked, so it is repeated until n bytes or the end of the file.
  // Reaching the end is a success: asking for 100 bytes of a 30-byte file returns true with got at
  // 30.
  while (got < n) {
    ssize_t r = ::read(file->fd, out + got, n - got);
    if (r < 0) {
      if (errno == EINTR) continue;
      return Fail(errno);
    }
    if (r == 0) break;
    got += static_cast<uint32_t>(r);
  }
  return true;
}

bool PosixFileSystem::WriteFile(FileHandle* file, const void* buffer, uint32_t n,
                                uint32_t& written) {
  written = 0;
  if (!file || file->fd < 0) return Fail(EBADF);
  if (!file->writable) return Fail(EACCES);
  auto* in = static_cast<const uint8_t*>(buffer);
  // write may also take only part of the data. After an error, written still tells how many bytes
  // went out before it.
  while (written < n) {
    ssize_t w = ::write(file->fd, in + written, n - written);
    if (w < 0) {
      if (errno == EINTR) continue;
      return Fail(errno);
    }
    written += static_cast<uint32_t>(w);
  }
  return true;
}

int64_t PosixFileSystem::SeekFile(FileHandle* file, int64_t offset, SeekOrigin origin) {
  if (!file || file->fd < 0) {
    Fail(EBADF);
    return -1;
  }
  int whence = origin == SeekOrigin::Begin ? SEEK_SET
               : origin == SeekOrigin::Current ? SEEK_CUR : SEEK_END;
  // lseek accepts a position past the end; the file grows only when something is written there.
  off_t position = ::lseek(file->fd, static_cast<off_t>(offset), whence);
  if (position < 0) {
    Fail(errno);
    return -1;
  }
  return position;
}

int64_t PosixFileSystem::GetFileSize(FileHandle* file) {
  if (!file || file->fd < 0) {
    Fail(EBADF);
    return -1;
  }
  struct stat st;
  if (fstat(file->fd, &st) != 0) {
    Fail(errno);
    return -1;
  }
  return st.st_size;
}

void PosixFileSystem::CloseFile(FileHandle* file) {
  // A null handle is accepted. Otherwise the handle is freed here and must not be used again.
  if (!file) return;
  if (file->fd >= 0) ::close(file->fd);
  delete file;
}

bool PosixFileSystem::DeleteFile(const std::string& path) {
  std::string hostPath = mounts_.HostPath(path);
  struct stat st;
  // The code unlink gives for a folder differs between systems, so the check makes it EISDIR. stat
  // follows links, so a link to a folder is refused too.
  if (::stat(hostPath.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return Fail(EISDIR);
  if (::unlink(hostPath.c_str()) != 0) return Fail(errno);
  return true;
}

bool PosixFileSystem::RenameFile(const std::string& from, const std::string& to) {
  // rename replaces an existing target file in one step, so no separate delete is needed.
  if (::rename(mounts_.HostPath(from).c_str(), mounts_.HostPath(to).c_str()) != 0) {
    return Fail(errno);
  }
  return true;
}

bool PosixFileSystem::PathExists(const std::string& path) {
  // An empty path is simply absent. Neither this test nor FolderExists stores an error code.
  if (path.empty()) return false;
  struct stat st;
  return ::stat(mounts_.HostPath(path).c_str(), &st) == 0;
}

bool PosixFileSystem::CreateFolder(const std::string& path) {
  std::string hostPath = mounts_.HostPath(path);
  while (hostPath.size() > 1 && hostPath.back() == '/') hostPath.pop_back();
  if (hostPath.empty()) return Fail(ENOENT);
  // The engine makes a path level by level, but it cannot see the levels
  // above a mount point: those are made here.
  if (mounts_.IsMountPoint(path)) {
    // For "/home/me/data/save" this tries /home, /home/me and /home/me/data. Results are ignored
    // because a level may already exist; a real obstacle shows up in the final mkdir.
    for (size_t i = 1; i < hostPath.size(); ++i) {
      if (hostPath[i] == '/') ::mkdir(hostPath.substr(0, i).c_str(), 0777);
    }
  }
  // A folder that already exists counts as a failure, with EEXIST as the code.
  if (::mkdir(hostPath.c_str(), 0777) != 0) return Fail(errno);
  return true;
}

bool PosixFileSystem::FolderExists(const std::string& path) {
  if (path.empty()) return false;
  struct stat st;
  return ::stat(mounts_.HostPath(path).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool PosixFileSystem::FlushFile(FileHandle* file) {
  if (!file || file->fd < 0) return Fail(EBADF);
  if (Synchronise(file->fd)) return true;
  return Fail(errno);
}

bool PosixFileSystem::FlushFolder(const std::string& path) {
  std::string hostPath = mounts_.HostPath(path);
  if (hostPath.empty()) return Fail(ENOENT);
  int fd;
  do {
    fd = ::open(hostPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return Fail(errno);
  bool synced = Synchronise(fd);
  // Saved before close, which may change errno.
  int code = errno;
  ::close(fd);
  return synced ? true : Fail(code);
}

std::vector<std::string> PosixFileSystem::ListFolder(const std::string& path) {
  std::vector<std::string> names;
  std::string hostPath = mounts_.HostPath(path);
  // opendir refuses an empty name, so an empty path lists the working folder.
  if (hostPath.empty()) hostPath = ".";
  DIR* dir = ::opendir(hostPath.c_str());
  if (!dir) {
    Fail(errno);
    // A failed listing looks the same as an empty folder; only the stored code tells of the
    // failure.
    return names;
  }
  while (dirent* entry = ::readdir(dir)) {
    std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(Cp1252FromUtf8(name));
  }
  ::closedir(dir);
  // readdir gives names in no fixed order, so sorting makes the result repeatable.
  std::sort(names.begin(), names.end());
  return names;
}

std::string ExecutablePath() {
  char buffer[PATH_MAX];
  // readlink adds no terminating zero, so the string is built from the returned length. Where the
  // link cannot be read the result is empty, which ProgramHostPath handles.
  ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  if (n <= 0) return std::string();
  return std::string(buffer, static_cast<size_t>(n));
}

}  // namespace host
