/*
 * Builds the demo buildings once, then redraws them at a given angle. The constructor takes each
 * catalogue entry through one path: cut its texture strip into surfaces, read its model, bind each
 * face to a surface, then give the building a grid cell. Faces keep raw pointers to surfaces owned
 * by the same SceneBuilding, so meshes and frames must live and move together. Draw leaves its
 * projected results in the meshes, which lets a caller fill the faces again without another
 * transform.
 */
#include "bench/render3d/DemoScene.h"

#include <cstring>
#include <string>

#include "engine/base/EngineAlloc.h"
#include "engine/framework/EngineApp.h"
#include "engine/io/MemoryFile.h"
#include "tools/pakgen/DemoMeshes.h"

namespace {

constexpr int32_t kOne = 65536;

// Returns null alike for an unknown name, a failed allocation and a failed read.
std::unique_ptr<Mesh> ReadModel(const std::string& file, int textureSize) {
  for (const DemoMeshModel& m : DemoMeshModels()) {
    if (m.file != file) continue;
    MemoryFile memory;
    void* block = EngineAlloc(m.bytes.size());
    if (!block) return nullptr;
    std::memcpy(block, m.bytes.data(), m.bytes.size());
    memory.AdoptBuffer(block, static_cast<int32_t>(m.bytes.size()));
    uint32_t tag = 0;
    auto mesh = std::make_unique<Mesh>();
    // The leading four-byte tag has to be consumed first, because Mesh::Read continues from the
    // file's current position.
    if (memory.ReadUInt32(&tag) != 4 || !mesh->Read(&memory, textureSize)) return nullptr;
    return mesh;
  }
  return nullptr;
}

bool CutFrames(EngineApp* app, const DemoTextureSet& set, SceneBuilding& out) {
  const int stride = set.size * set.frames;
  for (int f = 0; f < set.frames; ++f) {
    auto frame = std::make_unique<Surface>(app);
    if (!frame->Create(set.size, set.size)) return false;
    auto* pixels = static_cast<uint16_t*>(frame->Pixels());
    for (int y = 0; y < set.size; ++y) {
      for (int x = 0; x < set.size; ++x) {
        // The frames lie side by side in one strip. With size 64 and 4 frames the stride is 256,
        // so frame 1, x 2, y 3 starts at byte (768 + 64 + 2) * 3 = 2502.
        const uint8_t* p = &set.rgb[(static_cast<size_t>(y) * stride + f * set.size + x) * 3];
        pixels[y * set.size + x] =
            static_cast<uint16_t>((p[0] >> 3) << 11 | (p[1] >> 2) << 5 | (p[2] >> 3));
      }
    }
    out.frames.push_back(std::move(frame));
  }
  return true;
}

void Assign(Mesh& mesh, const DemoBuilding& b, bool fixedPart, SceneBuilding& out) {
  for (int32_t i = 0; i < mesh.faceCount; ++i) {
    const int frame =
        DemoTextureFrame(b, fixedPart, mesh.faces[i].material, static_cast<int>(out.frames.size()));
    // The pointer targets the heap surface and not the vector's slot, so it survives moving the
    // SceneBuilding into buildings_.
    mesh.faces[i].texture = out.frames[static_cast<size_t>(frame)].get();
  }
}

}  // namespace

DemoScene::DemoScene(EngineApp* app) {
  int slot = 0;
  for (const DemoBuilding& b : DemoBuildings()) {
    SceneBuilding s;
    const std::string name = b.className;
    const DemoTextureSet* set = nullptr;
    for (const DemoTextureSet& t : DemoTextureSets()) {
      if (t.name == b.textureSet) set = &t;
    }
    // An early return leaves ok_ false, with just the buildings finished so far in the list.
    if (!set || !CutFrames(app, *set, s)) return;
    s.model = ReadModel(b.model, b.textureSize);
    if (!s.model) return;
    // rfind at position 0 is a starts-with test. The stored vertices themselves are halved, so
    // Draw needs no scale for these models.
    if (name.rfind("Base2", 0) == 0) {
      for (int32_t i = 0; i < s.model->vertexCount; ++i) {
        s.model->vertices[i].x /= 2;
        s.model->vertices[i].y /= 2;
        s.model->vertices[i].z /= 2;
      }
    }
    Assign(*s.model, b, false, s);
    if (*b.fixedModel) {
      s.fixedModel = ReadModel(b.fixedModel, 64);
      if (!s.fixedModel) return;
      Assign(*s.fixedModel, b, true, s);
    }
    s.windmill = name == "Windmill";
    s.width = name.rfind("Factory", 0) == 0    ? 75
              : name.rfind("Base1", 0) == 0    ? 100
              : name.rfind("Windmill", 0) == 0 ? 75
                                               : 50;
    s.height = name.rfind("Factory", 0) == 0 ? 100 : s.width;
    // Four columns of 120 pixels, four rows of 190 below a 30-pixel top band.
    s.x = (slot % 4) * 120 + 8;
    // Slot 5 lands in column 1, row 1: x = 120 + 8 = 128, y = 190 + 50 = 240.
    s.y = (slot / 4) * 190 + 50;
    ++slot;
    buildings_.push_back(std::move(s));
  }
  ok_ = true;
}

long DemoScene::FaceCount() const {
  long n = 0;
  for (const SceneBuilding& b : buildings_) {
    n += b.model->faceCount + (b.fixedModel ? b.fixedModel->faceCount : 0);
  }
  return n;
}

void DemoScene::Draw(Renderer3D& renderer, int angle) {
  Matrix4 base;
  renderer.MakeBaseMatrix(base);
  for (SceneBuilding& b : buildings_) {
    Matrix4 placement = base;
    // The screen position goes into the projection matrix alone, so turning happens in the
    // building's own coordinates.
    placement.m[3] = b.x * kOne;
    placement.m[7] = b.y * kOne;
    Matrix4 m = base;
    if (b.fixedModel) {
      renderer.TransformMesh(*b.fixedModel, base);
      renderer.ProjectMesh(*b.fixedModel, placement);
      renderer.DrawMesh(*b.fixedModel);
      Matrix4 turn, tilt, move;
      if (b.windmill) {
        renderer.RotateY(turn, angle * kOne);
        Renderer3D::Translate(move, 34 * kOne, 58 * kOne, 72 * kOne);
      } else {
        renderer.RotateZ(turn, angle * kOne);
        // The halving is done in whole pixels before the fixed-point scaling: width 75 gives 37 *
        // 65536.
        Renderer3D::Translate(move, b.width / 2 * kOne, b.height / 2 * kOne, 30 * kOne);
      }
      renderer.RotateZ(tilt, 10 * kOne);
      // The order matters: turn, base, tilt, then the move to the mounting point. The last two
      // products write into their own input, which Multiply has to allow.
      Matrix4::Multiply(turn, base, m);
      Matrix4::Multiply(m, tilt, m);
      Matrix4::Multiply(m, move, m);
    }
    renderer.TransformMesh(*b.model, m);
    renderer.ProjectMesh(*b.model, placement);
    renderer.DrawMesh(*b.model);
  }
}
