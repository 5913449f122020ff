#include "game/battlefield/PulseWave.h"

#include "engine/io/File.h"
#include "game/battlefield/ObjectMetrics.h"

PulseWave::PulseWave(GameApp* application) : SpriteObject(application) {
  flags |= FlagOverlay | FlagOccupiesCell;
  int size = MetricOf(owner, Metric::kPulseWaveSize, 12);
  SetPixelSize(*this, size, size);
  glow.app = owner;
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
