// Small fixtures for the renderer tests: ".xml2" bytes written word by word,
// a mesh read from them, and textures with a distinct value in every texel.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/graphics/Surface.h"
#include "engine/io/MemoryFile.h"
#include "engine/base/EngineAlloc.h"
#include "game/core/Mesh.h"

class MeshBytes {
 public:
  MeshBytes& Word(int32_t value) {
    for (int i = 0; i < 4; ++i)
      bytes.push_back(static_cast<uint8_t>(static_cast<uint32_t>(value) >> (8 * i)));
    return *this;
  }
  MeshBytes& Words(std::initializer_list<int32_t> values) {
    for (int32_t v : values) Word(v);
    return *this;
  }
  std::vector<uint8_t> bytes;
};

// A memory file over a copy of the bytes, positioned at the start.
inline MemoryFile* FileOver(const std::vector<uint8_t>& bytes) {
  auto* file = new MemoryFile;
  void* block = EngineAlloc(bytes.size() ? bytes.size() : 1);
  if (!bytes.empty()) std::memcpy(block, bytes.data(), bytes.size());
  file->AdoptBuffer(block, static_cast<int32_t>(bytes.size()));
  return file;
}

inline bool ReadMesh(Mesh& mesh, const std::vector<uint8_t>& bytes, int32_t textureSize) {
  MemoryFile* file = FileOver(bytes);
  bool ok = mesh.Read(file, textureSize);
  delete file;
  return ok;
}

// Texel (x, y) holds 0x1000 + y * width + x, so a pixel names its texel.
inline uint16_t TexelValue(int width, int x, int y) {
  return static_cast<uint16_t>(0x1000 + y * width + x);
}

inline void FillTexture(Surface& surface, int width, int height) {
  surface.Create(width, height);
  auto* pixels = static_cast<uint16_t*>(surface.Pixels());
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) pixels[y * surface.BufferWidth() + x] = TexelValue(width, x, y);
  }
}
