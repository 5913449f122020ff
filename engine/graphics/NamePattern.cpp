/*
 * Turns a restricted printf-like pattern and up to two integers into a name. One walk over the
 * pattern copies plain characters, parses each conversion and formats its number; the validity
 * check runs the same walk without a builder, so both accept the same syntax. Output gathers in a
 * fixed buffer that remembers an overflow, and the result string receives text only after the walk
 * has succeeded and the name fits.
 */
#include "engine/graphics/NamePattern.h"

#include <cstdint>
#include <cstring>

namespace {

constexpr int kMaxConversions = 2;

// Collects the name in a fixed buffer; overflow poisons the result.
class NameBuilder {
 public:
  void Put(char c) {
    // The flag stays set once raised, so a cut-off name is never returned. The 260th character
    // still fits; the extra array element is for the terminator.
    if (length_ >= kNamePatternMaxLength) {
      overflow_ = true;
      return;
    }
    text_[length_++] = c;
  }
  void PutRepeated(char c, int count) {
    for (int i = 0; i < count; ++i) Put(c);
  }
  bool Finish(String& out) {
    if (overflow_) return false;
    text_[length_] = '\0';
    out.AssignText(text_);
    return true;
  }

 private:
  char text_[kNamePatternMaxLength + 1];
  int length_ = 0;
  bool overflow_ = false;
};

struct Conversion {
  bool leftAlign = false;
  bool zeroPad = false;
  int width = 0;
  char type = 'd';
};

// Reads flags, width and type after a '%'; p is left after the type.
bool ParseConversion(const char*& p, Conversion& c) {
  for (; *p == '0' || *p == '-'; ++p) {
    if (*p == '-')
      c.leftAlign = true;
    else
      c.zeroPad = true;
  }
  while (*p >= '0' && *p <= '9') {
    c.width = c.width * 10 + (*p - '0');
    // Testing after each digit refuses a long number before c.width can overflow: 100 is stopped
    // at its third digit.
    if (c.width > kNamePatternMaxWidth) return false;
    ++p;
  }
  if (*p != 'd' && *p != 'i' && *p != 'u') return false;
  c.type = *p++;
  return true;
}

void PutNumber(NameBuilder& out, const Conversion& c, int value) {
  char digits[16];
  int n = 0;
  bool negative = false;
  uint32_t magnitude;
  if (c.type == 'u') {
    magnitude = static_cast<uint32_t>(value);
  } else {
    negative = value < 0;
    // Negating in unsigned arithmetic also covers the lowest int, whose magnitude 2147483648 has
    // no int form.
    magnitude = negative ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
  }
  do {
    digits[n++] = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  // The sign counts towards the width: -7 under %04d uses 2, pads 2 and gives -007.
  const int used = n + (negative ? 1 : 0);
  const int pad = c.width > used ? c.width - used : 0;
  if (c.leftAlign) {
    if (negative) out.Put('-');
    while (n > 0) out.Put(digits[--n]);
    out.PutRepeated(' ', pad);
  } else if (c.zeroPad) {
    if (negative) out.Put('-');
    out.PutRepeated('0', pad);
    while (n > 0) out.Put(digits[--n]);
  } else {
    out.PutRepeated(' ', pad);
    if (negative) out.Put('-');
    while (n > 0) out.Put(digits[--n]);
  }
}

// One walk serves both the check and the fill; out may be null for the check.
bool Walk(const char* pattern, int first, int second, NameBuilder* out) {
  if (!pattern) return false;
  const int values[kMaxConversions] = {first, second};
  int used = 0;
  for (const char* p = pattern; *p;) {
    if (*p != '%') {
      if (out) out->Put(*p);
      ++p;
      continue;
    }
    ++p;
    if (*p == '%') {
      if (out) out->Put('%');
      ++p;
      continue;
    }
    Conversion c;
    if (used == kMaxConversions || !ParseConversion(p, c)) return false;
    if (out) PutNumber(*out, c, values[used]);
    ++used;
  }
  return true;
}

}  // namespace

bool FormatNamePattern(const char* pattern, int first, int second, String& out) {
  out = String();
  NameBuilder builder;
  if (!Walk(pattern, first, second, &builder)) return false;
  return builder.Finish(out);
}

// Without a builder the length is not tested, so a pattern valid here can still fail in
// FormatNamePattern when its name grows too long.
bool IsNamePatternValid(const char* pattern) { return Walk(pattern, 0, 0, nullptr); }
