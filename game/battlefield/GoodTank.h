// The player's tank. Its health, lives, weapon level and speed live in the
// game settings so that they carry over from level to level.
#pragma once

#include <cstdint>

#include "game/battlefield/Tank.h"

class StarParticles;
class Surface;

// What one weapon level gives the player's shots.
struct WeaponLevelEntry {
  int32_t fireStep;      // 16.16
  int32_t missilePower;  // 16.16
  int32_t damage;
};

// The three deltas of Surface::ShiftColour, in its argument order.
struct TankTint {
  int first, second, third;
};

class GoodTank : public Tank {
 public:
  static constexpr int kTypeId = 0;
  static constexpr int kWeaponLevels = 6;
  static constexpr int kTints = 7;
  static constexpr uint16_t kBonusFrames = 495;  // shield and freeze
  static constexpr int kFirstArmedLevel = 33;    // starts with weapon level 1
  static constexpr int kShotSoundFirst = 30, kShotSoundSecond = 31;
  static const WeaponLevelEntry kWeaponTable[kWeaponLevels];
  static const TankTint kTintTable[kTints];

  explicit GoodTank(GameApp* owner);
  ~GoodTank() override;

  // The tank's part, the "GoodTank" set (tinted once per loading of the
  // set), speed, weapon and the star emitter.
  bool LoadResources() override;
  // The tank state, then shield and freeze frames.
  bool ReadState(File& file) override;
  bool WriteState(File& file) override;
  int GetTypeId() const override { return kTypeId; }
  void Update() override;
  void OnEvent(uint32_t event, WorldObject* other, intptr_t arg) override;
  void Draw(Surface* surface, int cameraX, int cameraY) override;
  void Kill() override;
  void Fire() override;
  void UpdateFrame() override { spriteFrame = FrameForHeading() << 16; }

  // A new game or a respawn: full health, the level's first weapon and speed.
  void StartLevel(int level);
  // A following level: everything carries over.
  void ContinueLevel(int level);
  // The speed from the settings, kept within the start and maximum speed.
  void ApplySpeed();
  void ApplyWeaponLevel();
  void ApplyTint();
  // The fade-in over a spawn pad after a lost life; it starts the shield.
  void StartSpawn();
  void StepSpawn();

  // The settings' values, kept within their tables.
  int WeaponLevel() const;
  int TankColour() const;

  int32_t spriteFrame = 0;  // 16.16
  uint16_t shieldTime = 0;
  uint16_t freezeTime = 0;
  uint8_t spawning = 0;
  Surface** padFrames = nullptr;  // borrowed from the spawn pad prototype's set
  int32_t padFrameCount = 0;
  int32_t spawnAlpha = -254;
  int32_t spawnAlphaStep = 4;
  int32_t padPhase = 0;  // 16.16
  StarParticles* starEmitter = nullptr;

 private:
  void DrawSpawn(Surface* surface, int cameraX, int cameraY);
  void OnBonus(int kind);
  void OnHit(WorldObject* other);
  void RefreshHud();
};

// GameApp::StartLevel's hook: a new game (or respawn) or a following level.
void StartPlayerTank(WorldObject* tank, int level, bool newGame);
