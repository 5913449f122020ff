/*
 * Prepares integer sine and cosine tables and positions rotated image draws before handing them to
 * the blit routines. The pivot calls do nothing until Build has succeeded; they look up the
 * angle's table entry, work out where the image's centre must land, and pass that centre to one of
 * the four centre-based draw calls. Those turn the point where the application's screen is turned,
 * fold the angle into one turn and give this object to the blitter with the surfaces. Drawing
 * changes only local copies of x and y, never the tables.
 */
#include "engine/graphics/RotationTables.h"

#include <cmath>
#include <new>

#include "engine/base/AppServices.h"
#include "engine/graphics/ClipMath.h"
#include "engine/graphics/RotatedBlit.h"
#include "engine/graphics/Surface.h"

namespace {

// Half away from zero, then toward zero.
int RoundAway(double v) { return static_cast<int>(v >= 0 ? v + 0.5 : v - 0.5); }

// Pi as 3.1415926535, so the tables carry that value's small error.
constexpr double kRadiansPerDegree = 0.017453292519444445;

int64_t Hold(int64_t v, int64_t limit) { return v < -limit ? -limit : v > limit ? limit : v; }

}  // namespace

// angleScale makes a * angleScale >> 16 equal a * steps / 92160. With 360 steps it is exactly 256,
// so 23040 (90 degrees) gives index 90. With 1024 steps it is 728, rounded down from 728.17, and
// that rounding keeps a folded angle's index below steps.
RotationTables::RotationTables(AppServices* owner, int stepCount)
    : app(owner),
      steps(stepCount),
      angleScale(static_cast<int>(static_cast<int64_t>(stepCount) * 4096 / 5760)) {}

RotationTables::~RotationTables() { FreeTables(); }

void RotationTables::FreeTables() {
  delete[] sin8;
  delete[] cos8;
  delete[] sin16;
  delete[] cos16;
  sin8 = cos8 = sin16 = cos16 = nullptr;
}

// Frees the old tables first, so it can be called again with no leak. After a failure at least one
// pointer is still null, which makes IsBuilt answer false.
bool RotationTables::Build() {
  FreeTables();
  if (steps < 1) return false;
  sin8 = new (std::nothrow) int[steps];
  if (!sin8) return false;
  cos8 = new (std::nothrow) int[steps];
  if (!cos8) return false;
  sin16 = new (std::nothrow) int[steps];
  if (!sin16) return false;
  cos16 = new (std::nothrow) int[steps];
  if (!cos16) return false;
  for (int i = 0; i < steps; ++i) {
    const double degrees = i * 360.0 / steps;
    const double t = degrees * kRadiansPerDegree;
    const double s = std::sin(t), c = std::cos(t);
    // Rounding hides the small error in pi: the sine at 180 degrees comes out as 0. Peaks reach
    // exactly 256 and 65536, so the 16-bit set needs entries wider than 16 bits.
    sin8[i] = RoundAway(s * 256);
    cos8[i] = RoundAway(c * 256);
    sin16[i] = RoundAway(s * 65536);
    cos16[i] = RoundAway(c * 65536);
  }
  return true;
}

// The product is taken in 64 bits because an unfolded angle or a large step count can pass the
// range of int.
int RotationTables::ScaleAngle(int a) const {
  return static_cast<int>(static_cast<int64_t>(a) * angleScale >> 8);
}

// The remainder keeps the sign of a, so negative angles need one more turn: -23040 becomes 69120.
int RotationTables::FoldAngle(int a) {
  a %= kFullTurn;
  return a < 0 ? a + kFullTurn : a;
}

void RotationTables::AngleToIndex(int& a) const { a = ScaleAngle(FoldAngle(a)); }

int RotationTables::TableIndex(int angle) const {
  int index = ScaleAngle(FoldAngle(angle)) >> 8;
  return index < steps ? index : steps - 1;
}

void RotationTables::OrientPoint(const Surface* dst, int& x, int& y) const {
  if (!dst) return;
  const int px = x, py = y;
  if (dst->Orientation() == 1) {
    x = py;
    // The extra 256 is one pixel, so column 0 lands on the last row. With a buffer 240 high, the
    // point (10, 20) goes to (20, 229).
    y = HoldToInt(int64_t{dst->BufferHeight()} * 256 - px - 256);
  } else if (dst->Orientation() == 2) {
    x = HoldToInt(int64_t{dst->BufferWidth()} * 256 - py - 256);
    y = px;
  }
}

// The application's mode decides only whether to turn; the surface's own orientation picks the
// direction. Without an application the point stays as it is.
void RotationTables::OrientForApp(const Surface* dst, int& x, int& y) const {
  if (app && (app->orientationMode == OrientationTurned90 ||
              app->orientationMode == OrientationTurned270)) {
    OrientPoint(dst, x, y);
  }
}

void RotationTables::DrawRotated(const Surface* src, Surface* dst, int x, int y, int angle,
                                 int scale) const {
  if (!src) return;
  OrientForApp(dst, x, y);
  BlitRotated(*this, src, dst, x, y, FoldAngle(angle), scale);
}

