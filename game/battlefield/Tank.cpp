#include "game/battlefield/Tank.h"

#include "engine/io/File.h"
#include "game/battlefield/ObjectMetrics.h"
#include "game/core/GameApp.h"

namespace {

constexpr int32_t kMissileSpeedFallback = 4 << 16;

bool ReadPair(File& file, int32_t (&pair)[2]) {
  return file.ReadInt32(&pair[0]) == 4 && file.ReadInt32(&pair[1]) == 4;
}

bool WritePair(File& file, const int32_t (&pair)[2]) {
  return file.WriteInt32(pair[0]) == 4 && file.WriteInt32(pair[1]) == 4;
}

}  // namespace

Tank::Tank(GameApp* application) : WorldObject(application) {
  flags = (flags & ~static_cast<uint32_t>(FlagPlayer)) | FlagTank | FlagAlive | FlagEnemy;
  // A random start so that the tanks of a level do not all fire together.
  fireTimer = owner ? (owner->Random(100) << 16) / 100 : 0;
  missileSpeed = SpeedOf(owner, SpeedMetric::kMissileSpeed, kMissileSpeedFallback);
}

int Tank::FrameForHeading() const {
  int frames = animationFrames >> 16;
  int whole = heading >> 16;
  return (whole / 2) * (frames + 1) + ((whole & 1) ? frames : (animationPhase >> 16));
}

bool Tank::ReadState(File& file) {
  int32_t hp = 0, h = 0, phase = 0, s = 0, wanted = 0;
  int32_t remaining[2] = {}, pending[2] = {};
  if (!WorldObject::ReadState(file) || file.ReadInt32(&hp) != 4 || file.ReadInt32(&h) != 4 ||
      file.ReadInt32(&phase) != 4 || file.ReadInt32(&s) != 4 || !ReadPair(file, remaining) ||
      !ReadPair(file, pending) || file.ReadInt32(&wanted) != 4) {
    return false;
  }
  // The heading and the phase pick sprite frames; the state drives a switch.
  if (s < TankStateIdle || s > TankStateReturnToCentre) return false;
  if (h < 0 || h >= (kHeadings << 16)) return false;
  if (phase < 0 || phase >= animationFrames) return false;
  if (wanted < -1 || wanted >= kHeadings) return false;
  hitPoints = hp;
  heading = h;
  animationPhase = phase;
  state = s;
  remainingMove[0] = remaining[0], remainingMove[1] = remaining[1];
  pendingOrder[0] = pending[0], pendingOrder[1] = pending[1];
  wantedHeading = wanted;
  UpdateFrame();
  return true;
}

bool Tank::WriteState(File& file) {
  return WorldObject::WriteState(file) && file.WriteInt32(hitPoints) == 4 &&
         file.WriteInt32(heading) == 4 && file.WriteInt32(animationPhase) == 4 &&
         file.WriteInt32(state) == 4 && WritePair(file, remainingMove) &&
         WritePair(file, pendingOrder) && file.WriteInt32(wantedHeading) == 4;
}

// Behaviour follows.
Tank::~Tank() = default;
bool Tank::LoadResources() { return true; }
void Tank::Update() {}
void Tank::OnEvent(uint32_t event, WorldObject* other, intptr_t arg) {
  WorldObject::OnEvent(event, other, arg);
}
void Tank::Kill() { WorldObject::Kill(); }
void Tank::Fire() {}
bool Tank::TurnToward(int32_t) { return true; }
void Tank::PlaceOnCell(int, int) {}
void Tank::TakeSmokeSlot() {}
void Tank::Explode() {}
void Tank::DrawMarker(Surface*, int, int) {}
void Tank::DrawScoreText(Surface*, int, int) {}
void Tank::DrawFrozenOverlay(Surface*, int, int) {}
void Tank::DrawSmoke(Surface*, int, int) {}
Surface* Tank::FrozenOverlay() { return nullptr; }
Surface* Tank::TargetMarker() { return nullptr; }
int Tank::SharedImageUsers() { return 0; }
int32_t HeadingFromDelta(int32_t, int32_t) { return 0; }
int32_t Sign(int32_t v) { return (v > 0) - (v < 0); }
void MoveGridEntry(GameApp*, int, int, int32_t&, int32_t&, WorldObject*) {}
void ClearGridCell(GameApp*, int32_t, int32_t) {}
intptr_t GridCellAt(const GameApp*, int32_t, int32_t) { return -1; }
void CellOrigin(const GameApp*, int32_t, int32_t, int32_t& x, int32_t& y) { x = y = 0; }
int32_t PixelsToCells(const GameApp*, int32_t) { return 0; }
