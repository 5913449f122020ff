#include <gtest/gtest.h>

#include <vector>

#include "engine/graphics/Surface.h"
#include "game/core/Renderer3D.h"
#include "tests/render3d/RenderTestSupport.h"
#include "tests/support/StubApp.h"

namespace {

constexpr int32_t kOne = 65536;
constexpr uint16_t kSentinel = 0xBEEF;
constexpr int kGuard = 256;

struct Corner {
  int x, y;  // screen pixel
  int u, v;  // texel
};

// A target whose buffer sits inside a larger block: the guard words around
// it show any write the clipping let through.
class DrawFace : public ::testing::Test {
 protected:
  void MakeTarget(int w, int h) {
    width = w;
    height = h;
    memory.assign(static_cast<size_t>(w) * h + 2 * kGuard, kSentinel);
    target = std::make_unique<Surface>(&app);
    ASSERT_TRUE(target->BorrowPixels(memory.data() + kGuard, w, h));
    renderer.BindDisplay(target.get());
  }

  void SetUp() override {
    MakeTarget(40, 30);
    FillTexture(texture, 32, 32);
  }
  void TearDown() override { mesh.Clear(); }

  // One face over three corners; normalZ is the end point's transformed z.
  void Draw(const Corner (&c)[3], Surface* tex, int32_t normalZ = kOne) {
    for (int i = 0; i < 3; ++i) {
      screen[i] = {c[i].x * kOne, c[i].y * kOne};
      uv[i] = {c[i].u * kOne, c[i].v * kOne};
    }
    normal = {0, 0, normalZ};
    mesh.vertexCount = 3;
    mesh.normalCount = 1;
    mesh.texCoordCount = 3;
    mesh.screenPoints = screen;
    mesh.transformedNormals = &normal;
    mesh.texCoords = uv;
    face = MeshFace();
    face.mesh = &mesh;
    face.vertex[0] = 0, face.vertex[1] = 1, face.vertex[2] = 2;
    face.texCoord[0] = 0, face.texCoord[1] = 1, face.texCoord[2] = 2;
    face.texture = tex;
    renderer.DrawFace(face);
  }

  uint16_t Pixel(int x, int y) const { return memory[kGuard + y * width + x]; }
  int Written() const {
    int n = 0;
    for (int i = 0; i < width * height; ++i) n += memory[kGuard + i] != kSentinel;
    return n;
  }
  bool GuardsIntact() const {
    for (int i = 0; i < kGuard; ++i) {
      if (memory[i] != kSentinel || memory[memory.size() - 1 - i] != kSentinel) return false;
    }
    return true;
  }

  StubApp app;
  Surface texture{&app};
  std::unique_ptr<Surface> target;
  std::vector<uint16_t> memory;
  int width = 0, height = 0;
  Renderer3D renderer{nullptr};
  Mesh mesh;
  MeshFace face;
  ScreenPoint screen[3];
  TexCoord uv[3];
  Point3 normal;
};

// A right triangle whose texture coordinates follow its pixels: each pixel
// drawn carries the texel of its own offset, spans end before the right edge.
TEST_F(DrawFace, KnownTexelLandsOnKnownPixel) {
  Draw({{5, 4, 0, 0}, {21, 4, 16, 0}, {5, 20, 0, 16}}, &texture);
  int drawn = 0;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const int dx = x - 5, dy = y - 4;
      const bool inside = dy >= 0 && dy < 16 && dx >= 0 && dx < 16 - dy;
      if (inside) {
        ++drawn;
        EXPECT_EQ(Pixel(x, y), TexelValue(32, dx, dy)) << x << "," << y;
      } else {
        EXPECT_EQ(Pixel(x, y), kSentinel) << x << "," << y;
      }
    }
  }
  EXPECT_EQ(drawn, 136);
  EXPECT_TRUE(GuardsIntact());
}

