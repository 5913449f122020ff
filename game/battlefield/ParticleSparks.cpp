/*
 * Runs sparks and smoke puffs on top of the base ring: Update or Age changes positions and values,
 * and Draw paints from the slots whose value is below zero. Each kind has one static picture,
 * which Init acquires and the destructor gives back through holdsImage_. Sparks have their slots
 * from construction, but smoke has none until Init, so puffs emitted earlier are dropped.
 * LoadImage only reloads a picture that already exists.
 */
#include "game/battlefield/ParticleSparks.h"

#include "engine/base/String.h"
#include "engine/graphics/ImageLoader.h"
#include "engine/graphics/Surface.h"
#include "game/battlefield/ObjectMetrics.h"
#include "game/core/GameApp.h"

namespace {

constexpr int kWobblePeriod = 6;
constexpr int kSmokePeriod = 2;
// Sparks fresher than this show brighter, in odd slots only.
constexpr int kBrightValue = -128;
constexpr int kBrightBoost = 32;

SharedParticleImage& SparkImage() {
  static SharedParticleImage image;
  return image;
}

SharedParticleImage& SmokeImage() {
  static SharedParticleImage image;
  return image;
}

bool LoadSparkPicture(GameApp* app, Surface* image) {
  String folder = app->GetImagesFolder() + String("img_final\\");
  // The colour picture is decoded first and the alpha plane second; if either fails, the whole
  // load fails.
  return DecodeJpeg(app, folder + String("_pak_particle2.jpg"), image) != nullptr &&
         DecodeJpegAlpha(app, folder + String("_pak_particle2_a.jpg"), image) != nullptr;
}

bool LoadSmokePicture(GameApp* app, Surface* image) {
  return DecodeJpegAlpha(app, app->GetImagesFolder() + String("img_final\\_pak_smoke_a.jpg"),
                         image) != nullptr;
}

}  // namespace

SparkParticles::SparkParticles(GameApp* owner) : ParticleEmitter(owner) {
  count = kSlots;
}

SparkParticles::~SparkParticles() { SparkImage().Release(holdsImage_); }

bool SparkParticles::LoadImage() {
  Surface* image = SparkImage().Image();
  return app && image && LoadSparkPicture(app, image);
}

bool SparkParticles::Init() {
  bool ready = SparkImage().Acquire(app, holdsImage_, &LoadSparkPicture);
  count = kSlots;
  return ready;
}

Surface* SparkParticles::SharedImage() { return SparkImage().Image(); }
int SparkParticles::SharedImageUsers() { return SparkImage().Users(); }

bool SparkParticles::Update() {
  if (!SparkImage().Image()) return false;
  const int period = MetricOf(app, Metric::kSparkWobblePeriod, kWobblePeriod);
  // Starting from zero, the countdown is set to the period on the first call and, with a period of
  // 6, on every sixth call after it; that equality triggers the step below.
  if (--wobbleCountdown <= 0) wobbleCountdown = period;
  // Restarted each call and moved on only by live sparks, so dead slots do not break the turn of
  // directions.
  wobblePhase = 0;
  bool alive = false;
  for (int i = 0; i < count; ++i) {
    Particle& p = particles[i];
    if (wobbleCountdown == period && p.value < 0) {
      switch (wobblePhase) {
        case 0: ++p.y; break;
        case 1: ++p.x; break;
        case 2: --p.y; break;
        default: --p.x; break;
      }
      wobblePhase = (wobblePhase + 1) & 3;
    }
    ParticleFade(p);
    alive = alive || p.value < 0;
  }
  return alive;
}

void SparkParticles::Draw(Surface* surface, int cameraX, int cameraY) {
  Surface* image = SparkImage().Image();
  if (!surface || !image) return;
  const int w = image->Width(), h = image->Height();
  for (int i = 0; i < count; ++i) {
    const Particle& p = particles[i];
    if (p.value >= 0) continue;
    int offset = p.value;
    // Values fall with age, so sparks get here as they grow older: even slots are skipped, and an
    // odd one at -200 is drawn with -168.
    if (p.value < kBrightValue) {
      if ((i & 1) == 0) continue;
      offset += kBrightBoost;
    }
    image->Draw(surface, p.x - cameraX - (w >> 1), p.y - cameraY - (h >> 1), w, h, 0, offset);
  }
}

SmokeParticles::SmokeParticles(GameApp* owner) : ParticleEmitter(owner) {}

SmokeParticles::~SmokeParticles() { SmokeImage().Release(holdsImage_); }

bool SmokeParticles::LoadImage() {
  Surface* image = SmokeImage().Image();
  return app && image && LoadSmokePicture(app, image);
}

bool SmokeParticles::Init() {
  bool ready = SmokeImage().Acquire(app, holdsImage_, &LoadSmokePicture);
  // Set even when the picture fails to load, so Emit still fills slots while Draw shows nothing.
  count = kSlots;
  return ready;
}

Surface* SmokeParticles::SharedImage() { return SmokeImage().Image(); }
int SmokeParticles::SharedImageUsers() { return SmokeImage().Users(); }

bool SmokeParticles::Age() {
  const int period = MetricOf(app, Metric::kSmokePeriod, kSmokePeriod);
  // Tested before the counter moves, so with a period of 2 the first, third and fifth calls step.
  const bool step = riseCounter == 0;
  if (++riseCounter >= period) riseCounter = 0;
  bool alive = false;
  for (int i = 0; i < count; ++i) {
    Particle& p = particles[i];
    if (p.value >= 0) continue;
    if (step) {
      --p.y;
      // A puff at -200 lasts 51 steps: the last takes it to -251 and clears it.
      if (--p.value < -250) p.value = 0;
    }
    alive = alive || p.value < 0;
  }
  return alive;
}

void SmokeParticles::Draw(Surface* surface, int cameraX, int cameraY) {
  Surface* image = SmokeImage().Image();
  if (!surface || !image) return;
  for (int i = 0; i < count; ++i) {
    const Particle& p = particles[i];
    if (p.value >= 0) continue;
    image->DrawMask(surface, 0, 0, 0, p.x - cameraX, p.y - cameraY, image->Width(),
                    image->Height(), 0, p.value);
  }
}
