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

  static constexpr int kBase1TypeId = 16, kBase2TypeId = 18;
  static constexpr int kBonusTankTypeId = 25;

  explicit Missile(GameApp* owner);
  ~Missile() override;

  // Sprite set "Missiles": three kinds of four directions, each followed by
  // its blink frames.
  bool LoadResources() override;
  // The base state, then the kind; the frames follow from the velocity and
  // the blink counter. A kind without frames fails the read.
  bool ReadState(File& file) override;
  bool WriteState(File& file) override;
  int GetTypeId() const override { return kTypeId; }
  int HitDamage() const override { return damage; }
  // Flies on; past the map's edge it is gone.
  void Update() override;
  // The collision pass reports moving objects and cell occupants; the first
  // hit ends the missile.
  void OnEvent(uint32_t event, WorldObject* other, intptr_t arg) override;
  void Draw(Surface* surface, int cameraX, int cameraY) override;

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
  void OnCellHit(WorldObject* occupant, const int32_t* cell);
  void OnCollide(WorldObject* other);
  void End();
};
