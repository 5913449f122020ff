// One routine writes a record field by field in write mode and reads it back
// with the very same calls in read mode, so the two directions cannot drift
// apart. Checking transfers clear ok on a short move; counting transfers add
// the missing bytes to shortfall (their string forms clear ok instead). The
// caller tests once at the end: ok and shortfall 0.
#pragma once

#include <cstdint>

#include "engine/base/Geometry.h"
#include "engine/base/String.h"

class File;

struct PointXY {
  int32_t x = 0;
  int32_t y = 0;
};

class FileSerializer {
 public:
  FileSerializer(File* file, bool writing) : file(file), writing(writing) {}

  bool Succeeded() const { return ok && shortfall == 0; }

  // Checking transfers.
  void Int32(int32_t* value);
  void Bytes4(void* bytes);
  void Bytes2(void* bytes);
  void Byte(void* byte);
  // 1 or 0 as a 32-bit integer; reads true for a value above 0.
  void BoolInt32(bool* value);
  void Point(PointXY* point);
  void Rectangle(Rect* rect);
  // 32-bit length, then the bytes.
  void String8(String* text);
  // 32-bit length, then each byte followed by a zero byte.
  void String16(String* text);

  // Counting transfers; the plain-byte ones answer the count moved.
  void CountInt32(int32_t* value);
  int32_t CountBytes4(void* bytes);
  int32_t CountBytes2(void* bytes);
  int32_t CountByte(void* byte);
  int32_t CountBytes8(void* bytes);
  int32_t CountBytes(void* bytes, int32_t n);
  // 1 or 0 as one byte; reads true for any byte but 0.
  void CountBoolByte(bool* value);
  void CountPoint(PointXY* point);
  void CountRectangle(Rect* rect);
  void CountString8(String* text);
  void CountString16(String* text);

  File* file;  // not owned
  bool ok = true;
  bool writing;
  int32_t shortfall = 0;

 private:
  // Bytes moved by one raw or 32-bit transfer, 0 when the file is missing.
  int32_t MoveBytes(void* bytes, int32_t n);
  int32_t MoveInt32(int32_t* value);
  void Check(int32_t expected, int32_t moved);
  void Count(int32_t expected, int32_t moved);
  bool MoveString(String* text, bool wide);
};
