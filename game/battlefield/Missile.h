// The one projectile: flies straight at a constant velocity, blinks, and ends
// at the first thing it hits or when it leaves the map.
#pragma once

#include <cstdint>

#include "game/core/WorldObject.h"
#include "game/core/WorldObjectHooks.h"

class Missile : public WorldObject, public DamageSource {
 public:
  static constexpr int kTypeId = 32;
  static constexpr int kKinds = 6;  // the player's weapon levels 0..5

  explicit Missile(GameApp* owner);

  // Sprite set "Missiles"; the demo data has none yet, so nothing is looked up.
  bool LoadResources() override { return true; }
  // The base state, then the kind; the frames follow from the velocity and
  // the blink counter. A kind without frames fails the read.
  bool ReadState(File& file) override;
  bool WriteState(File& file) override;
  int GetTypeId() const override { return kTypeId; }
  int HitDamage() const override { return damage; }

  void SetKind(int newKind, int32_t newVx, int32_t newVy);
  // Down, right, up, left: 0..3; diagonal flight shows the down frame.
  static int DirectionFrame(int32_t vx, int32_t vy);

  int32_t kind = 0;
  int32_t baseFrame = 0;
  int32_t blinkCounter = 0;
  int32_t damage = 25;
  int32_t spriteFrame = 0;  // 16.16

 private:
  void UpdateFrames();
};
