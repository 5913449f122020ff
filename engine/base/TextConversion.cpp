/*
 * Converts between one byte and one UTF-16 unit at a time through the host's code page functions.
 * AnsiToUnicode and UnicodeToAnsi fill a task buffer for the caller, while the String forms return
 * standard strings and need no freeing.
 */
#include "engine/base/TextConversion.h"

#include <cstdlib>
#include <cstring>

#include "host/CodePage.h"

namespace {

size_t UnitLength(const char16_t* text) {
  size_t n = 0;
  while (text[n] != 0) ++n;
  return n;
}

}  // namespace

void* TaskMemAlloc(size_t size) { return std::malloc(size == 0 ? 1 : size); }

// Blocks from TaskMemAlloc belong here and not in EngineFree, which would lower a count they never
// raised.
void TaskMemFree(void* block) { std::free(block); }

char16_t AnsiCharToUnicode(unsigned char c) { return host::UnicodeFromCp1252(c); }

unsigned char UnicodeCharToAnsi(char16_t unit) {
  int byte = host::Cp1252FromUnicode(unit);
  // The host answers a negative number for a unit without a byte.
  return byte < 0 ? '?' : static_cast<unsigned char>(byte);
}

int32_t AnsiToUnicode(const char* text, char16_t** out) {
  *out = nullptr;
  if (!text) return S_OK;
  size_t length = std::strlen(text);
  auto* buffer = static_cast<char16_t*>(TaskMemAlloc((length + 1) * sizeof(char16_t)));
  if (!buffer) return E_OUTOFMEMORY;
  // Running up to and including length converts the terminator along with the text.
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
  // Goes by size, so a zero unit inside the text is converted too; AnsiToUnicodeString stops at
  // the first zero byte.
  for (char16_t unit : text) result.push_back(static_cast<char>(UnicodeCharToAnsi(unit)));
  return result;
}
