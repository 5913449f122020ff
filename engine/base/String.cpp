/*
 * Implements a text value that owns one EngineAlloc block or none. Assignments and Format build
 * the complete new text in a temporary and then move it in, so a source that points into the old
 * buffer stays readable until it has been copied. A failed allocation shows up as an empty result,
 * not as an error.
 */
#include "engine/base/String.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <vector>

#include "engine/base/EngineAlloc.h"

String::String(const char* text) {
  if (text) CopyFrom(text, std::strlen(text));
}

String::String(const String& other) {
  if (other.text_) CopyFrom(other.text_, std::strlen(other.text_));
}

String::String(String&& other) noexcept : text_(other.text_) { other.text_ = nullptr; }

String& String::operator=(const String& other) {
  Assign(other);
  return *this;
}

String& String::operator=(String&& other) noexcept {
  if (this != &other) {
    Free();
    text_ = other.text_;
    // Without this both objects would free the same block.
    other.text_ = nullptr;
  }
  return *this;
}

String::~String() { Free(); }

String String::FromChar(char c) {
  String s;
  s.text_ = static_cast<char*>(EngineAlloc(2));
  if (s.text_) {
    s.text_[0] = c;
    s.text_[1] = 0;
  }
  return s;
}

void String::Free() {
  EngineFree(text_);
  text_ = nullptr;
}

// Overwrites text_ without freeing it, so it may be called only on a String that holds no buffer.
// A zero length or a failed allocation leaves the String empty.
void String::CopyFrom(const char* text, size_t length) {
  if (length == 0) return;
  char* buffer = static_cast<char*>(EngineAlloc(length + 1));
  if (!buffer) return;
  std::memcpy(buffer, text, length);
  buffer[length] = 0;
  text_ = buffer;
}

void String::Adopt(char* buffer) {
  // Adopting the buffer already held must not free it.
  if (buffer == text_) return;
  Free();
  // An empty text holds no buffer, whoever made it.
  if (buffer && buffer[0] == 0) {
    EngineFree(buffer);
    buffer = nullptr;
  }
  text_ = buffer;
}

void String::Format(const char* format, ...) {
  va_list args;
  va_start(args, format);
  // The measuring pass uses up its argument list, so it gets a copy and the second pass reads the
  // original.
  va_list measure;
  va_copy(measure, args);
  int needed = std::vsnprintf(nullptr, 0, format, measure);
  va_end(measure);
  String result;
  // A negative answer is a formatting error; like a length of 0 it gives the empty text.
  if (needed > 0) {
    std::vector<char> work(static_cast<size_t>(needed) + 1);
    std::vsnprintf(work.data(), work.size(), format, args);
    // Up to the first zero byte: a "%c" of 0 ends the text there.
    result.CopyFrom(work.data(), std::strlen(work.data()));
  }
  va_end(args);
  // The arguments may point into our own buffer, so it is replaced only now.
  *this = std::move(result);
}

// Counts the bytes anew at each call; no length is stored.
int String::Length() const { return text_ ? static_cast<int>(std::strlen(text_)) : 0; }

void String::Assign(const String& other) {
  if (this == &other) return;
  AssignText(other.text_);
}

void String::AssignText(const char* text) {
  // The own buffer needs no work. A pointer further into it is also fine, because the copy is made
  // before the old block is freed.
  if (text && text == text_) return;
  String copy(text);
  *this = std::move(copy);
}

String String::Concat(const String& a, const String& b) {
  // An empty operand has a null pointer, which strlen must not get. Returning the other one also
  // covers two empty texts.
  if (a.IsEmpty()) return b;
  if (b.IsEmpty()) return a;
  size_t la = std::strlen(a.text_), lb = std::strlen(b.text_);
  String result;
  char* buffer = static_cast<char*>(EngineAlloc(la + lb + 1));
  if (!buffer) return result;
  std::memcpy(buffer, a.text_, la);
  std::memcpy(buffer + la, b.text_, lb);
  buffer[la + lb] = 0;
  result.text_ = buffer;
  return result;
}

bool String::Equals(const String& a, const String& b) {
  int la = a.Length();
  if (la != b.Length()) return false;
  // Two empty texts are equal without handing their null pointers to memcmp.
  return la == 0 || std::memcmp(a.text_, b.text_, static_cast<size_t>(la)) == 0;
}

// A null text becomes an empty String here and equals an empty a, whereas MatchesText answers
// false for it.
bool String::EqualsText(const String& a, const char* text) { return Equals(a, String(text)); }

bool String::EqualsText(const char* text, const String& a) { return Equals(String(text), a); }

bool String::MatchesText(const String& s, const char* text) {
  if (!text || s.IsEmpty()) return false;
  return std::strcmp(s.text_, text) == 0;
}

