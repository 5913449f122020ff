/*
 * Runs the player's tank from spawn pad through play to death, with the game settings holding the
 * master values of health, lives, weapon level and speed. The tank works from copies in moveSpeed,
 * fireStep and missilePower, so ApplySpeed or ApplyWeaponLevel has to follow a change to the
 * settings. A hit only lowers the stored health; the next Update that finds it at zero starts the
 * death. While spawning is set, Update and Draw serve the pad alone and OnEvent drops whatever
 * arrives.
 */
#include "game/battlefield/GoodTank.h"

#include <algorithm>
#include <new>

#include "engine/graphics/SpriteSet.h"
#include "engine/graphics/SpriteSetManager.h"
#include "engine/graphics/Surface.h"
#include "engine/io/File.h"
#include "engine/sound/SoundManager.h"
#include "game/battlefield/Bonus.h"
#include "game/battlefield/Missile.h"
#include "game/battlefield/ObjectMetrics.h"
#include "game/battlefield/PulseWave.h"
#include "game/battlefield/TankCreator.h"
#include "game/battlefield/ParticleSparks.h"
#include "game/battlefield/ParticleStars.h"
#include "game/core/GameSettings.h"
#include "game/core/GameplayScreen.h"
#include "game/core/ObjectFactory.h"
#include "game/core/SoundList.h"
#include "game/core/WorldObjectHooks.h"

namespace {

constexpr int32_t kStartSpeed = 131072;  // 2.0
constexpr int32_t kMaxSpeed = 170394;    // 2.6
constexpr int32_t kSpeedStep = 19661;    // 0.3
constexpr int32_t kFourFrames = 4 << 16;
constexpr int32_t kPadPhaseStep = 19661;  // 0.3
constexpr int kMaxLives = 99;
constexpr int kPadFadeOutStep = -16;
constexpr int kDrawLift = 4;  // the sprite stands this many pixels above its cell

// Alternates the two shot sounds over every player tank.
int nextShotSound = GoodTank::kShotSoundFirst;

}  // namespace

// Levels go in pairs: the odd one doubles fireStep, the next even one drops it back and raises
// missilePower and damage. Fire finds the damage by missilePower, so rows with equal power must
// have equal damage.
const WeaponLevelEntry GoodTank::kWeaponTable[kWeaponLevels] = {
    {1966, 65536, 25},  {3932, 65536, 25},  {1966, 131072, 50},
    {3932, 131072, 50}, {1966, 196608, 75}, {3932, 196608, 75},
};

// Row 0 is the untinted tank; ApplyTint returns before using it.
const TankTint GoodTank::kTintTable[kTints] = {
    {0, 0, 0},       {-205, 35, -20}, {-100, 5, 0}, {-130, 45, 20},
    {-150, 55, 0},   {50, 17, -35},   {60, 30, 30},
};

// The weapon values set here equal row 0 of kWeaponTable and hold until LoadResources applies the
// level from the settings.
GoodTank::GoodTank(GameApp* application) : Tank(application) {
  SetPixelSize(*this, MetricOf(owner, Metric::kPlayerTankSize, 24),
               MetricOf(owner, Metric::kPlayerTankHeight, 24));
  // Only these two bits change; whatever else the base constructor set in flags stays.
  flags = (flags & ~static_cast<uint32_t>(FlagEnemy)) | FlagPlayer;
  turnSpeed = 32768;
  moveSpeed = SpeedOf(owner, SpeedMetric::kPlayerStartSpeed, kStartSpeed);
  fireStep = 1966;
  hitPoints = 100;
  missilePower = 65536;
  animationFrames = kFourFrames;
}

GoodTank::~GoodTank() {
  delete starEmitter;
  ReleaseSpriteSet(owner, spriteSet);
}

// The result can index kWeaponTable directly: a stored level of 9 gives 5, and missing settings
// give 0.
int GoodTank::WeaponLevel() const {
  GameSettings* settings = owner ? owner->Settings() : nullptr;
  return settings ? std::min<int>(settings->weaponLevel, kWeaponLevels - 1) : 0;
}

int GoodTank::TankColour() const {
  GameSettings* settings = owner ? owner->Settings() : nullptr;
  return settings ? std::min<int>(settings->tankColour, kTints - 1) : 0;
}

