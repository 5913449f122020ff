// JPEG and PNG files for the demo data and the tests, written by libjpeg and
// libpng themselves so the engine's decoders read what any tool would make.
// Every encoder answers the whole file, or an empty vector when its arguments
// do not describe a picture (sizes, sample counts) or the library fails.
#pragma once

#include <cstdint>
#include <vector>

// components 1 (grey) or 3 (R, G, B); pixels row by row, top row first,
// width * height * components bytes; quality 1..100.
std::vector<uint8_t> EncodeJpeg(int width, int height, int components,
                                const std::vector<uint8_t>& pixels, int quality = 90);

// The PNG colour types, with their samples a pixel.
enum class PngColour {
  Grey,       // 1: grey
  GreyAlpha,  // 2: grey, alpha
  Rgb,        // 3: R, G, B
  Rgba,       // 4: R, G, B, A
  Palette,    // 1: palette index
};

struct PngOptions {
  int bitDepth = 8;         // 8 or 16 (16: samples big-endian, two bytes each); palette 8 only
  bool interlaced = false;  // Adam7
};

// pixels row by row, top row first, width * height * samples * (bitDepth / 8)
// bytes. palette: R, G, B triplets (Palette only, 1..256 entries); trns: one
// alpha byte per palette entry (Palette), or for Grey / Rgb the one
// transparent colour as 16-bit values (1 or 3 of them) in trnsColour.
std::vector<uint8_t> EncodePng(int width, int height, PngColour colour,
                               const std::vector<uint8_t>& pixels,
                               const std::vector<uint8_t>& palette = {},
                               const std::vector<uint8_t>& trns = {},
                               const PngOptions& options = {},
                               const std::vector<uint16_t>& trnsColour = {});
