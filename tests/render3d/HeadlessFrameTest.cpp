// The demo buildings from the demo archive, drawn by the renderer into the
// back buffer of a headless 480x800 game, the way the battlefield draws them.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include "engine/base/String.h"
#include "engine/graphics/ImageStrip.h"
#include "engine/graphics/Surface.h"
#include "engine/io/MemoryFile.h"
#include "game/core/GameApp.h"
#include "tests/support/GameAppSupport.h"
#include "game/core/Renderer3D.h"
#include "host/headless/HeadlessHost.h"
#include "tests/support/TestFolder.h"
#include "tools/pakgen/DemoMeshes.h"

namespace {

// One pixel or model unit in 16.16 fixed point.
constexpr int32_t kOne = 65536;

struct Size {
  int w, h;
};

// The buildings' rectangles on the battlefield.
Size BuildingSize(const std::string& name) {
  // Searching backwards from position 0 can only match at the start, so this is a prefix test and
  // longer names share the size. A name starting with Base2 matches none of the prefixes and gets
  // 50 by 50.
  if (name.rfind("Factory", 0) == 0) return {75, 100};
  if (name.rfind("Base1", 0) == 0) return {100, 100};
  if (name.rfind("Windmill", 0) == 0) return {75, 75};
  return {50, 50};
}

// Brings up a game from a temporary folder and offers the steps for drawing one building: load its
// texture strip and model, give each face a frame, and make a placement matrix. The tests then
// transform, project and draw with the renderer, which is bound to the game's back buffer, and
// read the pixels there.
class HeadlessFrame : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(dir_.empty());
    // The order matters: archive and program path must be in place before the game loads anything,
    // and the back buffer is bound only after Initialise, when the game is known to have one.
    std::filesystem::copy_file(BRASTLE_DEMO_ARCHIVE, dir_ / "_game_wmsp.pak");
    host_.SetProgramPath((dir_ / "brastle").string());
    host::Install(&host_);
    game_ = MakeGameApp();
    ASSERT_TRUE(game_->LoadOptions());
    ASSERT_TRUE(game_->Initialise(480, 800));
    ASSERT_NE(game_->backBuffer, nullptr);
    ASSERT_EQ(game_->backBuffer->Width(), 480);
    ASSERT_EQ(game_->backBuffer->Height(), 800);
    renderer_ = std::make_unique<Renderer3D>(game_.get());
    renderer_->BindDisplay(game_->backBuffer);
  }

  void TearDown() override {
    // Taken down in reverse: the strips were loaded through the game and the renderer holds a
    // pointer to it, so both go before the game, and the host goes last.
    for (auto& strip : strips_) FreeImageStrip(strip);
    renderer_.reset();
    game_.reset();
    host::Install(nullptr);
  }

  // The model as a building loads it: skip the format word, then read.
  std::unique_ptr<Mesh> LoadModel(const char* file, int textureSize) {
    auto mesh = std::make_unique<Mesh>();
    MemoryFile memory;
    String name = game_->GetImagesFolder() + String("img_final\\xml2\\") + String(file);
    if (!memory.Open(game_.get(), name, kFileRead)) return nullptr;
    uint32_t tag = 0;
    // A file too short for the four-byte word, or a mesh that fails to read, gives null, which the
    // tests check before use.
    if (memory.ReadUInt32(&tag) != 4 || !mesh->Read(&memory, textureSize)) return nullptr;
    return mesh;
  }

  ImageStripState* LoadTextures(const DemoTextureSet& set) {
    // The entry is added before loading, so TearDown also frees one whose loading failed. The
    // pointer returned leads into the vector and stays valid only until the vector grows past its
    // capacity.
    strips_.emplace_back();
    std::string name = std::string(kDemoTextureFolder) + set.name;
    if (!LoadImageStrip(strips_.back(), set.frames, set.frames, name.c_str(), nullptr, true,
                        game_.get())) {
      return nullptr;
    }
    return &strips_.back();
  }

  static const DemoTextureSet& SetNamed(const std::string& name) {
    for (const DemoTextureSet& set : DemoTextureSets()) {
      if (set.name == name) return set;
    }
    // Static, so that the reference returned for an unknown name outlives the call.
    static DemoTextureSet none;
    return none;
  }

  void AssignTextures(Mesh& mesh, const DemoBuilding& b, bool fixedPart,
                      const ImageStripState& strip) {
    for (int32_t i = 0; i < mesh.faceCount; ++i) {
      MeshFace& face = mesh.faces[i];
      // The frame depends on the building, the part and the face's material. Faces keep a plain
      // pointer to it, so the strip must outlive the drawing.
      face.texture = strip.frames[DemoTextureFrame(b, fixedPart, face.material, strip.frameCount)];
    }
  }

  void Place(Matrix4& m, int x, int y) {
    renderer_->MakeBaseMatrix(m);
    // The shift overwrites elements 3 and 7 of the base matrix, so x = 190 is stored as 190 *
    // 65536 = 12451840. The matrix is meant for projection; the transform step uses a base without
    // the shift.
    m.m[3] = x * kOne;
    m.m[7] = y * kOne;
  }

  TestFolder folder_{"brastle_render3d"};
  std::filesystem::path dir_ = folder_.Path();
  host::HeadlessHost host_;
  std::unique_ptr<GameApp> game_;
  std::unique_ptr<Renderer3D> renderer_;
  std::vector<ImageStripState> strips_;
};

