/*
 * Builds the five enemy tanks and the bonus tank from one shared class, with a constant TankClass
 * row setting each apart in strength, score, speed, side and sprites. ComputerTank loads the
 * sprite set, lets Tank do the moving and then derives the frame from the heading. Tank1 and the
 * bonus tank also offer a tutorial hint at the start of their update. The bonus tank sends the
 * player a life when its hit points run out, and trails stars until then.
 */
#include "game/battlefield/EnemyTanks.h"

#include <new>

#include "game/battlefield/Bonus.h"
#include "game/battlefield/ObjectMetrics.h"
#include "game/battlefield/ParticleSparks.h"
#include "game/battlefield/ParticleStars.h"
#include "engine/graphics/Surface.h"
#include "game/core/GameSettings.h"
#include "game/core/GameplayScreen.h"
#include "game/core/Localization.h"
#include "game/core/WorldObject3D.h"

namespace {

constexpr int32_t kTurnSpeed = 13107;  // 0.2
constexpr int32_t kFourFrames = 4 << 16;
// The layout's tank speeds, for objects made without an application.
constexpr int32_t kSpeedFallback[] = {65536, 78643, 91750, 111411, 131072};

constexpr int kEnemyLift = 2, kBonusLift = 1;  // pixels the frame is drawn above the rectangle
constexpr int kPlayerTypeId = 0;
constexpr uint32_t kHintEnemyTank = 0x2, kHintTankBonus = 0x40;

// ComputerTank keeps a reference to its row, not a copy, so a row must outlive its tanks, as these
// constants do.
constexpr TankClass kTank1 = {Tank1::kTypeId, 25, 10, 0, true, "Tank1"};
constexpr TankClass kTank2 = {Tank2::kTypeId, 50, 20, 1, true, "Tank2"};
constexpr TankClass kTank3 = {Tank3::kTypeId, 75, 30, 2, true, "Tank3"};
constexpr TankClass kTank4 = {Tank4::kTypeId, 100, 40, 3, true, "Tank4"};
constexpr TankClass kTank5 = {Tank5::kTypeId, 150, 50, 4, true, "Tank5"};
constexpr TankClass kBonusTank = {GoodTankBonus::kTypeId, 25, 0, 0, false, "GoodTankBonus"};

}  // namespace

ComputerTank::ComputerTank(GameApp* application, const TankClass& kind)
    : Tank(application), kind_(kind) {
  int size = MetricOf(owner, Metric::kTankSize, 24);
  SetPixelSize(*this, size, size);
  hitPoints = kind.hitPoints;
  points = kind.points;
  // The same index selects the layout's speed and the fallback, so the two lists must keep the
  // same order.
  moveSpeed = SpeedOf(owner, SpeedMetric::kTankSpeeds + kind.speedIndex,
                      kSpeedFallback[kind.speedIndex]);
  turnSpeed = kTurnSpeed;
  animationFrames = kFourFrames;
  // Only enemies are made solid here. The bonus tank loses the enemy flag, and from then on code
  // has to recognise it by its type id.
  if (kind.enemy) {
    flags |= FlagSolid;
  } else {
    flags &= ~static_cast<uint32_t>(FlagEnemy);
  }
}

ComputerTank::~ComputerTank() { ReleaseSpriteSet(owner, spriteSet); }

bool ComputerTank::LoadResources() {
  // A set that is already loaded is kept, so a repeated call does not look it up again.
  if (!Tank::LoadResources()) return false;
  // Without an application (tools, fuzzing) there is no set to look up.
  if (!owner || spriteSet) return true;
  if (owner->LookUpSpriteSet(spriteSet, kind_.spriteSet)) return true;
  // Back to null after a failed lookup, or the next call would take the pointer for a loaded set
  // and report success.
  spriteSet = nullptr;
  return false;
}

// The frame is worked out last, so that it shows the heading the tank has after this update.
void ComputerTank::Update() {
  Tank::Update();
  UpdateFrame();
}

