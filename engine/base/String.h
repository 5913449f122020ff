// The engine's heap text: narrow bytes in the device code page, terminated by
// a zero byte. The empty value holds no buffer at all, and every operation that
// would produce an empty text leaves the pointer null.
#pragma once

#include <cstddef>

class File;

class String {
 public:
  String() = default;
  String(const char* text);  // NOLINT: texts convert implicitly, like the engine's own
  String(const String& other);
  String(String&& other) noexcept;
  String& operator=(const String& other);
  String& operator=(String&& other) noexcept;
  virtual ~String();

  static String FromChar(char c);

  // Takes ownership of a buffer allocated with EngineAlloc; the old one is freed.
  void Adopt(char* buffer);

  // printf-style; the result may be of any length.
  void Format(const char* format, ...)
#if defined(__GNUC__)
      __attribute__((format(printf, 2, 3)))
#endif
      ;

  int Length() const;
  const char* CStr() const { return text_; }
  bool IsEmpty() const { return text_ == nullptr; }

  void Assign(const String& other);
  void AssignText(const char* text);

  static String Concat(const String& a, const String& b);
  static bool Equals(const String& a, const String& b);
  static bool EqualsText(const String& a, const char* text);
  static bool EqualsText(const char* text, const String& a);
  // False when the text is null or the String is empty; else whole-text byte equality.
  static bool MatchesText(const String& s, const char* text);

  // Stream form: a 16-bit little-endian byte count followed by the bytes.
  bool ReadFrom(File& file);
  // False for texts over 65535 bytes, which the stream form cannot hold.
  bool WriteTo(File& file) const;

  friend bool operator==(const String& a, const String& b) { return Equals(a, b); }
  friend bool operator!=(const String& a, const String& b) { return !Equals(a, b); }
  friend String operator+(const String& a, const String& b) { return Concat(a, b); }

 private:
  void CopyFrom(const char* text, size_t length);
  void Free();

  char* text_ = nullptr;
};
