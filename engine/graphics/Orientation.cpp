/*
 * Maps logical positions to buffers stored turned. The helpers swap the axes by a surface's
 * orientation and measure one of them back from the far edge; other orientation values leave
 * positions as they are. Sums are made in 64 bits, then held to the int range where the caller's
 * values are ints.
 */
#include "engine/graphics/Orientation.h"

#include "engine/graphics/ClipMath.h"
#include "engine/graphics/Surface.h"

void OrientPoint(const Surface* src, const Surface* dst, int& x, int& y) {
  int64_t turnedX = x, turnedY = y;
  switch (src->Orientation()) {
    case 1:
      turnedX = y;
      // With a buffer height of 640, x 10 and a source width of 100, turnedY is 530.
      turnedY = int64_t{dst->BufferHeight()} - x - src->Width();
      break;
    case 2:
      turnedX = int64_t{dst->Height()} - y - src->Height();
      turnedY = x;
      break;
    default:
      return;
  }
  x = HoldToInt(turnedX);
  y = HoldToInt(turnedY);
}

void OrientRect(const Surface* surface, int& x, int& y, int& w, int& h) {
  int64_t nx, ny;
  switch (surface->Orientation()) {
    case 1:
      nx = y;
      ny = int64_t{surface->BufferHeight()} - w - x;
      break;
    case 2:
      nx = int64_t{surface->Height()} - y - h;
      ny = x;
      break;
    default:
      return;
  }
  x = HoldToInt(nx);
  y = HoldToInt(ny);
  int oldW = w;
  w = h;
  h = oldW;
}

void OrientRectPair(const Surface* src, const Surface* dst, int& x, int& y, int& w, int& h, int& sx,
                    int& sy) {
  if (w == 0) w = src->Width();
  if (h == 0) h = src->Height();
  int mode = src->Orientation();
  if (mode != 1 && mode != 2) return;
  // OrientRect swaps the sizes it is given, so the source call works on copies and the destination
  // call still gets w and h unturned.
  int sw = w, sh = h;
  OrientRect(src, sx, sy, sw, sh);
  OrientRect(dst, x, y, w, h);
}

int OrientFlip(const Surface* src, int flip) {
  int mode = src->Orientation();
  if (mode != 1 && mode != 2) return flip;
  // 1 becomes 2, 2 becomes 1 and 3 stays 3; higher bits are dropped.
  return (flip << 1 & 2) | (flip >> 1 & 1);
}

void OrientSurfacePoint(const Surface* surface, int64_t& x, int64_t& y) {
  int64_t nx, ny;
  switch (surface->Orientation()) {
    case 1:
      nx = y;
      // A point names a pixel, not an edge, hence the 1: at buffer height 640, x 0 lands on row
      // 639.
      ny = surface->BufferHeight() - 1 - x;
      break;
    case 2:
      nx = surface->BufferWidth() - 1 - y;
      ny = x;
      break;
    default:
      return;
  }
  x = nx;
  y = ny;
}

void OrientSurfacePoint(const Surface* surface, int& x, int& y) {
  int64_t nx = x, ny = y;
  OrientSurfacePoint(surface, nx, ny);
  x = HoldToInt(nx);
  y = HoldToInt(ny);
}
