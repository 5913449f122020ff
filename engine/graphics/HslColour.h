// Conversions between 8-bit RGB and hue, saturation and lightness on a
// 0..255 scale (hue 0..255 for a full turn), in double precision.
#pragma once

void RgbToHsl(int r, int g, int b, int& h, int& s, int& l);
// A hue of 255 (a full turn) is pure red again, like hue 0.
void HslToRgb(int h, int s, int l, int& r, int& g, int& b);
