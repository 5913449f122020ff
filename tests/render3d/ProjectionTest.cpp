/*
 * Checks the projection of mesh points against values worked out by hand. A point's offset is
 * added to its placement, and the sum is pushed away from the screen's centre column and bottom
 * edge by k / 65536 of its distance from them, with k growing with height. Project sets the
 * fixture's single point, runs ProjectMesh and returns the result; the last test covers
 * TransformMesh, which fills the transformed arrays that ProjectMesh reads.
 */
#include <gtest/gtest.h>

#include "engine/graphics/Surface.h"
#include "game/core/Renderer3D.h"
#include "tests/support/StubApp.h"

namespace {

constexpr int32_t kOne = 65536;

class Projection : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(screen.Create(240, 320));
    renderer.BindDisplay(&screen);
    mesh.vertexCount = 1;
    mesh.transformedVertices = &point;
    mesh.screenPoints = &projected;
    Matrix4::SetIdentity(placement);
  }
  // The mesh borrows point and projected, which are destroyed before it because members go in
  // reverse order, so it has to let go of them here.
  void TearDown() override { mesh.Clear(); }

  ScreenPoint Project(Point3 p, int32_t x, int32_t y) {
    point = p;
    // ProjectMesh takes the placement from entries 3 and 7, whereas TransformPoint adds entry 12
    // to x.
    placement.m[3] = x;
    placement.m[7] = y;
    renderer.ProjectMesh(mesh, placement);
    return projected;
  }

  StubApp app;
  Surface screen{&app};
  Renderer3D renderer{nullptr};
  Mesh mesh;
  Point3 point;
  ScreenPoint projected;
  Matrix4 placement;
};

TEST_F(Projection, PointsAtTheFloorOfTheProjectionStayPut) {
  // z = -5 gives no push at all: the point lands at placement + its offset.
  ScreenPoint p = Project({40 * kOne, 7 * kOne, -5 * kOne}, 100 * kOne, 50 * kOne);
  EXPECT_EQ(p.x, 140 * kOne);
  EXPECT_EQ(p.y, 57 * kOne);
}

TEST_F(Projection, RaisedPointsMoveAwayFromCentreAndBottom) {
  // k = ((25.0 x 512) >> 16) >> 3 = 1600 for a point 20 pixels up.
  ScreenPoint p = Project({40 * kOne, 0, 20 * kOne}, 100 * kOne, 50 * kOne);
  // 100 + 40 = 140 is 20 right of the centre column 120, so 20 * 1600 = 32000 is added to 140 *
  // 65536 = 9175040.
  EXPECT_EQ(p.x, 20 * kOne + ((20 * kOne * int64_t{1600}) >> 16) + 120 * kOne);
  EXPECT_EQ(p.x, 9207040);
  // The point is 270 above the bottom edge, so 270 * 1600 = 432000 is taken from 50 * 65536 =
  // 3276800.
  EXPECT_EQ(p.y, 2844800);  // 43.4: lifted 6.6 pixels towards the top
  // Left of centre the push goes left; on the centre line it is nil.
  EXPECT_LT(Project({0, 0, 20 * kOne}, 20 * kOne, 50 * kOne).x, 20 * kOne);
  EXPECT_EQ(Project({0, 0, 20 * kOne}, 120 * kOne, 50 * kOne).x, 120 * kOne);
  // At the bottom edge there is nothing to push away from.
  EXPECT_EQ(Project({0, 0, 20 * kOne}, 120 * kOne, 320 * kOne).y, 320 * kOne);
  // Higher goes further.
  EXPECT_LT(Project({0, 0, 40 * kOne}, 100 * kOne, 50 * kOne).y, p.y);
}

TEST_F(Projection, PlacementUsesWholePixelsAndAnEvenHeight) {
  ScreenPoint whole = Project({0, 0, 20 * kOne}, 60 * kOne, 50 * kOne);
  EXPECT_EQ(Project({0, 0, 20 * kOne}, 60 * kOne + kOne / 2, 50 * kOne + 3 * kOne / 4).x, whole.x);
  EXPECT_EQ(Project({0, 0, 20 * kOne}, 60 * kOne, 50 * kOne + 3 * kOne / 4).y, whole.y);
  Surface odd(&app);
  // A height of 321 counts as 320; a distance of 271 instead of 270 would make y smaller by 1600.
  ASSERT_TRUE(odd.Create(240, 321));
  renderer.BindDisplay(&odd);
  EXPECT_EQ(Project({0, 0, 20 * kOne}, 60 * kOne, 50 * kOne).y, whole.y);
}

TEST_F(Projection, ProjectionShiftScalesThePush) {
  renderer.SetProjectionShift(2);
  ScreenPoint p = Project({40 * kOne, 0, 20 * kOne}, 100 * kOne, 50 * kOne);
  // 12800 >> 2 is 3200, twice the push of the default shift of 3.
  EXPECT_EQ(p.x, 20 * kOne + ((20 * kOne * int64_t{3200}) >> 16) + 120 * kOne);
}

TEST_F(Projection, TransformMeshMovesVerticesAndNormals) {
  Point3 vertices[2] = {{kOne, 0, 0}, {0, kOne, 0}};
  Point3 normals[1] = {{0, 0, kOne}};
  Point3 outV[2], outN[1];
  Mesh m;
  m.vertices = vertices;
  m.vertexCount = 2;
  m.normals = normals;
  m.normalCount = 1;
  m.transformedVertices = outV;
  m.transformedNormals = outN;
  Matrix4 t;
  Renderer3D::Translate(t, 0, 0, 5 * kOne);
  renderer.TransformMesh(m, t);
  EXPECT_EQ(outV[1].y, kOne);
  EXPECT_EQ(outV[1].z, 5 * kOne);
  // Normals are end points, so they are translated just like vertices: 1 + 5 = 6.
  EXPECT_EQ(outN[0].z, 6 * kOne);
  m.Clear();
}

}  // namespace
