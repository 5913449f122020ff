/*
 * Reads text files line by line and breaks lines into keys, values and numbers. ReadToken picks a
 * source, either a memory file's buffer or single-byte reads, runs the shared ReadLine over it and
 * returns the trimmed line as a ShortString. The splitting functions and number parsers work on
 * text alone and touch no file. ShortString holds short text inline and longer text on the heap;
 * its CStr gives null for empty text, so the functions here test the length before they look at
 * characters.
 */
#include "engine/io/TextReader.h"

#include <cmath>
#include <cstring>
#include <string>

#include "engine/base/EngineAlloc.h"
#include "engine/io/File.h"
#include "engine/io/MemoryFile.h"

// ShortString ---------------------------------------------------------------

ShortString::ShortString(const char* text) {
  if (text) CopyFrom(text, static_cast<int>(std::strlen(text)));
}

// The text needs no terminator here; exactly length bytes are copied, and a null text or a length
// of 0 or less gives an empty string.
ShortString::ShortString(const char* text, int length) {
  if (text && length > 0) CopyFrom(text, length);
}

ShortString::ShortString(const ShortString& other) { CopyFrom(other.CStr(), other.length_); }

ShortString& ShortString::operator=(const ShortString& other) {
  Assign(other);
  return *this;
}

ShortString::~ShortString() { Free(); }

// Leaves a valid empty string behind, so Assign and Adopt can fill the object again.
void ShortString::Free() {
  EngineFree(heap_);
  heap_ = nullptr;
  length_ = 0;
  inline_[0] = 0;
}

// Expects an empty object: it neither frees an earlier heap block nor clears heap_, so Free must
// come first. If the allocation fails, the string stays empty.
void ShortString::CopyFrom(const char* text, int length) {
  if (!text || length <= 0) return;
  char* target = inline_;
  if (length > kInlineLength) {
    target = static_cast<char*>(EngineAlloc(static_cast<size_t>(length) + 1));
    if (!target) return;
    heap_ = target;
  }
  std::memcpy(target, text, static_cast<size_t>(length));
  target[length] = 0;
  length_ = length;
}

void ShortString::Assign(const ShortString& other) {
  // Without this test, Free would destroy the very text that is about to be copied.
  if (this == &other) return;
  Free();
  CopyFrom(other.CStr(), other.length_);
}

const char* ShortString::CStr() const {
  if (length_ == 0) return nullptr;
  // Goes by heap_ and not by the length, because Adopt keeps even short text on the heap.
  return heap_ ? heap_ : inline_;
}

// When one side is empty the result is a copy of the other. When the allocation fails the result
// is empty, not a partial join.
ShortString ShortString::Concat(const ShortString& a, const ShortString& b) {
  if (a.IsEmpty()) return b;
  if (b.IsEmpty()) return a;
  ShortString result;
  int total = a.length_ + b.length_;
  char* target = result.inline_;
  if (total > kInlineLength) {
    target = static_cast<char*>(EngineAlloc(static_cast<size_t>(total) + 1));
    if (!target) return result;
    result.heap_ = target;
  }
  std::memcpy(target, a.CStr(), static_cast<size_t>(a.length_));
  std::memcpy(target + a.length_, b.CStr(), static_cast<size_t>(b.length_));
  target[total] = 0;
  result.length_ = total;
  return result;
}

// Takes over a zero-terminated block that EngineFree can release. Passing the block already held
// changes nothing, since Free would otherwise release it. An empty text is freed at once, which
// keeps the rule that length 0 means no heap block.
void ShortString::Adopt(char* text) {
  if (text && text == heap_) return;
  Free();
  if (!text) return;
  int length = static_cast<int>(std::strlen(text));
  if (length == 0) {
    EngineFree(text);
    return;
  }
  heap_ = text;
  length_ = length;
}

// Null and "" both equal an empty string; the length test comes first, so CStr is not compared
// while it is null.
bool ShortString::Equals(const char* text) const {
  int length = text ? static_cast<int>(std::strlen(text)) : 0;
  if (length != length_) return false;
  return length == 0 || std::memcmp(CStr(), text, static_cast<size_t>(length)) == 0;
}

// Line reader ---------------------------------------------------------------

namespace {

constexpr int kEnd = -1;

bool IsBlank(int c) { return c == ' ' || c == '\t'; }
bool IsLineEnd(int c) { return c == '\r' || c == '\n'; }

// The buffer of a memory file from its cursor to its size. The line's bytes
// are contiguous in it, so the line is cut out in one piece at the end.
class MemorySource {
 public:
  MemorySource(const uint8_t* data, int32_t position, int32_t size)
      : data_(data), position_(position), size_(size) {}

