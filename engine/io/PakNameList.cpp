/*
 * Stores the archive's name records in one EngineAlloc block that grows by a settable step.
 */
#include "engine/io/PakNameList.h"

#include <cstring>

#include "engine/base/EngineAlloc.h"

PakNameList::~PakNameList() { EngineFree(records_); }

bool PakNameList::Append(const PakEntry& entry) {
  if (count_ == capacity_) {
    int32_t capacity = capacity_ + growthStep_;
    auto* records =
        static_cast<PakEntry*>(EngineAlloc(sizeof(PakEntry) * static_cast<size_t>(capacity)));
    if (!records) return false;
    if (count_ > 0) std::memcpy(records, records_, sizeof(PakEntry) * static_cast<size_t>(count_));
    // Released only after the copy, so a failed allocation above leaves the list as it was.
    EngineFree(records_);
    records_ = records;
    capacity_ = capacity;
  }
  records_[count_++] = entry;
  return true;
}
