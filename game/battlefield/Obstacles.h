// The hill: a static obstacle over 6 x 4 cells whose top row stays free.
#pragma once

#include "game/core/WorldObject.h"

class Hill : public StaticObject {
 public:
  static constexpr int kTypeId = 8;

  explicit Hill(GameApp* owner);

  // Sprite set "Hill"; the demo data has none yet, so nothing is looked up.
  bool LoadResources() override { return true; }
  int GetTypeId() const override { return kTypeId; }
  // Every covered cell but those of the hill's own (top) row.
  bool BlocksCell(int cellColumn, int cellRow) const override { return cellRow != row; }
};
