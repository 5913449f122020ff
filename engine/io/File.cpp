/*
 * Builds typed little-endian access and a checksum test on the virtual Read, Write, GetSize and
 * Seek, so a file class that supplies those gets the rest. Encode and Decode shift whole values
 * byte by byte, which keeps the order in the file independent of the host.
 */
#include "engine/io/File.h"

#include <cstdint>
#include <cstring>

#include "engine/base/Crc16.h"
#include "engine/base/EngineAlloc.h"

bool File::VerifyChecksum(int32_t expected) {
  const int32_t size = GetSize();
  if (size < 0) return false;
  auto* bytes = static_cast<uint8_t*>(EngineAlloc(static_cast<size_t>(size)));
  if (!bytes) return false;
  // The whole size is requested, so the position must be at the start; from further in, the read
  // falls short and the answer is false.
  const bool complete = Read(bytes, size) == size;
  // The stored checksums cover the size as a 16-bit count.
  const uint16_t crc = complete ? Crc16(bytes, static_cast<uint16_t>(size)) : 0;
  EngineFree(bytes);
  if (!complete) return false;
  Seek(0, kSeekBegin);
  // The mask lets a sign-extended value match: 0xFFFF8001 and 0x8001 are the same checksum.
  return (static_cast<uint32_t>(expected) & 0xFFFF) == crc;
}

namespace {

// Decodes a little-endian value of got bytes; a short read keeps the bytes
// that did arrive in the low end of the value.
template <typename T>
int32_t Decode(const uint8_t* bytes, int32_t got, int32_t width, T* destination) {
  if (got == width) {
    uint32_t value = 0;
    // The highest byte goes in first: the bytes 34 12 build 0x12, then 0x1234.
    for (int32_t i = width - 1; i >= 0; --i) value = value << 8 | bytes[i];
    *destination = static_cast<T>(value);
  } else if (got > 0) {
    // Bytes that did not arrive keep what destination held before; after an error or an empty read
    // it is untouched.
    std::memcpy(destination, bytes, static_cast<size_t>(got));
  }
  return got;
}

int32_t Encode(File& file, uint32_t value, int32_t width) {
  uint8_t bytes[4];
  // Low byte first: -2 in two bytes becomes FE FF.
  for (int32_t i = 0; i < width; ++i) bytes[i] = static_cast<uint8_t>(value >> (8 * i));
  return file.Write(bytes, width);
}

}  // namespace

int32_t File::WriteInt32(int32_t value) { return Encode(*this, static_cast<uint32_t>(value), 4); }
int32_t File::WriteUInt32(uint32_t value) { return Encode(*this, value, 4); }
int32_t File::WriteInt16(int32_t value) { return Encode(*this, static_cast<uint32_t>(value), 2); }
int32_t File::WriteByte(int32_t value) { return Encode(*this, static_cast<uint32_t>(value), 1); }

int32_t File::ReadInt32(int32_t* destination) {
  uint8_t bytes[4] = {};
  return Decode(bytes, Read(bytes, 4), 4, destination);
}

int32_t File::ReadUInt32(uint32_t* destination) {
  uint8_t bytes[4] = {};
  return Decode(bytes, Read(bytes, 4), 4, destination);
}

int32_t File::ReadInt16(int16_t* destination) {
  uint8_t bytes[2] = {};
  return Decode(bytes, Read(bytes, 2), 2, destination);
}

int32_t File::ReadByte(uint8_t* destination) { return Read(destination, 1); }
