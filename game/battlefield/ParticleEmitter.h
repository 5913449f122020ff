// Small particle rings owned by world objects and weather effects. Each ring
// holds at most 48 particles and a new emission overwrites the oldest slot,
// so nothing is allocated after construction. The owner decides when to
// emit, advance and draw.
#pragma once

#include <cstdint>

class GameApp;
class Surface;

class ParticleEmitter {
 public:
  static constexpr int kSlots = 48;
  // The meaning of the three is the subclass's; alive while value < 0.
  struct Particle {
    int32_t x = 0, y = 0, value = 0;
  };

  explicit ParticleEmitter(GameApp* owner);
  ParticleEmitter(const ParticleEmitter&) = delete;
  ParticleEmitter& operator=(const ParticleEmitter&) = delete;
  virtual ~ParticleEmitter() = default;
  virtual bool LoadImage() { return true; }
  virtual bool Init() { return true; }

  // Fills the next slot at (x - size/2, y - size/2) in whole map pixels,
  // jittered by 0 or 1 pixel per axis from the shared table. Nothing while
  // the ring has no slots.
  void Emit(int x, int y, int size, int value);
  bool AnyAlive() const;

  Particle particles[kSlots];
  int32_t next = 0;
  int32_t count = 0;
  GameApp* app = nullptr;
};

// Positions move as 32-bit words do: a particle that runs off the map wraps
// rather than overflowing.
inline int32_t WrapAdd(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}
// Whole pixels to 16.16, wrapped the same way.
inline int32_t ToFixed(int32_t pixels) {
  return static_cast<int32_t>(static_cast<uint32_t>(pixels) << 16);
}

// Live particles lose 4 a call and die below -250; answers whether the
// particle was alive.
bool ParticleFade(ParticleEmitter::Particle& particle);

// 128 random offsets filled once and walked by a cursor that every user of
// the table moves on.
class ParticleJitter {
 public:
  static constexpr int kSize = 128;
  // Values 0..range-1 from the application's generator. Without an
  // application (tools, fuzzing) the table stays zero and is filled later.
  void Fill(GameApp* app, int range);
  // The entries after the cursor, which then moves on by two.
  void Next(int& first, int& second);
  bool Filled() const { return filled_; }
  int Cursor() const { return cursor_; }
  int8_t At(int index) const { return table_[((index % kSize) + kSize) % kSize]; }

 private:
  int8_t table_[kSize] = {};
  bool filled_ = false;
  int cursor_ = 0;
};

// The table shared by every emitter's Emit.
ParticleJitter& SharedParticleJitter();

// A picture shared by every emitter of one kind. An emitter takes at most one
// reference (on its first Init) and only an emitter that took one gives it
// back, so an emitter destroyed without Init cannot free the picture under
// the others.
class SharedParticleImage {
 public:
  Surface* Image() const { return image_; }
  int Users() const { return users_; }
  // Takes the caller's reference if it holds none; makes the picture on the
  // first need and loads it with `load`. False, with no picture, when it
  // cannot be made or loaded (the reference stays taken).
  bool Acquire(GameApp* app, bool& holds, bool (*load)(GameApp*, Surface*));
  // Gives back the caller's reference, if any; the last one deletes the
  // picture.
  void Release(bool& holds);

 private:
  Surface* image_ = nullptr;
  int users_ = 0;
};
