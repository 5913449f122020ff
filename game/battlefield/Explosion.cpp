/*
 * Plays an explosion from its first frame until the animation and any debris sparks are over, then
 * removes itself. StartAt sets the kind, place, debris and sound; each Update advances the frame,
 * lays one burnt patch and moves the debris; Draw picks the sprite set by kind. Counters on the
 * application limit patches and debris across the level, so what is raised at the start must be
 * lowered at the end. Frame steps and the sound rotation are shared by all explosions in the
 * program.
 */
#include "game/battlefield/Explosion.h"

#include <new>

#include "engine/graphics/SpriteSet.h"
#include "engine/graphics/Surface.h"
#include "engine/io/File.h"
#include "engine/sound/SoundManager.h"
#include "game/battlefield/ObjectMetrics.h"
#include "game/battlefield/ParticleEmitter.h"
#include "game/battlefield/ParticleSparks.h"
#include "game/core/ObjectFactory.h"
#include "game/core/SoundList.h"

namespace {

constexpr int kSmallSize = 40;
constexpr int kBigSize = 90;
constexpr int kBurntGroundTypeId = 34;
constexpr int kSoundBase = 20;
constexpr int kSmallSounds = 4;
// Added to the base of 20, small explosions use slots 20 to 23 and big ones 24 and 25.
constexpr int kBigSoundFirst = 4, kBigSoundLast = 5;
constexpr int kSparkSize = 2;
constexpr int kSparkValue = -96;

// One copy for the program: frame steps of the small and big kinds, and the
// sound each size class plays next.
struct ExplosionShared {
  int32_t smallFrameStep = 0;
  int32_t bigFrameStep = 0;
  int smallSound = 0;
  int bigSound = kBigSoundFirst;
};

ExplosionShared& Shared() {
  static ExplosionShared shared;
  return shared;
}

// Stops at zero, so an ending without a matching raise cannot push a counter below it and loosen a
// limit.
void LowerCount(int32_t& count) {
  if (--count < 0) count = 0;
}

}  // namespace

Explosion::Explosion(GameApp* application) : SpriteObject(application) {
  flags |= FlagOverlay | FlagOccupiesCell;
  // The big size is only a start value; StartAt replaces it with the size of the kind.
  int size = MetricOf(owner, Metric::kExplosionSizes + 1, kBigSize);
  SetPixelSize(*this, size, size);
  DebrisDirections::Fill(owner);
  // One whole frame per update in 16.16, for both size classes.
  Shared().smallFrameStep = Shared().bigFrameStep = 65536;
}

Explosion::~Explosion() {
  for (SparkParticles*& emitter : sparks) {
    delete emitter;
    emitter = nullptr;
  }
  ReleaseSpriteSet(owner, smallSet);
  ReleaseSpriteSet(owner, bigSet);
}

// Stops at the first failure but keeps what is loaded. A further call carries on from there, since
// sets and emitters already present are not made again.
bool Explosion::LoadResources() {
  if (!owner) return false;
  if (!smallSet && !owner->LookUpSpriteSet(smallSet, "ExplosionSmall")) return false;
  if (!bigSet && !owner->LookUpSpriteSet(bigSet, "ExplosionBig")) return false;
  if (!smallSet || !bigSet) return false;
  for (SparkParticles*& emitter : sparks) {
    if (!emitter) emitter = new (std::nothrow) SparkParticles(owner);
    if (!emitter || !emitter->Init()) return false;
  }
  return true;
}

void Explosion::PlaySlot(int slot) {
  SoundManager* sound = owner ? owner->soundManager : nullptr;
  SoundList* list = owner ? owner->GetSoundList() : nullptr;
  if (!sound || !list) return;
  sound->PlayEffect(list->GetSoundId(slot), false);
}

void Explosion::StartAt(int x, int y, int newKind, bool playSound) {
  kind = static_cast<uint8_t>(newKind);
  int size = 0;
  if (kind == ExplosionSmall || kind == ExplosionSmallBlue) {
    size = MetricOf(owner, Metric::kExplosionSizes, kSmallSize);
  } else if (kind == ExplosionBig) {
    size = MetricOf(owner, Metric::kExplosionSizes + 1, kBigSize);
    // The counter and debrisCount are raised together, because Update lowers the counter only for
    // an explosion that has debris. One that finds the limit reached still plays, without debris
    // and uncounted.
    if (owner && owner->bigExplosionCount < kMaxDebrisExplosions) {
      ++owner->bigExplosionCount;
      debrisCount = kDebrisPieces;
      for (int i = 0; i < kDebrisPieces; ++i) {
        // All pieces start at the centre and take successive entries of the shared direction
        // table.
        debrisVelocity[i] = DebrisDirections::Next();
        debrisPosition[i] = {ToFixed(x), ToFixed(y)};
      }
    }
  } else {
    // An unknown kind is stored, but size, place and frame stay as they were and no sound plays.
    return;
  }
  SetPixelSize(*this, size, size);
  // Moves from the centre to the top-left corner: x 100 with a size of 90 gives 55.
  rect.x = ToFixed(WrapAdd(x, -size / 2));
  rect.y = ToFixed(WrapAdd(y, -size / 2));
  frame = 0;
  // The counters move only when a sound manager is there to hear them.
  if (!playSound || !owner || !owner->soundManager) return;
  ExplosionShared& shared = Shared();
  if (kind == ExplosionBig) {
    PlaySlot(kSoundBase + shared.bigSound);
    shared.bigSound = shared.bigSound == kBigSoundFirst ? kBigSoundLast : kBigSoundFirst;
  } else {
    PlaySlot(kSoundBase + shared.smallSound);
    // Small explosions play slots 20, 21, 22, 23 and then 20 again, whichever explosion asks.
    shared.smallSound = (shared.smallSound + 1) % kSmallSounds;
  }
}

