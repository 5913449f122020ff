// The building models (".xml2") and their texture strips in the demo archive,
// also handed out directly so tests, benchmarks and fuzz seeds use the same
// shapes without unpacking the archive.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Archive folders: models under the images folder's "img_final\xml2\",
// texture strips (one PNG a sprite set, frames left to right) beside them.
extern const char kDemoMeshFolder[];     // "Images\img_final\xml2\"
extern const char kDemoTextureFolder[];  // "img_final\tex3d\", relative to the images folder

struct DemoMeshModel {
  std::string file;  // "house.xml2"
  std::vector<uint8_t> bytes;
};

// One texture sprite set: frames of size x size texels in one row.
struct DemoTextureSet {
  std::string name;  // "Tex_3DHouse"
  int frames = 0;
  int size = 0;
  std::vector<uint8_t> rgb;  // (frames * size) x size, R, G, B, top row first
};

// A building as the battlefield draws it: its texture set, turning model
// (or its only model), fixed lower part (or empty) and texture size.
struct DemoBuilding {
  const char* className;
  const char* textureSet;
  const char* model;
  const char* fixedModel;
  int textureSize;
  int typeId;
};

const std::vector<DemoMeshModel>& DemoMeshModels();
const std::vector<DemoTextureSet>& DemoTextureSets();
const std::vector<DemoBuilding>& DemoBuildings();
// The frame a face of material takes in a building's model (fixed: the
// lower part of a windmill or radar).
int DemoTextureFrame(const DemoBuilding& building, bool fixedPart, int material, int frameCount);
// "set = ..., file = ..., end" blocks declaring every texture set as a strip,
// for the sprite configuration file.
std::string DemoTextureSetConfig();
