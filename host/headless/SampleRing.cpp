/*
 * Keeps samples in a vector that grows up to the limit and is then overwritten in place. Below the
 * limit oldest_ stays 0, which both filling and reading back rely on.
 */
#include "host/headless/SampleRing.h"

#include <algorithm>
#include <cstring>

namespace host {

void SampleRing::SetLimit(size_t limit) {
  // Unrolled first, since a wrapped order would not hold under another limit.
  std::vector<int16_t> kept = Samples();
  if (kept.size() > limit) kept.erase(kept.begin(), kept.end() - static_cast<ptrdiff_t>(limit));
  data_ = std::move(kept);
  data_.shrink_to_fit();
  oldest_ = 0;
  limit_ = limit;
}

void SampleRing::Append(const int16_t* samples, size_t count) {
  if (limit_ == 0 || count == 0) return;
  // Nothing older can survive, so the content is replaced whole.
  if (count >= limit_) {
    data_.assign(samples + (count - limit_), samples + count);
    oldest_ = 0;
    return;
  }
  if (data_.size() < limit_) {
    // Still filling: nothing has wrapped, the oldest sample is at 0.
    size_t fill = std::min(limit_ - data_.size(), count);
    data_.insert(data_.end(), samples, samples + fill);
    samples += fill;
    count -= fill;
  }
  while (count > 0) {
    // Copies up to the end, then wraps: with limit 5 and oldest_ 3, four samples go to 3, 4, 0, 1
    // and oldest_ becomes 2.
    size_t chunk = std::min(count, limit_ - oldest_);
    std::memcpy(data_.data() + oldest_, samples, chunk * sizeof(int16_t));
    oldest_ = (oldest_ + chunk) % limit_;
    samples += chunk;
    count -= chunk;
  }
}

void SampleRing::Clear() {
  data_.clear();
  oldest_ = 0;
}

std::vector<int16_t> SampleRing::Samples() const {
  std::vector<int16_t> ordered;
  ordered.reserve(data_.size());
  ordered.insert(ordered.end(), data_.begin() + static_cast<ptrdiff_t>(oldest_), data_.end());
  ordered.insert(ordered.end(), data_.begin(), data_.begin() + static_cast<ptrdiff_t>(oldest_));
  return ordered;
}

}  // namespace host
