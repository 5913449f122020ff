/*
 * Runs the checksum bit by bit without a table. The lowest bit of a byte goes first, so the
 * register shifts right and takes the reflected polynomial 0x8408.
 */
#include "engine/base/Crc16.h"

uint16_t Crc16(const uint8_t* bytes, uint16_t length) {
  uint16_t reg = 0xFFFF;
  for (uint16_t i = 0; i < length; ++i) {
    uint8_t byte = bytes[i];
    for (int bit = 0; bit < 8; ++bit) {
      if ((byte ^ reg) & 1) {
        reg = static_cast<uint16_t>((reg >> 1) ^ 0x8408);
      } else {
        reg = static_cast<uint16_t>(reg >> 1);
      }
      byte = static_cast<uint8_t>(byte >> 1);
    }
  }
  uint16_t result = static_cast<uint16_t>(~reg);
  return static_cast<uint16_t>((result << 8) | (result >> 8));
}