  int Get() { return position_ < size_ ? data_[position_++] : kEnd; }
  // Only ever steps back over bytes it has just handed out.
  bool Unget(int n) {
    position_ -= n;
    return true;
  }
  void Add(int) {
    // Get has already moved past the byte, so the line starts one back; for a pair it starts two
    // back.
    if (length_ == 0) start_ = position_ - 1;
    ++length_;
  }
  void AddPair(int, int) {
    if (length_ == 0) start_ = position_ - 2;
    length_ += 2;
  }
  // Works because ReadLine adds each byte it reads from the first one of the line until the end,
  // leaving no gap.
  ShortString Line() const {
    return ShortString(reinterpret_cast<const char*>(data_) + start_, length_);
  }
  int32_t position() const { return position_; }

 private:
  const uint8_t* data_;
  int32_t position_;
  int32_t size_;
  int32_t start_ = 0;
  int length_ = 0;
};

// Any other file, one byte per read.
class ByteSource {
 public:
  explicit ByteSource(File& file) : file_(file) {}

  int Get() {
    uint8_t c = 0;
    return file_.Read(&c, 1) == 1 ? c : kEnd;
  }
  // Can fail on a file that cannot seek backwards, and ReadLine then has to consume the comment
  // itself.
  bool Unget(int n) { return file_.Seek(-n, kSeekCurrent); }
  void Add(int c) { line_.push_back(static_cast<char>(c)); }
  void AddPair(int a, int b) {
    Add(a);
    Add(b);
  }
  ShortString Line() const { return ShortString(line_.data(), static_cast<int>(line_.size())); }

 private:
  File& file_;
  std::string line_;
};

// One line of content: leading blanks, blank lines and "//" comments are
// skipped first; the line ends at CR or LF (consumed) or before a "//".
template <typename Source>
void ReadLine(Source& source) {
  // From "  size = 4 // note" the first loop skips the blanks, the second collects "size = 4 " and
  // steps back before the "//". The next call starts in the comment and skips it to the end of the
  // line. The blank left at the end is for TrimText to cut.
  bool inComment = false;
  int c;
  for (;;) {
    c = source.Get();
    if (c == kEnd) return;
    if (IsLineEnd(c)) {
      inComment = false;
      continue;
    }
    if (inComment || IsBlank(c)) continue;
    if (c == '/') {
      int next = source.Get();
      if (next == kEnd) return;
      if (next == '/') {
        inComment = true;
        continue;
      }
      // A single slash is ordinary text. Both bytes are added together because the second has
      // already been read.
      source.AddPair(c, next);
    } else {
      source.Add(c);
    }
    break;
  }
  for (;;) {
    c = source.Get();
    // Of a CR LF pair only the CR is consumed here; the next call skips the LF as an empty line.
    if (c == kEnd || IsLineEnd(c)) return;
    if (c != '/') {
      source.Add(c);
      continue;
    }
    int next = source.Get();
    if (next == kEnd) return;
    if (next == '/') {
      // Leave the comment for the next read to skip; when the file cannot
      // step back, skip it here.
      if (!source.Unget(2)) {
        do c = source.Get();
        while (c != kEnd && !IsLineEnd(c));
      }
      return;
    }
    source.AddPair(c, next);
  }
}

bool StartsWithComment(const ShortString& line) {
  const char* text = line.CStr();
  return line.Length() >= 2 && text[0] == '/' && text[1] == '/';
}

}  // namespace

bool ReadToken(File& file, ShortString* out) {
  for (;;) {
    ShortString line;
    // The direct path needs the buffer, so a memory file without one is read byte by byte like any
    // other file.
    void* buffer = file.IsMemoryFile() ? static_cast<MemoryFile&>(file).GetBuffer() : nullptr;
    if (buffer) {
      int32_t size = file.GetSize();
      int32_t position = file.Tell();
      // A cursor outside the buffer counts as the end, so nothing outside the data is read.
      if (position < 0 || position > size) position = size;
      MemorySource source(static_cast<const uint8_t*>(buffer), position, size);
      ReadLine(source);
      // The source advances its own copy of the position. Without this seek the next call would
      // read the same line again.
      file.Seek(source.position(), kSeekBegin);
      line = source.Line();
    } else {
      ByteSource source(file);
      ReadLine(source);
      line = source.Line();
    }
    // ReadLine skips blank lines itself, so an empty result ends the reading and leaves *out
    // unchanged.
    if (line.IsEmpty()) return false;
    ShortString trimmed = TrimText(line);
    if (line.Length() >= 2 && StartsWithComment(trimmed)) continue;
    *out = trimmed;
    return true;
  }
}

// Splitting -----------------------------------------------------------------

