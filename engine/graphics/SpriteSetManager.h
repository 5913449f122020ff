// The application's sprite sets, in the order the configuration declared them.
// Look-ups hash the name once and compare names, exactly, only on equal hashes.
#pragma once

#include "engine/base/PtrArray.h"

class AppServices;
class SpriteSet;

class SpriteSetManager {
 public:
  SpriteSetManager(AppServices* app, int growStep);
  virtual ~SpriteSetManager();
  SpriteSetManager(const SpriteSetManager&) = delete;
  SpriteSetManager& operator=(const SpriteSetManager&) = delete;

  // False for null or when the storage cannot grow; the set stays the caller's.
  bool Add(SpriteSet* set);
  // A new set of that kind with this manager's application, named and
  // appended; false (the set deleted) when it cannot be added.
  bool AddStrip(const char* name, const char* file, const char* afile, int n, int m,
                int removeRgbaIn3d, int force8888Texture);
  bool AddMulti(const char* name, const char* file, const char* afile, int n, int m,
                int removeRgbaIn3d, int force8888Texture);
  bool AddMultiOptional(const char* name, const char* file, const char* afile, int n, int m,
                        int removeRgbaIn3d, int force8888Texture);
  bool AddCommonAlpha(const char* name, const char* file, const char* afile, int n, int m,
                      int removeRgbaIn3d, int force8888Texture);

  int Count() const { return sets_.Count(); }
  SpriteSet* At(int index) const { return static_cast<SpriteSet*>(sets_.Get(index)); }
  SpriteSet* Last() const { return At(sets_.Count() - 1); }
  SpriteSet* Find(const char* name) const;
  bool AcquireByName(const char* name);
  int IndexOf(const char* name) const;

  void RemoveAt(int index);
  void Remove(SpriteSet* set);
  // Compares names only, without the hash.
  void RemoveByName(const char* name);
  // Sets without atlas data go first, so that each one still finds the
  // texture set it holds when it lets go of it.
  void Clear();

  AppServices* App() const { return app_; }

 private:
  bool AddConfigured(int kind, const char* name, const char* file, const char* afile, int n, int m,
                     int removeRgbaIn3d, int force8888Texture);

  AppServices* app_;
  PtrArray sets_;
};
