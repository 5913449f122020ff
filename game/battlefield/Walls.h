// Walls: Wall1 wears down under missiles and leaves rubble; Wall2 stands.
#pragma once

#include <cstdint>

#include "game/core/WorldObject.h"

class Wall : public StaticObject {
 public:
  explicit Wall(GameApp* owner);

  // The frame number after the common definition, kept as it is. A missing
  // number is no failure; a negative one is, as no frame has it.
  bool ReadDefinition(File& file) override;
  // The frame number's write does not decide the answer.
  bool WriteDefinition(File& file) override;

  uint32_t frame = 0;
};

class Wall1 : public Wall {
 public:
  static constexpr int kTypeId = 1;
  static constexpr int32_t kFullHitPoints = 100;
  static constexpr int32_t kDamagedAt = 50;  // the damaged picture at or below
  static constexpr uint32_t kLastFrame = 9;

  explicit Wall1(GameApp* owner);
  ~Wall1() override;
  // Sprite sets "Wall1" and "Wall1Damaged"; both are needed.
  bool LoadResources() override;
  int GetTypeId() const override { return kTypeId; }
  // Every missile wears it down, whoever fired it; it breaks at 0.
  void OnEvent(uint32_t event, WorldObject* other, intptr_t arg) override;
  void Draw(Surface* surface, int cameraX, int cameraY) override;

  int32_t hitPoints = kFullHitPoints;  // not stored: a resumed wall is whole again
  SpriteSet* damagedSet = nullptr;

 private:
  // Frees the cell, leaves rubble there and kills the wall.
  void Break();
};

// Stands whatever hits it.
class Wall2 : public Wall {
 public:
  static constexpr int kTypeId = 2;
  explicit Wall2(GameApp* owner);
  ~Wall2() override;
  // Sprite set "Wall2".
  bool LoadResources() override;
  int GetTypeId() const override { return kTypeId; }
  void Draw(Surface* surface, int cameraX, int cameraY) override;
};
