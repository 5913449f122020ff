// Sine and cosine tables of the rotated drawing, and its entry points: whole
// images turned by any angle about their centre and scaled, filtered
// bilinearly into a 16-bit surface.
//
// Angles are in 1/256 degree (92160 a full turn), positions 24.8 fixed point
// giving where the source's centre lands, scales 16.16 (65536 = unchanged).
// Alpha offsets run from -255 (invisible) to 0 (as stored).
#pragma once

#include <cstdint>

class AppServices;
class Surface;

constexpr int kFullTurn = 92160;
constexpr int kRightAngle = 23040;
constexpr int kUnitScale = 65536;

class RotationTables {
 public:
  RotationTables(AppServices* app, int steps);
  virtual ~RotationTables();

  RotationTables(const RotationTables&) = delete;
  RotationTables& operator=(const RotationTables&) = delete;

  // Allocates and fills the four tables; false when memory runs out (what was
  // allocated stays for the destructor).
  bool Build();
  void SetEnabled(bool flag) { enabled = flag; }
  bool IsEnabled() const { return enabled; }
  bool IsBuilt() const { return sin8 && cos8 && sin16 && cos16; }

  // a x angleScale >> 8, without folding.
  int ScaleAngle(int a) const;
  // Folds a into one turn and replaces it by a x angleScale >> 8, whose
  // >> 8 is the table index.
  void AngleToIndex(int& a) const;
  // Any angle reduced into 0..92159: a single fold would hand angles beyond
  // one turn either way to the tables as indices past their ends.
  static int FoldAngle(int a);
  // Table index of any angle.
  int TableIndex(int angle) const;

  // Turns a 24.8 point for a destination stored turned by 90 degrees.
  void OrientPoint(const Surface* dst, int& x, int& y) const;

  void DrawRotated(const Surface* src, Surface* dst, int x, int y, int angle, int scale) const;
  void DrawRotatedTranslucent(const Surface* src, Surface* dst, int x, int y, int angle, int scale,
                              int alphaOffset) const;
  void DrawRotatedMask(const Surface* src, Surface* dst, int x, int y, int angle, int scale, int r,
                       int g, int b, int alphaOffset) const;
  void DrawRotatedAdditive(const Surface* src, Surface* dst, int x, int y, int angle, int scale,
                           int r, int g, int b, int alphaOffset) const;
  // Turns about the 24.8 source point (px, py), which lands on (x, y).
  void DrawRotatedPivot(const Surface* src, Surface* dst, int x, int y, int angle, int px, int py,
                        int scale) const;
  void DrawRotatedPivotAlpha(const Surface* src, Surface* dst, int x, int y, int angle, int px,
                             int py, int scale, int alphaOffset) const;
  // mode 0 plain (translucent for a negative offset), 1 additive, 3 mask,
  // anything else nothing.
  void DrawRotatedPivotMode(const Surface* src, Surface* dst, int x, int y, int angle, int px,
                            int py, int scale, int mode, int alphaOffset, int r, int g,
                            int b) const;

  int Steps() const { return steps; }
  int AngleScale() const { return angleScale; }
  // Table entries; index must be below Steps() and the tables built.
  int Sin8(int index) const { return sin8[index]; }
  int Cos8(int index) const { return cos8[index]; }
  int Sin16(int index) const { return sin16[index]; }
  int Cos16(int index) const { return cos16[index]; }
  AppServices* App() const { return app; }

 private:
  void FreeTables();
  // (x, y) turned when the application draws to a turned screen.
  void OrientForApp(const Surface* dst, int& x, int& y) const;
  // Where the centre must go so that the pivot lands on (x, y).
  void PlacePivot(const Surface* src, int& x, int& y, int angle, int px, int py, int scale) const;

  AppServices* app = nullptr;
  int* sin8 = nullptr;
  int* cos8 = nullptr;
  int* sin16 = nullptr;
  int* cos16 = nullptr;
  int steps = 0;
  int angleScale = 0;
  bool enabled = false;
};
