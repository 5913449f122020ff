#include "game/battlefield/TankParticles.h"

ParticleEmitter::ParticleEmitter(GameApp* owner) : app(owner) {}
void ParticleEmitter::Emit(int, int, int, int) {}
bool ParticleEmitter::AnyAlive() const { return false; }

SmokeParticles::SmokeParticles(GameApp* owner) : ParticleEmitter(owner) {}
SmokeParticles::~SmokeParticles() = default;
bool SmokeParticles::Init() { return true; }
bool SmokeParticles::Age() { return false; }
void SmokeParticles::Draw(Surface*, int, int) {}
Surface* SmokeParticles::SharedImage() { return nullptr; }
int SmokeParticles::SharedImageUsers() { return 0; }

StarParticles::StarParticles(GameApp* owner) : ParticleEmitter(owner) {}
StarParticles::~StarParticles() = default;
bool StarParticles::Init() { return true; }
void StarParticles::Emit(int, int, int, int) {}
bool StarParticles::Animate() { return false; }
void StarParticles::Rise() {}
void StarParticles::Draw(Surface*, int, int) {}
