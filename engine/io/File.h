// The one file interface of the engine: disk files and whole-file memory
// buffers both answer it. Multi-byte values move little-endian.
#pragma once

#include <cstdint>

#include "engine/base/String.h"

class AppServices;

// Bit set: 1 create, 2 read, 4 write. In use: 2 (read an existing file) and 5
// (create a new file for writing).
using FileOpenFlags = int32_t;
constexpr FileOpenFlags kFileCreate = 1;
constexpr FileOpenFlags kFileRead = 2;
constexpr FileOpenFlags kFileWrite = 4;

// Bit set tested in this order, the first bit set decides: 1 start, 2 current
// position, 4 end.
using SeekOrigin = int32_t;
constexpr SeekOrigin kSeekBegin = 1;
constexpr SeekOrigin kSeekCurrent = 2;
constexpr SeekOrigin kSeekEnd = 4;

class File {
 public:
  virtual ~File() = default;

  virtual bool Open(AppServices* app, const String& name, FileOpenFlags flags) = 0;
  virtual bool IsOpen() = 0;
  virtual void Close() = 0;
  virtual int32_t GetSize() = 0;
  virtual bool Seek(int32_t offset, SeekOrigin origin) = 0;
  // Answer the count moved, or -1.
  virtual int32_t Read(void* destination, int32_t n) = 0;
  virtual int32_t Write(const void* source, int32_t n) = 0;

  // Typed forms move exactly their width through Read and Write and answer
  // the byte count or -1; a short read leaves the bytes that arrived in the
  // low end of the value.
  virtual int32_t WriteInt32(int32_t value);
  virtual int32_t ReadInt32(int32_t* destination);
  virtual int32_t WriteUInt32(uint32_t value);
  virtual int32_t ReadUInt32(uint32_t* destination);
  // The low byte of value.
  virtual int32_t WriteByte(int32_t value);
  virtual int32_t ReadByte(uint8_t* destination);
  // The low two bytes of value.
  virtual int32_t WriteInt16(int32_t value);
  virtual int32_t ReadInt16(int16_t* destination);

  // CRC-16 of the file's bytes from the current position against the low 16
  // bits of expected; rewinds to the start.
  virtual bool VerifyChecksum(int32_t expected);
  virtual int32_t Tell() { return -1; }
  virtual void DeleteFile(const String& name) = 0;
  virtual bool IsMemoryFile() { return false; }

  // Same widths for callers that keep unsigned or plain-char fields.
  int32_t ReadInt16(uint16_t* destination) {
    return ReadInt16(reinterpret_cast<int16_t*>(destination));
  }
  int32_t ReadByte(int8_t* destination) {
    return ReadByte(reinterpret_cast<uint8_t*>(destination));
  }
  int32_t ReadByte(char* destination) { return ReadByte(reinterpret_cast<uint8_t*>(destination)); }
};
