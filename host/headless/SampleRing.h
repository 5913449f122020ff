// The most recent samples up to a limit, oldest first: what the headless
// wave-out captures, bounded so that a run of any length stays the same size.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace host {

class SampleRing {
 public:
  explicit SampleRing(size_t limit = 0) : limit_(limit) {}

  // Keeps the newest samples that fit; a limit of 0 keeps nothing.
  void SetLimit(size_t limit);
  size_t Limit() const { return limit_; }
  void Append(const int16_t* samples, size_t count);
  void Clear();
  size_t Size() const { return data_.size(); }
  // Oldest first.
  std::vector<int16_t> Samples() const;

 private:
  std::vector<int16_t> data_;
  size_t oldest_ = 0;  // where the oldest sample is once data_ is full
  size_t limit_;
};

}  // namespace host
