/*
 * Runs a square wave that grows by a step per update and kills the tanks inside it. The centre and
 * radius live in the glow member, so the sweep, the drawing and the saved record share one state.
 * Attach sets that state from an object, Update grows and sweeps it, and LoadResources must have
 * run before anything shows.
 */
#include "game/battlefield/PulseWave.h"

#include <algorithm>
#include <cstdint>

#include "engine/io/File.h"
#include "game/battlefield/ObjectMetrics.h"
#include "game/core/GameplayScreen.h"

PulseWave::PulseWave(GameApp* application) : SpriteObject(application) {
  flags |= FlagOverlay | FlagOccupiesCell;
  int size = MetricOf(owner, Metric::kPulseWaveSize, 12);
  SetPixelSize(*this, size, size);
  glow.app = owner;
}

bool PulseWave::LoadResources() {
  glow.SetScreen(owner);
  return true;
}

// The middle is found in 16.16 and then cut to whole pixels, the unit the glow works in.
void PulseWave::Attach(const WorldObject& object) {
  rect = object.rect;
  glow.SetCentre((object.rect.x + object.rect.w / 2) >> 16, (object.rect.y + object.rect.h / 2) >> 16,
                 MetricOf(owner, Metric::kPulseWaveStartRadius, kStartRadius));
}

namespace {

// A resumed wave may sit anywhere; its square is cut to what an int holds.
int Saturated(int64_t value) {
  return static_cast<int>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

}  // namespace

void PulseWave::Update() {
  // Growth comes before the sweep. With the fallback numbers the first sweep has radius 50; radius
  // 160 is not yet past the end, so one more sweep at 170 follows before the wave is killed.
  glow.radius = Saturated(static_cast<int64_t>(glow.radius) +
                          MetricOf(owner, Metric::kPulseWaveGrowth, kGrowth));
  const int64_t r = glow.radius;
  if (owner && owner->gameScreen) {
    owner->gameScreen->KillTanksInSquare(Saturated(glow.centreX - r), Saturated(glow.centreY - r),
                                         Saturated(2 * r), Saturated(2 * r));
  }
  if (r > MetricOf(owner, Metric::kPulseWaveEndRadius, kEndRadius)) Kill();
}

void PulseWave::Draw(Surface* surface, int cameraX, int cameraY) {
  glow.Draw(surface, cameraX, cameraY);
}

bool PulseWave::ReadDefinition(File& file) {
  if (!WorldObject::ReadDefinition(file)) return false;
  int32_t values[3] = {glow.centreX, glow.centreY, glow.radius};
  bool read[3] = {};
  for (int i = 0; i < 3; ++i) {
    int32_t value = 0;
    read[i] = file.ReadInt32(&value) == 4;
    if (!read[i]) break;
    values[i] = value;
  }
  // 0 is the wave as made, not yet attached: what a short definition leaves
  // and the resume file then holds.
  if (read[2] && values[2] != 0 && (values[2] < kStartRadius || values[2] > kLastRadius)) return false;
  // The glow is changed only after the radius has passed, so a refused record leaves it as it was.
  glow.centreX = values[0];
  glow.centreY = values[1];
  glow.radius = values[2];
  return true;
}

bool PulseWave::WriteDefinition(File& file) {
  if (!WorldObject::WriteDefinition(file)) return false;
  file.WriteInt32(glow.centreX);
  file.WriteInt32(glow.centreY);
  file.WriteInt32(glow.radius);
  return true;
}
