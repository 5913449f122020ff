// The sixteen demo buildings ready to draw: models read from the generator's
// bytes, textures cut from its strips into RGB565 surfaces, each building
// placed in a grid over a 480x800 screen.
#pragma once

#include <memory>
#include <vector>

#include "engine/graphics/Surface.h"
#include "game/core/Mesh.h"
#include "game/core/Renderer3D.h"

class EngineApp;

struct SceneBuilding {
  std::unique_ptr<Mesh> model;
  std::unique_ptr<Mesh> fixedModel;  // lower part of a windmill or radar, or null
  std::vector<std::unique_ptr<Surface>> frames;
  int x = 0, y = 0;  // screen position of the rectangle's corner
  bool windmill = false;
  int width = 0, height = 0;
};

class DemoScene {
 public:
  explicit DemoScene(EngineApp* app);
  bool ok() const { return ok_; }
  // Transforms (turning parts at angle degrees), projects and draws them all.
  void Draw(Renderer3D& renderer, int angle);
  const std::vector<SceneBuilding>& buildings() const { return buildings_; }
  long FaceCount() const;

 private:
  std::vector<SceneBuilding> buildings_;
  bool ok_ = false;
};
