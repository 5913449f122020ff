// The one-cell sprite obstacles whose level definition carries a frame held
// as 16.16: the hedgehog, the tree, the dead tree and the bush.
#pragma once

#include <cstdint>

#include "game/core/WorldObject.h"

class FramedObstacle : public StaticObject {
 public:
  FramedObstacle(GameApp* owner, const char* setName);
  ~FramedObstacle() override;

  // The class's sprite set.
  bool LoadResources() override;
  // The frame number after the common definition. It must survive the shift
  // to 16.16 as a frame index (0..32767).
  bool ReadDefinition(File& file) override;
  bool WriteDefinition(File& file) override;

  int32_t frame = 0;  // 16.16

 protected:
  // The frame index when the set has a picture for it, else -1.
  int ShownFrame() const;

 private:
  const char* setName_;
};

// Missiles fly over it.
class Hedgehog : public FramedObstacle {
 public:
  static constexpr int kTypeId = 9;
  explicit Hedgehog(GameApp* owner);
  int GetTypeId() const override { return kTypeId; }
  // A little left of centre.
  void Draw(Surface* surface, int cameraX, int cameraY) override;
};

class Tree : public FramedObstacle {
 public:
  static constexpr int kTypeId = 10;
  explicit Tree(GameApp* owner);
  int GetTypeId() const override { return kTypeId; }
  // Stands on the cell's bottom edge, so a tall tree grows upward.
  void Draw(Surface* surface, int cameraX, int cameraY) override;
};

class DeadTree : public FramedObstacle {
 public:
  static constexpr int kTypeId = 11;
  explicit DeadTree(GameApp* owner);
  int GetTypeId() const override { return kTypeId; }
  void Draw(Surface* surface, int cameraX, int cameraY) override;
};

// Missiles fly over it.
class Bush : public FramedObstacle {
 public:
  static constexpr int kTypeId = 27;
  explicit Bush(GameApp* owner);
  int GetTypeId() const override { return kTypeId; }
  void Draw(Surface* surface, int cameraX, int cameraY) override;
};