TEST_F(HeadlessFrame, EveryDemoBuildingShowsItsTexturesInItsRectangle) {
  // One strip is loaded per building, so reserving that many keeps the vector from reallocating
  // under the pointers handed out.
  strips_.reserve(DemoBuildings().size());
  Surface* back = game_->backBuffer;
  const int x = 190, y = 380;
  for (const DemoBuilding& b : DemoBuildings()) {
    SCOPED_TRACE(b.className);
    // With the buffer black, each non-zero pixel found later was drawn for this building.
    back->Clear(0, 0, 0);
    const ImageStripState* strip = LoadTextures(SetNamed(b.textureSet));
    ASSERT_NE(strip, nullptr);
    ASSERT_GT(strip->frameCount, 0);
    std::set<uint16_t> texels;
    for (int f = 0; f < strip->frameCount; ++f) {
      Surface* frame = strip->frames[f];
      ASSERT_EQ(frame->Width(), b.textureSize);
      ASSERT_EQ(frame->Height(), b.textureSize);
      const auto* p = static_cast<const uint16_t*>(frame->Pixels());
      // Colours of all frames go into one set, later used to tell the building's own pixels from
      // strange ones.
      texels.insert(p, p + frame->BufferWidth() * frame->BufferHeight());
    }
    const Size size = BuildingSize(b.className);
    Matrix4 base, placement;
    renderer_->MakeBaseMatrix(base);
    Place(placement, x, y);

    std::unique_ptr<Mesh> fixed;
    // The fixed part is drawn first, so the turning part lands on top where they overlap.
    if (*b.fixedModel) {
      fixed = LoadModel(b.fixedModel, 64);
      ASSERT_NE(fixed, nullptr);
      AssignTextures(*fixed, b, true, *strip);
      renderer_->TransformMesh(*fixed, base);
      renderer_->ProjectMesh(*fixed, placement);
      renderer_->DrawMesh(*fixed);
    }
    std::unique_ptr<Mesh> model = LoadModel(b.model, b.textureSize);
    ASSERT_NE(model, nullptr);
    ASSERT_GT(model->faceCount, 0);
    if (std::string(b.className).rfind("Base2", 0) == 0) {  // the small base: half size
      // Scaled before the transform, so the model matches the 50 by 50 rectangle its name gets
      // above.
      for (int32_t i = 0; i < model->vertexCount; ++i) {
        model->vertices[i].x /= 2;
        model->vertices[i].y /= 2;
        model->vertices[i].z /= 2;
      }
    }
    AssignTextures(*model, b, false, *strip);
    Matrix4 m = base;
    if (*b.fixedModel) {  // the turning part, 30 degrees on, at its hub
      const bool windmill = std::string(b.className) == "Windmill";
      Matrix4 turn, tilt, move;
      if (windmill) {
        renderer_->RotateY(turn, 30 * kOne);
        Renderer3D::Translate(move, 34 * kOne, 58 * kOne, 72 * kOne);
      } else {
        renderer_->RotateZ(turn, 30 * kOne);
        // Halving comes before scaling and drops the fraction: a width of 50 gives 25 units, one
        // of 75 gives 37.
        Renderer3D::Translate(move, size.w / 2 * kOne, size.h / 2 * kOne, 30 * kOne);
      }
      renderer_->RotateZ(tilt, 10 * kOne);
      Matrix4::Multiply(turn, base, m);
      // The matrix m is operand and result at once, so Multiply must not write its output before
      // it has read both inputs.
      Matrix4::Multiply(m, tilt, m);
      Matrix4::Multiply(m, move, m);
    }
    renderer_->TransformMesh(*model, m);
    renderer_->ProjectMesh(*model, placement);
    renderer_->DrawMesh(*model);

    // Raised points lean out by a few pixels: allow a margin round the rectangle.
    const int margin = 16;
    int inside = 0, outside = 0, foreign = 0, centre = 0;
    const auto* pixels = static_cast<const uint16_t*>(back->Pixels());
    for (int py = 0; py < 800; ++py) {
      for (int px = 0; px < 480; ++px) {
        // Rows are a buffer width apart, which need not equal the visible 480.
        const uint16_t p = pixels[py * back->BufferWidth() + px];
        if (p == 0) continue;
        // The margin is doubled at the top only. For a 75 by 100 building at 190, 380 the area
        // runs from x 174 to 280 and y 348 to 495.
        const bool near = px >= x - margin && px < x + size.w + margin && py >= y - margin * 2 &&
                          py < y + size.h + margin;
        (near ? inside : outside)++;
        foreign += texels.count(p) == 0;
        // A block of 10 by 10 pixels round the middle; the check below wants more than 50 of its
        // 100 covered.
        centre += px >= x + size.w / 2 - 5 && px < x + size.w / 2 + 5 && py >= y + size.h / 2 - 5 &&
                  py < y + size.h / 2 + 5;
      }
    }
    // At least a quarter of the rectangle must be covered: more than 1875 pixels for 75 by 100.
    EXPECT_GT(inside, size.w * size.h / 4);
    EXPECT_GT(centre, 50);  // the middle of the building is covered
    EXPECT_EQ(outside, 0);
    EXPECT_EQ(foreign, 0);  // every pixel is a texel of the building's set
  }
}

