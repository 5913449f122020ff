/*
 * Loads a model into parallel arrays and leaves it complete or empty. Mesh::Read takes vertices,
 * normals, texture coordinates and faces in that order, each block led by its count, and pulls the
 * words through one WordReader that tracks how many bytes the file has left. Faces come last, so
 * their indices can be checked against the three earlier counts. Once the indices hold, the
 * normals are turned from directions into end points.
 */
#include "game/core/Mesh.h"

#include <cstring>
#include <vector>

#include "engine/io/File.h"
#include "engine/io/LittleEndian.h"
#include "engine/base/EngineAlloc.h"
#include "game/core/FixedPoint.h"

namespace {

// Words 0-2 are vertex indices, 3 the material, 4-6 normal indices and 7-9 texture coordinate
// indices.
constexpr int kFaceWords = 10;

// Whole little-endian words from the file, never more than the file still
// holds, so a count read from the file cannot make us allocate past it.
class WordReader {
 public:
  explicit WordReader(File* file) : file_(file) {
    const int32_t size = file->GetSize();
    const int32_t position = file->Tell();
    if (size <= 0 || position > size) {
      left_ = 0;
    } else {
      left_ = size - (position > 0 ? position : 0);
    }
  }

  bool Fits(int64_t count, int64_t wordsEach) const {
    // Divides instead of multiplying, so a huge count cannot overflow: with 100 bytes left and 3
    // words each, 100 / 12 allows 8 records.
    return count >= 0 && count <= left_ / (4 * wordsEach);
  }

  bool Read(int32_t* out, int64_t count) {
    if (!Fits(count, 1)) return false;
    // Fits in 32 bits: count * 4 is at most left_, which started from an int32_t size.
    const int32_t bytes = static_cast<int32_t>(count * 4);
    buffer_.resize(static_cast<size_t>(bytes));
    if (bytes > 0 && file_->Read(buffer_.data(), bytes) != bytes) return false;
    left_ -= bytes;
    for (int64_t i = 0; i < count; ++i) {
      out[i] = static_cast<int32_t>(LoadLe32(buffer_.data() + i * 4));
    }
    return true;
  }

  // A count of records of wordsEach words; false when it is not positive
  // (unless zero is allowed) or when the records cannot be in the file.
  bool ReadCount(int32_t& count, int64_t wordsEach, bool zeroAllowed) {
    if (!Read(&count, 1)) return false;
    if (count < 0 || (count == 0 && !zeroAllowed)) return false;
    // The count itself is already consumed, so left_ covers just the records and what follows
    // them.
    return Fits(count, wordsEach);
  }

 private:
  File* file_;
  int64_t left_ = 0;
  std::vector<uint8_t> buffer_;
};

template <typename T>
T* AllocArray(int32_t count) {
  // At least one element, so a mesh with 0 faces still gets a block and null means a failed
  // allocation.
  void* block = EngineAlloc(sizeof(T) * static_cast<size_t>(count > 0 ? count : 1));
  if (!block) return nullptr;
  std::memset(block, 0, sizeof(T) * static_cast<size_t>(count > 0 ? count : 1));
  return static_cast<T*>(block);
}

template <typename T>
void FreeArray(T*& array) {
  if (array) EngineFree(array);
  array = nullptr;
}

bool ReadPoints(WordReader& reader, Point3* points, int32_t count) {
  std::vector<int32_t> words(static_cast<size_t>(count) * 3);
  if (!reader.Read(words.data(), int64_t{count} * 3)) return false;
  for (int32_t i = 0; i < count; ++i) {
    points[i].x = words[i * 3];
    points[i].y = words[i * 3 + 1];
    points[i].z = words[i * 3 + 2];
  }
  return true;
}

bool InRange(int32_t index, int32_t count) { return index >= 0 && index < count; }

}  // namespace

void Mesh::Clear() {
  vertices = nullptr;
  vertexCount = 0;
  texCoords = nullptr;
  texCoordCount = 0;
  faces = nullptr;
  faceCount = 0;
  normals = nullptr;
  normalCount = 0;
  transformedVertices = nullptr;
  transformedNormals = nullptr;
  screenPoints = nullptr;
}

