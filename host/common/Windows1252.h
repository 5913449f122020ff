// The device's narrow code page. Engine texts are Windows-1252 bytes; the
// desktop wants UTF-8 (window titles, message boxes, typed text).
#pragma once

#include <string>

namespace host {

std::u16string Utf16FromCp1252(const std::string& text);
// Characters outside the code page become '?'.
std::string Cp1252FromUtf16(const std::u16string& text);

std::string Utf8FromUtf16(const std::u16string& text);
// Invalid sequences become U+FFFD.
std::u16string Utf16FromUtf8(const std::string& text);

std::string Utf8FromCp1252(const std::string& text);
std::string Cp1252FromUtf8(const std::string& text);

}  // namespace host