bool IsKeyValueLine(const char* line) {
  // A line needs at least two characters to count as a key and value.
  if (!line || std::strlen(line) <= 1) return false;
  for (const char* p = line; *p; ++p) {
    // A separator counts only when it stands before any "//": "a=b" passes, "a//b=c" does not.
    if (p[0] == '/' && p[1] == '/') return false;
    if (*p == '=' || *p == ':') return true;
  }
  return false;
}

bool SplitKeyValue(const ShortString& line, ShortString* key, ShortString* value) {
  *key = ShortString();
  *value = ShortString();
  if (line.IsEmpty()) return false;
  const char* text = line.CStr();
  // A line without a separator is all value: the key stays empty and the call still succeeds.
  if (!IsKeyValueLine(text)) {
    *value = TrimText(line);
    return true;
  }
  std::string keyText;
  std::string valueText;
  bool inQuotes = false;
  bool afterSeparator = false;
  bool leadingBlanks = true;
  for (const char* p = text; *p; ++p) {
    char c = *p;
    if (c == '"') {
      // The quote only switches the state and is then stored like other characters, so name =
      // "a:b" gives the key name and the value "a:b" with its quotes.
      inQuotes = !inQuotes;
    } else if (!inQuotes && (c == '=' || c == ':')) {
      afterSeparator = true;
      continue;
    }
    if (!afterSeparator) {
      keyText.push_back(c);
    } else if (!leadingBlanks || !IsBlank(c)) {
      // TrimText cuts blanks at the end only, so those between the separator and the value have to
      // be dropped here.
      leadingBlanks = false;
      valueText.push_back(c);
    }
  }
  *key = TrimText(ShortString(keyText.data(), static_cast<int>(keyText.size())));
  *value = TrimText(ShortString(valueText.data(), static_cast<int>(valueText.size())));
  return true;
}

// Splits at commas and at blanks outside quotes, and runs of separators count as one: 1, "a b",3
// gives the three parts 1, "a b" and 3, quotes kept. Unused parts are cleared, and a null text
// gives 0. parts must have room for maxParts entries.
int SplitValues(const char* text, int maxParts, ShortString* parts, int* count) {
  for (int i = 0; i < maxParts; ++i) parts[i] = ShortString();
  // Index of the part being read, -1 before the first; partDue means that the next character which
  // is no separator opens a new part.
  int found = -1;
  bool partDue = true;
  bool inQuotes = false;
  int start = 0;
  int i = 0;
  // A part is a run of bytes between separators, cut out when it ends.
  auto closePart = [&](int end) {
    if (!partDue && found >= 0) parts[found] = ShortString(text + start, end - start);
  };
  for (; text && text[i]; ++i) {
    char c = text[i];
    if (c == '"') inQuotes = !inQuotes;
    if (c == ',' || (c == ' ' && !inQuotes)) {
      closePart(i);
      partDue = true;
      continue;
    }
    if (!partDue) continue;
    ++found;
    // One part too many: the earlier ones were already closed at their separators, so the rest of
    // the text is simply dropped. With maxParts 2, "a b c" gives a and b.
    if (found >= maxParts) {
      found = maxParts;
      if (count) *count = found;
      return found;
    }
    start = i;
    partDue = false;
  }
  closePart(i);
  // Turns the index of the last part into a count.
  ++found;
  if (count) *count = found;
  return found;
}

// Each end is checked by itself and loses at most one character, so an unpaired mark goes as well:
// "ab followed by no closing quote becomes ab.
ShortString StripPair(const ShortString& text, char open, char close) {
  int length = text.Length();
  if (length == 0) return ShortString();
  const char* p = text.CStr();
  if (p[length - 1] == close) --length;
  // The length test matters for a text of one character that was just removed as the closing mark.
  if (length > 0 && p[0] == open) {
    ++p;
    --length;
  }
  return ShortString(p, length);
}

ShortString StripQuotes(const ShortString& text) { return StripPair(text, '"', '"'); }

// Cuts blanks at the end only and keeps at least one character, so "ab  " becomes "ab" while a
// single blank stays.
ShortString TrimText(const ShortString& text) {
  int length = text.Length();
  const char* p = text.CStr();
  while (length > 1 && IsBlank(p[length - 1])) --length;
  if (length == text.Length()) return text;
  return ShortString(p, length);
}

// Numbers -------------------------------------------------------------------

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Past this many significant digits before the point a number is far beyond
// the int32 range whatever follows.
constexpr int kMaxIntegerDigits = 12;
// Fraction digits past this one cannot move a 24.8 result.
constexpr int kMaxFractionDigits = 18;

