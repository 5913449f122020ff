/*
 * Keeps file names and sound ids in two arrays that share the slot number. Names come first,
 * through SetName or FillNames; LoadNext then takes a position among the named slots, from 0 to
 * CountNames() - 1, so that a caller can load one effect per step. GetSoundId turns a slot into
 * the id to play. The destructor unloads through the owner, which must therefore outlive the list.
 */
#include "game/core/SoundList.h"

#include "engine/framework/EngineApp.h"
#include "engine/sound/SoundManager.h"

namespace {

// The number fills the format: slot 21 with 1 becomes explosion01.ogg.
struct NamedSlot {
  int slot;
  const char* format;
  int number;
};

// Table order is the load order the start-up screen steps through.
constexpr NamedSlot kEffectNames[] = {
    {0, "base%02d.ogg", 0},       {10, "bonus%02d.ogg", 0},     {20, "explosion%02d.ogg", 0},
    {21, "explosion%02d.ogg", 1}, {22, "explosion%02d.ogg", 2}, {23, "explosion%02d.ogg", 3},
    {24, "explosion%02d.ogg", 4}, {25, "explosion%02d.ogg", 5}, {30, "goodtank%02d.ogg", 0},
    {31, "goodtank%02d.ogg", 1},  {40, "solver%02d.ogg", 0},    {41, "solver%02d.ogg", 1},
    {42, "solver%02d.ogg", 2},
};

// GetName returns a reference, so the empty result needs an object that outlives the call.
const String kNoName;

}  // namespace

SoundList::SoundList(EngineApp* owner) : owner_(owner) {
  // The array has no initialiser of its own, and UnloadAll would take leftover values for loaded
  // effects.
  for (int32_t& id : ids_) id = -1;
}

SoundList::~SoundList() { UnloadAll(); }

bool SoundList::SetName(int slot, const String& name) {
  if (slot < 0 || slot >= kSlotCount) return false;
  names_[slot] = name;
  nameCount_ = -1;
  return true;
}

bool SoundList::FillNames() {
  for (const NamedSlot& entry : kEffectNames) {
    String name;
    name.Format(entry.format, entry.number);
    if (!SetName(entry.slot, name)) return false;
  }
  return true;
}

int SoundList::CountNames() {
  if (nameCount_ < 0) {
    nameCount_ = 0;
    for (const String& name : names_) {
      if (!name.IsEmpty()) ++nameCount_;
    }
  }
  return nameCount_;
}

bool SoundList::LoadNext(int n) {
  if (n < 0) return false;
  int slot = 0;
  for (int seen = 0; slot < kSlotCount; ++slot) {
    if (names_[slot].IsEmpty()) continue;
    // Stops at the slot with n named ones before it: after FillNames, n = 2 passes slots 0 and 10
    // and stops at 20.
    if (seen++ == n) break;
  }
  if (slot == kSlotCount) return false;
  SoundManager* sound = owner_ ? owner_->soundManager : nullptr;
  if (!sound) return false;
  int id = sound->LoadOggEffect(owner_->GetSoundsFolder() + names_[slot]);
  if (id == -1) return false;
  ids_[slot] = id;
  return true;
}

int SoundList::GetSoundId(int slot) const {
  if (slot < 0 || slot >= kSlotCount) return -1;
  return ids_[slot];
}

void SoundList::UnloadAll() {
  SoundManager* sound = owner_ ? owner_->soundManager : nullptr;
  for (int32_t& id : ids_) {
    if (id != -1 && sound) sound->UnloadEffect(id);
    // Cleared even without a sound manager, so a second call finds nothing to unload.
    id = -1;
  }
}

const String& SoundList::GetName(int slot) const {
  return (slot < 0 || slot >= kSlotCount) ? kNoName : names_[slot];
}
