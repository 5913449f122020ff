// The archive's look-up table: one record per directory entry, in directory
// order, so a record's position is the entry's index.
#pragma once

#include <cstdint>

struct PakEntry {
  const char* name = nullptr;  // inside the directory block, not terminated
  int32_t hash = 0;
  uint16_t length = 0;  // the full 16-bit name length of the directory
};

class PakNameList {
 public:
  PakNameList() = default;
  PakNameList(const PakNameList&) = delete;
  PakNameList& operator=(const PakNameList&) = delete;
  ~PakNameList();

  // Grows by the growth step when full; false when the storage cannot be had.
  bool Append(const PakEntry& entry);
  // Forgets the records but keeps the storage for the next open.
  void Empty() { count_ = 0; }
  void SetGrowthStep(int32_t step) { growthStep_ = step > 0 ? step : 1; }

  int32_t Count() const { return count_; }
  const PakEntry& operator[](int32_t index) const { return records_[index]; }

 private:
  PakEntry* records_ = nullptr;
  int32_t count_ = 0;
  int32_t capacity_ = 0;
  int32_t growthStep_ = 500;
};