// Converting a double outside the int32 range is undefined in C++, so the bounds come first. The
// cast then drops the fraction towards zero.
int32_t Saturate(double value) {
  if (value >= 2147483647.0) return INT32_MAX;
  if (value <= -2147483648.0) return INT32_MIN;
  return static_cast<int32_t>(value);
}

}  // namespace

// Reads the run of digits at the end of the text, from right to left: "x12" gives 12, "12x" gives
// 0. A minus counts only as the first character. For "-12" the sum is 2 * 1 + 1 * 10, then
// negated.
int32_t ParseInt(const char* text) {
  if (!text || !text[0]) return 0;
  int length = static_cast<int>(std::strlen(text));
  bool negative = text[0] == '-';
  int first = negative ? 1 : 0;
  // Magnitudes are capped just past the int32 range, so long runs of digits
  // saturate instead of wrapping.
  constexpr int64_t kCap = int64_t{1} << 31;
  int64_t magnitude = 0;
  int64_t place = 1;
  for (int i = length - 1; i >= first && IsDigit(text[i]); --i) {
    int digit = text[i] - '0';
    // Zeros are passed over so that a long run of leading zeros does not saturate the result.
    if (digit != 0) {
      magnitude = place >= kCap ? kCap : magnitude + digit * place;
      if (magnitude > kCap) magnitude = kCap;
    }
    // place stops growing at 10^10, so neither it nor digit * place can overflow 64 bits.
    if (place < kCap) place *= 10;
  }
  if (negative) return magnitude >= kCap ? INT32_MIN : static_cast<int32_t>(-magnitude);
  return magnitude >= kCap ? INT32_MAX : static_cast<int32_t>(magnitude);
}

// Only digits count, so a word such as "true" reads as false.
bool ParseBool(const char* text) { return ParseInt(text) != 0; }

// Gives the number times 256, and times 2^shift when shift is positive: "1.5" gives 384, or 768
// with a shift of 1. The result is returned as well as stored, so out may be null. Null or empty
// text gives 0.
int32_t ParseFixed(int32_t* out, const char* text, int shift) {
  int32_t result = 0;
  if (text && text[0]) {
    int length = static_cast<int>(std::strlen(text));
    bool negative = text[0] == '-';
    int first = negative ? 1 : 0;
    // The trailing run of digits with at most one point, found from the end.
    int begin = length;
    int point = -1;
    bool twoPoints = false;
    while (begin > first) {
      char c = text[begin - 1];
      if (c == '.') {
        if (point >= 0) {
          // A second point makes the whole number invalid, so "1.2.3" gives 0 and not 2.3.
          twoPoints = true;
          break;
        }
        point = begin - 1;
      } else if (!IsDigit(c)) {
        break;
      }
      --begin;
    }
    if (!twoPoints) {
      int integerEnd = point >= 0 ? point : length;
      // Digits before the point, leading zeros dropped.
      int integerStart = begin;
      while (integerStart < integerEnd && text[integerStart] == '0') ++integerStart;
      // At most 12 digits go on from here, so the integer part fits both int64_t and a double
      // exactly.
      bool huge = integerEnd - integerStart > kMaxIntegerDigits;
      double value = 0;
      if (huge) {
        value = 1e300;
      } else {
        // The whole run as one integer over 10^k, as far as doubles carry it
        // exactly; further fraction digits are dropped.
        int64_t digits = 0;
        for (int i = integerStart; i < integerEnd; ++i) digits = digits * 10 + (text[i] - '0');
        int fraction = 0;
        if (point >= 0) {
          // Stopping below 2^53 / 10 leaves room for one more digit, so digits still converts to a
          // double without rounding.
          for (int i = point + 1; i < length && fraction < kMaxFractionDigits &&
                                  digits < (int64_t{1} << 53) / 10;
               ++i, ++fraction) {
            digits = digits * 10 + (text[i] - '0');
          }
        }
        double divisor = 1;
        for (int i = 0; i < fraction; ++i) divisor *= 10;
        value = static_cast<double>(digits);
        if (negative) value = -value;
        if (shift > 0) value = std::ldexp(value, shift);
        if (point >= 0) {
          // Rounds to the nearest step, halves away from zero, so the sign must already be set:
          // "-0.3" gives -76.8, then -77.3, which Saturate cuts to -77.
          value = value / divisor * 256;
          value = value >= 0 ? value + 0.5 : value - 0.5;
        } else {
          value *= 256;
        }
      }
      // The huge branch skipped the sign, so it is applied here, and Saturate then gives INT32_MIN
      // or INT32_MAX.
      if (huge && negative) value = -value;
      result = Saturate(value);
    }
  }
  if (out) *out = result;
  return result;
}
