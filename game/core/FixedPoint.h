// 16.16 fixed-point helpers shared by the 3D renderer and the building code.
// Products go through 64 bits; results that do not fit wrap as 32-bit
// two's-complement arithmetic does, never as undefined overflow.
#pragma once

#include <cstdint>

constexpr int32_t kFixedOne = 65536;

// The low 32 bits of a wider value, wrapped.
inline int32_t WrapToInt32(int64_t value) {
  return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(value)));
}

// (a x b) >> 16, the 16.16 product.
inline int32_t FixedProduct(int32_t a, int32_t b) {
  return WrapToInt32((static_cast<int64_t>(a) * b) >> 16);
}

struct Fixed {
  // a = (a x b) >> 16.
  static void MultiplyAssign(int32_t& a, int32_t b);
  // ((a << 4) / (b >> 8)) << 4: a quotient with only 12 bits of fraction.
  // A divisor below 256 (b >> 8 == 0) answers 0 rather than trapping.
  static int32_t Divide(int32_t a, int32_t b);
};