// A frame of the running game, then the house drawn over its back buffer:
// the middle of the house shows the house's own texels.
TEST_F(HeadlessFrame, HouseDrawnAfterAGameFrame) {
  const DemoBuilding& house = DemoBuildings()[0];
  const ImageStripState* strip = LoadTextures(SetNamed(house.textureSet));
  ASSERT_NE(strip, nullptr);
  std::unique_ptr<Mesh> model = LoadModel(house.model, house.textureSize);
  ASSERT_NE(model, nullptr);
  AssignTextures(*model, house, false, *strip);
  // The frame must run first; run after the drawing, it could paint over the house.
  EXPECT_TRUE(game_->RunFrame());
  Matrix4 base, placement;
  renderer_->MakeBaseMatrix(base);
  Place(placement, 20, 700);
  renderer_->TransformMesh(*model, base);
  renderer_->ProjectMesh(*model, placement);
  renderer_->DrawMesh(*model);
  std::set<uint16_t> texels;
  for (int f = 0; f < strip->frameCount; ++f) {
    const auto* p = static_cast<const uint16_t*>(strip->frames[f]->Pixels());
    // Takes the frames as 64 by 64 with no padding, so the first building's set must have that
    // size.
    texels.insert(p, p + 64 * 64);
  }
  const auto* pixels = static_cast<const uint16_t*>(game_->backBuffer->Pixels());
  const int w = game_->backBuffer->BufferWidth();
  // The square checked lies 15 to 34 pixels from the placement point on both axes, the middle of a
  // 50 by 50 rectangle, away from edges where the game's own frame may show.
  for (int y = 715; y < 735; ++y) {
    for (int x = 35; x < 55; ++x) EXPECT_EQ(texels.count(pixels[y * w + x]), 1u) << x << "," << y;
  }
}

}  // namespace
