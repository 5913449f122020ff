// The square wave front of the pulse bonus: grows from where the player's
// tank stood and destroys every enemy tank it touches.
#pragma once

#include <cstdint>

#include "game/battlefield/PulseWaveGlow.h"
#include "game/battlefield/SpriteObject.h"

class PulseWave : public SpriteObject {
 public:
  static constexpr int kTypeId = 36;
  static constexpr int32_t kStartRadius = 40;
  static constexpr int32_t kGrowth = 10;
  // Beyond this radius the wave ends.
  static constexpr int32_t kEndRadius = 160;
  // The last radius an update sweeps before the wave ends.
  static constexpr int32_t kLastRadius = 170;

  explicit PulseWave(GameApp* owner);

  // Gives the glow the back buffer's size; always true.
  bool LoadResources() override;
  // The common definition, then centre x, centre y and radius. Missing
  // values keep what the wave had and do not fail; a radius no wave reaches
  // does, but for 0 (as made).
  bool ReadDefinition(File& file) override;
  bool WriteDefinition(File& file) override;
  int GetTypeId() const override { return kTypeId; }
  // Grows, sweeps its square over the enemy tanks and ends past the end
  // radius.
  void Update() override;
  void Draw(Surface* surface, int cameraX, int cameraY) override;

  // The wave starts at the object's centre with the start radius and stays
  // there.
  void Attach(const WorldObject& object);

  PulseWaveGlow glow;
};
