// A short animation over the battlefield: small (missile hits), small tinted
// blue (a player's missile at an own base) or big, with five pieces of debris
// trailing sparks. Each leaves a burnt patch while the level has room for
// one; the level also limits how many big explosions carry debris.
#pragma once

#include <cstdint>

#include "game/battlefield/ExplosionVectors.h"
#include "game/battlefield/SpriteObject.h"
#include "game/core/WorldObjectHooks.h"

class SparkParticles;

enum ExplosionKind : uint8_t {
  ExplosionSmall = 1,
  ExplosionBig = 2,
  ExplosionSmallBlue = 3,
};

class Explosion : public SpriteObject, public PointEffect {
 public:
  static constexpr int kTypeId = 33;
  static constexpr int kDebrisPieces = 5;
  // Per level: burnt patches at once, and big explosions carrying debris.
  static constexpr int kMaxBurntPatches = 4;
  static constexpr int kMaxDebrisExplosions = 4;
  // Frames 0..39 are shown; the patch is laid on frame 5.
  static constexpr int kLastFrame = 39;
  static constexpr int kBurnFrame = 5;
  static constexpr int kTrailSparks = 30;

  explicit Explosion(GameApp* owner);
  ~Explosion() override;

  // Sprite sets "ExplosionSmall" and "ExplosionBig" and the five spark
  // emitters; false when one is missing (the explosion runs all the same and
  // drawing skips what is not there).
  bool LoadResources() override;
  // The kind and the burnt-patch flag. A restored explosion plays again from
  // its first frame, silent and without debris.
  bool ReadState(File& file) override;
  bool WriteState(File& file) override;
  int GetTypeId() const override { return kTypeId; }
  void Update() override;
  void Draw(Surface* surface, int cameraX, int cameraY) override;

  // Centred on (x, y), whole pixels; the rectangle takes the kind's size.
  // With the sound asked for, small explosions rotate through four sounds
  // and big ones through two.
  void StartAt(int x, int y, int kind, bool playSound) override;

  uint8_t kind = 0;
  uint8_t burntPatchDone = 0;
  int32_t frame = 0;  // 16.16; the shown frame is its whole part
  SpriteSet* smallSet = nullptr;
  SpriteSet* bigSet = nullptr;
  SparkParticles* sparks[kDebrisPieces] = {};
  int32_t debrisCount = 0;
  FixedVector debrisVelocity[kDebrisPieces];
  FixedVector debrisPosition[kDebrisPieces];
  int32_t emissionAccumulator = 0;
  int32_t emissionStep = 65536;
  int32_t emissionThreshold = 65536;
  // Frames on which the first piece has left a spark.
  int32_t trailEmissions = 0;

 private:
  void LayBurntPatch();
  void PlaySlot(int slot);
};
