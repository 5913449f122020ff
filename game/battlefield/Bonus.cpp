/*
 * Runs a pickup from its appearance to its removal. An update tests for the player's tank, emits
 * stars, then moves the transparency and the timeout on. Being collected and timing out end the
 * same way: StartBlink sets a number of pulses, and StepTransparency kills the bonus when the last
 * pulse reaches its depth. The offset is 0 for a fully visible bonus and falls towards -255 as it
 * vanishes.
 */
#include "game/battlefield/Bonus.h"

#include <algorithm>
#include <new>

#include "engine/graphics/SpriteSet.h"
#include "engine/graphics/Surface.h"
#include "engine/io/File.h"
#include "game/battlefield/ObjectMetrics.h"
#include "game/battlefield/ParticleStars.h"
#include "game/battlefield/ScreenCues.h"
#include "game/core/GameplayScreen.h"
#include "game/core/Localization.h"
#include "game/core/WorldObject3D.h"

namespace {

constexpr int kFadeInStep = 10;
constexpr int kBlinkStep = -10;
constexpr int kInvisible = -255;
constexpr int kPulseDepthStep = 30;
// A pulse turns back once the offset is below pulsesLeft * 30 - 285. With 6 left that is -105,
// passed at -110; with 1 left it is -255, passed at -260.
constexpr int kPulseBase = -285;
constexpr TextColour kNameColour = {255, 128, 0};

}  // namespace

bool RectsOverlap(const FixedRect& a, const FixedRect& b) {
  return std::min(a.x + a.w, b.x + b.w) >= std::max(a.x, b.x) &&
         std::min(a.y + a.h, b.y + b.h) >= std::max(a.y, b.y);
}

Bonus::Bonus(GameApp* application) : SpriteObject(application) {
  flags |= FlagOccupiesCell;
  int size = MetricOf(owner, Metric::kBonusSize, 25);
  SetPixelSize(*this, size, size);
}

Bonus::~Bonus() {
  delete stars;
  ReleaseSpriteSet(owner, spriteSet);
}

int Bonus::NameTextId(int kind) {
  // Indexed by kind, so it needs an entry for each kind up to kLastKind. BonusLife lies beyond
  // that and yields 0.
  static const int kTexts[] = {1, 2, 5, 4, 6, 3};
  return kind >= 0 && kind <= kLastKind ? kTexts[kind] : 0;
}

bool Bonus::LoadResources() {
  const char* text = owner && owner->language ? owner->language->GetText(NameTextId(kind)) : nullptr;
  name = String(text ? text : "");
  if (!owner) return false;
  if (!stars) stars = new (std::nothrow) StarParticles(owner);
  if (!stars || !stars->Init()) return false;
  stars->count >>= 2;  // six stars at the most around a bonus
  ReleaseSpriteSet(owner, spriteSet);
  if (!owner->LookUpSpriteSet(spriteSet, "Bonuses")) return false;
  frame = kind << 16;
  return true;
}

void Bonus::FadeIn() {
  fadingIn = 1;
  offset = kInvisible;
  timeout = kTimeout;
}

void Bonus::StartBlink(int pulses) {
  pulsesLeft = pulses;
  offset = 0;
  offsetStep = kBlinkStep;
}

void Bonus::Update() {
  TryPickup();
  // The countdown restarts at 3, so stars come on every third update until the bonus is dying.
  if (!Has(FlagDying) && --sparkleCountdown <= 0 && stars) {
    stars->EmitWide((rect.x + rect.w / 2) >> 16, (rect.y + rect.h / 2) >> 16, 0, -1);
    sparkleCountdown = 3;
  }
  if (!StepTransparency()) return;
  // The counter runs on below zero, so the test for exactly zero starts the closing blink once and
  // does not restart it.
  if (--timeout == 0 && pulsesLeft == 0) StartBlink(kTimeoutPulses);
  if (stars) stars->Animate();
  frame = kind << 16;
}

void Bonus::TryPickup() {
  if (Has(FlagDying) || !owner || !owner->gameScreen) return;
  WorldObject* tank = owner->gameScreen->PlayerTank();
  if (!tank || tank->Has(FlagDying) || tank->Has(FlagRemoved) || !RectsOverlap(tank->rect, rect)) {
    return;
  }
  tank->OnEvent(EventBonus, this, kind);
  // The last pulse takes several more updates; this flag makes TryPickup return early in them, so
  // the tank gets the bonus only once.
  flags |= FlagDying;
  ShowCentredLine(owner, name, kNameColour, false);
  StartBlink(kPickupPulses);
  PlayListedSound(owner, kBonusSound);
}

bool Bonus::StepTransparency() {
  // Pulses come before the fade-in, so a bonus collected while still fading in starts its final
  // blink at once.
  if (pulsesLeft > 0) {
    offset += offsetStep;
    if (offset < pulsesLeft * kPulseDepthStep + kPulseBase && offsetStep < 0) {
      offsetStep = -offsetStep;
      if (--pulsesLeft == 0) {
        flags |= FlagDying;
        Kill();
        return false;
      }
    } else if (offset > 0) {
      offset = 0;
      offsetStep = -offsetStep;
    }
  } else if (fadingIn) {
    offset += kFadeInStep;
    // From -255 in steps of 10, the 26th step gives 5, which is cut to 0.
    if (offset >= 0) {
      fadingIn = 0;
      offset = 0;
    }
  } else {
    RaiseSightingHint(*this, Hint::kBonus);
  }
  return true;
}

void Bonus::Draw(Surface* surface, int cameraX, int cameraY) {
  if (!surface) return;
  Surface* image = spriteSet ? spriteSet->Frame(frame >> 16) : nullptr;
  if (image) {
    image->Draw(surface, (rect.x >> 16) - cameraX, (rect.y >> 16) - cameraY, image->Width(),
                image->Height(), 0, std::min(offset, 0));
  }
  if (stars) stars->Draw(surface, cameraX, cameraY);
}

bool Bonus::ReadDefinition(File& file) {
  uint8_t k = 0;
  // The kind goes through a local, so an invalid byte never reaches the field that picks the
  // frame.
  if (!WorldObject::ReadDefinition(file) || file.ReadByte(&k) != 1 || k > kLastKind) return false;
  kind = k;
  frame = kind << 16;
  return true;
}

bool Bonus::WriteDefinition(File& file) {
  return WorldObject::WriteDefinition(file) && file.WriteByte(kind) == 1;
}

bool Bonus::ReadState(File& file) {
  int32_t values[6] = {};
  if (!WorldObject::ReadState(file)) return false;
  for (int32_t& value : values) {
    if (file.ReadInt32(&value) != 4) return false;
  }
  // The order must match WriteState. The fields change only after all six values have been read.
  sparkleCountdown = values[0];
  pulsesLeft = values[1];
  fadingIn = values[2];
  offset = values[3];
  offsetStep = values[4];
  timeout = values[5];
  return true;
}

bool Bonus::WriteState(File& file) {
  const int32_t values[6] = {sparkleCountdown, pulsesLeft, fadingIn, offset, offsetStep, timeout};
  if (!WorldObject::WriteState(file)) return false;
  for (int32_t value : values) {
    if (file.WriteInt32(value) != 4) return false;
  }
  return true;
}
