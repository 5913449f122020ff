/*
 * Keeps pointers or 32-bit integers in one contiguous block that is replaced by a larger one when
 * full. Append and Push grow in the same order: check the size, obtain the new block, copy, and
 * only then free the old block and change the fields. That order is what lets a failed growth
 * return without undoing anything.
 */
#include "engine/base/PtrArray.h"

#include <climits>
#include <cstring>

#include "engine/base/EngineAlloc.h"

namespace {

// Blocks are limited to what a 32-bit int can count in bytes, as on the
// device; a larger request fails like an exhausted heap instead of wrapping.
bool GrownCapacity(int capacity, int step, size_t elementSize, int& grown) {
  // Subtracting keeps the check itself from overflowing, which capacity + step could do.
  if (step > INT_MAX - capacity) return false;
  grown = capacity + step;
  // With 8-byte pointers the limit is 2147483647 / 8 = 268435455 entries.
  return static_cast<size_t>(grown) <= static_cast<size_t>(INT_MAX) / elementSize;
}

}  // namespace

PtrArray::PtrArray(int step) : growthStep(step < 1 ? 1 : step) {}

// Frees the block only; the items pointed to are untouched. OwningPtrArray deletes its elements in
// its own destructor, which runs before this one.
PtrArray::~PtrArray() { Clear(); }

void PtrArray::SetGrowthStep(int step) { growthStep = step < 1 ? 1 : step; }

bool PtrArray::Append(void* item) {
  // A count without storage breaks the invariant, and the copy below would read from null.
  if (!data && count > 0) return false;
  if (count >= capacity) {
    int grown = 0;
    if (!GrownCapacity(capacity, growthStep, sizeof(void*), grown)) return false;
    auto* block = static_cast<void**>(EngineAlloc(static_cast<size_t>(grown) * sizeof(void*)));
    if (!block) return false;
    if (count > 0) std::memcpy(block, data, static_cast<size_t>(count) * sizeof(void*));
    EngineFree(data);
    data = block;
    capacity = grown;
  }
  data[count++] = item;
  return true;
}

void PtrArray::RemoveAt(int index) {
  if (index < 0 || index >= count) return;
  // Removing index 1 of 4 moves two pointers; removing the last moves none. The capacity is kept
  // for later appends.
  std::memmove(data + index, data + index + 1,
               static_cast<size_t>(count - index - 1) * sizeof(void*));
  --count;
}

void PtrArray::Clear() {
  // EngineFree accepts null, so clearing twice is harmless, as when DeleteAll is followed by the
  // base destructor.
  EngineFree(data);
  data = nullptr;
  count = 0;
  capacity = 0;
}

void* PtrArray::Get(int index) const {
  if (index < 0 || index >= count) return nullptr;
  return data[index];
}

void PtrArray::Set(int index, void* item) {
  if (index >= 0 && index < count) data[index] = item;
}

int PtrArray::IndexOf(const void* item) const {
  // Compares addresses, not contents; with duplicates the lowest index wins.
  for (int i = 0; i < count; ++i) {
    if (data[i] == item) return i;
  }
  return -1;
}

IntArray::IntArray(int step) : growthStep(step < 1 ? 1 : step) {}

IntArray::~IntArray() { Clear(); }

void IntArray::SetGrowthStep(int step) { growthStep = step < 1 ? 1 : step; }

bool IntArray::Push(int32_t value) {
  if (!data && count > 0) return false;
  if (count >= capacity) {
    int grown = 0;
    if (!GrownCapacity(capacity, growthStep, sizeof(int32_t), grown)) return false;
    auto* block = static_cast<int32_t*>(EngineAlloc(static_cast<size_t>(grown) * sizeof(int32_t)));
    if (!block) return false;
    if (count > 0) std::memcpy(block, data, static_cast<size_t>(count) * sizeof(int32_t));
    EngineFree(data);
    data = block;
    capacity = grown;
  }
  data[count++] = value;
  return true;
}

void IntArray::Clear() {
  EngineFree(data);
  data = nullptr;
  count = 0;
  capacity = 0;
}

int32_t IntArray::Get(int index) const {
  if (index < 0 || index >= count) return 0;
  return data[index];
}

void IntArray::Set(int index, int32_t value) {
  if (index >= 0 && index < count) data[index] = value;
}
