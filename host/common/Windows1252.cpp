/*
 * Converts text between Windows-1252, UTF-16 and UTF-8. The Next functions take one character off
 * the input and advance the index, the Append functions write one, and the public conversions loop
 * over them. UTF-16 is the middle form: between Windows-1252 and UTF-8 there are two steps.
 */
#include "host/common/Windows1252.h"

#include <cstdint>

#include "host/CodePage.h"

namespace host {
namespace {

// The lead byte tells the length, and each further byte carries six bits: U+20AC becomes E2 82 AC.
void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// Decodes one UTF-8 sequence at text[i], advancing i; U+FFFD when broken.
char32_t NextUtf8(const std::string& text, size_t& i) {
  const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
  unsigned char lead = byte(i++);
  if (lead < 0x80) return lead;
  int extra = 0;
  char32_t c = 0;
  if ((lead & 0xE0) == 0xC0) {
    extra = 1;
    c = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    extra = 2;
    c = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    extra = 3;
    c = lead & 0x07;
  } else {
    // A stray continuation byte or an impossible lead costs one byte, so decoding picks up at the
    // next.
    return 0xFFFD;
  }
  for (int k = 0; k < extra; ++k) {
    // The byte that breaks a sequence is not consumed: C3 41 gives U+FFFD and then "A".
    if (i >= text.size() || (byte(i) & 0xC0) != 0x80) return 0xFFFD;
    c = (c << 6) | (byte(i++) & 0x3F);
  }
  static constexpr char32_t kMinimum[4] = {0, 0x80, 0x800, 0x10000};
  // Refuses values written longer than needed (C0 80 decodes to 0, below the minimum 0x80), those
  // past the Unicode range, and surrogates.
  if (c < kMinimum[extra] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return 0xFFFD;
  return c;
}

// Decodes one UTF-16 unit or pair at text[i], advancing i.
char32_t NextUtf16(const std::u16string& text, size_t& i) {
  char16_t u = text[i++];
  // Each half gives ten bits: D83D DE00 is 0x10000 + (0x3D << 10) + 0x200 = U+1F600. The size
  // check keeps a high half at the end from reading on.
  if (u >= 0xD800 && u <= 0xDBFF && i < text.size() && text[i] >= 0xDC00 && text[i] <= 0xDFFF) {
    char32_t c = 0x10000 + ((static_cast<char32_t>(u) - 0xD800) << 10) + (text[i] - 0xDC00);
    ++i;
    return c;
  }
  // A half without its partner.
  if (u >= 0xD800 && u <= 0xDFFF) return 0xFFFD;
  return u;
}

void AppendUtf16(std::u16string& out, char32_t c) {
  if (c < 0x10000) {
    out += static_cast<char16_t>(c);
  } else {
    // Splits the 20 bits above 0x10000 into two halves, undoing NextUtf16.
    c -= 0x10000;
    out += static_cast<char16_t>(0xD800 + (c >> 10));
    out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
  }
}

}  // namespace

std::u16string Utf16FromCp1252(const std::string& text) {
  std::u16string out;
  out.reserve(text.size());
  for (char c : text) out += UnicodeFromCp1252(static_cast<unsigned char>(c));
  return out;
}

std::string Cp1252FromUtf16(const std::u16string& text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    // A surrogate pair is taken as one character, so it leaves one "?" and not two.
    int b = Cp1252FromUnicode(NextUtf16(text, i));
    out += static_cast<char>(b < 0 ? '?' : b);
  }
  return out;
}

std::string Utf8FromUtf16(const std::u16string& text) {
  std::string out;
  for (size_t i = 0; i < text.size();) AppendUtf8(out, NextUtf16(text, i));
  return out;
}

std::u16string Utf16FromUtf8(const std::string& text) {
  std::u16string out;
  for (size_t i = 0; i < text.size();) AppendUtf16(out, NextUtf8(text, i));
  return out;
}

std::string Utf8FromCp1252(const std::string& text) {
  return Utf8FromUtf16(Utf16FromCp1252(text));
}

std::string Cp1252FromUtf8(const std::string& text) {
  return Cp1252FromUtf16(Utf16FromUtf8(text));
}

}  // namespace host
