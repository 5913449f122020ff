// The fixed-point software renderer of the buildings: 16.16 matrices from
// half-degree sine tables, a projection that pushes raised points away from
// the screen's centre and bottom, and an affine texture-mapped triangle
// filler writing 16-bit pixels straight into the target. No depth buffer and
// no lighting: a mesh's faces are drawn from the last to the first.
#pragma once

#include <cstdint>

#include "game/core/Matrix4.h"
#include "game/core/Mesh.h"

class GameApp;
class Surface;

class Renderer3D {
 public:
  static constexpr int kTableSize = 720;        // half-degree steps
  static constexpr int kReciprocalCount = 480;  // entries 0..479, 0 unused

  explicit Renderer3D(GameApp* owner);
  virtual ~Renderer3D() = default;

  // Draws into surface from now on, clipped to its buffer; builds the tables.
  void BindDisplay(Surface* surface);
  void BuildTables();

  // Angles are 16.16 degrees; only whole degrees count, reduced to 0..359.
  void RotateX(Matrix4& out, int32_t angle) const;
  void RotateY(Matrix4& out, int32_t angle) const;
  void RotateZ(Matrix4& out, int32_t angle) const;
  static void Translate(Matrix4& out, int32_t x, int32_t y, int32_t z);
  // The view orientation: RotateZ(0) x RotateX(0) x RotateY(0).
  void MakeBaseMatrix(Matrix4& out) const;

  void TransformMesh(Mesh& mesh, const Matrix4& m) const;
  // Screen points of the transformed vertices. The placement's entries 3 and
  // 7 hold the object's screen position x and y (16.16).
  void ProjectMesh(Mesh& mesh, const Matrix4& placement) const;
  void DrawMesh(Mesh& mesh);
  void DrawFace(const MeshFace& face);

  // floor(4096 / n) x 16; past the table's end the same value is computed,
  // since edges and spans of a large screen outgrow it.
  int32_t Reciprocal(int32_t n) const;
  const int32_t* CosTable() const { return cosTable_; }
  const int32_t* SinTable() const { return sinTable_; }

  // The layout's projection shift (metrics entry 119); 3 on every layout.
  void SetProjectionShift(int shift) { projectionShift_ = shift; }
  Surface* Target() const { return target_; }
  GameApp* Owner() const { return owner_; }

 private:
  struct EdgeWalker {
    int next = 0;
    int remaining = 0;
    int32_t u = 0, v = 0;
    int32_t uStep = 0, vStep = 0;
    int32_t x = 0;
    int32_t xStep = 0;
    int32_t signStep = 1;
    int32_t error = 0;
    int32_t increment = 0;
    int32_t decrement = 0;
  };

  // Binds the face's texture; false when it cannot be drawn with.
  bool BindTexture(Surface* texture);
  // Starts the walker on the first edge from vertex a that has height in its
  // direction (-1 left, +1 right); false when it reaches the bottom vertex.
  bool StartEdge(EdgeWalker& walker, int a, int direction) const;
  // One line down; false when the walker has ended.
  bool StepEdge(EdgeWalker& walker, int direction) const;
  void DrawSpan(int y, const EdgeWalker& left, const EdgeWalker& right) const;
  void SetAngleMatrix(Matrix4& out, int32_t angle, int a, int b, int c, int d) const;

  TexCoord faceUv_[3];
  Surface* texture_ = nullptr;
  Surface* target_ = nullptr;
  const uint16_t* texturePixels_ = nullptr;
  uint16_t* targetPixels_ = nullptr;
  int textureWidth_ = 0;
  int targetRowWidth_ = 0;
  int textureMask_ = 0;
  int textureShift_ = 0;
  int clipLeft_ = 0;
  int clipRight_ = 0;
  int clipTop_ = 0;
  int clipBottom_ = 0;
  int32_t cosTable_[kTableSize] = {};
  int32_t sinTable_[kTableSize] = {};
  int32_t reciprocal_[kReciprocalCount] = {};
  int pointX_[3] = {};
  int pointY_[3] = {};
  int scanline_ = 0;
  int bottom_ = 0;
  int projectionShift_ = 3;
  GameApp* owner_ = nullptr;
};
