/*
 * Moves record fields between memory and a file in the direction that writing selects, and gathers
 * failures instead of stopping at one. The public transfers go through MoveBytes, MoveInt32 or
 * MoveString and report to ok or shortfall, so after a short move the later calls still run and a
 * record being read may mix old and new fields. A caller must use it only after Succeeded answers
 * true.
 */
#include "engine/io/FileSerializer.h"

#include <cstring>
#include <vector>

#include "engine/io/File.h"
#include "engine/base/EngineAlloc.h"

int32_t FileSerializer::MoveBytes(void* bytes, int32_t n) {
  if (!file) return 0;
  int32_t moved = writing ? file->Write(bytes, n) : file->Read(bytes, n);
  // An error of -1 becomes 0, so Count adds the full width: 4 for a lost 32-bit value, not 5.
  return moved < 0 ? 0 : moved;
}

int32_t FileSerializer::MoveInt32(int32_t* value) {
  if (!file) return 0;
  int32_t moved = writing ? file->WriteInt32(*value) : file->ReadInt32(value);
  return moved < 0 ? 0 : moved;
}

void FileSerializer::Check(int32_t expected, int32_t moved) {
  if (!file || moved < expected) ok = false;
}

void FileSerializer::Count(int32_t expected, int32_t moved) {
  // Needed besides the shortage, because a transfer of 0 bytes without a file would otherwise
  // pass.
  if (!file) ok = false;
  if (moved < expected) shortfall += expected - moved;
}

// Checking ------------------------------------------------------------------

void FileSerializer::Int32(int32_t* value) { Check(4, MoveInt32(value)); }
void FileSerializer::Bytes4(void* bytes) { Check(4, MoveBytes(bytes, 4)); }
void FileSerializer::Bytes2(void* bytes) { Check(2, MoveBytes(bytes, 2)); }
void FileSerializer::Byte(void* byte) { Check(1, MoveBytes(byte, 1)); }

void FileSerializer::BoolInt32(bool* value) {
  int32_t number = *value ? 1 : 0;
  int32_t moved = MoveInt32(&number);
  Check(4, moved);
  // Only a number that arrived whole reaches the caller; -1 gives false and 2 gives true.
  if (!writing && moved == 4) *value = number > 0;
}

void FileSerializer::Point(PointXY* point) {
  Int32(&point->x);
  Int32(&point->y);
}

void FileSerializer::Rectangle(Rect* rect) {
  // Each field passes through a copy, so a short read leaves it as it was, unlike Int32, where the
  // bytes that arrived land in the value.
  for (int* field : {&rect->x, &rect->y, &rect->w, &rect->h}) {
    int32_t value = *field;
    int32_t moved = MoveInt32(&value);
    Check(4, moved);
    if (!writing && moved == 4) *field = value;
  }
}

void FileSerializer::String8(String* text) {
  if (!MoveString(text, false)) ok = false;
}

void FileSerializer::String16(String* text) {
  if (!MoveString(text, true)) ok = false;
}

// Counting ------------------------------------------------------------------

void FileSerializer::CountInt32(int32_t* value) { Count(4, MoveInt32(value)); }

int32_t FileSerializer::CountBytes(void* bytes, int32_t n) {
  if (n < 0) n = 0;
  int32_t moved = MoveBytes(bytes, n);
  Count(n, moved);
  return moved;
}

int32_t FileSerializer::CountBytes4(void* bytes) { return CountBytes(bytes, 4); }
int32_t FileSerializer::CountBytes2(void* bytes) { return CountBytes(bytes, 2); }
int32_t FileSerializer::CountByte(void* byte) { return CountBytes(byte, 1); }
int32_t FileSerializer::CountBytes8(void* bytes) { return CountBytes(bytes, 8); }

void FileSerializer::CountBoolByte(bool* value) {
  uint8_t byte = *value ? 1 : 0;
  if (CountBytes(&byte, 1) == 1 && !writing) *value = byte != 0;
}

void FileSerializer::CountPoint(PointXY* point) {
  CountInt32(&point->x);
  CountInt32(&point->y);
}

void FileSerializer::CountRectangle(Rect* rect) {
  for (int* field : {&rect->x, &rect->y, &rect->w, &rect->h}) {
    int32_t value = *field;
    int32_t moved = MoveInt32(&value);
    Count(4, moved);
    if (!writing && moved == 4) *field = value;
  }
}

void FileSerializer::CountString8(String* text) {
  if (!MoveString(text, false)) ok = false;
}

void FileSerializer::CountString16(String* text) {
  if (!MoveString(text, true)) ok = false;
}

// Strings -------------------------------------------------------------------

bool FileSerializer::MoveString(String* text, bool wide) {
  if (!file) return false;
  const int32_t width = wide ? 2 : 1;
  if (writing) {
    int32_t length = text->Length();
    // The prefix counts characters, not bytes: a wide "Hi" is stored as 2, 0, 0, 0, then H, 0, i,
    // 0.
    if (file->WriteInt32(length) != 4) return false;
    if (length == 0) return true;
    const char* bytes = text->CStr();
    if (!wide) return file->Write(bytes, length) == length;
    std::vector<uint8_t> pairs(static_cast<size_t>(length) * 2, 0);
    for (int32_t i = 0; i < length; ++i) pairs[2 * i] = static_cast<uint8_t>(bytes[i]);
    return file->Write(pairs.data(), 2 * length) == 2 * length;
  }
  int32_t length = 0;
  if (file->ReadInt32(&length) != 4) return false;
  // A negative length is taken as empty too, and nothing past the prefix is read.
  if (length < 1) {
    *text = String();
    return true;
  }
  // A length the file cannot hold is damage, not a reason to allocate it.
  int32_t size = file->GetSize();
  int32_t position = file->Tell();
  // A file that does not track its position answers -1 from Tell, so only empty strings can be
  // read from it.
  if (size < 0 || position < 0 || position > size) return false;
  // Dividing the remaining bytes avoids doubling an unchecked length: 11 bytes left admit 5 wide
  // characters, and 2 * length below cannot overflow.
  if (length > (size - position) / width) return false;
  char* block = static_cast<char*>(EngineAlloc(static_cast<size_t>(length) + 1));
  if (!block) return false;
  bool complete;
  if (!wide) {
    complete = file->Read(block, length) == length;
  } else {
    std::vector<uint8_t> pairs(static_cast<size_t>(length) * 2);
    complete = file->Read(pairs.data(), 2 * length) == 2 * length;
    for (int32_t i = 0; complete && i < length; ++i) block[i] = static_cast<char>(pairs[2 * i]);
  }
  // Until Adopt the block belongs to this method, so a failure frees it and leaves text as it was.
  if (!complete) {
    EngineFree(block);
    return false;
  }
  block[length] = 0;
  text->Adopt(block);
  return true;
}