bool GoodTank::LoadResources() {
  if (!Tank::LoadResources()) return false;
  if (!owner) return true;
  if (!spriteSet) {
    SpriteSetManager* manager = owner->GetSpriteSetManager();
    SpriteSet* existing = manager ? manager->Find("GoodTank") : nullptr;
    // This has to be read before LookUpSpriteSet, which may load the set. A set already held has
    // had its colours shifted, and a second shift would add to the first.
    bool heldBefore = existing && existing->referenceCount > 0;
    if (!owner->LookUpSpriteSet(spriteSet, "GoodTank")) {
      // A null pointer lets a later call try the lookup again and leaves the destructor no set to
      // release.
      spriteSet = nullptr;
      return false;
    }
    ApplySpeed();
    // The frames are tinted once per loading of the set, not per tank.
    if (!heldBefore) ApplyTint();
  } else {
    ApplySpeed();
  }
  ApplyWeaponLevel();
  // The emitter survives repeated loading, but Init runs on every call and decides the result.
  if (!starEmitter) starEmitter = new (std::nothrow) StarParticles(owner);
  return starEmitter && starEmitter->Init();
}

void GoodTank::StartLevel(int level) {
  GameSettings* settings = owner ? owner->Settings() : nullptr;
  if (settings) {
    settings->health = GameSettings::kMaxHealth;
    // Level 32 starts with weapon level 0, level 33 with 1. The settings are written first because
    // the two Apply calls below read them.
    settings->weaponLevel = level >= kFirstArmedLevel ? 1 : 0;
    settings->playerSpeed = SpeedOf(owner, SpeedMetric::kPlayerStartSpeed, kStartSpeed);
  }
  ApplySpeed();
  ApplyWeaponLevel();
  vx = vy = 0;
}

void GoodTank::ContinueLevel(int level) {
  GameSettings* settings = owner ? owner->Settings() : nullptr;
  // Only an unarmed tank is raised; a higher weapon level from earlier play is kept.
  if (settings && level >= kFirstArmedLevel && settings->weaponLevel == 0) {
    settings->weaponLevel = 1;
  }
  ApplyWeaponLevel();
}

void GoodTank::ApplySpeed() {
  int32_t start = SpeedOf(owner, SpeedMetric::kPlayerStartSpeed, kStartSpeed);
  int32_t maximum = SpeedOf(owner, SpeedMetric::kPlayerMaxSpeed, kMaxSpeed);
  GameSettings* settings = owner ? owner->Settings() : nullptr;
  int32_t wanted = settings ? settings->playerSpeed : start;
  // The inner max keeps the upper bound at or above the lower one, which std::clamp requires, even
  // if the configured maximum is below the start speed.
  moveSpeed = std::clamp(wanted, start, std::max(start, maximum));
}

void GoodTank::ApplyWeaponLevel() {
  const WeaponLevelEntry& entry = kWeaponTable[WeaponLevel()];
  fireStep = entry.fireStep;
  missilePower = entry.missilePower;
}

// Changes the pixels of the shared sprite set in place, so every user of the set sees the colour.
// It must run once per loading.
void GoodTank::ApplyTint() {
  int colour = TankColour();
  if (colour == 0 || !spriteSet || !spriteSet->frames) return;
  const TankTint& tint = kTintTable[colour];
  for (int i = spriteSet->frameCount - 1; i >= 0; --i) {
    Surface* frame = spriteSet->frames[i];
    if (!frame) continue;
    frame->ShiftColour(tint.first, tint.second, tint.third);
    frame->OnLoaded();
  }
}

bool GoodTank::ReadState(File& file) {
  if (!Tank::ReadState(file)) return false;
  // The speed in the settings wins over any moveSpeed the base state brought in.
  ApplySpeed();
  uint16_t shield = 0, freeze = 0;
  // Reading into locals leaves both timers untouched if either read fails. The order must match
  // WriteState.
  if (file.ReadInt16(&shield) != 2 || file.ReadInt16(&freeze) != 2) return false;
  shieldTime = shield;
  freezeTime = freeze;
  return true;
}

bool GoodTank::WriteState(File& file) {
  return Tank::WriteState(file) && file.WriteInt16(shieldTime) == 2 &&
         file.WriteInt16(freezeTime) == 2;
}

void GoodTank::RefreshHud() {
  if (owner) owner->hudRefresh = 1;
}

// --- events

void GoodTank::OnEvent(uint32_t event, WorldObject* other, intptr_t arg) {
  // A tank still on its pad takes neither damage nor bonuses.
  if (spawning) return;
  if (event & EventBonus) OnBonus(static_cast<int>(arg));
  // A hit replaces the base class handling, whereas a bonus without a hit is also passed on to it.
  if (event & EventHit) {
    OnHit(other);
  } else {
    Tank::OnEvent(event, other, arg);
  }
}

