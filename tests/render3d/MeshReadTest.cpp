/*
 * Builds small mesh files in memory and checks what Mesh::Read makes of them: values, texture
 * scaling, normal end points and the refusal of bad input. TriangleFile keeps the counts and its
 * one face as plain fields, so a test spoils one field, gets the bytes from Bytes() and hands them
 * to ReadMesh. That helper deletes the file before it returns, so the assertions see data the mesh
 * holds for itself. After a failed read ExpectEmpty wants null arrays and zero vertex and face
 * counts, and the mesh must be able to read again.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/core/Mesh.h"
#include "tests/render3d/RenderTestSupport.h"

namespace {

// 1.0 in fixed point with sixteen fraction bits, so kOne / 4 is 0.25.
constexpr int32_t kOne = 65536;

// One triangle: three vertices, two normals, three texture coordinates.
struct TriangleFile {
  int32_t vertexCount = 3, normalCount = 2, texCount = 3, faceCount = 1;
  // Words 0 to 2 are the corners' vertices, word 3 the material, words 4 to 6 the normals and
  // words 7 to 9 the texture coordinates.
  int32_t face[10] = {0, 1, 2, 7, 1, 0, 1, 0, 1, 2};

  std::vector<uint8_t> Bytes() const {
    MeshBytes b;
    b.Word(vertexCount);
    // An array is written only while its count has the default value. With vertexCount 0 the
    // normal count follows at once, so the file is still well formed and is refused for the zero
    // alone.
    if (vertexCount == 3) b.Words({0, 0, 0, 10 * kOne, 0, 0, 0, 10 * kOne, 2 * kOne});
    b.Word(normalCount);
    if (normalCount == 2) b.Words({0, 0, kOne, kOne, 0, 0});
    b.Word(texCount);
    if (texCount == 3) b.Words({kOne / 4, kOne / 4, kOne / 2, 0, 0, kOne});
    b.Word(faceCount);
    if (faceCount == 1) {
      for (int32_t w : face) b.Word(w);
    }
    return b.bytes;
  }
};

void ExpectEmpty(const Mesh& mesh) {
  EXPECT_EQ(mesh.vertices, nullptr);
  EXPECT_EQ(mesh.faces, nullptr);
  EXPECT_EQ(mesh.normals, nullptr);
  EXPECT_EQ(mesh.texCoords, nullptr);
  EXPECT_EQ(mesh.screenPoints, nullptr);
  EXPECT_EQ(mesh.vertexCount, 0);
  EXPECT_EQ(mesh.faceCount, 0);
}

TEST(MeshRead, ReadsScalesAndFlipsTextureCoordinates) {
  Mesh mesh;
  ASSERT_TRUE(ReadMesh(mesh, TriangleFile().Bytes(), 64));
  ASSERT_EQ(mesh.vertexCount, 3);
  EXPECT_EQ(mesh.vertices[1].x, 10 * kOne);
  EXPECT_EQ(mesh.vertices[2].z, 2 * kOne);
  ASSERT_EQ(mesh.texCoordCount, 3);
  EXPECT_EQ(mesh.texCoords[0].u, 16 * kOne);  // a quarter of 64 texels
  EXPECT_EQ(mesh.texCoords[0].v, 48 * kOne);  // v counted from the other edge
  EXPECT_EQ(mesh.texCoords[1].u, 32 * kOne);
  // The result is (1 - v) * 64, so v = 0 in the file gives the full 64, not 63, and v = 1 gives 0.
  EXPECT_EQ(mesh.texCoords[1].v, 64 * kOne);
  EXPECT_EQ(mesh.texCoords[2].v, 0);
  ASSERT_EQ(mesh.faceCount, 1);
  const MeshFace& face = mesh.faces[0];
  EXPECT_EQ(face.mesh, &mesh);
  EXPECT_EQ(face.marker, -1);
  EXPECT_EQ(face.texture, nullptr);
  EXPECT_EQ(face.material, 7);
  EXPECT_EQ(face.vertex[2], 2);
  EXPECT_EQ(face.normal[0], 1);
  EXPECT_EQ(face.texCoord[1], 1);
  EXPECT_NE(mesh.transformedVertices, nullptr);
  EXPECT_NE(mesh.transformedNormals, nullptr);
  EXPECT_NE(mesh.screenPoints, nullptr);
}

TEST(MeshRead, TextureSizeScalesTheCoordinates) {
  Mesh mesh;
  ASSERT_TRUE(ReadMesh(mesh, TriangleFile().Bytes(), 128));
  EXPECT_EQ(mesh.texCoords[0].u, 32 * kOne);
  EXPECT_EQ(mesh.texCoords[0].v, 96 * kOne);
}

// Normal end points are vertex + normal; a normal shared by corners keeps
// the last corner's vertex.
TEST(MeshRead, NormalsBecomeEndPoints) {
  Mesh mesh;
  ASSERT_TRUE(ReadMesh(mesh, TriangleFile().Bytes(), 64));
  // normal 1 (1, 0, 0) is used by corners a and c: vertex 2 is the last.
  EXPECT_EQ(mesh.normals[1].x, kOne);
  EXPECT_EQ(mesh.normals[1].y, 10 * kOne);
  EXPECT_EQ(mesh.normals[1].z, 2 * kOne);
  // normal 0 (0, 0, 1) is used by corner b at (10, 0, 0).
  EXPECT_EQ(mesh.normals[0].x, 10 * kOne);
  EXPECT_EQ(mesh.normals[0].z, kOne);
}

TEST(MeshRead, ZeroFacesIsAnEmptyModel) {
  TriangleFile f;
  // Bytes() now ends right after the face count. Zero is accepted here, unlike for the other three
  // counts.
  f.faceCount = 0;
  Mesh mesh;
  ASSERT_TRUE(ReadMesh(mesh, f.Bytes(), 64));
  EXPECT_EQ(mesh.faceCount, 0);
}

TEST(MeshRead, BadCountsFail) {
  struct Case {
    const char* what;
    int32_t TriangleFile::*count;
    int32_t value;
  } cases[] = {
      {"no vertices", &TriangleFile::vertexCount, 0},
      {"no normals", &TriangleFile::normalCount, 0},
      {"no texture coordinates", &TriangleFile::texCount, 0},
      {"negative vertices", &TriangleFile::vertexCount, -3},
      {"negative faces", &TriangleFile::faceCount, -1},
      {"more vertices than the file holds", &TriangleFile::vertexCount, 0x10000000},
      {"more faces than the file holds", &TriangleFile::faceCount, 0x7FFFFFFF},
  };
  for (const Case& c : cases) {
    TriangleFile f;
    // At 12 bytes each, 0x10000000 vertices need 0xC0000000 bytes, which is negative as a signed
    // 32-bit size, so a plain 32-bit comparison with the file length would let the count through.
    f.*c.count = c.value;
    Mesh mesh;
    EXPECT_FALSE(ReadMesh(mesh, f.Bytes(), 64)) << c.what;
    ExpectEmpty(mesh);
  }
}

TEST(MeshRead, EveryIndexIsChecked) {
  for (int word : {0, 1, 2, 4, 5, 6, 7, 8, 9}) {
    // The count is the first index past the end: 3 for vertices and texture coordinates, 2 for
    // normals. 0x40000000 times 4 wraps to 0 in 32 bits, so the index must be checked before it is
    // scaled.
    const int32_t count = word < 3 ? 3 : word < 7 ? 2 : 3;
    for (int32_t bad : {count, -1, 0x40000000}) {
      TriangleFile f;
      f.face[word] = bad;
      Mesh mesh;
      EXPECT_FALSE(ReadMesh(mesh, f.Bytes(), 64)) << "word " << word << " = " << bad;
      ExpectEmpty(mesh);
    }
  }
  TriangleFile f;
  f.face[3] = 1000;  // the material is a byte, not an index
  Mesh mesh;
  ASSERT_TRUE(ReadMesh(mesh, f.Bytes(), 64));
  EXPECT_EQ(mesh.faces[0].material, 1000 & 0xFF);
}

TEST(MeshRead, TruncatedFilesFail) {
  const std::vector<uint8_t> whole = TriangleFile().Bytes();
  // The whole file is 35 words, so lengths 0 to 139 are tried, including cuts in the middle of a
  // word.
  for (size_t cut = 0; cut < whole.size(); ++cut) {
    Mesh mesh;
    EXPECT_FALSE(ReadMesh(mesh, std::vector<uint8_t>(whole.begin(), whole.begin() + cut), 64))
        << cut;
    ExpectEmpty(mesh);
  }
}

// The caller has read a leading word: counts are measured from the position.
TEST(MeshRead, ReadsFromTheFilePosition) {
  std::vector<uint8_t> bytes = MeshBytes().Word(2).bytes;
  const std::vector<uint8_t> body = TriangleFile().Bytes();
  bytes.insert(bytes.end(), body.begin(), body.end());
  MemoryFile* file = FileOver(bytes);
  uint32_t tag = 0;
  ASSERT_EQ(file->ReadUInt32(&tag), 4);
  Mesh mesh;
  EXPECT_TRUE(mesh.Read(file, 64));
  EXPECT_EQ(mesh.faceCount, 1);
  delete file;
}

TEST(MeshRead, ReadingAgainReplacesTheModel) {
  Mesh mesh;
  ASSERT_TRUE(ReadMesh(mesh, TriangleFile().Bytes(), 64));
  TriangleFile bad;
  bad.normalCount = 0;
  // A failed read also drops the model that was there before; it does not fall back to it.
  EXPECT_FALSE(ReadMesh(mesh, bad.Bytes(), 64));
  ExpectEmpty(mesh);
  ASSERT_TRUE(ReadMesh(mesh, TriangleFile().Bytes(), 64));
  mesh.Free();
  ExpectEmpty(mesh);
  EXPECT_FALSE(mesh.Read(nullptr, 64));
}

}  // namespace
