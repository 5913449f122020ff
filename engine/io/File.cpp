#include "engine/io/File.h"

#include <cstdint>

#include "engine/framework/Crc16.h"
#include "engine/platform/EngineAlloc.h"

bool File::VerifyChecksum(int32_t expected) {
  const int32_t size = GetSize();
  if (size < 0) return false;
  auto* bytes = static_cast<uint8_t*>(EngineAlloc(static_cast<size_t>(size)));
  if (!bytes) return false;
  const bool complete = Read(bytes, size) == size;
  // The stored checksums cover the size as a 16-bit count.
  const uint16_t crc = complete ? Crc16(bytes, static_cast<uint16_t>(size)) : 0;
  EngineFree(bytes);
  if (!complete) return false;
  Seek(0, kSeekBegin);
  return (static_cast<uint32_t>(expected) & 0xFFFF) == crc;
}
