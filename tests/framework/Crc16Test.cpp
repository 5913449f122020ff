/*
 * Pins the 16-bit checksum to known values and shows that the first and last bytes of the given
 * length count while a byte beyond it does not.
 */
#include "engine/base/Crc16.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

uint16_t CrcOf(const char* text) {
  // The length is passed in 16 bits, so the text must be shorter than 65536 bytes.
  return Crc16(reinterpret_cast<const uint8_t*>(text), static_cast<uint16_t>(std::strlen(text)));
}

TEST(Crc16Test, KnownValues) {
  EXPECT_EQ(CrcOf("abc"), 0x259E);
  EXPECT_EQ(CrcOf(""), 0);
  // CRC-16/X.25 check value 0x906E, bytes swapped.
  EXPECT_EQ(CrcOf("123456789"), 0x6E90);
  EXPECT_EQ(Crc16(nullptr, 0), 0);
}

TEST(Crc16Test, CoversTheWholeLengthAndOnlyIt) {
  std::vector<uint8_t> data(1000, 0x5A);
  uint16_t whole = Crc16(data.data(), 1000);
  EXPECT_EQ(Crc16(data.data(), 1000), whole);
  data[999] ^= 1;
  EXPECT_NE(Crc16(data.data(), 1000), whole);
  // Flipping the bit back makes the next change the only one.
  data[999] ^= 1;
  data[0] ^= 0x80;
  EXPECT_NE(Crc16(data.data(), 1000), whole);
  data[0] ^= 0x80;
  data.push_back(0xFF);  // beyond the length: ignored
  EXPECT_EQ(Crc16(data.data(), 1000), whole);
}

}  // namespace
