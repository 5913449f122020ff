// A pickup on the ground that the player's tank collects; sparkles, and
// blinks out when nobody takes it.
#pragma once

#include <cstdint>

#include "game/battlefield/SpriteObject.h"

enum BonusKind : uint8_t {
  BonusShield = 0,
  BonusFreeze = 1,
  BonusRepair = 2,
  BonusWeapon = 3,
  BonusPulse = 4,
  BonusSpeed = 5,
  BonusLife = 6,  // never on the ground: the bonus tank gives it when destroyed
};

class Bonus : public SpriteObject {
 public:
  static constexpr int kTypeId = 24;
  static constexpr int kLastKind = BonusSpeed;
  static constexpr int32_t kTimeout = 990;

  explicit Bonus(GameApp* owner);

  // Sprite set "Bonuses" (frame = kind); the demo data has none yet, so
  // nothing is looked up.
  bool LoadResources() override { return true; }
  // The kind after the common definition; a kind without a picture fails.
  bool ReadDefinition(File& file) override;
  bool WriteDefinition(File& file) override;
  // Sparkle countdown, pulses left, fading in, transparency offset, offset
  // step and timeout.
  bool ReadState(File& file) override;
  bool WriteState(File& file) override;
  int GetTypeId() const override { return kTypeId; }

  uint8_t kind = BonusShield;
  int32_t frame = 0;  // 16.16
  int32_t sparkleCountdown = 3;
  int32_t pulsesLeft = 0;
  int32_t fadingIn = 0;
  int32_t offset = 0;
  int32_t offsetStep = 0;
  int32_t timeout = kTimeout;
};
