// The two particle rings tanks own: death smoke that rises and fades, and
// the stars around a shielded or friendly tank. Fixed rings of 48 slots that a
// new emission overwrites in turn; nothing is allocated after construction.
#pragma once

#include <cstdint>

class GameApp;
class SpriteSet;
class Surface;

class ParticleEmitter {
 public:
  static constexpr int kSlots = 48;
  struct Particle {
    int32_t x = 0, y = 0, value = 0;  // alive while value < 0
  };

  explicit ParticleEmitter(GameApp* owner);
  ParticleEmitter(const ParticleEmitter&) = delete;
  ParticleEmitter& operator=(const ParticleEmitter&) = delete;
  virtual ~ParticleEmitter() = default;
  virtual bool LoadImage() { return true; }
  virtual bool Init() { return true; }

  // Fills the next slot around (x, y) in whole map pixels, jittered by 0 or 1
  // pixel from the shared table.
  void Emit(int x, int y, int size, int value);
  bool AnyAlive() const;

  Particle particles[kSlots];
  int32_t next = 0;
  int32_t count = 0;
  GameApp* app = nullptr;
};

class SmokeParticles : public ParticleEmitter {
 public:
  explicit SmokeParticles(GameApp* owner);
  ~SmokeParticles() override;
  // Takes a reference on the shared smoke image, made on the first call.
  bool Init() override;
  // Every smoke period the puffs rise a pixel and fade a step; true while one
  // is still alive.
  bool Age();
  void Draw(Surface* surface, int cameraX, int cameraY);

  int32_t riseCounter = 0;

  static Surface* SharedImage();
  static int SharedImageUsers();

 private:
  bool holdsImage_ = false;
};

class StarParticles : public ParticleEmitter {
 public:
  explicit StarParticles(GameApp* owner);
  ~StarParticles() override;
  // Acquires the "Stars" sprite set; 24 slots.
  bool Init() override;
  // The value is the start transparency; the third argument is ignored.
  void Emit(int x, int y, int unused, int value);
  // Frames advance and the stars fade; true while one is alive.
  bool Animate();
  // One pixel up every second frame.
  void Rise();
  void Draw(Surface* surface, int cameraX, int cameraY);

  int32_t frames[kSlots] = {};  // 16.16
  int32_t frameStep = 32768;
  int32_t starFrameCounter = 0;
  int32_t riseCounter = 0;
  SpriteSet* set = nullptr;
};
