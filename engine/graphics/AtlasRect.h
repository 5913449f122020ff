// Named rectangles of an atlas picture, as an atlas data file lists them.
#pragma once

#include "engine/base/PtrArray.h"
#include "engine/base/String.h"

struct AtlasRect {
  AtlasRect() = default;

  String name;
  int x = 0;
  int y = 0;
  int w = 0;
  int h = 0;
  int nameHash = 0;  // NameHash of name
};

// Deletes the rectangle and clears the pointer.
void DestroyAtlasRect(AtlasRect** rect);

// The engine's pointer-list shape: storage, count, capacity, grow step.
using AtlasRectListBase = PtrArray;

// Owns its rectangles.
class AtlasRectList : public AtlasRectListBase {
 public:
  static constexpr int kDefaultGrowStep = 50;

  explicit AtlasRectList(int growStep = kDefaultGrowStep) : AtlasRectListBase(growStep) {}
  ~AtlasRectList() override { DeleteAll(); }

  // False for null or when the list cannot grow; the rectangle stays the caller's then.
  bool Append(AtlasRect* rect);
  // Destroys every rectangle and frees the storage.
  void DeleteAll();
  AtlasRect* At(int index) const { return static_cast<AtlasRect*>(Get(index)); }
};
