/*
 * Keeps the particle ring, the jitter table and the counted picture that the particle kinds build
 * on. Emit writes at next and wraps at count; a value below zero marks a live slot until
 * ParticleFade brings it back to zero. The first emitter built with an application fills the
 * jitter table for all later ones.
 */
#include "game/battlefield/ParticleEmitter.h"

#include "engine/graphics/Surface.h"
#include "game/core/GameApp.h"

ParticleJitter& SharedParticleJitter() {
  static ParticleJitter jitter;
  return jitter;
}

void ParticleJitter::Fill(GameApp* app, int range) {
  if (filled_ || !app) return;
  for (int8_t& v : table_) v = static_cast<int8_t>(app->Random(range));
  filled_ = true;
}

void ParticleJitter::Next(int& first, int& second) {
  // From cursor 126 this reads entries 127 and 0 and leaves the cursor at 0.
  first = table_[(cursor_ + 1) % kSize];
  second = table_[(cursor_ + 2) % kSize];
  cursor_ = (cursor_ + 2) % kSize;
}

ParticleEmitter::ParticleEmitter(GameApp* owner) : app(owner) {
  SharedParticleJitter().Fill(owner, 2);
}

void ParticleEmitter::Emit(int x, int y, int size, int value) {
  if (count <= 0) return;
  if (next < 0 || next >= count) next = 0;
  int j1 = 0, j2 = 0;
  SharedParticleJitter().Next(j1, j2);
  Particle& slot = particles[next];
  slot.x = x + j1 - (size >> 1);
  slot.y = y + j2 - (size >> 1);
  slot.value = value;
  if (++next >= count) next = 0;
}

bool ParticleEmitter::AnyAlive() const {
  for (int i = 0; i < count && i < kSlots; ++i) {
    if (particles[i].value < 0) return true;
  }
  return false;
}

bool ParticleFade(ParticleEmitter::Particle& particle) {
  if (particle.value >= 0) return false;
  particle.value -= 4;
  // A particle at -128 reaches -248 after 30 calls and is cleared on the 31st.
  if (particle.value < -250) particle.value = 0;
  return true;
}

bool SharedParticleImage::Acquire(GameApp* app, bool& holds, bool (*load)(GameApp*, Surface*)) {
  if (!holds) {
    holds = true;
    ++users_;
  }
  if (image_) return true;
  if (!app) return false;
  Surface* made = app->NewSurface();
  if (!made) return false;
  if (!load(app, made)) {
    delete made;
    return false;
  }
  // Stored only once loading has succeeded, so after a failure the next Acquire tries again.
  image_ = made;
  return true;
}

void SharedParticleImage::Release(bool& holds) {
  if (!holds) return;
  holds = false;
  if (users_ > 0) --users_;
  if (users_ == 0) {
    delete image_;
    image_ = nullptr;
  }
}
