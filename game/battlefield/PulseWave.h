// The square wave front of the pulse bonus: grows from where the player's
// tank stood and destroys every enemy tank it touches.
#pragma once

#include <cstdint>

#include "game/battlefield/SpriteObject.h"

// The wave's state and its orange glow over the back buffer.
struct PulseWaveGlow {
  int32_t screenWidth = 0, screenHeight = 0;
  GameApp* app = nullptr;
  int32_t radius = 0;  // whole pixels, half the side of the square
  int32_t centreX = 0, centreY = 0;
  int32_t red = 255, green = 128, blue = 0;
};

class PulseWave : public SpriteObject {
 public:
  static constexpr int kTypeId = 36;
  static constexpr int32_t kStartRadius = 40;
  // The last radius an update sweeps before the wave ends.
  static constexpr int32_t kLastRadius = 170;

  explicit PulseWave(GameApp* owner);

  // The common definition, then centre x, centre y and radius. Missing
  // values keep what the wave had and do not fail; a radius no wave reaches
  // does, but for 0 (as made).
  bool ReadDefinition(File& file) override;
  bool WriteDefinition(File& file) override;
  int GetTypeId() const override { return kTypeId; }

  PulseWaveGlow glow;
};
