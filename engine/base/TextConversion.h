// Conversions between the device's narrow code page (Windows-1252) and UTF-16,
// with buffers from the task allocator that the caller frees with TaskMemFree.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// HRESULT-style answers of the conversions.
constexpr int32_t S_OK = 0;
constexpr int32_t E_OUTOFMEMORY = static_cast<int32_t>(0x8007000Eu);

// The task allocator: blocks handed across module boundaries.
void* TaskMemAlloc(size_t size);
void TaskMemFree(void* block);

// One Windows-1252 byte as UTF-16. Bytes the code page leaves undefined
// (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the code points of the same number.
char16_t AnsiCharToUnicode(unsigned char c);
// One UTF-16 unit as a Windows-1252 byte; '?' when the code page has none.
unsigned char UnicodeCharToAnsi(char16_t unit);

// A null text gives a null result and S_OK. Otherwise *out receives a
// terminated copy (free it with TaskMemFree); E_OUTOFMEMORY leaves it null.
int32_t AnsiToUnicode(const char* text, char16_t** out);
// The same the other way; every unit without a byte becomes '?', so a
// surrogate pair becomes "??".
int32_t UnicodeToAnsi(const char16_t* text, char** out);

// Value forms for code that wants no task buffers.
std::u16string AnsiToUnicodeString(const char* text);
std::string UnicodeToAnsiString(const std::u16string& text);
