// The logical screen sizes an application offers, in the order added.
#pragma once

#include "engine/base/PtrArray.h"

struct DisplayModeSize {
  int width = 0;
  int height = 0;
};

class DisplayModeList {
 public:
  DisplayModeList() = default;
  DisplayModeList(const DisplayModeList&) = delete;
  DisplayModeList& operator=(const DisplayModeList&) = delete;
  virtual ~DisplayModeList() = default;

  // False when memory runs out; the list is then unchanged.
  bool Append(int width, int height);
  // Deletes every pair and frees the array.
  void Clear() { modes_.DeleteAll(); }

  int Count() const { return modes_.Count(); }
  // Null outside 0..Count()-1.
  const DisplayModeSize* At(int index) const { return modes_.Get(index); }

 private:
  OwningPtrArray<DisplayModeSize> modes_{1};
};