void GoodTank::OnBonus(int kind) {
  GameSettings* settings = owner ? owner->Settings() : nullptr;
  switch (kind) {
    case BonusShield:
      shieldTime = kBonusFrames;
      break;
    case BonusFreeze:
      // A second bonus during a freeze restarts the count at 495 rather than adding to it. The
      // argument 1 below starts the freeze; Update sends 0 when the count runs out.
      freezeTime = kBonusFrames;
      if (owner) owner->levelObjects.Broadcast(EventFreeze, this, 1, true, false);
      break;
    case BonusRepair:
      if (settings) settings->health = GameSettings::kMaxHealth;
      RefreshHud();
      break;
    case BonusWeapon:
      if (settings && settings->weaponLevel < kWeaponLevels - 1) ++settings->weaponLevel;
      ApplyWeaponLevel();
      RefreshHud();
      break;
    case BonusPulse: {
      if (!owner) break;
      WorldObject* made = ObjectFactory(owner).Create(PulseWave::kTypeId);
      auto* wave = dynamic_cast<PulseWave*>(made);
      if (wave && wave->LoadResources() && owner->gameScreen) {
        // The wave grows from where the tank stands.
        wave->Attach(*this);
        owner->levelObjects.Add(wave);
      } else {
        // Deletes through the base pointer, so an object of another type is freed too; if nothing
        // was created this does nothing.
        delete made;
      }
      break;
    }
    case BonusSpeed:
      if (settings) {
        int32_t maximum = SpeedOf(owner, SpeedMetric::kPlayerMaxSpeed, kMaxSpeed);
        int32_t step = SpeedOf(owner, SpeedMetric::kPlayerSpeedStep, kSpeedStep);
        // With the default values two bonuses reach the top: 131072 + 19661 = 150733, then 170394.
        // The stored speed is capped as well, so surplus bonuses do not pile up.
        settings->playerSpeed = std::min(settings->playerSpeed + step, maximum);
      }
      ApplySpeed();
      break;
    case BonusLife:
      if (settings && settings->lives < kMaxLives) ++settings->lives;
      RefreshHud();
      break;
    default:
      break;
  }
}

void GoodTank::OnHit(WorldObject* other) {
  if (shieldTime > 0 || !owner) return;
  GameSettings* settings = owner->Settings();
  if (!settings) return;
  // Once the mission is won hits no longer count, and health that had just reached zero is
  // refilled so that Update does not start a death after the victory.
  if (owner->gameScreen && owner->gameScreen->IsMissionWon()) {
    if (settings->health == 0) settings->health = GameSettings::kMaxHealth;
    return;
  }
  if (Has(FlagDying)) return;
  int health = std::min<int>(settings->health, GameSettings::kMaxHealth);
  // The subtraction is done in int and floored before the cast: 30 health minus 50 damage gives 0,
  // where an unsigned 16-bit value would wrap to 65516.
  settings->health = static_cast<uint16_t>(std::max(health - HitDamageOf(other), 0));
  RefreshHud();
}

// --- update

void GoodTank::Update() {
  if (spawning) {
    StepSpawn();
    return;
  }
  Tank::Update();
  GameSettings* settings = owner ? owner->Settings() : nullptr;
  // The dying flag is tested first so that the explosion and the shake happen once, although
  // health stays at zero afterwards.
  if (!Has(FlagDying) && settings && settings->health == 0) {
    // The player's death: no points, no points text.
    StartDying();
    owner->screenShake = kScreenShake;
    Explode();
    PlaceDeathSmoke();
  }
  if (Has(FlagDying)) {
    // It smokes on its cell until the level is decided.
    RefreshHud();
    // Both counters are set again on each update, so the dying state does not run out by itself.
    smokePuffsLeft = 1;
    dyingFrames = 1;
  }
  if (shieldTime > 0) {
    --shieldTime;
    // A dying tank emits no new stars, but the shield still counts down and the stars already in
    // flight keep moving below.
    if (!Has(FlagDying) && starEmitter) {
      starEmitter->Emit((rect.x + rect.w / 2) >> 16, (rect.y + rect.h / 2) >> 16, 2, -1);
    }
  }
  if (starEmitter) {
    starEmitter->Animate();
    starEmitter->Rise();
  }
  // The decrement sits inside the condition, so the end of the freeze is broadcast once, on the
  // step from 1 to 0.
  if (freezeTime > 0 && --freezeTime == 0 && owner) {
    owner->levelObjects.Broadcast(EventFreeze, this, 0, true, false);
  }
  UpdateFrame();
}

