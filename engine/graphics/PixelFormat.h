// Pixel layouts a surface can be made in, and the truncating colour packing
// every draw uses: colours arrive as 8-bit channels and lose their low bits.
#pragma once

#include <cstdint>

// 0 RGB444 in a 16-bit word, 1 RGB555, 2 RGB565, 3 bytes b g r, 4 bytes b g r a.
using PixelFormat = int;

constexpr PixelFormat kPixelFormat444 = 0;
constexpr PixelFormat kPixelFormat555 = 1;
constexpr PixelFormat kPixelFormat565 = 2;
constexpr PixelFormat kPixelFormat24 = 3;
constexpr PixelFormat kPixelFormat32 = 4;

inline constexpr uint16_t Pack565(int r, int g, int b) {
  return static_cast<uint16_t>(((r & 0xFF) >> 3) << 11 | ((g & 0xFF) >> 2) << 5 | (b & 0xFF) >> 3);
}

inline constexpr uint16_t Pack555(int r, int g, int b) {
  return static_cast<uint16_t>(((r & 0xFF) >> 3) << 10 | ((g & 0xFF) >> 3) << 5 | (b & 0xFF) >> 3);
}

inline constexpr uint16_t Pack444(int r, int g, int b) {
  return static_cast<uint16_t>(((r & 0xFF) >> 4) << 8 | ((g & 0xFF) >> 4) << 4 | (b & 0xFF) >> 4);
}

inline constexpr int BytesPerPixelOf(PixelFormat format) {
  return format == kPixelFormat24 ? 3 : format == kPixelFormat32 ? 4 : 2;
}

// Packs an 8-bit colour for one of the 16-bit formats (565 for anything else).
inline constexpr uint16_t PackColour(PixelFormat format, int r, int g, int b) {
  return format == kPixelFormat444   ? Pack444(r, g, b)
         : format == kPixelFormat555 ? Pack555(r, g, b)
                                     : Pack565(r, g, b);
}
