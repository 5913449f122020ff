/*
 * Keeps two fixed pools of particles, drops and flakes, that fall, drift sideways by a table and
 * are drawn as white masks. Emit fills the next slot of a ring, Update ages and moves the live
 * slots, and Draw paints them relative to the camera. A slot counts as alive while its life is
 * above zero, the test both Update and Draw go by. Emit does nothing until a sprite set is given.
 */
#include "game/battlefield/ParticleWeather.h"

#include "engine/graphics/SpriteSet.h"
#include "engine/graphics/Surface.h"
#include "game/core/GameApp.h"

namespace {

int RandomOf(GameApp* app, int n) { return app ? app->Random(n) : 0; }

// The set's frame, or null for an index outside it on either side: frame
// bytes are signed and a wide frame range wraps them negative.
Surface* FrameOf(const SpriteSet* set, int index) {
  if (!set || !set->frames || index < 0 || index >= set->frameCount) return nullptr;
  return set->frames[index];
}

void DrawWhite(Surface* image, Surface* surface, int32_t x, int32_t y, int cameraX, int cameraY,
               int alpha) {
  image->DrawMask(surface, 255, 255, 255, (x >> 16) - cameraX, (y >> 16) - cameraY,
                  image->Width(), image->Height(), 0, alpha);
}

}  // namespace

// The product is taken in 64 bits so that wide areas do not overflow. With v 150, a 100, b 300 and
// n 4 the result is 50 x 4 / 200 = 1; v equal to b would give n itself, one past the last index.
int LerpIndex(int v, int a, int b, int n) {
  if (n <= 0 || a >= b) return 0;
  return static_cast<int>((static_cast<int64_t>(v) - a) * n / (static_cast<int64_t>(b) - a));
}

RainParticles::RainParticles(GameApp* owner) : ParticleEmitter(owner) { count = kSlots; }

RainParticles::~RainParticles() { set = nullptr; }

void RainParticles::Emit(int x, int y, int w, int h, int maxLife) {
  if (!set || count <= 0) return;
  // The ring moves on whether or not the slot is still alive, so when the pool is full the oldest
  // drop is replaced.
  if (++next >= count || next < 0) next = 0;
  Drop& d = drops[next];
  const int px = WrapAdd(x, RandomOf(app, w));
  d.x = ToFixed(px);
  d.y = ToFixed(WrapAdd(y, RandomOf(app, h)));
  d.life = RandomOf(app, maxLife);
  d.alpha = 0;
  const int right = WrapAdd(x, w);
  d.band = static_cast<int8_t>(LerpIndex(px, x, right, driftBands));
  // Both ends of the frame range count, so 0..3 gives four frames. The subtraction is done in 64
  // bits and cut to what an int holds.
  const int64_t span = static_cast<int64_t>(highestFrame) - lowestFrame + 1;
  const int frames = span > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<int>(span);
  d.frame = static_cast<int8_t>(WrapAdd(lowestFrame, LerpIndex(px, x, right, frames)));
}

bool RainParticles::Update() {
  bool alive = false;
  for (int i = 0; i < count; ++i) {
    Drop& d = drops[i];
    if (d.life <= 0) continue;
    alive = true;
    --d.alpha;
    --d.life;
    d.y = WrapAdd(d.y, fallSpeed);
    // A missing table or a band outside it leaves the drop falling straight down.
    if (driftTable && d.band >= 0 && d.band < driftBands) d.x = WrapAdd(d.x, driftTable[d.band]);
  }
  return alive;
}

void RainParticles::Draw(Surface* surface, int cameraX, int cameraY) {
  if (!surface || !set || !set->frames) return;
  for (int i = 0; i < count; ++i) {
    const Drop& d = drops[i];
    if (d.life <= 0) continue;
    if (Surface* image = FrameOf(set, d.frame)) {
      DrawWhite(image, surface, d.x, d.y, cameraX, cameraY, d.alpha);
    }
  }
}

SnowParticles::SnowParticles(GameApp* owner) : ParticleEmitter(owner) {
  count = kSlots;
  for (uint8_t& phase : startPhases) phase = static_cast<uint8_t>(RandomOf(owner, kStartPhases));
}

SnowParticles::~SnowParticles() {
  set = nullptr;
  driftTable = nullptr;
}

void SnowParticles::Emit(int x, int y, int w, int h, int life) {
  if (!set || count <= 0) return;
  // The counter is tested before it is raised, so the first call makes a flake and the next seven
  // make none.
  if (emitThrottle++ % kEmitEvery != 0) return;
  if (++next >= count || next < 0) next = 0;
  Flake& f = flakes[next];
  f.x = ToFixed(WrapAdd(x, RandomOf(app, w)));
  f.y = ToFixed(WrapAdd(y, RandomOf(app, h)));
  f.life = life;
  // Flakes take the frames in turn. The counter is raised before use, so with several frames the
  // first flake gets frame 1 and frame 0 follows after the wrap.
  if (++frameCycle >= set->frameCount) frameCycle = 0;
  f.frame = static_cast<int8_t>(frameCycle);
  if (++startCursor >= kStartPhases) startCursor = 0;
  f.phase = ToFixed(startPhases[startCursor]);
}

bool SnowParticles::Update() {
  bool alive = false;
  for (int i = 0; i < count; ++i) {
    Flake& f = flakes[i];
    if (f.life <= 0) continue;
    alive = true;
    --f.life;
    const int index = f.phase >> 16;
    if (driftTable && index >= 0 && index < phaseCount) f.x = WrapAdd(f.x, driftTable[index]);
    f.y = WrapAdd(f.y, fallSpeed);
    f.phase = WrapAdd(f.phase, phaseStep);
    // The phase starts over at 0 once it leaves the table. A start phase of 20 in a table of 16
    // therefore gives no drift in the first update and then joins the cycle.
    if ((f.phase >> 16) >= phaseCount || f.phase < 0) f.phase = 0;
  }
  return alive;
}

void SnowParticles::Draw(Surface* surface, int cameraX, int cameraY) {
  if (!surface || !set || !set->frames) return;
  for (int i = 0; i < count; ++i) {
    const Flake& f = flakes[i];
    if (f.life <= 0) continue;
    if (Surface* image = FrameOf(set, f.frame)) {
      DrawWhite(image, surface, f.x, f.y, cameraX, cameraY, 0);
    }
  }
}
