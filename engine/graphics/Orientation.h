// Turning of destination points, rectangles and flip bits for surfaces whose
// buffers are stored turned by 90 degrees (orientation 1) or 270 degrees (2).
// With orientation 0, the game's only setting, every helper leaves its
// arguments unchanged.
#pragma once

#include <cstdint>

class Surface;

// The destination point of an image draw, by the source's orientation.
void OrientPoint(const Surface* src, const Surface* dst, int& x, int& y);
// A rectangle inside one surface, by that surface's orientation.
void OrientRect(const Surface* surface, int& x, int& y, int& w, int& h);
// Sizes of 0 become the source's logical size; then, for a turned source, the
// source corner and the destination rectangle are turned.
void OrientRectPair(const Surface* src, const Surface* dst, int& x, int& y, int& w, int& h, int& sx,
                    int& sy);
// Flip bits for a turned source: left-right and top-bottom change places.
int OrientFlip(const Surface* src, int flip);
// A point inside one surface; turned points beyond the int range are held
// to it (the 64-bit form keeps them whole, for rectangle corners).
void OrientSurfacePoint(const Surface* surface, int& x, int& y);
void OrientSurfacePoint(const Surface* surface, int64_t& x, int64_t& y);