TEST_F(DrawFace, FacesThatDrawNothing) {
  struct Case {
    const char* what;
    Corner c[3];
    int32_t normalZ;
  } cases[] = {
      {"all corners on one line", {{2, 9, 0, 0}, {30, 9, 8, 0}, {12, 9, 0, 8}}, kOne},
      {"normal pointing down", {{5, 4, 0, 0}, {21, 4, 16, 0}, {5, 20, 0, 16}}, -1},
      {"wound the other way", {{5, 4, 0, 0}, {5, 20, 0, 16}, {21, 4, 16, 0}}, kOne},
      {"below the target", {{5, 31, 0, 0}, {21, 31, 16, 0}, {5, 50, 0, 16}}, kOne},
      {"right of the target", {{40, 4, 0, 0}, {60, 4, 16, 0}, {40, 20, 0, 16}}, kOne},
      {"left of the target", {{-30, 4, 0, 0}, {0, 4, 16, 0}, {-30, 20, 0, 16}}, kOne},
      {"above the target", {{5, -30, 0, 0}, {21, -30, 16, 0}, {5, 0, 0, 16}}, kOne},
  };
  for (const Case& c : cases) {
    std::fill(memory.begin(), memory.end(), kSentinel);
    Draw(c.c, &texture, c.normalZ);
    EXPECT_EQ(Written(), 0) << c.what;
    EXPECT_TRUE(GuardsIntact()) << c.what;
  }
}

// A face far larger than the target fills all of it and nothing beyond.
TEST_F(DrawFace, ClipsToTheTarget) {
  Draw({{-900, -700, 0, 0}, {1500, -650, 64, 0}, {-800, 900, 0, 64}}, &texture);
  EXPECT_EQ(Written(), width * height);
  EXPECT_TRUE(GuardsIntact());
}

TEST_F(DrawFace, TexturesOtherThanSquare32To128SkipTheFace) {
  struct Case {
    int w, h;
    bool draws;
  } cases[] = {{32, 32, true},  {64, 64, true},  {128, 128, true},  {100, 100, false},
               {64, 32, false}, {16, 16, false}, {256, 256, false}, {32, 64, false}};
  for (const Case& c : cases) {
    Surface other(&app);
    FillTexture(other, c.w, c.h);
    // A face with a good texture first: a bad one must not borrow its wrap.
    std::fill(memory.begin(), memory.end(), kSentinel);
    Draw({{5, 4, 0, 0}, {21, 4, 16, 0}, {5, 20, 0, 16}}, &texture);
    std::fill(memory.begin(), memory.end(), kSentinel);
    Draw({{5, 4, 0, 0}, {21, 4, 200, 0}, {5, 20, 0, 200}}, &other);
    EXPECT_EQ(Written() > 0, c.draws) << c.w << "x" << c.h;
    EXPECT_TRUE(GuardsIntact());
  }
  std::fill(memory.begin(), memory.end(), kSentinel);
  Draw({{5, 4, 0, 0}, {21, 4, 16, 0}, {5, 20, 0, 16}}, nullptr);
  EXPECT_EQ(Written(), 0);
}

// Texture coordinates past the texture wrap with its size.
TEST_F(DrawFace, CoordinatesWrapWithTheTexture) {
  Draw({{5, 4, 32, 32}, {21, 4, 48, 32}, {5, 20, 32, 48}}, &texture);
  EXPECT_EQ(Pixel(5, 4), TexelValue(32, 0, 0));
  EXPECT_EQ(Pixel(9, 10), TexelValue(32, 4, 6));
}

// Slanted edges: the whole step, the error term and its start (1 - height
// leftwards, 0 rightwards) decide each row's ends. Rows worked by hand.
TEST_F(DrawFace, EdgesStepByTheirErrorTerms) {
  struct Row {
    int y, from, to;  // to excluded; from == to for an empty row
  };
  struct Case {
    const char* what;
    Corner c[3];
    std::vector<Row> rows;
  } cases[] = {
      {"right edge going left",
       {{5, 4, 0, 0}, {15, 4, 10, 0}, {5, 11, 0, 7}},
       {{4, 5, 15}, {5, 5, 14}, {6, 5, 13}, {7, 5, 11}, {8, 5, 10}, {9, 5, 8}, {10, 5, 7}}},
      {"both edges going right",
       {{5, 4, 0, 0}, {21, 11, 16, 7}, {15, 11, 10, 7}},
       {{4, 5, 5}, {5, 7, 8}, {6, 8, 10}, {7, 10, 12}, {8, 11, 15}, {9, 13, 17}, {10, 14, 19}}},
  };
  for (const Case& c : cases) {
    std::fill(memory.begin(), memory.end(), kSentinel);
    Draw(c.c, &texture);
    for (int y = 0; y < height; ++y) {
      int from = 0, to = 0;
      for (const Row& r : c.rows) {
        if (r.y == y) from = r.from, to = r.to;
      }
      for (int x = 0; x < width; ++x) {
        EXPECT_EQ(Pixel(x, y) != kSentinel, x >= from && x < to) << c.what << " " << x << "," << y;
      }
    }
  }
}

