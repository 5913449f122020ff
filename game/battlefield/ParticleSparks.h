// Sparks trailing explosion debris and the smoke puffs of burning tanks. Each
// kind shares one picture among all its emitters.
#pragma once

#include "game/battlefield/ParticleEmitter.h"

class SparkParticles : public ParticleEmitter {
 public:
  explicit SparkParticles(GameApp* owner);
  ~SparkParticles() override;
  // "img_final\_pak_particle2.jpg" with its "_a.jpg" alpha plane into the
  // shared picture.
  bool LoadImage() override;
  // Takes this emitter's reference on the shared picture (made on the first
  // need); 48 slots. True once the picture is there.
  bool Init() override;
  // Every wobble period the live sparks step a pixel, neighbours in turn
  // down, right, up and left; then every spark fades. True while one is
  // alive; false, touching nothing, without the shared picture.
  bool Update();
  // Sparks fresher than -128 show brighter, in odd slots only.
  void Draw(Surface* surface, int cameraX, int cameraY);

  int32_t wobbleCountdown = 0;
  int32_t wobblePhase = 0;

  static Surface* SharedImage();
  static int SharedImageUsers();

 private:
  bool holdsImage_ = false;
};

class SmokeParticles : public ParticleEmitter {
 public:
  explicit SmokeParticles(GameApp* owner);
  ~SmokeParticles() override;
  // The alpha-only "img_final\_pak_smoke_a.jpg" into the shared picture.
  bool LoadImage() override;
  // As SparkParticles::Init, for the smoke picture.
  bool Init() override;
  // Once every smoke period the live puffs rise a pixel and thin out by 1;
  // true while one is alive.
  bool Age();
  // The picture's alpha plane in black at each live puff.
  void Draw(Surface* surface, int cameraX, int cameraY);

  int32_t riseCounter = 0;

  static Surface* SharedImage();
  static int SharedImageUsers();

 private:
  bool holdsImage_ = false;
};
