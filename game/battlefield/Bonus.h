// A pickup on the ground that the player's tank collects; sparkles, and
// blinks out when nobody takes it.
#pragma once

#include <cstdint>

#include "engine/base/String.h"
#include "game/battlefield/SpriteObject.h"

class StarParticles;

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

  static constexpr int kBonusSound = 10;
  static constexpr int kTimeoutPulses = 6;
  static constexpr int kPickupPulses = 1;

  explicit Bonus(GameApp* owner);
  ~Bonus() override;

  // The kind's name, the star emitter (a quarter of its slots) and the
  // sprite set "Bonuses" (frame = kind).
  bool LoadResources() override;
  // The kind after the common definition; a kind without a picture fails.
  bool ReadDefinition(File& file) override;
  bool WriteDefinition(File& file) override;
  // Sparkle countdown, pulses left, fading in, transparency offset, offset
  // step and timeout.
  bool ReadState(File& file) override;
  bool WriteState(File& file) override;
  int GetTypeId() const override { return kTypeId; }
  // Pickup by the player's tank, sparkle, blink or fade, timeout.
  void Update() override;
  void Draw(Surface* surface, int cameraX, int cameraY) override;

  // A bonus placed during play starts invisible and fades in.
  void FadeIn();
  // Pulses of deepening fade; the bonus is gone after the last.
  void StartBlink(int pulses);
  // The language text that names the kind; 0 for no kind.
  static int NameTextId(int kind);

  uint8_t kind = BonusShield;
  int32_t frame = 0;  // 16.16
  int32_t sparkleCountdown = 3;
  int32_t pulsesLeft = 0;
  int32_t fadingIn = 0;
  int32_t offset = 0;
  int32_t offsetStep = 0;
  int32_t timeout = kTimeout;
  String name;
  StarParticles* stars = nullptr;  // made when the resources load

 private:
  void TryPickup();
  // False when the last pulse ended and the bonus was killed.
  bool StepTransparency();
};

// Two 16.16 rectangles that intersect or only touch.
bool RectsOverlap(const FixedRect& a, const FixedRect& b);
