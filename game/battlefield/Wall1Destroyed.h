// The rubble of a destroyed wall; stays until the level ends.
#pragma once

#include "game/battlefield/SpriteObject.h"

class Wall1Destroyed : public SpriteObject {
 public:
  static constexpr int kTypeId = 35;

  explicit Wall1Destroyed(GameApp* owner);
  ~Wall1Destroyed() override;

  // Sprite set "Wall1Destroyed".
  bool LoadResources() override;
  int GetTypeId() const override { return kTypeId; }
  // Frame 0, opaque, at the rectangle's corner.
  void Draw(Surface* surface, int cameraX, int cameraY) override;
};
