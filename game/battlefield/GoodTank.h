// The player's tank. Its health, lives, weapon level and speed live in the
// game settings so that they carry over from level to level.
#pragma once

#include <cstdint>

#include "game/battlefield/Tank.h"

class GoodTank : public Tank {
 public:
  static constexpr int kTypeId = 0;

  explicit GoodTank(GameApp* owner);

  // Sprite set "GoodTank"; the demo data has none yet, so nothing is looked up.
  bool LoadResources() override { return true; }
  // The tank state, then shield and freeze frames.
  bool ReadState(File& file) override;
  bool WriteState(File& file) override;
  int GetTypeId() const override { return kTypeId; }
  void UpdateFrame() override { spriteFrame = FrameForHeading() << 16; }

  // The speed from the settings, kept within the start and maximum speed.
  void ApplySpeed();

  int32_t spriteFrame = 0;  // 16.16
  uint16_t shieldTime = 0;
  uint16_t freezeTime = 0;
  uint8_t spawning = 0;
  int32_t spawnAlpha = -254;
  int32_t spawnAlphaStep = 4;
  int32_t padPhase = 0;  // 16.16
};
