// Falling rain drops and snow flakes for the weather effects. The owner gives
// the frame set and the drift table and keeps both; the emitters only point
// at them.
#pragma once

#include <cstdint>

#include "game/battlefield/ParticleEmitter.h"

class SpriteSet;

// (v - a) x n / (b - a); 0 when n <= 0 or a >= b.
int LerpIndex(int v, int a, int b, int n);

class RainParticles : public ParticleEmitter {
 public:
  struct Drop {
    int32_t x = 0, y = 0;  // 16.16
    int32_t life = 0;      // frames left; alive while > 0
    int32_t alpha = 0;     // transparency offset
    int8_t frame = 0;
    int8_t band = 0;       // drift band
  };

  explicit RainParticles(GameApp* owner);
  ~RainParticles() override;
  // Answers whether the owner has given the frame set.
  bool Init() override { return set != nullptr; }
  // A drop somewhere in the area (whole pixels) with up to maxLife frames;
  // its drift band and frame follow its place across the area.
  void Emit(int x, int y, int w, int h, int maxLife);
  // Drops fall, drift and fade; true while one is alive.
  bool Update();
  void Draw(Surface* surface, int cameraX, int cameraY);

  Drop drops[kSlots];
  SpriteSet* set = nullptr;
  const int32_t* driftTable = nullptr;  // 16.16 x steps, one per band
  int32_t driftBands = 0;
  int32_t fallSpeed = 0;  // 16.16
  int32_t lowestFrame = 0, highestFrame = 100000;
};

class SnowParticles : public ParticleEmitter {
 public:
  static constexpr int kStartPhases = 32;
  // Only every this many emit calls makes a flake.
  static constexpr int kEmitEvery = 8;

  struct Flake {
    int32_t x = 0, y = 0;  // 16.16
    int32_t life = 0;
    int8_t frame = 0;
    int32_t phase = 0;  // 16.16 index into the drift table
  };

  explicit SnowParticles(GameApp* owner);
  ~SnowParticles() override;
  bool Init() override { return set != nullptr; }
  void Emit(int x, int y, int w, int h, int life);
  // Flakes fall and sway along the drift table; true while one is alive.
  bool Update();
  void Draw(Surface* surface, int cameraX, int cameraY);

  Flake flakes[kSlots];
  SpriteSet* set = nullptr;
  const int32_t* driftTable = nullptr;  // 16.16 x steps by whole phase
  int32_t phaseCount = 0;
  int32_t phaseStep = 0;  // 16.16
  int32_t fallSpeed = 0;  // 16.16
  int32_t emitThrottle = 0;
  int32_t frameCycle = 0;
  uint8_t startPhases[kStartPhases] = {};
  int32_t startCursor = 0;
};
