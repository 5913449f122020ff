/*
 * Pins down the number tables and matrix helpers that the renderer works with. The fixture's
 * constructor calls BuildTables, which fills the sine and cosine tables in half-degree steps; the
 * rotations then use whole degrees only. Matrices treat points as rows: entry 4 * i + j carries
 * input axis i into output axis j, and the translation starts at entry 12.
 */
#include <gtest/gtest.h>

#include "game/core/FixedPoint.h"
#include "game/core/Matrix4.h"
#include "game/core/Renderer3D.h"

namespace {

constexpr int32_t kOne = 65536;

int32_t Degrees(int d) { return d * kOne; }

class RendererTables : public ::testing::Test {
 protected:
  RendererTables() { renderer.BuildTables(); }
  Renderer3D renderer{nullptr};
};

TEST_F(RendererTables, TableValues) {
  const int32_t* cosT = renderer.CosTable();
  const int32_t* sinT = renderer.SinTable();
  EXPECT_EQ(cosT[0], 65536);
  EXPECT_EQ(sinT[0], 0);
  EXPECT_EQ(sinT[180], 65536);
  EXPECT_EQ(cosT[180], 0);
  EXPECT_EQ(cosT[360], -65536);
  EXPECT_EQ(sinT[360], 0);
  EXPECT_EQ(sinT[60], 32768);  // sin 30 degrees, exactly half
  EXPECT_EQ(cosT[90], 46341);  // cos 45: 46340.95 rounds up
  EXPECT_EQ(sinT[540], -65536);
  EXPECT_EQ(sinT[1], 572);  // half a degree: 571.9
  EXPECT_EQ(renderer.Reciprocal(1), 65536);
  // The values follow (4096 / n) * 16 in whole numbers: 4096 / 3 is 1365, times 16 is 21840, a
  // little under the exact 21845. Zero gives 0 instead of a division by zero.
  EXPECT_EQ(renderer.Reciprocal(3), 21840);
  EXPECT_EQ(renderer.Reciprocal(479), 128);
  EXPECT_EQ(renderer.Reciprocal(0), 0);
}

// Heights and widths of an 800-pixel screen lie past the table: the same
// formula continues there instead of reading beyond it.
TEST_F(RendererTables, ReciprocalPastTheTableContinuesTheFormula) {
  struct {
    int32_t n, expected;
  } cases[] = {{480, 128}, {512, 128}, {513, 112}, {800, 80}, {4096, 16}, {4097, 0}, {1 << 30, 0}};
  // 4096 / 513 is 7, which gives 112; from 4097 on the quotient is 0.
  for (const auto& c : cases) EXPECT_EQ(renderer.Reciprocal(c.n), c.expected) << c.n;
}

TEST(FixedPoint, DivideAndMultiply) {
  // The exact quotient is 524.3; 512 is what remains at the precision Divide keeps.
  EXPECT_EQ(Fixed::Divide(kOne, 125 * kOne), 512);
  EXPECT_EQ(Fixed::Divide(10 * kOne, 4 * kOne), 163840);  // 2.5
  EXPECT_EQ(Fixed::Divide(kOne, 100), 0);                 // divisor under 1/256
  int32_t a = 3 * kOne;
  Fixed::MultiplyAssign(a, kOne / 2);
  EXPECT_EQ(a, 98304);
  a = -3 * kOne;
  Fixed::MultiplyAssign(a, kOne / 2);
  EXPECT_EQ(a, -98304);
  a = 30000 * kOne;  // wraps as 32-bit arithmetic would, no trap
  Fixed::MultiplyAssign(a, 30000 * kOne);
  EXPECT_EQ(a, WrapToInt32((int64_t{30000} * kOne * 30000 * kOne) >> 16));
}

TEST(Matrix, TransformAndMultiply) {
  Matrix4 m;
  Matrix4::SetIdentity(m);
  m.m[0] = 2 * kOne;    // x scaled by 2
  m.m[12] = 10 * kOne;  // then moved
  // Entry 9 is row 2, column 1, so y = 4 + 8 / 2 = 8, while x = 3 * 2 + 10 = 16.
  m.m[9] = kOne / 2;    // y picks up half of z
  Point3 p{3 * kOne, 4 * kOne, 8 * kOne}, out;
  Matrix4::TransformPoint(m, p, out);
  EXPECT_EQ(out.x, 16 * kOne);
  EXPECT_EQ(out.y, 8 * kOne);
  EXPECT_EQ(out.z, 8 * kOne);

  Matrix4 t, s, ts;
  Renderer3D::Translate(t, kOne, 2 * kOne, 3 * kOne);
  Matrix4::SetIdentity(s);
  s.m[0] = s.m[5] = s.m[10] = 2 * kOne;
  // The first operand acts first: x = (1 + 1) * 2 = 4. The other order would give 1 * 2 + 1 = 3.
  Matrix4::Multiply(t, s, ts);  // translate, then scale the result
  Matrix4::TransformPoint(ts, Point3{kOne, kOne, kOne}, out);
  EXPECT_EQ(out.x, 4 * kOne);
  EXPECT_EQ(out.y, 6 * kOne);
  EXPECT_EQ(out.z, 8 * kOne);
  // The result is also the first operand here, so Multiply must not overwrite entries it still has
  // to read.
  Matrix4::Multiply(t, s, t);  // in place
  for (int i = 0; i < 16; ++i) EXPECT_EQ(t.m[i], ts.m[i]) << i;
}

TEST_F(RendererTables, RotationsTurnTheAxes) {
  Matrix4 m;
  Point3 out;
  renderer.RotateZ(m, Degrees(90));
  Matrix4::TransformPoint(m, Point3{kOne, 0, 0}, out);
  EXPECT_EQ(out.x, 0);
  EXPECT_EQ(out.y, kOne);
  renderer.RotateX(m, Degrees(90));
  Matrix4::TransformPoint(m, Point3{0, kOne, 0}, out);
  EXPECT_EQ(out.y, 0);
  EXPECT_EQ(out.z, kOne);
  renderer.RotateY(m, Degrees(90));
  Matrix4::TransformPoint(m, Point3{kOne, 0, 0}, out);
  EXPECT_EQ(out.x, 0);
  EXPECT_EQ(out.z, -kOne);
  // Repeating the call gives the same quarter turn, not a half turn with zeros in these entries: a
  // rotation replaces the matrix and does not add to it.
  renderer.RotateY(m, Degrees(90));
  EXPECT_EQ(m.m[8], kOne);
  EXPECT_EQ(m.m[2], -kOne);
}

// Only whole degrees count; turns outside 0..359 fold back into the table.
TEST_F(RendererTables, AnglesUseWholeDegreesAndFold) {
  Matrix4 expected, m;
  struct {
    int32_t angle, sameAs;
  } cases[] = {{Degrees(30) + kOne / 2, Degrees(30)}, {Degrees(450), Degrees(90)},
               {Degrees(-90), Degrees(270)},          {Degrees(720), 0},
               {Degrees(359), Degrees(359)},          {Degrees(-1000), Degrees(80)}};
  // -1000 % 360 is -280 in C++, so one more turn is needed to reach 80; the bare remainder would
  // index before the table.
  for (const auto& c : cases) {
    renderer.RotateZ(expected, c.sameAs);
    renderer.RotateZ(m, c.angle);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(m.m[i], expected.m[i]) << c.angle << " entry " << i;
  }
}

TEST_F(RendererTables, BaseMatrixIsTheIdentity) {
  Matrix4 base, identity;
  renderer.MakeBaseMatrix(base);
  Matrix4::SetIdentity(identity);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(base.m[i], identity.m[i]) << i;
}

}  // namespace