void GoodTank::Fire() {
  if (!FacesAlongAxis()) return;
  Missile* missile = NewMissile();
  if (!missile) return;
  // A quarter of the missile, fractions kept.
  int32_t gap = missile->rect.w / 4;
  int32_t velocityX = 0, velocityY = 0;
  AimAhead(*missile, gap, velocityX, velocityY);
  missile->SetKind(WeaponLevel(), velocityX, velocityY);
  // Row 0 is the fallback when no row matches the current power. A missilePower of 131072 matches
  // levels 2 and 3, and both give 50.
  missile->damage = kWeaponTable[0].damage;
  for (const WeaponLevelEntry& entry : kWeaponTable) {
    if (entry.missilePower == missilePower) missile->damage = entry.damage;
  }
  if (owner->soundManager && owner->soundList) {
    int id = owner->soundList->GetSoundId(nextShotSound);
    if (id >= 0) owner->soundManager->PlayEffect(id, false);
  }
  // The sounds alternate with each missile fired, even if no sound could be played.
  nextShotSound = nextShotSound == kShotSoundFirst ? kShotSoundSecond : kShotSoundFirst;
  owner->levelObjects.Add(missile);
}

void GoodTank::Kill() {
  Tank::Kill();
  if (owner && owner->gameScreen) owner->gameScreen->FindPlayerTank(this);
}

// --- the spawn pad

void GoodTank::StartSpawn() {
  if (!owner) {
    spawning = 0;
    return;
  }
  spawning = 1;
  // The pad starts almost invisible at -254 and rises towards 0, which is opaque.
  spawnAlpha = -254;
  spawnAlphaStep = 4;
  padPhase = 0;
  WorldObject* pad = owner->prototypes.FindByType(TankCreator::kTypeId);
  SpriteSet* padSet = pad ? pad->spriteSet : nullptr;
  padFrames = padSet ? padSet->frames : nullptr;
  // Without a pad picture the count is zero and DrawSpawn skips the pad, but the spawn takes just
  // as long.
  padFrameCount = padSet && padSet->frames ? padSet->frameCount : 0;
  // Update returns early during the spawn, so the full 495 frames remain when the tank becomes
  // active.
  shieldTime = kBonusFrames;
}

// The pad fades in by 4 for 64 updates, until -254 has passed 0, then fades out by 16 for 16 more,
// until -256 ends the spawn: 80 updates in all. The picture phase starts over on every fourteenth
// update.
void GoodTank::StepSpawn() {
  padPhase += kPadPhaseStep;
  if (padPhase >= kFourFrames) padPhase = 0;
  spawnAlpha += spawnAlphaStep;
  if (spawnAlpha > 0) {
    spawnAlpha = 0;
    spawnAlphaStep = kPadFadeOutStep;
  } else if (spawnAlpha < -254) {
    spawnAlpha = -255;
    spawning = 0;
  }
}

// --- drawing

void GoodTank::Draw(Surface* surface, int cameraX, int cameraY) {
  if (spawning) {
    DrawSpawn(surface, cameraX, cameraY);
    return;
  }
  DrawSpriteFrame(surface, spriteSet, spriteFrame >> 16, cameraX, cameraY + kDrawLift, fadeAlpha);
  if (Has(FlagDying)) {
    DrawSmoke(surface, cameraX, cameraY);
  } else if (starEmitter) {
    starEmitter->Draw(surface, cameraX, cameraY);
  }
}

void GoodTank::DrawSpawn(Surface* surface, int cameraX, int cameraY) {
  // The negative step marks the fade-out, so the tank appears under the pad at its brightest and
  // is uncovered as the pad fades.
  if (spawnAlphaStep < 0) {
    DrawSpriteFrame(surface, spriteSet, spriteFrame >> 16, cameraX, cameraY + kDrawLift, fadeAlpha);
  }
  int index = padPhase >> 16;
  Surface* frame = padFrames && index < padFrameCount ? padFrames[index] : nullptr;
  if (!surface || !frame) return;
  // The pad is centred on the tank, so its picture may be larger or smaller than the tank's cell.
  int x = ((rect.x + rect.w / 2) >> 16) - frame->Width() / 2 - cameraX;
  int y = ((rect.y + rect.h / 2) >> 16) - frame->Height() / 2 - cameraY;
  frame->Draw(surface, x, y, frame->Width(), frame->Height(), 0, spawnAlpha);
}

void StartPlayerTank(WorldObject* tank, int level, bool newGame) {
  // A null pointer or an object of another type gives null here and is ignored.
  auto* player = dynamic_cast<GoodTank*>(tank);
  if (!player) return;
  if (newGame) {
    player->StartLevel(level);
  } else {
    player->ContinueLevel(level);
  }
}
