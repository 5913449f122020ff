/*
 * Reads, writes and seeks through a host handle while counting the position itself, and tries to
 * revive a failed handle for reads and seeks. Read and Seek first try again on the handle they
 * have, then call Reopen, which goes through Close and Open and so leaves the position at 0; both
 * must put the old place back before going on. Write has no such recovery. When recovery fails the
 * file ends up closed, and later reads and writes answer -1.
 */
#include "engine/io/DiskFile.h"

#include "engine/base/UserMessage.h"
#include "host/host.h"

namespace {

constexpr uint32_t kRetryWaitMs = 500;
constexpr int kReadRetries = 4;
constexpr int kSeekAttempts = 5;
constexpr int kReopenAttempts = 4;

constexpr char16_t kRestoreFailed[] = u"Pelmora: File Handle Restore failed.";
constexpr char16_t kRestoreOk[] = u"Restoring 2.2 OK";
constexpr char16_t kSeekFailed[] = u"Pelmora: File Handle Seek failed.";

}  // namespace

DiskFile::~DiskFile() { Close(); }

bool DiskFile::Open(AppServices* /*app*/, const String& name, FileOpenFlags flags) {
  Close();
  bool read = (flags & kFileRead) != 0;
  bool write = (flags & kFileWrite) != 0;
  bool create = (flags & kFileCreate) != 0;
  host::FileMode mode;
  // Create without read empties a file that exists; with the read bit set, create has no effect
  // and the file must already exist.
  if (create && !read) {
    mode = host::FileMode::CreateAlways;
  } else if (read || write) {
    mode = host::FileMode::OpenExisting;
  } else {
    return false;
  }
  if (name.IsEmpty()) return false;
  host::FileHandle* handle = host::Get().OpenFile(name.CStr(), mode, write);
  if (!handle) return false;
  handle_ = handle;
  name_ = name;
  flags_ = flags;
  position_ = 0;
  return true;
}

void DiskFile::Close() {
  if (!handle_) return;
  host::Get().CloseFile(handle_);
  handle_ = nullptr;
  // Makes the next GetSize ask the host again. name_ and flags_ stay, because Reopen needs them.
  size_ = -1;
  position_ = 0;
}

int32_t DiskFile::GetSize() {
  if (!handle_) return 0;
  if (size_ == -1) {
    int64_t size = host::Get().GetFileSize(handle_);
    if (size < 0) return -1;
    size_ = static_cast<int32_t>(static_cast<uint32_t>(size));
  }
  return size_;
}

bool DiskFile::ReadOnce(void* destination, int32_t n, int32_t& got) {
  uint32_t count = 0;
  // A count below n, as at the end of the file, is still a success; got changes only on success.
  if (!host::Get().ReadFile(handle_, destination, static_cast<uint32_t>(n), count)) return false;
  got = static_cast<int32_t>(count);
  return true;
}

bool DiskFile::SeekOnce(int32_t target) {
  return host::Get().SeekFile(handle_, target, host::SeekOrigin::Begin) == target;
}

bool DiskFile::Reopen() {
  const String name = name_;
  const FileOpenFlags kept = flags_;
  // The create bit would empty a file that is being written; what has been
  // written so far must survive the reopen.
  const FileOpenFlags flags = kept & ~kFileCreate;
  Close();
  for (int attempt = 0; attempt < kReopenAttempts; ++attempt) {
    if (Open(nullptr, name, flags)) {
      // Open stored the flags without the create bit, so the full set goes back: 5 is reopened as
      // 4 but remembered as 5.
      flags_ = kept;
      return true;
    }
    host::Get().Sleep(kRetryWaitMs);
  }
  return false;
}

int32_t DiskFile::Read(void* destination, int32_t n) {
  if (!handle_ || n < 0) return -1;
  const int32_t start = position_;
  int32_t got = 0;
  bool done = ReadOnce(destination, n, got);
  // At most 5 reads with 4 waits of 500 ms, 2 seconds in all; a failure with LastError 0 goes
  // straight to the reopen.
  for (int retry = 0; !done && retry < kReadRetries && host::Get().LastError() != 0; ++retry) {
    host::Get().Sleep(kRetryWaitMs);
    done = ReadOnce(destination, n, got);
  }
  if (done) {
    position_ += got;
    return got;
  }

  if (!Reopen()) {
    ShowUserMessage(kRestoreFailed);
    return -1;
  }
  if (!Seek(start, kSeekBegin) || !ReadOnce(destination, n, got)) {
    Close();
    ShowUserMessage(kRestoreFailed);
    return -1;
  }
  ShowUserMessage(kRestoreOk);
  position_ += got;
  return got;
}

bool DiskFile::Seek(int32_t offset, SeekOrigin origin) {
  if (!handle_) return false;
  int64_t target = offset;
  if (origin & kSeekBegin) {
    target = offset;
  } else if (origin & kSeekCurrent) {
    target = int64_t{Tell()} + offset;
  } else if (origin & kSeekEnd) {
    // A negative offset lies before the end: size 100 and offset -10 give 90.
    target = int64_t{GetSize()} + offset;
  }
  // No retry can make a place before the start reachable.
  if (target < 0 || target > INT32_MAX) return false;
  // Set only after the range check, so a refused target leaves the position as it was.
  position_ = static_cast<int32_t>(target);

  for (int attempt = 0; attempt < kSeekAttempts; ++attempt) {
    if (attempt > 0) host::Get().Sleep(kRetryWaitMs);
    if (SeekOnce(position_)) return true;
  }

  const int32_t kept = position_;
  if (!Reopen()) {
    ShowUserMessage(kSeekFailed);
    return false;
  }
  if (!SeekOnce(kept)) {
    Close();
    ShowUserMessage(kSeekFailed);
    return false;
  }
  position_ = kept;
  return true;
}

int32_t DiskFile::Write(const void* source, int32_t n) {
  if (!handle_ || n < 0) return -1;
  uint32_t written = 0;
  // A failed write leaves position_ alone; a partial one advances it by what was written, so
  // callers must compare the answer with n.
  if (!host::Get().WriteFile(handle_, source, static_cast<uint32_t>(n), written)) return -1;
  position_ += static_cast<int32_t>(written);
  return static_cast<int32_t>(written);
}

bool DiskFile::Flush() { return handle_ && host::Get().FlushFile(handle_); }

void DiskFile::DeleteFile(const String& name) {
  if (!name.IsEmpty()) host::Get().DeleteFile(name.CStr());
}
