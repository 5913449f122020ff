#include "game/battlefield/EnemyTanks.h"

#include "game/battlefield/ObjectMetrics.h"

namespace {

constexpr int32_t kTurnSpeed = 13107;  // 0.2
constexpr int32_t kFourFrames = 4 << 16;
// The layout's tank speeds, for objects made without an application.
constexpr int32_t kSpeedFallback[] = {65536, 78643, 91750, 111411, 131072};

constexpr TankClass kTank1 = {Tank1::kTypeId, 25, 10, 0, true};
constexpr TankClass kTank2 = {Tank2::kTypeId, 50, 20, 1, true};
constexpr TankClass kTank3 = {Tank3::kTypeId, 75, 30, 2, true};
constexpr TankClass kTank4 = {Tank4::kTypeId, 100, 40, 3, true};
constexpr TankClass kTank5 = {Tank5::kTypeId, 150, 50, 4, true};
constexpr TankClass kBonusTank = {GoodTankBonus::kTypeId, 25, 0, 0, false};

}  // namespace

ComputerTank::ComputerTank(GameApp* application, const TankClass& kind)
    : Tank(application), kind_(kind) {
  int size = MetricOf(owner, Metric::kTankSize, 24);
  SetPixelSize(*this, size, size);
  hitPoints = kind.hitPoints;
  points = kind.points;
  moveSpeed = SpeedOf(owner, SpeedMetric::kTankSpeeds + kind.speedIndex,
                      kSpeedFallback[kind.speedIndex]);
  turnSpeed = kTurnSpeed;
  animationFrames = kFourFrames;
  if (kind.enemy) {
    flags |= FlagSolid;
  } else {
    flags &= ~static_cast<uint32_t>(FlagEnemy);
  }
}

void ComputerTank::Update() {
  Tank::Update();
  UpdateFrame();
}

Tank1::Tank1(GameApp* owner) : ComputerTank(owner, kTank1) {}
Tank2::Tank2(GameApp* owner) : ComputerTank(owner, kTank2) {}
Tank3::Tank3(GameApp* owner) : ComputerTank(owner, kTank3) {}
Tank4::Tank4(GameApp* owner) : ComputerTank(owner, kTank4) {}
Tank5::Tank5(GameApp* owner) : ComputerTank(owner, kTank5) {}
GoodTankBonus::GoodTankBonus(GameApp* owner) : ComputerTank(owner, kBonusTank) {}
