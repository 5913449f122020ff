// The engine's file checksum: CRC-16/X.25 with its two result bytes swapped.
#pragma once

#include <cstdint>

// "abc" gives 0x259E, an empty input 0.
uint16_t Crc16(const uint8_t* bytes, uint16_t length);
