// Copies of 16-bit pictures into a frame buffer laid out by its own strides:
// straight, and turned a quarter for a landscape picture on a portrait panel.
// Strides are in bytes, even, and may be negative; the source pitch is in
// pixels. The caller has clipped both sides to the frame buffer.
#pragma once

#include <cstddef>
#include <cstdint>

// Source (x, y) goes to destination + x * xStride + y * yStride.
void CopyPixelsStrided(const uint16_t* source, int width, int height, ptrdiff_t sourcePitch,
                       uint8_t* destination, ptrdiff_t xStride, ptrdiff_t yStride);

// Source (x, y) goes to destination + y * xStride - x * yStride: each source
// row becomes a frame-buffer column, read upwards.
void CopyPixelsTurned(const uint16_t* source, int width, int height, ptrdiff_t sourcePitch,
                      uint8_t* destination, ptrdiff_t xStride, ptrdiff_t yStride);
