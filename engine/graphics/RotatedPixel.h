// One destination pixel of a rotated draw, shared by the scalar walk and the
// ends of the vector rows.
#pragma once

#include <cstdint>

#include "engine/graphics/BlendRules.h"
#include "engine/graphics/RotatedPlan.h"

// Coverage 0..255 of the source at (u, v) (16.16) and its filtered colour;
// false when the point is off the source or its coverage is below 9.
inline bool SampleRotated(const RotatedPlan& p, int64_t u, int64_t v, int& coverage,
                          uint16_t& colour) {
  const int64_t ix = u >> 16, iy = v >> 16;
  if (ix < -1 || ix > p.width - 1 || iy < -1 || iy > p.height - 1) return false;
  const int fx = static_cast<int>((u >> 8) & 255), fy = static_cast<int>((v >> 8) & 255);
  int c0 = static_cast<int>(ix), c1 = c0 + 1, r0 = static_cast<int>(iy), r1 = r0 + 1;
  const int w00 = (255 - fx) * (255 - fy) >> 8, w01 = fx * (255 - fy) >> 8;
  const int w10 = (255 - fx) * fy >> 8, w11 = fx * fy >> 8;
  int a00 = w00, a01 = w01, a10 = w10, a11 = w11;
  bool edge = false;
  if (ix == -1) {
    c0 = c1 = 0;
    a00 = a10 = 0;
    edge = true;
  }
  if (ix == p.width - 1) {
    c1 = c0;
    a01 = a11 = 0;
    edge = true;
  }
  if (iy == -1) {
    r0 = r1 = 0;
    a00 = a01 = 0;
    edge = true;
  }
  if (iy == p.height - 1) {
    r1 = r0;
    a10 = a11 = 0;
    edge = true;
  }
  const long i00 = static_cast<long>(r0) * p.width + c0, i01 = static_cast<long>(r0) * p.width + c1;
  const long i10 = static_cast<long>(r1) * p.width + c0, i11 = static_cast<long>(r1) * p.width + c1;
  int a;
  if (p.alpha) {
    const int t00 = p.alpha[i00], t01 = p.alpha[i01], t10 = p.alpha[i10], t11 = p.alpha[i11];
    const int sum = t00 + t01 + t10 + t11;
    if (sum <= 8) return false;
    // An opaque border is drawn hard, without a soft edge.
    a = edge && sum >= 1000 ? sum >> 2 : (t00 * a00 + t01 * a01 + t10 * a10 + t11 * a11) >> 8;
  } else {
    a = edge ? (a00 + a01 + a10 + a11) * 255 >> 8 : 255;
  }
  a += p.offset;
  if (a < 9) return false;
  coverage = a;
  if (p.op == RotatedOp::Mask) {
    colour = p.colour;
    return true;
  }
  const uint16_t s00 = p.pixels[i00], s01 = p.pixels[i01], s10 = p.pixels[i10], s11 = p.pixels[i11];
  const int red =
      ((s00 >> 11) * w00 + (s01 >> 11) * w01 + (s10 >> 11) * w10 + (s11 >> 11) * w11) >> 8;
  const int green = (((s00 >> 5) & 63) * w00 + ((s01 >> 5) & 63) * w01 + ((s10 >> 5) & 63) * w10 +
                     ((s11 >> 5) & 63) * w11) >>
                    8;
  const int blue = ((s00 & 31) * w00 + (s01 & 31) * w01 + (s10 & 31) * w10 + (s11 & 31) * w11) >> 8;
  colour = static_cast<uint16_t>(red << 11 | green << 5 | blue);
  return true;
}

// Coverage 245 and more counts as opaque.
inline uint16_t ApplyRotated(RotatedOp op, uint16_t d, uint16_t s, int coverage) {
  if (op != RotatedOp::Add) {
    return coverage >= 245 ? s : BlendLinearPixel<Layout565>(d, s, coverage);
  }
  int sr = s >> 11, sg = (s >> 5) & 63, sb = s & 31;
  if (coverage < 245) {
    sr = sr * coverage >> 8;
    sg = sg * coverage >> 8;
    sb = sb * coverage >> 8;
  }
  const int r = (d >> 11) + sr, g = ((d >> 5) & 63) + sg, b = (d & 31) + sb;
  return static_cast<uint16_t>((r > 31 ? 31 : r) << 11 | (g > 63 ? 63 : g) << 5 |
                               (b > 31 ? 31 : b));
}
