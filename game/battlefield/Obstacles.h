// The hill: a static obstacle over 6 x 4 cells whose top row stays free.
#pragma once

#include "game/core/WorldObject.h"

class Hill : public StaticObject {
 public:
  static constexpr int kTypeId = 8;

  explicit Hill(GameApp* owner);
  ~Hill() override;

  // Sprite set "Hill".
  bool LoadResources() override;
  int GetTypeId() const override { return kTypeId; }
  // Frame 0, centred.
  void Draw(Surface* surface, int cameraX, int cameraY) override;
  // Every covered cell but those of the hill's own (top) row.
  bool BlocksCell(int cellColumn, int cellRow) const override { return cellRow != row; }
};
