/*
 * Builds, combines and applies 4x4 fixed-point matrices, wrapping each 64-bit sum to 32 bits.
 */
#include "game/core/Matrix4.h"

#include "game/core/FixedPoint.h"

void Matrix4::SetIdentity(Matrix4& out) {
  // Multiples of 5 (0, 5, 10, 15) are the diagonal.
  for (int i = 0; i < 16; ++i) out.m[i] = (i % 5 == 0) ? kFixedOne : 0;
}

void Matrix4::Multiply(const Matrix4& a, const Matrix4& b, Matrix4& out) {
  // Built apart from out, which may be a or b, since later entries still read the inputs.
  Matrix4 result;
  for (int row = 0; row < 4; ++row) {
    for (int col = 0; col < 4; ++col) {
      int64_t sum = 0;
      for (int k = 0; k < 4; ++k) sum += FixedProduct(a.m[row * 4 + k], b.m[k * 4 + col]);
      result.m[row * 4 + col] = WrapToInt32(sum);
    }
  }
  out = result;
}

void Matrix4::TransformPoint(const Matrix4& m, const Point3& in, Point3& out) {
  const int32_t* e = m.m;
  const Point3 p = in;  // in and out may be the same point
  // The implied w is 1, so e[12] is added as it is; e[3], e[7], e[11] and e[15] take no part.
  out.x = WrapToInt32(int64_t{FixedProduct(p.x, e[0])} + FixedProduct(p.y, e[4]) +
                      FixedProduct(p.z, e[8]) + e[12]);
  out.y = WrapToInt32(int64_t{FixedProduct(p.x, e[1])} + FixedProduct(p.y, e[5]) +
                      FixedProduct(p.z, e[9]) + e[13]);
  out.z = WrapToInt32(int64_t{FixedProduct(p.x, e[2])} + FixedProduct(p.y, e[6]) +
                      FixedProduct(p.z, e[10]) + e[14]);
}
