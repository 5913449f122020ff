/*
 * Converts colours between 8-bit red, green, blue and 8-bit hue, saturation, lightness, working in
 * doubles from 0 to 1. A full turn of hue is 255, and results are truncated, so a round trip can
 * lose a step. Neither direction keeps any state.
 */
#include "engine/graphics/HslColour.h"

namespace {

constexpr double kInv255 = 1.0 / 255;

int ToByte(double v) {
  int c = static_cast<int>(v * 255);
  return c < 0 ? 0 : c > 255 ? 255 : c;
}

}  // namespace

void RgbToHsl(int red, int green, int blue, int& h, int& s, int& l) {
  const double r = red * kInv255, g = green * kInv255, b = blue * kInv255;
  double max = r > g ? r : g;
  if (!(max > b)) max = b;
  double min = r < g ? r : g;
  if (!(min < b)) min = b;
  const double lightness = (max + min) * 0.5;
  // Black and the greys leave early because the divisions below would be by zero.
  if (lightness <= 0) {
    h = 0;
    s = 0;
    l = static_cast<int>(lightness * 255);
    return;
  }
  const double d = max - min;
  if (d <= 0) {
    h = 0;
    s = static_cast<int>(d * 255);
    l = static_cast<int>(lightness * 255);
    return;
  }
  const double saturation = lightness <= 0.5 ? d / (max + min) : d / (2.0 - max - min);
  const double rc = (max - r) / d, gc = (max - g) / d, bc = (max - b) / d;
  double hue;
  // Exact comparison works because max and min are copies of the channels. Pure red takes 5 + bc =
  // 6, a full turn, and so gets hue 255.
  if (r == max) {
    hue = g == min ? 5 + bc : 1 - gc;
  } else if (g == max) {
    hue = b == min ? 1 + rc : 3 - bc;
  } else {
    hue = r == min ? 3 + gc : 5 - rc;
  }
  h = static_cast<int>(hue / 6 * 255);
  s = static_cast<int>(saturation * 255);
  l = static_cast<int>(lightness * 255);
}

void HslToRgb(int hue, int saturation, int lightness, int& r, int& g, int& b) {
  const double h = hue * kInv255, s = saturation * kInv255, l = lightness * kInv255;
  // v is the largest channel and m, below, the smallest: s = 1 and l = 0.5 give v = 1 and m = 0.
  const double v = l <= 0.5 ? l * (1.0 + s) : l + s - l * s;
  double red = l, green = l, blue = l;
  if (v > 0) {
    const double m = 2 * l - v;
    const double sv = (v - m) / v;
    const double h6 = h * 6;
    int sextant = static_cast<int>(h6);
    const double fract = h6 - sextant;
    // A full turn lands on the sixth sextant, which is the first again.
    if (sextant == 6) sextant = 0;
    // v * sv is v - m, so mid1 climbs from m to v across a sextant while mid2 falls from v to m.
    const double vsf = v * sv * fract;
    const double mid1 = m + vsf, mid2 = v - vsf;
    switch (sextant) {
      case 0:
        red = v, green = mid1, blue = m;
        break;
      case 1:
        red = mid2, green = v, blue = m;
        break;
      case 2:
        red = m, green = v, blue = mid1;
        break;
      case 3:
        red = m, green = mid2, blue = v;
        break;
      case 4:
        red = mid1, green = m, blue = v;
        break;
      case 5:
        red = v, green = m, blue = mid2;
        break;
      default:
        break;
    }
  }
  r = ToByte(red);
  g = ToByte(green);
  b = ToByte(blue);
}
