// Point-in-rectangle tests. Both far edges belong to the rectangle: a point at
// x + w or y + h is inside, which is what the widgets' hit tests rely on.
#pragma once

struct Rect {
  int x = 0;
  int y = 0;
  int w = 0;
  int h = 0;
};

// rx <= x <= rx + w and ry <= y <= ry + h.
bool PointInRect(int x, int y, const Rect& rect);
// Whole-pixel point, rectangle in 24.8 fixed point.
bool PointInFixedRect(int x, int y, const Rect& rect);
// Whole-pixel point, rectangle in 16.16 fixed point.
bool PointInFixedRect16(int x, int y, const Rect& rect);
// Point in 24.8, cut to whole pixels, against a 24.8 rectangle.
bool FixedPointInFixedRect(int fixedX, int fixedY, const Rect& rect);
// Point in 24.8, cut to whole pixels, against a whole-pixel rectangle.
bool FixedPointInRect(int fixedX, int fixedY, const Rect& rect);
