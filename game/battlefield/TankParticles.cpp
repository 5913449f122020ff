/*
 * Keeps smoke puffs and stars in rings of slots where a negative value marks a live particle. Init
 * sets count, and until then emitting, ageing and drawing do nothing. Emit writes a slot, Age or
 * Animate pushes its value further below zero until it is cleared, and Draw hands that value to
 * the mask drawing. The smoke picture is one image counted by its users, and the jitter tables are
 * shared between emitters.
 */
#include "game/battlefield/TankParticles.h"

#include "engine/graphics/ImageLoader.h"
#include "engine/graphics/SpriteSet.h"
#include "engine/graphics/Surface.h"
#include "game/battlefield/ObjectMetrics.h"
#include "game/core/GameApp.h"

namespace {

constexpr int kJitterSize = 128;
constexpr int kStarSlots = 24;
constexpr int kStarFrameCycle = 16;
constexpr int32_t kStarFrameWrap = 18 << 16;

// Random offsets shared by every emitter, filled on the first construction.
struct Jitter {
  int8_t table[kJitterSize] = {};
  bool filled = false;
  int cursor = 0;

  void Fill(GameApp* app, int range) {
    // Without an app the table stays zero and unfilled, so a later construction that has one can
    // still fill it.
    if (filled) return;
    for (int8_t& v : table) v = static_cast<int8_t>(app ? app->Random(range) : 0);
    filled = app != nullptr;
  }
  // The entries after the cursor, which then moves on by two.
  void Next(int& first, int& second) {
    // The index wraps: from cursor 126 the pair is entries 127 and 0, and the cursor returns to 0.
    first = table[(cursor + 1) % kJitterSize];
    second = table[(cursor + 2) % kJitterSize];
    cursor = (cursor + 2) % kJitterSize;
  }
};
Jitter particleJitter;
Jitter starJitter;

// One picture for all smoke emitters; loaded remembers a failed decode, so later users do not try
// again while the image exists.
struct SharedSmoke {
  Surface* image = nullptr;
  bool loaded = false;
  int users = 0;
};
SharedSmoke smoke;

// Alive particles lose 4 a frame and die below -250.
bool Fade(ParticleEmitter::Particle& particle) {
  // From -200 the value reaches -248 after 12 calls; the 13th makes -252, which is cleared to 0.
  // That last call still answers true.
  if (particle.value >= 0) return false;
  particle.value -= 4;
  if (particle.value < -250) particle.value = 0;
  return true;
}

}  // namespace

ParticleEmitter::ParticleEmitter(GameApp* owner) : app(owner) { particleJitter.Fill(owner, 2); }

void ParticleEmitter::Emit(int x, int y, int size, int value) {
  if (count <= 0) return;
  int j1 = 0, j2 = 0;
  particleJitter.Next(j1, j2);
  Particle& slot = particles[next];
  slot.x = x + j1 - (size >> 1);
  slot.y = y + j2 - (size >> 1);
  slot.value = value;
  next = (next + 1) % count;
}

bool ParticleEmitter::AnyAlive() const {
  for (int i = 0; i < count; ++i) {
    if (particles[i].value < 0) return true;
  }
  return false;
}

SmokeParticles::SmokeParticles(GameApp* owner) : ParticleEmitter(owner) {}

SmokeParticles::~SmokeParticles() {
  // Only an emitter that took a reference gives one back; the last one frees the image and resets
  // the record, so a later Init starts afresh.
  if (holdsImage_ && --smoke.users <= 0) {
    delete smoke.image;
    smoke = SharedSmoke();
  }
}

Surface* SmokeParticles::SharedImage() { return smoke.image; }
int SmokeParticles::SharedImageUsers() { return smoke.users; }

bool SmokeParticles::Init() {
  if (!holdsImage_) {
    if (!smoke.image) {
      smoke.image = app ? app->NewSurface() : nullptr;
      if (!smoke.image) return false;
      smoke.loaded = DecodeJpegAlpha(
                         app, app->GetImagesFolder() + String("img_final\\_pak_smoke_a.jpg"),
                         smoke.image) != nullptr;
    }
    ++smoke.users;
    holdsImage_ = true;
  }
  count = kSlots;
  return smoke.loaded;
}

bool SmokeParticles::Age() {
  int period = MetricOf(app, Metric::kSmokePeriod, 2);
  // With a period of 2 the puffs move on calls 1, 3, 5 and so on; a puff at -200 dies on its 51st
  // step.
  bool step = riseCounter == 0;
  if (++riseCounter >= period) riseCounter = 0;
  bool alive = false;
  for (int i = 0; i < count; ++i) {
    Particle& p = particles[i];
    if (p.value >= 0) continue;
    if (step) {
      // A puff rises a pixel and thins out.
      --p.y;
      if (--p.value < -250) p.value = 0;
    }
    alive = alive || p.value < 0;
  }
  return alive;
}

void SmokeParticles::Draw(Surface* surface, int cameraX, int cameraY) {
  if (!surface || !smoke.image || !smoke.loaded) return;
  for (int i = 0; i < count; ++i) {
    const Particle& p = particles[i];
    if (p.value >= 0) continue;
    smoke.image->DrawMask(surface, 0, 0, 0, p.x - cameraX, p.y - cameraY, 0, 0, 0, p.value);
  }
}

StarParticles::StarParticles(GameApp* owner) : ParticleEmitter(owner) { starJitter.Fill(owner, 6); }

StarParticles::~StarParticles() { ReleaseSpriteSet(app, set); }

bool StarParticles::Init() {
  // A failed lookup can leave the pointer set, so it is cleared to keep the destructor from
  // releasing a set that was not acquired.
  if (!set && !(app && app->LookUpSpriteSet(set, "Stars"))) {
    set = nullptr;
    return false;
  }
  count = kStarSlots;
  return true;
}

void StarParticles::Emit(int x, int y, int, int value) {
  if (count <= 0) return;
  int j1 = 0, j2 = 0;
  starJitter.Next(j1, j2);
  frames[next] = starFrameCounter << 16;
  starFrameCounter = (starFrameCounter + 1) % kStarFrameCycle;
  Particle& slot = particles[next];
  slot.x = x + j1 - 6;
  slot.y = y + j2 - 3;
  slot.value = value;
  next = (next + 1) % count;
}

bool StarParticles::Animate() {
  bool alive = false;
  for (int i = 0; i < count; ++i) {
    // Half a frame per call: a star begun on frame 15 reaches 18 after 6 calls and goes back to 0.
    frames[i] += frameStep;
    if (frames[i] >= kStarFrameWrap) frames[i] = 0;
    // Fade stands first so that the || cannot skip it once a star is found alive.
    alive = Fade(particles[i]) || alive;
  }
  return alive;
}

void StarParticles::Rise() {
  if (riseCounter == 0) {
    for (int i = 0; i < count; ++i) --particles[i].y;
  }
  if (++riseCounter >= MetricOf(app, Metric::kStarRisePeriod, 2)) riseCounter = 0;
}

void StarParticles::Draw(Surface* surface, int cameraX, int cameraY) {
  if (!surface || !set || !set->frames) return;
  for (int i = 0; i < count; ++i) {
    const Particle& p = particles[i];
    if (p.value >= 0) continue;
    int index = static_cast<int8_t>(frames[i] >> 16);
    Surface* frame = set->Frame(index);
    if (frame) frame->DrawMask(surface, 255, 255, 255, p.x - cameraX, p.y - cameraY, 0, 0, 0, p.value);
  }
}
