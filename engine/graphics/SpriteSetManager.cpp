/*
 * Builds, finds and destroys the sprite sets held in one pointer list. The four typed add calls
 * share AddConfigured, which allocates a set, configures it for its kind, names it and hands it to
 * Add; from then on the list owns it. Look-ups by name run through IndexOf, except in
 * RemoveByName, which does its own scan. Single removals meet in RemoveAt, while Clear empties the
 * list in two passes ordered by atlas data.
 */
#include "engine/graphics/SpriteSetManager.h"

#include <cstring>
#include <new>

#include "engine/graphics/SpriteSet.h"

namespace {

bool SameName(const String& name, const char* text) {
  // An unnamed set matches only the empty text.
  if (name.IsEmpty()) return text[0] == '\0';
  return std::strcmp(name.CStr(), text) == 0;
}

}  // namespace

SpriteSetManager::SpriteSetManager(AppServices* app, int growStep) : app_(app), sets_(growStep) {}

SpriteSetManager::~SpriteSetManager() { Clear(); }

bool SpriteSetManager::Add(SpriteSet* set) { return set && sets_.Append(set); }

bool SpriteSetManager::AddConfigured(int kind, const char* name, const char* file,
                                     const char* afile, int n, int m, int removeRgbaIn3d,
                                     int force8888Texture) {
  auto* set = new (std::nothrow) SpriteSet;
  if (!set) return false;
  switch (kind) {
    case SpriteKindMulti:
      set->ConfigureMulti(app_, file, afile, n, m);
      break;
    case SpriteKindMultiOptional:
      set->ConfigureMultiOptional(app_, file, afile, n, m);
      break;
    case SpriteKindCommonAlpha:
      set->ConfigureCommonAlpha(app_, file, afile, n, m);
      break;
    // SpriteKindStrip and unknown kinds both end here.
    default:
      set->ConfigureStrip(app_, file, afile, n, m);
      break;
  }
  set->SetName(name);
  // The two flags are only ever raised; a zero argument leaves the value the new set already has.
  if (removeRgbaIn3d) set->removeRgbaIn3d = 1;
  if (force8888Texture) set->force8888Texture = 1;
  // A failed Add leaves the set with this method, so it has to be destroyed here.
  if (!Add(set)) {
    DestroySpriteSet(&set);
    return false;
  }
  return true;
}

bool SpriteSetManager::AddStrip(const char* name, const char* file, const char* afile, int n, int m,
                                int removeRgbaIn3d, int force8888Texture) {
  return AddConfigured(SpriteKindStrip, name, file, afile, n, m, removeRgbaIn3d, force8888Texture);
}

bool SpriteSetManager::AddMulti(const char* name, const char* file, const char* afile, int n, int m,
                                int removeRgbaIn3d, int force8888Texture) {
  return AddConfigured(SpriteKindMulti, name, file, afile, n, m, removeRgbaIn3d, force8888Texture);
}

bool SpriteSetManager::AddMultiOptional(const char* name, const char* file, const char* afile,
                                        int n, int m, int removeRgbaIn3d, int force8888Texture) {
  return AddConfigured(SpriteKindMultiOptional, name, file, afile, n, m, removeRgbaIn3d,
                       force8888Texture);
}

bool SpriteSetManager::AddCommonAlpha(const char* name, const char* file, const char* afile, int n,
                                      int m, int removeRgbaIn3d, int force8888Texture) {
  return AddConfigured(SpriteKindCommonAlpha, name, file, afile, n, m, removeRgbaIn3d,
                       force8888Texture);
}

// The first of several equal names wins. Null entries are skipped, which matters while Clear is
// running and leaves emptied slots behind.
int SpriteSetManager::IndexOf(const char* name) const {
  if (!name) return -1;
  const int hash = NameHash(name);
  for (int i = 0; i < sets_.Count(); ++i) {
    SpriteSet* set = At(i);
    if (set && set->nameHash == hash && SameName(set->name, name)) return i;
  }
  return -1;
}

SpriteSet* SpriteSetManager::Find(const char* name) const { return At(IndexOf(name)); }

bool SpriteSetManager::AcquireByName(const char* name) {
  SpriteSet* set = Find(name);
  return set && set->Acquire();
}

void SpriteSetManager::RemoveAt(int index) {
  if (index < 0 || index >= sets_.Count()) return;
  // Out of the list before it goes: its destructor may look the list up.
  SpriteSet* set = At(index);
  sets_.RemoveAt(index);
  // The count has already dropped, so this is the slot the last entry used to occupy: removing one
  // of four sets clears slot 3, leaving no stale pointer there.
  sets_.Data()[sets_.Count()] = nullptr;
  DestroySpriteSet(&set);
}

void SpriteSetManager::Remove(SpriteSet* set) {
  if (set) RemoveAt(sets_.IndexOf(set));
}

void SpriteSetManager::RemoveByName(const char* name) {
  if (!name) return;
  for (int i = 0; i < sets_.Count(); ++i) {
    SpriteSet* set = At(i);
    if (set && SameName(set->name, name)) {
      RemoveAt(i);
      return;
    }
  }
}

void SpriteSetManager::Clear() {
  for (int pass = 0; pass < 2; ++pass) {
    const bool withAtlasData = pass == 1;
    for (int i = sets_.Count() - 1; i >= 0; --i) {
      SpriteSet* set = At(i);
      if (set && (set->hasAtlasData != 0) == withAtlasData) {
        // The slot is emptied, not removed, so the remaining indices hold and a look-up made
        // during the destruction skips this set.
        sets_.Set(i, nullptr);
        DestroySpriteSet(&set);
      }
    }
  }
  sets_.Clear();
}