void Explosion::LayBurntPatch() {
  // Set before anything can fail, so there is a single attempt per explosion, even when the level
  // is full or the patch cannot be made.
  burntPatchDone = 1;
  if (!owner || owner->burntGroundCount >= kMaxBurntPatches) return;
  WorldObject* patch = ObjectFactory(owner).Create(kBurntGroundTypeId);
  if (!patch) return;
  if (!patch->LoadResources()) {
    delete patch;
    return;
  }
  // Counted only once its resources are loaded; a patch deleted above must not take up room in the
  // limit.
  ++owner->burntGroundCount;
  FixedRect place = patch->rect;
  // Centres the patch on the explosion: widths of 90 and 40 pixels put it 45 - 20 = 25 pixels in
  // from the left edge.
  place.x = WrapAdd(rect.x, rect.w / 2 - patch->rect.w / 2);
  place.y = WrapAdd(rect.y, rect.h / 2 - patch->rect.h / 2);
  SetObjectRect(*patch, place);
  // Both rectangles are made equal, so the new patch does not appear to have moved from where it
  // was created.
  patch->previousRect = patch->rect;
  owner->levelObjects.Add(patch);
}

void Explosion::Update() {
  const bool small = kind == ExplosionSmall || kind == ExplosionSmallBlue;
  frame = WrapAdd(frame, small ? Shared().smallFrameStep : Shared().bigFrameStep);
  // Testing for at least frame 5, together with the flag, keeps the patch from being missed if a
  // frame step ever exceeds one.
  if ((frame >> 16) >= kBurnFrame && !burntPatchDone) LayBurntPatch();

  bool sparksAlive = false;
  for (int i = 0; i < debrisCount; ++i) {
    debrisPosition[i].x = WrapAdd(debrisPosition[i].x, debrisVelocity[i].x);
    debrisPosition[i].y = WrapAdd(debrisPosition[i].y, debrisVelocity[i].y);
    SparkParticles* emitter = sparks[i];
    if (!emitter) continue;
    // All pieces share this accumulator. With the default step and threshold both 65536, each
    // piece with an emitter passes the test on its own turn.
    emissionAccumulator += emissionStep;
    if (emissionAccumulator >= emissionThreshold && trailEmissions < kTrailSparks) {
      // The trail hops: 7 pixels above the flight line, up to 15, back to 8.
      int n = trailEmissions;
      int lift = (kTrailSparks - (n > 15 ? n - 15 : 15 - n)) >> 1;
      emitter->Emit(debrisPosition[i].x >> 16, (debrisPosition[i].y >> 16) - lift, kSparkSize,
                    kSparkValue);
      emissionAccumulator = 0;
      // Only the first piece advances the count, so the others read the number after it. At n = 29
      // the first piece leaves its 30th spark, and the rest then see 30 and leave none.
      if (i == 0) ++trailEmissions;
    }
    if (emitter->Update()) sparksAlive = true;
  }

  // Sparks may outlast the animation. The object then stays, with its place in the debris limit,
  // until the last one is gone.
  if ((frame >> 16) < kLastFrame || sparksAlive) return;
  if (owner) {
    if (debrisCount > 0) LowerCount(owner->bigExplosionCount);
    if (kind != ExplosionSmall) LowerCount(owner->explosionCount);
  }
  // Cleared after the test above has used it, so the debris counter cannot be lowered twice for
  // one explosion.
  debrisCount = 0;
  Kill();
}

void Explosion::Draw(Surface* surface, int cameraX, int cameraY) {
  if (frame < 0 || (frame >> 16) > kLastFrame) return;
  const int f = frame >> 16;
  if (kind == ExplosionSmall) {
    DrawSpriteFrame(surface, smallSet, f, cameraX, cameraY, 0);
  } else if (kind == ExplosionSmallBlue) {
    // The tinted drawing call takes a plain position, so the image is centred in the rectangle by
    // hand. The set or frame may be missing when loading failed.
    Surface* image = smallSet ? smallSet->Frame(f) : nullptr;
    if (surface && image) {
      int x = (rect.x >> 16) + ((rect.w >> 16) - image->Width()) / 2 - cameraX;
      int y = (rect.y >> 16) + ((rect.h >> 16) - image->Height()) / 2 - cameraY;
      image->DrawSubRectTinted(surface, 80, 80, 255, x, y, image->Width(), image->Height(), 0, 0,
                               -40);
    }
  } else {
    DrawSpriteFrame(surface, bigSet, f, cameraX, cameraY, 0);
  }
  for (int i = 0; i < debrisCount; ++i) {
    if (sparks[i]) sparks[i]->Draw(surface, cameraX, cameraY);
  }
}

bool Explosion::ReadState(File& file) {
  // Read into locals first, so a file that ends early leaves the kind and the patch flag
  // unchanged.
  uint8_t k = 0, done = 0;
  if (!WorldObject::ReadState(file) || file.ReadByte(&k) != 1 || file.ReadByte(&done) != 1) {
    return false;
  }
  kind = k;
  // Keeping this flag stops a restored explosion, which plays from frame 0 again, from laying a
  // second patch.
  burntPatchDone = done ? 1 : 0;
  frame = 0;
  return true;
}

// The order of base state, kind and flag must match ReadState. Writing stops at the first failure.
bool Explosion::WriteState(File& file) {
  return WorldObject::WriteState(file) && file.WriteByte(kind) == 1 &&
         file.WriteByte(burntPatchDone ? 1 : 0) == 1;
}