void ComputerTank::ShowHintOnce(uint32_t hint) {
  if (!owner || !owner->gameScreen || !owner->Settings() || !owner->backBuffer) return;
  const GameSettings& settings = *owner->Settings();
  // The hint's own bit must still be clear and the start hint's bit set. This method only reads
  // these bits.
  if (!settings.hintsOn || (settings.hintFlags & hint) || !(settings.hintFlags & Hint::kStart)) {
    return;
  }
  GameplayScreen& screen = *owner->gameScreen;
  if (screen.ShowsResultBox() || screen.IsHintShowing()) return;
  // Only a tank well inside the view, clear of the bottom bar.
  int sx = ((rect.x + rect.w / 2) >> 16) - screen.CameraX();
  int sy = ((rect.y + rect.h / 2) >> 16) - screen.CameraY();
  int marginX = MetricOf(owner, Metric::kHintMargins + 1, 30);
  int marginY = MetricOf(owner, Metric::kHintMargins + 2, 30);
  // The lower limit leaves out the bar as well as the margin: a height of 480, a bar of 60 and a
  // margin of 30 give 390.
  int bottom = owner->backBuffer->Height() - owner->metrics.Entry(Metric::kBottomBar) - marginY;
  if (sx > marginX && sx < owner->backBuffer->Width() - marginX && sy > marginY && sy < bottom) {
    screen.ShowHint(static_cast<int>(hint), sx, sy);
  }
}

void ComputerTank::Draw(Surface* surface, int cameraX, int cameraY) {
  // Raising the camera by the lift moves the picture up on the screen. The smoke, texts and
  // overlays below use the plain camera and are not lifted.
  DrawSpriteFrame(surface, spriteSet, spriteFrame >> 16, cameraX, cameraY + kEnemyLift, fadeAlpha);
  if (Has(FlagDying)) {
    DrawScoreText(surface, cameraX, cameraY);
    DrawSmoke(surface, cameraX, cameraY);
    return;
  }
  DrawFrozenOverlay(surface, cameraX, cameraY);
  DrawMarker(surface, cameraX, cameraY);
}

Tank1::Tank1(GameApp* owner) : ComputerTank(owner, kTank1) {}

void Tank1::Update() {
  ShowHintOnce(kHintEnemyTank);
  ComputerTank::Update();
}
Tank2::Tank2(GameApp* owner) : ComputerTank(owner, kTank2) {}
Tank3::Tank3(GameApp* owner) : ComputerTank(owner, kTank3) {}
Tank4::Tank4(GameApp* owner) : ComputerTank(owner, kTank4) {}
Tank5::Tank5(GameApp* owner) : ComputerTank(owner, kTank5) {}
GoodTankBonus::GoodTankBonus(GameApp* owner) : ComputerTank(owner, kBonusTank) {}

GoodTankBonus::~GoodTankBonus() {
  delete starEmitter;
  starEmitter = nullptr;
}

bool GoodTankBonus::LoadResources() {
  if (!ComputerTank::LoadResources()) return false;
  if (!owner) return true;
  // The tank owns the emitter and deletes it in its destructor. It stays null without an
  // application, which is why Update and Draw test it.
  if (!starEmitter) starEmitter = new (std::nothrow) StarParticles(owner);
  return starEmitter && starEmitter->Init();
}

// Does nothing at all without a live player: no event, no text, and blinkCount stays. The text is
// optional and is placed at the tank's centre in level pixels, not screen pixels as for a hint.
void GoodTankBonus::GiveLife() {
  WorldObject* player = owner ? owner->levelObjects.FindByType(kPlayerTypeId) : nullptr;
  // A player already dying or gone gets nothing.
  if (!player || player->Has(FlagDying) || player->Has(FlagRemoved)) return;
  player->OnEvent(EventBonus, this, BonusLife);
  blinkCount = 0;
  GameplayScreen* screen = owner->gameScreen;
  const char* text = owner->language ? owner->language->GetText(kLifeTextId) : nullptr;
  if (screen && text) {
    screen->ShowScoreText(String(text), (rect.x + rect.w / 2) >> 16, (rect.y + rect.h / 2) >> 16);
  }
}

void GoodTankBonus::Update() {
  // Must come before the base update, while the dying flag is still clear. The flag is also what
  // stops a second life on later updates.
  if (!Has(FlagDying) && hitPoints < 1) GiveLife();
  ShowHintOnce(kHintTankBonus);
  ComputerTank::Update();
  // A dying tank drops no more stars and no longer moves those it has, though Draw still shows
  // them.
  if (Has(FlagDying) || !starEmitter) return;
  starEmitter->Emit((rect.x + rect.w / 2) >> 16, (rect.y + rect.h / 2) >> 16, 2, -1);
  starEmitter->Animate();
  starEmitter->Rise();
}

void GoodTankBonus::Draw(Surface* surface, int cameraX, int cameraY) {
  DrawSpriteFrame(surface, spriteSet, spriteFrame >> 16, cameraX, cameraY + kBonusLift, fadeAlpha);
  if (Has(FlagDying)) {
    DrawSmoke(surface, cameraX, cameraY);
  } else {
    DrawFrozenOverlay(surface, cameraX, cameraY);
  }
  if (starEmitter) starEmitter->Draw(surface, cameraX, cameraY);
}
