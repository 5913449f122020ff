// The reader of the engine's text configuration files: the next meaningful line
// of a file with blanks and "//" comments removed, key/value and value-list
// splitting, quote stripping and number parsing. Texts are ShortStrings, which
// keep short configuration tokens inline without touching the heap.
#pragma once

#include <cstdint>

#include "engine/base/String.h"

class File;

class ShortString {
 public:
  // Texts up to this many bytes live in the inline buffer with their terminator.
  static constexpr int kInlineLength = 50;

  ShortString() = default;
  // Null or "" gives the empty text.
  explicit ShortString(const char* text);
  // The first length bytes of text (no terminator needed).
  ShortString(const char* text, int length);
  ShortString(const ShortString& other);
  ShortString& operator=(const ShortString& other);
  virtual ~ShortString();

  void Assign(const ShortString& other);
  // Null when empty.
  const char* CStr() const;
  int Length() const { return length_; }
  bool IsEmpty() const { return length_ == 0; }

  static ShortString Concat(const ShortString& a, const ShortString& b);
  // Frees the own heap text and takes text, a block from EngineAlloc (or null).
  void Adopt(char* text);
  // Same length and bytes; null counts as the empty text.
  bool Equals(const char* text) const;

 private:
  void Free();
  void CopyFrom(const char* text, int length);

  char inline_[52] = {};
  char* heap_ = nullptr;
  int length_ = 0;
};

// The next meaningful line of file from its current position, trailing blanks
// removed; false at the end of the file. A memory file is scanned in place up
// to its size; any other file is read byte by byte.
bool ReadToken(File& file, ShortString* out);

// True when an '=' or ':' comes before any "//" (quotes are not looked at).
bool IsKeyValueLine(const char* line);

// key = value: every '=' or ':' outside double quotes separates and is
// dropped; blanks after the first separator are skipped. A line without a
// separator is all value. Both parts are trimmed. False for an empty line.
bool SplitKeyValue(const ShortString& line, ShortString* key, ShortString* value);

// Splits text at commas and at spaces outside double quotes into at most
// maxParts parts (quotes stay in the parts); clears the first maxParts parts
// first. *count (and the answer) is the number of parts found.
int SplitValues(const char* text, int maxParts, ShortString* parts, int* count);
inline int SplitValues(const ShortString& text, int maxParts, ShortString* parts, int* count) {
  return SplitValues(text.CStr(), maxParts, parts, count);
}

// Removes a closing character at the end, then an opening one at the start;
// the two tests are independent.
ShortString StripPair(const ShortString& text, char open, char close);
ShortString StripQuotes(const ShortString& text);
// Removes spaces and tabs from the end, never the first character.
ShortString TrimText(const ShortString& text);

// Only the trailing run of digits counts ("12a34" is 34); a leading '-'
// negates. 0 for null, "" and "-". Saturates at the int32 range.
int32_t ParseInt(const char* text);
inline int32_t ParseInt(const ShortString& text) { return ParseInt(text.CStr()); }
bool ParseBool(const char* text);

// A decimal number as 24.8 fixed point, halves rounded away from zero ("1.5"
// is 384); a second '.' gives 0. The value is shifted left by shift first
// (callers pass 0). Stored in *out when out is not null, and answered.
// Saturates at the int32 range.
int32_t ParseFixed(int32_t* out, const char* text, int shift);
inline int32_t ParseFixed(int32_t* out, const ShortString& text, int shift) {
  return ParseFixed(out, text.CStr(), shift);
}
