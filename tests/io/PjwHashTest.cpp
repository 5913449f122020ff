#include "engine/io/PjwHash.h"

#include <gtest/gtest.h>

namespace {

struct HashCase {
  const char* text;
  size_t length;
  int32_t expected;
};

// Worked by hand: h = (h << 4) + c per byte; once the top nibble g is set,
// h ^= g >> 24 and the nibble is cleared.
const HashCase kCases[] = {
    {"", 0, 0},
    {"a", 1, 0x61},
    {"ab", 2, 0x672},       // 0x61 * 16 + 0x62
    {"abc", 3, 0x6783},
    // h after 6 bytes 0x06789AB6; byte 7 gives 0x6789ABC7 -> ^0x60, clear -> 0x0789ABA7;
    // byte 8 gives 0x789ABAD8 -> ^0x70, clear -> 0x089ABAA8.
    {"abcdefgh", 8, 0x089ABAA8},
    // Bytes above 127 count as negative: 0xFF adds -1, so 0xFFFFFFFF -> ^0xF0, clear.
    {"\xff", 1, 0x0FFFFF0F},
    {"\x80", 1, 0x0FFFFF70},
    {"\xe9t\xe9", 3, 0x0FFF2FD9},
    {"Settings\\readme.txt", 19, 0x0E706094},
};

TEST(PjwHash, KnownValues) {
  for (const HashCase& c : kCases) {
    EXPECT_EQ(PjwHash(c.text, c.length), c.expected) << '"' << c.text << '"';
    EXPECT_EQ(PjwHash(c.text), c.expected) << '"' << c.text << '"';
  }
}

TEST(PjwHash, LengthLimitsTheBytesHashed) {
  EXPECT_EQ(PjwHash("abcdef", 2), PjwHash("ab"));
  EXPECT_EQ(PjwHash("abc", 0), 0);
}

TEST(PjwHash, NeverSetsTheTopBit) {
  std::string text(300, '\xff');
  for (size_t n = 0; n <= text.size(); ++n) EXPECT_GE(PjwHash(text.data(), n), 0);
}

TEST(PjwHash, ShortNamesCanCollide) {
  // 'a' * 16 + 'b' == 'b' * 16 + 'R': the archive must compare names as well.
  EXPECT_EQ(PjwHash("ab"), PjwHash("bR"));
}

}  // namespace
