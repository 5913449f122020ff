// A whole file in one heap block: filled from the data archive or from a disk
// file so that parsers work on memory, or used as a fixed-size write buffer
// that is saved to disk in one piece. It never grows.
#pragma once

#include <cstdint>

#include "engine/io/File.h"
#include "engine/io/PakResult.h"

class DiskFile;
class PakArchive;

class MemoryFile : public File {
 public:
  MemoryFile() = default;
  MemoryFile(const MemoryFile&) = delete;
  MemoryFile& operator=(const MemoryFile&) = delete;
  ~MemoryFile() override;

  // With the application's archives on, looks the name up in the archives
  // only; otherwise reads the disk file of that name.
  bool Open(AppServices* app, const String& name, FileOpenFlags flags) override;
  bool IsOpen() override { return buffer_ != nullptr; }
  void Close() override;
  int32_t GetSize() override { return size_; }
  // Places outside 0..size are refused.
  bool Seek(int32_t offset, SeekOrigin origin) override;
  int32_t Read(void* destination, int32_t n) override;
  // All n bytes or -1.
  int32_t Write(const void* source, int32_t n) override;

  using File::ReadByte;
  using File::ReadInt16;

  bool VerifyChecksum(int32_t expected) override { return true; }
  int32_t Tell() override { return cursor_; }
  void DeleteFile(const String& name) override;
  bool IsMemoryFile() override { return true; }

  // A new, uncleared buffer of n bytes with the cursor at its start.
  bool Allocate(int32_t n);
  // Saves the bytes written so far (buffer start to cursor) under name,
  // through a temporary file renamed over the old one.
  bool SaveToDisk(AppServices* app, const String& name);
  bool OpenFromDisk(AppServices* app, const String& name, FileOpenFlags flags);
  // Takes over a block from EngineAlloc; Close frees it.
  bool AdoptBuffer(void* block, int32_t size);
  // The caller owns the block from then on.
  void* DetachBuffer();
  void* GetBuffer() { return buffer_; }
  // Reads one archive member whole: a block of the size the archive vouches
  // for, then the member into it. The archive's answer, or E_OUTOFMEMORY.
  PakResult OpenMember(PakArchive* archive, int32_t index);

 private:
  static PakArchive* ArchiveWith(AppServices* app, const String& name, int32_t* index);
  static bool FindMember(PakArchive* archive, const String& name, int32_t* index);
  int32_t Left() const { return size_ - cursor_; }
  void DeleteTemporaryFile();

  uint8_t* buffer_ = nullptr;
  int32_t cursor_ = 0;  // the position, 0..size_
  int32_t size_ = 0;
  DiskFile* temporaryFile_ = nullptr;
};