void Mesh::Free() {
  FreeArray(vertices);
  FreeArray(texCoords);
  FreeArray(faces);
  FreeArray(normals);
  FreeArray(transformedVertices);
  FreeArray(transformedNormals);
  FreeArray(screenPoints);
  // The pointers are already null; this zeroes the counts too.
  Clear();
}

bool Mesh::Read(File* file, int32_t textureSize) {
  Free();
  if (!file) return false;
  WordReader reader(file);
  bool ok = false;
  // Runs once; a break lands on the Free below, which gives back whatever was allocated so far.
  do {
    int32_t count = 0;
    if (!reader.ReadCount(count, 3, false)) break;
    vertexCount = count;
    vertices = AllocArray<Point3>(count);
    transformedVertices = AllocArray<Point3>(count);
    screenPoints = AllocArray<ScreenPoint>(count);
    if (!vertices || !transformedVertices || !screenPoints) break;
    if (!ReadPoints(reader, vertices, count)) break;

    if (!reader.ReadCount(count, 3, false)) break;
    normalCount = count;
    normals = AllocArray<Point3>(count);
    transformedNormals = AllocArray<Point3>(count);
    if (!normals || !transformedNormals) break;
    if (!ReadPoints(reader, normals, count)) break;

    if (!reader.ReadCount(count, 2, false)) break;
    texCoordCount = count;
    texCoords = AllocArray<TexCoord>(count);
    if (!texCoords) break;
    {
      std::vector<int32_t> words(static_cast<size_t>(count) * 2);
      if (!reader.Read(words.data(), int64_t{count} * 2)) break;
      // With textureSize 256, a stored u of 0.25 becomes texel 64 and a stored v of 0.25 becomes
      // 256 - 64 = 192.
      const int64_t flip = int64_t{textureSize} * kFixedOne;
      for (int32_t i = 0; i < count; ++i) {
        texCoords[i].u = WrapToInt32(int64_t{words[i * 2]} * textureSize);
        texCoords[i].v = WrapToInt32(flip - int64_t{words[i * 2 + 1]} * textureSize);
      }
    }

    if (!reader.ReadCount(count, kFaceWords, true)) break;
    faceCount = count;
    faces = AllocArray<MeshFace>(count);
    if (!faces) break;
    std::vector<int32_t> words(static_cast<size_t>(count) * kFaceWords);
    if (!reader.Read(words.data(), int64_t{count} * kFaceWords)) break;
    bool indicesOk = true;
    for (int32_t i = 0; i < count && indicesOk; ++i) {
      const int32_t* w = &words[static_cast<size_t>(i) * kFaceWords];
      MeshFace& face = faces[i];
      // The block was zeroed, not constructed; this gives marker its -1.
      face = MeshFace();
      face.mesh = this;
      for (int c = 0; c < 3; ++c) {
        face.vertex[c] = w[c];
        face.normal[c] = w[4 + c];
        face.texCoord[c] = w[7 + c];
        // The end point loop below indexes with these unchecked, so one bad index ends the load.
        indicesOk = indicesOk && InRange(w[c], vertexCount) && InRange(w[4 + c], normalCount) &&
                    InRange(w[7 + c], texCoordCount);
      }
      // Keeps the low byte: 300 would become 44.
      face.material = static_cast<uint8_t>(w[3]);
    }
    if (!indicesOk) break;

    // Unreferenced normals keep their raw direction as end point.
    std::vector<Point3> ends(normals, normals + normalCount);
    for (int32_t i = 0; i < faceCount; ++i) {
      const MeshFace& face = faces[i];
      for (int c = 0; c < 3; ++c) {
        const Point3& v = vertices[face.vertex[c]];
        const Point3& n = normals[face.normal[c]];
        // Sums go to a copy because corners can share a normal: adding in place would add a second
        // vertex on top of the first. The last corner that uses a normal decides its end point.
        Point3& end = ends[static_cast<size_t>(face.normal[c])];
        end.x = WrapToInt32(int64_t{v.x} + n.x);
        end.y = WrapToInt32(int64_t{v.y} + n.y);
        end.z = WrapToInt32(int64_t{v.z} + n.z);
      }
    }
    std::memcpy(normals, ends.data(), sizeof(Point3) * static_cast<size_t>(normalCount));
    ok = true;
  } while (false);
  if (!ok) Free();
  return ok;
}