void RotationTables::DrawRotatedTranslucent(const Surface* src, Surface* dst, int x, int y,
                                            int angle, int scale, int alphaOffset) const {
  if (!src) return;
  OrientForApp(dst, x, y);
  BlitRotatedTranslucent(*this, src, dst, x, y, FoldAngle(angle), scale, alphaOffset);
}

void RotationTables::DrawRotatedMask(const Surface* src, Surface* dst, int x, int y, int angle,
                                     int scale, int r, int g, int b, int alphaOffset) const {
  if (!src) return;
  OrientForApp(dst, x, y);
  BlitRotatedMask(*this, src, dst, x, y, FoldAngle(angle), scale, r, g, b, alphaOffset);
}

void RotationTables::DrawRotatedAdditive(const Surface* src, Surface* dst, int x, int y, int angle,
                                         int scale, int r, int g, int b, int alphaOffset) const {
  if (!src) return;
  OrientForApp(dst, x, y);
  BlitRotatedAdditive(*this, src, dst, x, y, FoldAngle(angle), scale, r, g, b, alphaOffset);
}

// Reads src and the tables unchecked, so callers must test both first. x and y come in as the
// pivot's target and go out as the centre's.
void RotationTables::PlacePivot(const Surface* src, int& x, int& y, int angle, int px, int py,
                                int scale) const {
  const int index = TableIndex(angle);
  const int64_t s16 = sin16[index], c16 = cos16[index];
  // Vector from pivot to centre in 16.16: half the width is width * 32768, and the 24.8 pivot is
  // multiplied by 256 to match. For a 64 by 64 image with pivot (0, 0), a quarter turn makes (32,
  // 32) into (-32, 32), so a target of (100, 100) puts the centre at (68, 132) at unit scale.
  const int64_t hx =
      static_cast<int64_t>(src->BufferWidth()) * 32768 - static_cast<int64_t>(px) * 256;
  const int64_t hy =
      static_cast<int64_t>(src->BufferHeight()) * 32768 - static_cast<int64_t>(py) * 256;
  int64_t ox = (hx * c16 >> 16) - (hy * s16 >> 16);
  int64_t oy = (hy * c16 >> 16) + (hx * s16 >> 16);
  // Pivots far outside the image put the centre off any screen; holding the
  // offsets keeps the products inside 64 bits.
  ox = Hold(ox, int64_t{1} << 31) * scale >> 16;
  oy = Hold(oy, int64_t{1} << 31) * scale >> 16;
  x = static_cast<int>(Hold((static_cast<int64_t>(x) * 256 + ox) >> 8, INT32_MAX));
  // Kept to 24 bits with sign, like a 24.8 value that lost its top byte.
  const uint32_t cy = static_cast<uint32_t>(static_cast<int64_t>(y) + (oy >> 8)) & 0xFFFFFF;
  // Flipping bit 23 and subtracting it again extends the sign: 0xFFFF00 becomes -256. Values
  // outside -8388608..8388607 wrap around.
  y = static_cast<int>(cy ^ 0x800000) - 0x800000;
}

void RotationTables::DrawRotatedPivot(const Surface* src, Surface* dst, int x, int y, int angle,
                                      int px, int py, int scale) const {
  // The pivot is resolved in unturned coordinates; DrawRotated then turns the resulting centre, so
  // the order matters.
  if (!src || !IsBuilt()) return;
  PlacePivot(src, x, y, angle, px, py, scale);
  DrawRotated(src, dst, x, y, angle, scale);
}

void RotationTables::DrawRotatedPivotAlpha(const Surface* src, Surface* dst, int x, int y,
                                           int angle, int px, int py, int scale,
                                           int alphaOffset) const {
  if (!src || !IsBuilt()) return;
  PlacePivot(src, x, y, angle, px, py, scale);
  // Zero and positive offsets both take the plain draw; only a negative one needs the translucent
  // path.
  if (alphaOffset < 0) {
    DrawRotatedTranslucent(src, dst, x, y, angle, scale, alphaOffset);
  } else {
    DrawRotated(src, dst, x, y, angle, scale);
  }
}

void RotationTables::DrawRotatedPivotMode(const Surface* src, Surface* dst, int x, int y, int angle,
                                          int px, int py, int scale, int mode, int alphaOffset,
                                          int r, int g, int b) const {
  if (!src || !IsBuilt()) return;
  PlacePivot(src, x, y, angle, px, py, scale);
  // Mode 0 ignores r, g and b. Modes 1 and 3 pass the offset on whatever its sign.
  switch (mode) {
    case 0:
      if (alphaOffset < 0) {
        DrawRotatedTranslucent(src, dst, x, y, angle, scale, alphaOffset);
      } else {
        DrawRotated(src, dst, x, y, angle, scale);
      }
      break;
    case 1:
      DrawRotatedAdditive(src, dst, x, y, angle, scale, r, g, b, alphaOffset);
      break;
    case 3:
      DrawRotatedMask(src, dst, x, y, angle, scale, r, g, b, alphaOffset);
      break;
    default:
      break;
  }
}
