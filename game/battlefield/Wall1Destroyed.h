// The rubble of a destroyed wall; stays until the level ends.
#pragma once

#include "game/battlefield/SpriteObject.h"

class Wall1Destroyed : public SpriteObject {
 public:
  static constexpr int kTypeId = 35;

  explicit Wall1Destroyed(GameApp* owner);

  // Sprite set "Wall1Destroyed"; the demo data has none yet, so nothing is
  // looked up.
  bool LoadResources() override { return true; }
  int GetTypeId() const override { return kTypeId; }
};
