// Rectangle helpers on 16-bit surfaces: translucent and additive coloured
// rectangles, a scaled copy between surfaces, and rectangle turning for
// rotated destinations. Colours are 8-bit; alpha is 0..255 (not an offset).
#pragma once

class AppServices;
class Surface;

// A colour blended into the rectangle (rule L); alpha 255 is an opaque fill.
// A negative width or height covers the rectangle on the other side.
void BlendRect(AppServices* app, Surface* surface, int x, int y, int w, int h, int r, int g, int b,
               int alpha);
// The colour added into the rectangle, each channel held to its maximum.
void AddColourRect(AppServices* app, Surface* surface, int x, int y, int w, int h, int r, int g,
                   int b);
// Nearest-neighbour copy of the source rectangle onto the destination one.
void CopyClipped(Surface* dst, Surface* src, int x, int y, int w, int h, int sx, int sy, int sw,
                 int sh);
// Turns both rectangles when the destination is rotated.
void RotateRectPair(Surface* dst, Surface* src, int& x, int& y, int& w, int& h, int& sx, int& sy,
                    int& sw, int& sh);
// The rectangle's corners turned by the surface's orientation, sorted and
// clipped to the buffer; false when nothing of it is on the buffer.
bool PlaceSurfaceRect(const Surface* s, int x, int y, int w, int h, int& x0, int& y0, int& x1,
                      int& y1);
// Turns one rectangle by the surface's orientation; false when it is upright.
bool RotateRect(Surface* surface, int& x, int& y, int& w, int& h);
