// A textured triangle mesh of a building, read from an ".xml2" model, with
// the work arrays the renderer fills each time it is transformed and
// projected. Arrays come from EngineAlloc; Free gives them back.
#pragma once

#include <cstdint>

#include "game/core/Matrix4.h"

class File;
class Mesh;
class Surface;

// Texture coordinate in texels, 16.16 (already scaled by the texture size).
struct TexCoord {
  int32_t u = 0;
  int32_t v = 0;
};

// Screen position, 16.16 pixels.
struct ScreenPoint {
  int32_t x = 0;
  int32_t y = 0;
};

struct MeshFace {
  Mesh* mesh = nullptr;
  int32_t marker = -1;
  int32_t vertex[3] = {};
  Surface* texture = nullptr;  // set by the owning building, not by the reader
  int32_t texCoord[3] = {};
  int32_t normal[3] = {};
  uint8_t material = 0;
};

class Mesh {
 public:
  Mesh() = default;
  ~Mesh() { Free(); }
  Mesh(const Mesh&) = delete;
  Mesh& operator=(const Mesh&) = delete;

  // Reads the model from the file's position (the caller has skipped the
  // leading u32). textureSize scales the texture coordinates to texels; v is
  // flipped. Counts must be positive (faces may be 0) and fit in what is left
  // of the file, and every index of every face must lie inside its array;
  // anything else fails with the mesh left empty.
  bool Read(File* file, int32_t textureSize);
  // Forgets every array without freeing it.
  void Clear();
  // Frees every array, then Clear.
  void Free();

  Point3* vertices = nullptr;
  int32_t vertexCount = 0;
  TexCoord* texCoords = nullptr;
  int32_t texCoordCount = 0;
  MeshFace* faces = nullptr;
  int32_t faceCount = 0;
  // Normal end points: vertex + normal, model space.
  Point3* normals = nullptr;
  int32_t normalCount = 0;
  Point3* transformedVertices = nullptr;
  Point3* transformedNormals = nullptr;
  ScreenPoint* screenPoints = nullptr;
};
