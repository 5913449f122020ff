#include "engine/graphics/RotatedLanes.h"

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <new>

#include "engine/graphics/Surface.h"

uint64_t* RotatedTexelBuffer(size_t count) {
  thread_local std::unique_ptr<uint64_t[]> buffer;
  thread_local size_t capacity = 0;
  if (capacity < count) {
    buffer.reset(new (std::nothrow) uint64_t[count]);
    capacity = buffer ? count : 0;
  }
  return buffer.get();
}

// The source points are linear in column and row, so the four corners of the
// box bound them all.
bool RotatedFitsInLanes(const RotatedPlan& p) {
  if (p.width + 2 > 32767 || p.height + 1 > 32767) return false;
  constexpr int64_t kLimit = int64_t{1} << 30;
  const int64_t cols = p.lastCol - p.firstCol, rows = p.lastRow - p.firstRow;
  if (p.du * 16 >= kLimit || p.du * 16 <= -kLimit || p.dv * 16 >= kLimit || p.dv * 16 <= -kLimit) {
    return false;
  }
  for (int64_t i : {int64_t{0}, cols}) {
    for (int64_t j : {int64_t{0}, rows}) {
      const int64_t u = p.u + i * p.du + j * p.duRow, v = p.v + i * p.dv + j * p.dvRow;
      if (u >= kLimit || u <= -kLimit || v >= kLimit || v <= -kLimit) return false;
    }
  }
  return true;
}

RotatedTexelSource::RotatedTexelSource(const RotatedPlan& p, Build build) {
  const size_t count = static_cast<size_t>(RotatedTexelCount(p));
  const Surface* s = p.source;
  // A plan made from this surface's planes as they still are, drawn into
  // another picture.
  const bool ownPlanes = s && s->TracksChanges() && p.pixels != p.dst &&
                         s->View().pixels == reinterpret_cast<const uint8_t*>(p.pixels);
  RotatedTexelCache* cache = ownPlanes ? s->RotatedTexels() : nullptr;
  if (cache && !cache->inUse.exchange(true, std::memory_order_acquire)) {
    held_ = cache;
    const uint64_t generation = s->Generation();
    if (!cache->built || cache->generation != generation || cache->pixels != p.pixels ||
        cache->alpha != p.alpha || cache->width != p.width || cache->height != p.height) {
      cache->built = false;
      if (cache->capacity < count) {
        cache->texels.reset(new (std::nothrow) uint64_t[count]);
        cache->capacity = cache->texels ? count : 0;
      }
      if (cache->texels) {
        build(p, cache->texels.get());
        cache->built = true;
        cache->generation = generation;
        cache->pixels = p.pixels;
        cache->alpha = p.alpha;
        cache->width = p.width;
        cache->height = p.height;
      }
    }
    if (cache->built) {
      texels_ = cache->texels.get();
      return;
    }
  }
  uint64_t* buffer = RotatedTexelBuffer(count);
  if (buffer) build(p, buffer);
  texels_ = buffer;
}

RotatedTexelSource::~RotatedTexelSource() {
  if (held_) held_->inUse.store(false, std::memory_order_release);
}

RotatedSpans::RotatedSpans(const RotatedPlan& p)
    : plan(p),
      inverseDu(p.du != 0 ? 1.0 / static_cast<double>(p.du) : 0.0),
      inverseDv(p.dv != 0 ? 1.0 / static_cast<double>(p.dv) : 0.0) {}
