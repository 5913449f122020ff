// The SSSE3 packer of upright colour rows for the JPEG decoder. Only its own
// file is compiled for SSSE3, and it runs only on processors that report it.
#pragma once

#include <cstdint>

bool JpegPackingHasSsse3();

// Packs the leading multiple of eight of w R, G, B pixels into out, 4-4-4 or
// 5-6-5; answers how many were packed. Reads no byte past the last pixel.
// Only to be called when JpegPackingHasSsse3() answers true.
int PackRgbRowSsse3(const uint8_t* row, uint16_t* out, int w, bool is444);
