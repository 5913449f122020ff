#include "engine/io/MemoryFile.h"

#include <cstring>
#include <new>

#include "engine/base/AppServices.h"
#include "engine/base/EngineAlloc.h"
#include "engine/io/DiskFile.h"
#include "engine/io/PakArchive.h"
#include "host/host.h"

namespace {

DiskFile* NewDiskFileOf(AppServices* app) {
  return app ? app->NewDiskFile() : new (std::nothrow) DiskFile;
}

}  // namespace

MemoryFile::~MemoryFile() { Close(); }

void MemoryFile::DeleteTemporaryFile() {
  if (!temporaryFile_) return;
  temporaryFile_->Close();
  delete temporaryFile_;
  temporaryFile_ = nullptr;
}

void MemoryFile::Close() {
  DeleteTemporaryFile();
  EngineFree(buffer_);
  buffer_ = nullptr;
  cursor_ = 0;
  size_ = 0;
}

bool MemoryFile::Open(AppServices* app, const String& name, FileOpenFlags flags) {
  if (!app || !app->archivesOn) return OpenFromDisk(app, name, flags);
  Close();
  if (!app->mainArchive) return false;
  int32_t index = 0;
  PakArchive* archive = ArchiveWith(app, name, &index);
  return archive && OpenMember(archive, index) == kPakDone;
}

// The first archive that has the member: the main one, then the second one
// (two-archive mode only, where a missing second archive ends the search),
// then the extra one. Nothing on this road ever falls back to a plain file.
PakArchive* MemoryFile::ArchiveWith(AppServices* app, const String& name, int32_t* index) {
  if (FindMember(app->mainArchive, name, index)) return app->mainArchive;
  if (!app->singleArchive) {
    if (!app->secondArchive) return nullptr;
    if (FindMember(app->secondArchive, name, index)) return app->secondArchive;
  }
  if (app->extraArchive && FindMember(app->extraArchive, name, index)) return app->extraArchive;
  return nullptr;
}

bool MemoryFile::FindMember(PakArchive* archive, const String& name, int32_t* index) {
  String member = ArchiveEntryName(*archive, name);
  return archive->Find(member.CStr(), index) == kPakDone;
}

PakResult MemoryFile::OpenMember(PakArchive* archive, int32_t index) {
  Close();
  if (!archive) return kPakNullPointer;
  int32_t size = 0;
  PakResult result = archive->GetEntrySize(index, &size);
  if (result != kPakDone) return result;
  if (size < 0) return kPakBadData;
  auto* block = static_cast<uint8_t*>(EngineAlloc(static_cast<size_t>(size)));
  if (!block) return kPakOutOfMemory;
  result = archive->Extract(index, block);
  if (result != kPakDone) {
    EngineFree(block);
    return result;
  }
  buffer_ = block;
  cursor_ = 0;
  size_ = size;
  return kPakDone;
}

bool MemoryFile::OpenFromDisk(AppServices* app, const String& name, FileOpenFlags flags) {
  Close();
  temporaryFile_ = NewDiskFileOf(app);
  if (!temporaryFile_) return false;
  if (!temporaryFile_->Open(app, name, flags)) {
    DeleteTemporaryFile();
    return false;
  }
  const int32_t size = temporaryFile_->GetSize();
  if (size < 0) {
    Close();
    return false;
  }
  buffer_ = static_cast<uint8_t*>(EngineAlloc(static_cast<size_t>(size)));
  if (!buffer_) {
    Close();
    return false;
  }
  size_ = size;
  cursor_ = 0;
  if (temporaryFile_->Read(buffer_, size) != size) {
    Close();
    return false;
  }
  DeleteTemporaryFile();
  return true;
}

bool MemoryFile::Seek(int32_t offset, SeekOrigin origin) {
  int64_t target;
  if (origin & kSeekBegin) {
    target = offset;
  } else if (origin & kSeekCurrent) {
    target = int64_t{Tell()} + offset;
  } else if (origin & kSeekEnd) {
    // A positive offset counts back from the end.
    target = int64_t{size_} - offset;
  } else {
    return true;
  }
  if (target < 0 || target > size_) return false;
  cursor_ = static_cast<int32_t>(target);
  return true;
}

int32_t MemoryFile::Read(void* destination, int32_t n) {
  if (n < 0) return -1;
  int32_t count = n < Left() ? n : Left();
  if (count <= 0) return 0;
  std::memcpy(destination, buffer_ + cursor_, static_cast<size_t>(count));
  cursor_ += count;
  return count;
}

int32_t MemoryFile::Write(const void* source, int32_t n) {
  if (n < 0 || Left() < n) return -1;
  if (n == 0) return 0;
  std::memcpy(buffer_ + cursor_, source, static_cast<size_t>(n));
  cursor_ += n;
  return n;
}

void MemoryFile::DeleteFile(const String& name) {
  if (temporaryFile_) temporaryFile_->DeleteFile(name);
  Close();
}

bool MemoryFile::Allocate(int32_t n) {
  Close();
  if (n < 0) return false;
  buffer_ = static_cast<uint8_t*>(EngineAlloc(static_cast<size_t>(n)));
  if (!buffer_) return false;
  cursor_ = 0;
  size_ = n;
  return true;
}

bool MemoryFile::SaveToDisk(AppServices* /*app*/, const String& name) {
  // Nothing written means nothing to save: the old file stays as it is.
  if (!buffer_ || cursor_ == 0 || name.IsEmpty()) return false;
  const String temporary = String::Concat(name, ".tmp");
  const int32_t length = Tell();
  bool written = false;
  {
    DiskFile disk;
    if (!disk.Open(nullptr, temporary, kFileCreate | kFileWrite)) return false;
    // Renamed before its bytes are on the storage, the new file could be
    // empty after a power loss, with the old one already gone.
    written = disk.Write(buffer_, length) == length && disk.Flush();
    disk.Close();
  }
  if (written && host::Get().RenameFile(temporary.CStr(), name.CStr())) {
    // The rename itself is only kept once the folder is flushed. The file is
    // saved either way, so a folder that cannot be flushed changes nothing.
    const std::string target = name.CStr();
    const size_t cut = target.rfind('\\');
    if (cut != std::string::npos) host::Get().FlushFolder(target.substr(0, cut == 0 ? 1 : cut));
    return true;
  }
  host::Get().DeleteFile(temporary.CStr());
  return false;
}

bool MemoryFile::AdoptBuffer(void* block, int32_t size) {
  if (size < 0) return false;
  Close();
  buffer_ = static_cast<uint8_t*>(block);
  cursor_ = 0;
  size_ = block ? size : 0;
  return true;
}

void* MemoryFile::DetachBuffer() {
  void* block = buffer_;
  buffer_ = nullptr;
  cursor_ = 0;
  size_ = 0;
  Close();
  return block;
}
