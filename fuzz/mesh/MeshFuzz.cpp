// libFuzzer target for the ".xml2" model reader. The input is a whole model
// file: the leading word is skipped as the game skips it (its low bits pick
// the texture size), then Mesh::Read runs on the rest. A model that loads is
// drawn at two angles into a small target whose buffer is exactly its size,
// so AddressSanitizer sees any write the clipping lets through.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "engine/graphics/Surface.h"
#include "engine/io/MemoryFile.h"
#include "engine/base/EngineAlloc.h"
#include "game/core/Mesh.h"
#include "game/core/Renderer3D.h"
#include "tests/support/StubApp.h"

namespace {

constexpr int32_t kOne = 65536;

struct Fixture {
  Fixture() : target(&app), texture(&app), odd(&app) {
    target.Create(72, 56);
    texture.Create(64, 64);
    odd.Create(48, 48);
    auto* t = static_cast<uint16_t*>(texture.Pixels());
    for (int i = 0; i < 64 * 64; ++i) t[i] = static_cast<uint16_t>(i * 31);
    renderer.BindDisplay(&target);
  }
  StubApp app;
  Surface target, texture, odd;
  Renderer3D renderer{nullptr};
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Fixture* fixture = new Fixture;
  if (size > (1u << 20)) return 0;
  MemoryFile file;
  void* block = EngineAlloc(size ? size : 1);
  if (!block) return 0;
  if (size) std::memcpy(block, data, size);
  file.AdoptBuffer(block, static_cast<int32_t>(size));
  uint32_t tag = 0;
  if (file.ReadUInt32(&tag) != 4) return 0;
  static const int32_t kSizes[4] = {32, 64, 128, 100};
  Mesh mesh;
  if (!mesh.Read(&file, kSizes[tag & 3])) return 0;

  Renderer3D& renderer = fixture->renderer;
  for (int32_t i = 0; i < mesh.faceCount; ++i) {
    mesh.faces[i].texture = (mesh.faces[i].material & 7) == 7 ? &fixture->odd : &fixture->texture;
  }
  Matrix4 base, turn, m, placement;
  renderer.MakeBaseMatrix(base);
  renderer.TransformMesh(mesh, base);
  Matrix4::SetIdentity(placement);
  placement.m[3] = static_cast<int32_t>((tag >> 8) & 0x3F) * kOne - 8 * kOne;
  placement.m[7] = static_cast<int32_t>((tag >> 16) & 0x3F) * kOne - 8 * kOne;
  renderer.ProjectMesh(mesh, placement);
  renderer.DrawMesh(mesh);
  renderer.RotateZ(turn, static_cast<int32_t>(tag >> 24) * 7 * kOne);
  Matrix4::Multiply(turn, base, m);
  renderer.TransformMesh(mesh, m);
  renderer.ProjectMesh(mesh, placement);
  renderer.DrawMesh(mesh);
  return 0;
}
