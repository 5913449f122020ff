// Small 16.16 2D vector helpers and the table of debris directions that big
// explosions throw their pieces along.
#pragma once

#include <cstdint>

class GameApp;

struct FixedVector {
  int32_t x = 0, y = 0;
};

inline int32_t FixedAbs(int32_t a) { return a < 0 ? static_cast<int32_t>(0u - static_cast<uint32_t>(a)) : a; }
// The square root of a 16.16 value, rounded half away from zero.
int32_t FixedSqrt(int32_t q);
// Exact for short vectors; longer ones are scaled down by 128 first so that
// the squares cannot overflow.
int32_t VectorLength(const FixedVector& v);
// A unit vector with 12 bits of fraction: VectorDivideByLength with the
// vector's own length.
void VectorNormalize(FixedVector& v);
// v / length with 12 bits of fraction, for a length known already (16.16).
// A length below 1/256 pixel leaves nothing to divide by: v stays as it is.
void VectorDivideByLength(FixedVector& v, int32_t length);
void VectorScale(FixedVector& v, int32_t s);

// 64 random directions of the debris speed, none with a zero component;
// filled on the first call that has an application, then reused round robin.
class DebrisDirections {
 public:
  static constexpr int kCount = 64;
  static void Fill(GameApp* app);
  static bool Filled();
  // The next direction: the index grows before each use, so the first piece
  // of the program takes entry 1.
  static FixedVector Next();
  // The entry Next handed out last (0 before the first).
  static int LastIndex();
  static FixedVector At(int index);
};
