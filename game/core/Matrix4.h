// 4x4 16.16 matrices, row-major, applied to row vectors: (x, y, z, 1) x M.
// Entries 12, 13 and 14 are the translation.
#pragma once

#include <cstdint>

// A model-space or transformed point, 16.16.
struct Point3 {
  int32_t x = 0;
  int32_t y = 0;
  int32_t z = 0;
};

struct Matrix4 {
  int32_t m[16] = {};

  static void SetIdentity(Matrix4& out);
  // out = a x b; each entry the sum of four 16.16 products. out may be a or b.
  static void Multiply(const Matrix4& a, const Matrix4& b, Matrix4& out);
  static void TransformPoint(const Matrix4& m, const Point3& in, Point3& out);
};
