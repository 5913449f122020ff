// Device virtual-key codes. These numbers are stored in the options file's key
// table, so they stay the device's own numbers on every host.
#pragma once

#include <cstdint>

namespace host {

constexpr uint32_t kVkBackspace = 0x08;
constexpr uint32_t kVkReturn = 0x0D;      // d-pad centre: action
constexpr uint32_t kVkShift = 0x10;
constexpr uint32_t kVkEscape = 0x1B;      // Back
constexpr uint32_t kVkSpace = 0x20;
constexpr uint32_t kVkPageUp = 0x21;
constexpr uint32_t kVkPageDown = 0x22;
constexpr uint32_t kVkLeft = 0x25;
constexpr uint32_t kVkUp = 0x26;
constexpr uint32_t kVkRight = 0x27;
constexpr uint32_t kVkDown = 0x28;
constexpr uint32_t kVk0 = 0x30;           // '0'..'9' are 0x30..0x39
constexpr uint32_t kVkA = 0x41;           // 'A'..'Z' are 0x41..0x5A
constexpr uint32_t kVkLeftWin = 0x5B;     // Home
constexpr uint32_t kVkRightWin = 0x5C;
constexpr uint32_t kVkF1 = 0x70;          // left soft key
constexpr uint32_t kVkF2 = 0x71;          // right soft key
constexpr uint32_t kVkF3 = 0x72;          // Talk
constexpr uint32_t kVkF4 = 0x73;          // End
constexpr uint32_t kVkF6 = 0x75;          // volume up
constexpr uint32_t kVkF7 = 0x76;          // volume down
constexpr uint32_t kVkStar = 0x77;        // '*' key of the phone pad (F8)
constexpr uint32_t kVkPound = 0x78;       // '#' key of the phone pad (F9)
constexpr uint32_t kVkF20 = 0x83;
constexpr uint32_t kVkF21 = 0x84;
constexpr uint32_t kVkRecord = 0x81;
constexpr uint32_t kVkF23 = 0x86;
constexpr uint32_t kVkAppLaunch1 = 0xC4;
constexpr uint32_t kVkAppLaunch2 = 0xC5;

}  // namespace host
