// The stream form of String (a 16-bit length, then the bytes) lives with the
// file layer so that the strings themselves need no files.
#include "engine/base/String.h"

#include "engine/base/EngineAlloc.h"
#include "engine/io/File.h"

bool String::ReadFrom(File& file) {
  int16_t stored = 0;
  if (file.ReadInt16(&stored) != 2) return false;
  uint16_t length = static_cast<uint16_t>(stored);
  char* buffer = static_cast<char*>(EngineAlloc(size_t{length} + 1));
  if (!buffer) return false;
  if (length != 0 && file.Read(buffer, length) != length) {
    EngineFree(buffer);
    return false;
  }
  buffer[length] = 0;
  Adopt(buffer);
  return true;
}

bool String::WriteTo(File& file) const {
  int length = Length();
  if (length > 0xFFFF) return false;
  if (file.WriteInt16(length) != 2) return false;
  return length == 0 || file.Write(text_, length) == length;
}
