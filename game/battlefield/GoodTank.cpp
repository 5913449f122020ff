#include "game/battlefield/GoodTank.h"

#include <algorithm>

#include "engine/io/File.h"
#include "game/battlefield/ObjectMetrics.h"
#include "game/core/GameSettings.h"

namespace {

constexpr int32_t kStartSpeed = 131072;  // 2.0
constexpr int32_t kMaxSpeed = 170394;    // 2.6
constexpr int32_t kFourFrames = 4 << 16;

}  // namespace

GoodTank::GoodTank(GameApp* application) : Tank(application) {
  SetPixelSize(*this, MetricOf(owner, Metric::kPlayerTankSize, 24),
               MetricOf(owner, Metric::kPlayerTankHeight, 24));
  flags = (flags & ~static_cast<uint32_t>(FlagEnemy)) | FlagPlayer;
  turnSpeed = 32768;
  moveSpeed = SpeedOf(owner, SpeedMetric::kPlayerStartSpeed, kStartSpeed);
  fireStep = 1966;
  hitPoints = 100;
  missilePower = 65536;
  animationFrames = kFourFrames;
}

void GoodTank::ApplySpeed() {
  int32_t start = SpeedOf(owner, SpeedMetric::kPlayerStartSpeed, kStartSpeed);
  int32_t maximum = SpeedOf(owner, SpeedMetric::kPlayerMaxSpeed, kMaxSpeed);
  GameSettings* settings = owner ? owner->Settings() : nullptr;
  int32_t wanted = settings ? settings->playerSpeed : start;
  moveSpeed = std::clamp(wanted, start, std::max(start, maximum));
}

bool GoodTank::ReadState(File& file) {
  if (!Tank::ReadState(file)) return false;
  ApplySpeed();
  uint16_t shield = 0, freeze = 0;
  if (file.ReadInt16(&shield) != 2 || file.ReadInt16(&freeze) != 2) return false;
  shieldTime = shield;
  freezeTime = freeze;
  return true;
}

bool GoodTank::WriteState(File& file) {
  return Tank::WriteState(file) && file.WriteInt16(shieldTime) == 2 &&
         file.WriteInt16(freezeTime) == 2;
}

// Behaviour follows.
const WeaponLevelEntry GoodTank::kWeaponTable[kWeaponLevels] = {
    {1966, 65536, 25},  {3932, 65536, 25},  {1966, 131072, 50},
    {3932, 131072, 50}, {1966, 196608, 75}, {3932, 196608, 75},
};
const TankTint GoodTank::kTintTable[kTints] = {
    {0, 0, 0}, {-205, 35, -20}, {-100, 5, 0}, {-130, 45, 20}, {-150, 55, 0}, {50, 17, -35}, {60, 30, 30},
};
GoodTank::~GoodTank() = default;
bool GoodTank::LoadResources() { return true; }
void GoodTank::Update() {}
void GoodTank::OnEvent(uint32_t event, WorldObject* other, intptr_t arg) { Tank::OnEvent(event, other, arg); }
void GoodTank::Draw(Surface*, int, int) {}
void GoodTank::Kill() { Tank::Kill(); }
void GoodTank::Fire() {}
void GoodTank::StartLevel(int) {}
void GoodTank::ContinueLevel(int) {}
void GoodTank::ApplyWeaponLevel() {}
void GoodTank::ApplyTint() {}
void GoodTank::StartSpawn() {}
void GoodTank::StepSpawn() {}
int GoodTank::WeaponLevel() const { return 0; }
int GoodTank::TankColour() const { return 0; }
void GoodTank::DrawSpawn(Surface*, int, int) {}
void GoodTank::OnBonus(int) {}
void GoodTank::OnHit(WorldObject*) {}
void GoodTank::RefreshHud() {}
void StartPlayerTank(WorldObject* tank, int level, bool newGame) {
  auto* player = dynamic_cast<GoodTank*>(tank);
  if (!player) return;
  if (newGame) player->StartLevel(level); else player->ContinueLevel(level);
}
