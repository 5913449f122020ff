/*
 * Turns mesh points into screen points with fixed-point matrices and hands the faces on for
 * drawing. BindDisplay has to come first, since it sets the target and clip area and fills the
 * sine and cosine tables that the rotation builders read. ProjectMesh works on the vertices
 * TransformMesh stored in the mesh, so a mesh must be transformed before it is projected. DrawMesh
 * then passes its faces on one by one.
 */
#include "game/core/Renderer3D.h"

#include <algorithm>
#include <cmath>

#include "engine/graphics/Surface.h"
#include "game/core/FixedPoint.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// Halves away from zero, as the tables were made.
int32_t RoundFixed(double value) { return static_cast<int32_t>(std::round(value * kFixedOne)); }

// Whole degrees of a 16.16 angle, folded into 0..359.
int WholeDegrees(int32_t angle) {
  // The shift rounds down, so -0.5 degrees becomes -1 and then 359.
  int degrees = (angle >> 16) % 360;
  return degrees < 0 ? degrees + 360 : degrees;
}

}  // namespace

Renderer3D::Renderer3D(GameApp* owner) : owner_(owner) {}

void Renderer3D::BindDisplay(Surface* surface) {
  target_ = surface;
  clipLeft_ = 0;
  clipTop_ = 0;
  clipRight_ = surface ? surface->BufferWidth() : 0;
  clipBottom_ = surface ? surface->BufferHeight() : 0;
  BuildTables();
}

void Renderer3D::BuildTables() {
  for (int i = 0; i < kTableSize; ++i) {
    // Entry i stands for i / 2 degrees, so SetAngleMatrix doubles whole degrees: 90 reads entry
    // 180.
    const double radians = i * kPi / 360.0;
    cosTable_[i] = RoundFixed(std::cos(radians));
    sinTable_[i] = RoundFixed(std::sin(radians));
  }
  reciprocal_[0] = 0;
  // One over i in 16.16, cut to 12 fraction bits: 3 gives 1365 * 16 = 21840, and an i above 4096
  // would give 0.
  for (int i = 1; i < kReciprocalCount; ++i) reciprocal_[i] = (4096 / i) * 16;
}

int32_t Renderer3D::Reciprocal(int32_t n) const {
  if (n <= 0) return 0;
  if (n < kReciprocalCount) return reciprocal_[n];
  return (4096 / n) * 16;
}

// Identity with the cosine at a and d and the sine at b, its negation at c.
void Renderer3D::SetAngleMatrix(Matrix4& out, int32_t angle, int a, int b, int c, int d) const {
  const int index = WholeDegrees(angle) * 2;
  Matrix4::SetIdentity(out);
  out.m[a] = cosTable_[index];
  out.m[b] = sinTable_[index];
  out.m[c] = -sinTable_[index];
  out.m[d] = cosTable_[index];
}

void Renderer3D::RotateX(Matrix4& out, int32_t angle) const {
  SetAngleMatrix(out, angle, 5, 6, 9, 10);
}

void Renderer3D::RotateY(Matrix4& out, int32_t angle) const {
  SetAngleMatrix(out, angle, 0, 8, 2, 10);
}

void Renderer3D::RotateZ(Matrix4& out, int32_t angle) const {
  SetAngleMatrix(out, angle, 0, 1, 4, 5);
}

void Renderer3D::Translate(Matrix4& out, int32_t x, int32_t y, int32_t z) {
  Matrix4::SetIdentity(out);
  out.m[12] = x;
  out.m[13] = y;
  out.m[14] = z;
}

void Renderer3D::MakeBaseMatrix(Matrix4& out) const {
  Matrix4 z, x, y;
  RotateZ(z, 0);
  RotateX(x, 0);
  RotateY(y, 0);
  Matrix4::Multiply(z, x, out);
  Matrix4::Multiply(out, y, out);
}

void Renderer3D::TransformMesh(Mesh& mesh, const Matrix4& m) const {
  if (mesh.vertices && mesh.transformedVertices) {
    for (int32_t i = 0; i < mesh.vertexCount; ++i) {
      Matrix4::TransformPoint(m, mesh.vertices[i], mesh.transformedVertices[i]);
    }
  }
  if (mesh.normals && mesh.transformedNormals) {
    for (int32_t i = 0; i < mesh.normalCount; ++i) {
      // Normals are end points, so the translation applies to them as it does to vertices.
      Matrix4::TransformPoint(m, mesh.normals[i], mesh.transformedNormals[i]);
    }
  }
}

void Renderer3D::ProjectMesh(Mesh& mesh, const Matrix4& placement) const {
  if (!mesh.transformedVertices || !mesh.screenPoints) return;
  const int w = target_ ? target_->Width() : 0;
  const int h = target_ ? target_->Height() : 0;
  const int shift = std::min(std::max(projectionShift_, 0), 31);
  // TransformPoint ignores entries 3 and 7, so placement can carry the screen position there: x is
  // cut to whole pixels but kept in 16.16, y becomes a pixel count.
  const int64_t screenX = placement.m[3] & ~0xFFFF;
  const int64_t screenY = placement.m[7] >> 16;
  const int64_t q = Fixed::Divide(kFixedOne, 125 * kFixedOne);
  const int64_t halfWidth = int64_t{w / 2} * kFixedOne;
  const int64_t evenHeight = h & ~1;
  for (int32_t i = 0; i < mesh.vertexCount; ++i) {
    const Point3& p = mesh.transformedVertices[i];
    // Depth factor (z + 5) / 125, halved per shift step: z 120 at shift 0 gives about 1, which
    // doubles the distance from the middle of the bottom edge.
    const int64_t k = WrapToInt32((WrapToInt32(int64_t{p.z} + 5 * kFixedOne) * q) >> 16) >> shift;
    const int64_t dx = WrapToInt32(p.x + screenX - halfWidth);
    const int64_t dy = WrapToInt32(p.y - (evenHeight - screenY) * kFixedOne);
    mesh.screenPoints[i].x = WrapToInt32(dx + WrapToInt32((dx * k) >> 16) + halfWidth);
    mesh.screenPoints[i].y = WrapToInt32(evenHeight * kFixedOne + dy + WrapToInt32((dy * k) >> 16));
  }
}

void Renderer3D::DrawMesh(Mesh& mesh) {
  if (!mesh.faces) return;
  // Last to first, so face 0 is handed on last.
  for (int32_t i = mesh.faceCount - 1; i >= 0; --i) DrawFace(mesh.faces[i]);
}