// Texture coordinates half a 16.16 range apart: their difference wraps as a
// 32-bit one before it is scaled, so the span runs two texels backwards
// instead of 65534 forwards (a reciprocal of 3 keeps the two apart).
TEST_F(DrawFace, CoordinateDifferencesWrapAt32Bits) {
  Draw({{5, 4, -32767, 0}, {8, 4, 32767, 0}, {5, 20, -32767, 16}}, &texture);
  EXPECT_EQ(Pixel(5, 4), TexelValue(32, 0, 0));
  EXPECT_EQ(Pixel(6, 4), TexelValue(32, 0, 0));
  EXPECT_EQ(Pixel(7, 4), TexelValue(32, 31, 0));
  EXPECT_EQ(Pixel(8, 4), kSentinel);
  EXPECT_TRUE(GuardsIntact());
}

// Edges taller than the reciprocal table (an 800-line screen) still walk
// straight; a bare table lookup would read past its end here.
TEST_F(DrawFace, TallEdgesPastTheTable) {
  MakeTarget(16, 800);
  Draw({{0, 0, 0, 0}, {8, 0, 8, 0}, {0, 790, 0, 790}}, &texture);
  EXPECT_TRUE(GuardsIntact());
  int previous = 8;
  for (int y = 0; y < 790; ++y) {
    int w = 0;
    while (w < 16 && Pixel(w, y) != kSentinel) ++w;
    const double expected = 8.0 - 8.0 * y / 790;
    EXPECT_NEAR(w, expected, 1.0) << y;
    EXPECT_LE(w, previous) << y;
    previous = w;
  }
  for (int y = 790; y < 800; ++y) EXPECT_EQ(Pixel(0, y), kSentinel);
}

TEST_F(DrawFace, WideSpansPastTheTable) {
  MakeTarget(800, 4);
  Draw({{0, 0, 0, 0}, {760, 0, 760, 0}, {0, 3, 0, 3}}, &texture);
  EXPECT_TRUE(GuardsIntact());
  int lastColumn = -1;
  for (int x = 0; x < 800; ++x) {
    if (x >= 760) {
      EXPECT_EQ(Pixel(x, 0), kSentinel) << x;
      continue;
    }
    const uint16_t p = Pixel(x, 0);
    ASSERT_NE(p, kSentinel) << x;
    const int column = (p - 0x1000) % 32;
    EXPECT_EQ((p - 0x1000) / 32, 0) << x;  // row 0 all along
    if (column != lastColumn) {
      EXPECT_EQ(column, (lastColumn + 1) % 32) << x;  // texels in order, none skipped
      lastColumn = column;
    }
  }
}

}  // namespace

namespace {

// Faces are drawn from the last to the first, so the first face of the file
// ends up on top where two overlap.
TEST(DrawMesh, FirstFaceEndsOnTop) {
  StubApp app;
  Surface target(&app), a(&app), b(&app);
  ASSERT_TRUE(target.Create(32, 32));
  target.Clear(0, 0, 0);
  FillTexture(a, 32, 32);
  ASSERT_TRUE(b.Create(32, 32));
  b.Clear(255, 255, 255);
  ScreenPoint screen[3] = {{0, 0}, {30 * kOne, 0}, {0, 30 * kOne}};
  TexCoord uv[3] = {{0, 0}, {16 * kOne, 0}, {0, 16 * kOne}};
  Point3 normal{0, 0, kOne};
  MeshFace faces[2];
  Mesh mesh;
  mesh.vertexCount = mesh.texCoordCount = 3;
  mesh.normalCount = 1;
  mesh.screenPoints = screen;
  mesh.texCoords = uv;
  mesh.transformedNormals = &normal;
  mesh.faces = faces;
  mesh.faceCount = 2;
  for (MeshFace& f : faces) {
    f.mesh = &mesh;
    f.vertex[1] = f.texCoord[1] = 1;
    f.vertex[2] = f.texCoord[2] = 2;
  }
  faces[0].texture = &a;
  faces[1].texture = &b;
  Renderer3D renderer(nullptr);
  renderer.BindDisplay(&target);
  renderer.DrawMesh(mesh);
  EXPECT_EQ(static_cast<const uint16_t*>(target.Pixels())[0], TexelValue(32, 0, 0));
  faces[0].texture = &b;
  faces[1].texture = &a;
  renderer.DrawMesh(mesh);
  EXPECT_EQ(static_cast<const uint16_t*>(target.Pixels())[0], 0xFFFF);
  mesh.Clear();
}

}  // namespace
