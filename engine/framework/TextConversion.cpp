/*
 * Converts text between single-byte Windows-1252 and UTF-16, one unit at a time. The per-character
 * functions do the mapping, and two kinds of wrapper use them: one returns standard strings, the
 * other allocates a buffer that the caller releases with TaskMemFree.
 */
#include "engine/framework/TextConversion.h"

#include <cstdlib>
#include <cstring>

namespace {

// 0x80..0x9F of Windows-1252; the rest of 0xA0..0xFF is Latin-1.
constexpr char16_t kHighControls[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Counts units up to the terminator, so the text must be zero-terminated.
size_t UnitLength(const char16_t* text) {
  size_t n = 0;
  while (text[n] != 0) ++n;
  return n;
}

}  // namespace

// A request for 0 bytes still takes one, so null always means that memory ran out.
void* TaskMemAlloc(size_t size) { return std::malloc(size == 0 ? 1 : size); }

void TaskMemFree(void* block) { std::free(block); }

char16_t AnsiCharToUnicode(unsigned char c) {
  // Byte 0x85 selects entry 5 and becomes 0x2026.
  if (c >= 0x80 && c < 0xA0) return kHighControls[c - 0x80];
  return static_cast<char16_t>(c);
}

unsigned char UnicodeCharToAnsi(char16_t unit) {
  if (unit < 0x80 || (unit >= 0xA0 && unit <= 0xFF)) return static_cast<unsigned char>(unit);
  // Reverse search of the table: 0x2026 is found at index 5 and becomes 0x85.
  for (int i = 0; i < 32; ++i) {
    if (kHighControls[i] == unit) return static_cast<unsigned char>(0x80 + i);
  }
  return '?';
}

int32_t AnsiToUnicode(const char* text, char16_t** out) {
  *out = nullptr;
  // Null text is no error: the call succeeds and leaves a null result.
  if (!text) return S_OK;
  size_t length = std::strlen(text);
  auto* buffer = static_cast<char16_t*>(TaskMemAlloc((length + 1) * sizeof(char16_t)));
  if (!buffer) return E_OUTOFMEMORY;
  // Runs through length itself, so the terminator is copied too.
  for (size_t i = 0; i <= length; ++i) {
    buffer[i] = AnsiCharToUnicode(static_cast<unsigned char>(text[i]));
  }
  *out = buffer;
  return S_OK;
}

int32_t UnicodeToAnsi(const char16_t* text, char** out) {
  *out = nullptr;
  if (!text) return S_OK;
  size_t length = UnitLength(text);
  // Two bytes a unit, as a multi-byte code page would need.
  auto* buffer = static_cast<char*>(TaskMemAlloc(2 * (length + 1)));
  if (!buffer) return E_OUTOFMEMORY;
  for (size_t i = 0; i <= length; ++i) {
    buffer[i] = static_cast<char>(UnicodeCharToAnsi(text[i]));
  }
  *out = buffer;
  return S_OK;
}

std::u16string AnsiToUnicodeString(const char* text) {
  std::u16string result;
  if (!text) return result;
  for (; *text; ++text) result.push_back(AnsiCharToUnicode(static_cast<unsigned char>(*text)));
  return result;
}

std::string UnicodeToAnsiString(const std::u16string& text) {
  std::string result;
  result.reserve(text.size());
  // Units without a counterpart become '?', so a surrogate pair gives two of them.
  for (char16_t unit : text) result.push_back(static_cast<char>(UnicodeCharToAnsi(unit)));
  return result;
}
