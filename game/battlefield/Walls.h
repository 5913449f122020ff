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
  explicit Wall1(GameApp* owner);
  // Sprite sets "Wall1" and "Wall1Damaged"; the demo data has neither yet,
  // so nothing is looked up.
  bool LoadResources() override { return true; }
  int GetTypeId() const override { return kTypeId; }

  int32_t hitPoints = 100;  // not stored: a resumed wall is whole again
};

class Wall2 : public Wall {
 public:
  static constexpr int kTypeId = 2;
  explicit Wall2(GameApp* owner);
  // Sprite set "Wall2"; the demo data has none yet, so nothing is looked up.
  bool LoadResources() override { return true; }
  int GetTypeId() const override { return kTypeId; }
};
