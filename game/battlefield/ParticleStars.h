// Twinkling stars around bonuses, shielded and friendly tanks: frames of the
// "Stars" sprite set drawn in white, each star running through the set at
// half a frame per update while it fades.
#pragma once

#include "game/battlefield/ParticleEmitter.h"

class SpriteSet;

class StarParticles : public ParticleEmitter {
 public:
  explicit StarParticles(GameApp* owner);
  ~StarParticles() override;
  // Acquires the sprite set "Stars".
  bool LoadImage() override;
  // The set, then 24 slots.
  bool Init() override;
  // A star 0..5 pixels around (x - 6, y - 3); the third argument is unused.
  void Emit(int x, int y, int unused, int value);
  // Spread wider: -12..+8 pixels around (x, y).
  void EmitWide(int x, int y, int unused, int value);
  // Frames advance half a step (0..17.5, then 0) and the stars fade; true
  // while one is alive.
  bool Animate();
  // Every star up one pixel every rise period.
  void Rise();
  void Draw(Surface* surface, int cameraX, int cameraY);

  int32_t frames[kSlots] = {};  // 16.16
  int32_t frameStep = 32768;
  int32_t starFrameCounter = 0;
  int32_t riseCounter = 0;
  SpriteSet* set = nullptr;

  // The stars' own table of offsets 0..5.
  static ParticleJitter& Jitter();

 private:
  void Place(int x, int y, int value);
};
