// The generated building models: every one loads, and every face that looks
// up at the viewer is wound so that the filler draws it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/graphics/Surface.h"
#include "game/core/Renderer3D.h"
#include "tests/render3d/RenderTestSupport.h"
#include "tests/support/StubApp.h"
#include "tools/pakgen/DemoMeshes.h"

namespace {

// One unit in 16.16 fixed point, the scale of the mesh and matrix values below.
constexpr int32_t kOne = 65536;

TEST(DemoMeshes, EveryModelTheBuildingsNameIsThere) {
  for (const DemoBuilding& b : DemoBuildings()) {
    for (const char* file : {b.model, b.fixedModel}) {
      // An empty name means the building has no such part.
      if (!*file) continue;
      bool found = false;
      for (const DemoMeshModel& m : DemoMeshModels()) found = found || m.file == file;
      EXPECT_TRUE(found) << b.className << ": " << file;
    }
    bool set = false;
    for (const DemoTextureSet& t : DemoTextureSets()) {
      if (t.name != b.textureSet) continue;
      set = true;
      EXPECT_EQ(t.size, b.textureSize) << b.className;
      EXPECT_TRUE(t.size == 64 || t.size == 128) << b.className;
      // Three bytes a texel: a 64-texel set holds 64 * 64 * 3 = 12288 bytes per frame.
      EXPECT_EQ(t.rgb.size(), static_cast<size_t>(t.size) * t.size * t.frames * 3);
    }
    EXPECT_TRUE(set) << b.className;
  }
  // The match includes the line break, so the file line must follow directly after its set line.
  EXPECT_NE(
      DemoTextureSetConfig().find("set = Tex_3DBase1\r\nfile = img_final\\tex3d\\Tex_3DBase1, 4"),
      std::string::npos);
}

TEST(DemoMeshes, UpwardFacesDraw) {
  StubApp app;
  Surface target(&app), texture(&app);
  ASSERT_TRUE(target.Create(480, 800));
  FillTexture(texture, 64, 64);
  Renderer3D renderer(nullptr);
  renderer.BindDisplay(&target);
  for (const DemoMeshModel& model : DemoMeshModels()) {
    SCOPED_TRACE(model.file);
    Mesh mesh;
    // The first four bytes are a word in front of the mesh data, so reading starts behind them.
    std::vector<uint8_t> body(model.bytes.begin() + 4, model.bytes.end());
    ASSERT_TRUE(ReadMesh(mesh, body, 64));
    ASSERT_GT(mesh.faceCount, 0);
    Matrix4 base, placement, m;
    renderer.MakeBaseMatrix(base);
    m = base;
    if (model.file == "windmill_wings.xml2")
      Renderer3D::Translate(m, 34 * kOne, 58 * kOne, 72 * kOne);
    // The turning parts are modelled apart from their building, so they are moved to their place
    // on it before the transform.
    if (model.file == "radar_wing.xml2") Renderer3D::Translate(m, 25 * kOne, 25 * kOne, 30 * kOne);
    renderer.TransformMesh(mesh, m);
    placement = base;
    // Elements 3 and 7 carry the x and y shift, which puts the model well inside the 480x800
    // target, where clipping should not hide a face.
    placement.m[3] = 200 * kOne;
    placement.m[7] = 400 * kOne;
    renderer.ProjectMesh(mesh, placement);
    int upward = 0;
    for (int32_t i = 0; i < mesh.faceCount; ++i) {
      MeshFace& face = mesh.faces[i];
      const Point3& a = mesh.transformedVertices[face.vertex[0]];
      const Point3& b = mesh.transformedVertices[face.vertex[1]];
      const Point3& c = mesh.transformedVertices[face.vertex[2]];
      // The cross product is taken in double: two edges of 10 units are 655360 each, and their
      // product of about 4.3e11 would overflow 32 bits.
      const double ux = b.x - a.x, uy = b.y - a.y, vx = c.x - a.x, vy = c.y - a.y;
      const double uz = b.z - a.z, vz = c.z - a.z;
      const double nz = ux * vy - uy * vx, ny = uz * vx - ux * vz, nx = uy * vz - uz * vy;
      // The limits below are cosines scaled by this length: 0.5 admits faces tilted up to 60
      // degrees from straight up, 0.9 walls within about 26 degrees of the screen's bottom. A face
      // without area has length 0 and is not skipped, so it would fail the test.
      const double length = std::sqrt(nx * nx + ny * ny + nz * nz);
      const double height = std::max({a.z, b.z, c.z}) - std::min({a.z, b.z, c.z});
      // Faces that look up, and walls facing the bottom of the screen tall
      // enough to show.
      if (nz < 0.5 * length && (ny < 0.9 * length || height < 10.0 * kOne)) continue;
      ++upward;
      // Cleared for each face, so the pixels counted are its own.
      target.Clear(0, 0, 0);
      face.texture = &texture;
      renderer.DrawFace(face);
      const auto* p = static_cast<const uint16_t*>(target.Pixels());
      int written = 0;
      for (int k = 0; k < 480 * 800; ++k) written += p[k] != 0;
      EXPECT_GT(written, 0) << "face " << i;
    }
    // Guards against a model that passes because none of its faces were tested.
    EXPECT_GT(upward, 0);
  }
}

}  // namespace
