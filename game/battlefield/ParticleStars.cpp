/*
 * Drives star particles that each play a sprite animation while they fade. Emit and EmitWide add
 * offsets from the stars' own jitter table and hand over to Place, which fills the ring slot and
 * its start frame. Animate, Rise and Draw are separate calls that share those slots. Init needs
 * the sprite set and cuts the ring from 48 to 24 slots.
 */
#include "game/battlefield/ParticleStars.h"

#include "engine/graphics/SpriteSet.h"
#include "engine/graphics/Surface.h"
#include "game/battlefield/ObjectMetrics.h"
#include "game/core/GameApp.h"

namespace {

constexpr int kStarSlots = 24;
constexpr int kStarJitterRange = 6;
constexpr int kFrameCycle = 16;
constexpr int32_t kFrameWrap = 18 << 16;
constexpr int kRisePeriod = 2;

}  // namespace

ParticleJitter& StarParticles::Jitter() {
  static ParticleJitter jitter;
  return jitter;
}

StarParticles::StarParticles(GameApp* owner) : ParticleEmitter(owner) {
  count = kSlots;
  Jitter().Fill(owner, kStarJitterRange);
}

StarParticles::~StarParticles() { ReleaseSpriteSet(app, set); }

bool StarParticles::LoadImage() {
  if (set) return true;
  return app && app->LookUpSpriteSet(set, "Stars") && set;
}

bool StarParticles::Init() {
  if (!LoadImage()) return false;
  count = kStarSlots;
  return true;
}

void StarParticles::Place(int x, int y, int value) {
  if (count <= 0) return;
  // Also catches a next left above 23 when Init cut the ring.
  if (next < 0 || next >= count) next = 0;
  frames[next] = starFrameCounter << 16;
  // Consecutive stars start one frame apart, from 0 to 15, so stars emitted together do not
  // animate in step.
  starFrameCounter = (starFrameCounter + 1) % kFrameCycle;
  particles[next].x = x;
  particles[next].y = y;
  particles[next].value = value;
  if (++next >= count) next = 0;
}

void StarParticles::Emit(int x, int y, int, int value) {
  int j1 = 0, j2 = 0;
  Jitter().Next(j1, j2);
  // Offsets 0 to 5 give -6 to -1 across and -3 to 2 down.
  Place(x + j1 - 6, y + j2 - 3, value);
}

void StarParticles::EmitWide(int x, int y, int, int value) {
  int j1 = 0, j2 = 0;
  Jitter().Next(j1, j2);
  // The same offsets spread four times as far, -12 to 8 in steps of 4.
  Place(x + 4 * j1 - 12, y + 4 * j2 - 12, value);
}

bool StarParticles::Animate() {
  bool alive = false;
  for (int i = 0; i < count; ++i) {
    frames[i] += frameStep;
    // Frames 0 to 17 play in turn; reaching 18 starts again at 0.
    if ((frames[i] >> 16) >= (kFrameWrap >> 16)) frames[i] = 0;
    ParticleFade(particles[i]);
    alive = alive || particles[i].value < 0;
  }
  return alive;
}

void StarParticles::Rise() {
  if (riseCounter == 0) {
    for (int i = 0; i < count; ++i) --particles[i].y;
  }
  if (++riseCounter >= MetricOf(app, Metric::kStarRisePeriod, kRisePeriod)) riseCounter = 0;
}

void StarParticles::Draw(Surface* surface, int cameraX, int cameraY) {
  if (!surface || !set || !set->frames) return;
  for (int i = 0; i < count; ++i) {
    const Particle& p = particles[i];
    if (p.value >= 0) continue;
    const int index = static_cast<int8_t>(frames[i] >> 16);
    Surface* image = set->Frame(index);
    if (!image) continue;
    image->DrawMask(surface, 255, 255, 255, p.x - cameraX, p.y - cameraY, image->Width(),
                    image->Height(), 0, p.value);
  }
}
