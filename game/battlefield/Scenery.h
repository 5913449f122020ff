// The one-cell sprite obstacles whose level definition carries a frame held
// as 16.16: the hedgehog, the tree, the dead tree and the bush.
#pragma once

#include <cstdint>

#include "game/core/WorldObject.h"

class FramedObstacle : public StaticObject {
 public:
  explicit FramedObstacle(GameApp* owner);

  // The frame number after the common definition. It must survive the shift
  // to 16.16 as a frame index (0..32767).
  bool ReadDefinition(File& file) override;
  bool WriteDefinition(File& file) override;

  int32_t frame = 0;  // 16.16
};

// Missiles fly over it.
class Hedgehog : public FramedObstacle {
 public:
  static constexpr int kTypeId = 9;
  explicit Hedgehog(GameApp* owner);
  // Sprite set "Hedgehog"; the demo data has none yet, so nothing is looked up.
  bool LoadResources() override { return true; }
  int GetTypeId() const override { return kTypeId; }
};

class Tree : public FramedObstacle {
 public:
  static constexpr int kTypeId = 10;
  explicit Tree(GameApp* owner);
  // Sprite set "Tree"; the demo data has none yet, so nothing is looked up.
  bool LoadResources() override { return true; }
  int GetTypeId() const override { return kTypeId; }
};

class DeadTree : public FramedObstacle {
 public:
  static constexpr int kTypeId = 11;
  explicit DeadTree(GameApp* owner);
  // Sprite set "DeadTree"; the demo data has none yet, so nothing is looked up.
  bool LoadResources() override { return true; }
  int GetTypeId() const override { return kTypeId; }
};

// Missiles fly over it.
class Bush : public FramedObstacle {
 public:
  static constexpr int kTypeId = 27;
  explicit Bush(GameApp* owner);
  // Sprite set "Bush"; the demo data has none yet, so nothing is looked up.
  bool LoadResources() override { return true; }
  int GetTypeId() const override { return kTypeId; }
};
