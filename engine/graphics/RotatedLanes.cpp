/*
 * Prepares a rotated draw for the vector walks: tests that its source points fit 32-bit lanes,
 * supplies the texel copy and bounds the columns of a row worth walking. The texel source tries to
 * claim the copy kept with the surface through an atomic flag and otherwise fills a buffer
 * belonging to the thread. The fit test must pass before lanes are used, and the texel source must
 * outlive the reads of its texels, because its destructor gives up the claim.
 */
#include "engine/graphics/RotatedLanes.h"

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <new>

#include "engine/graphics/Surface.h"

namespace {

RotatedContent FindContent(const RotatedPlan& p) {
  RotatedContent c;
  if (!p.alpha) {
    c.right = p.width - 1;
    c.bottom = p.height - 1;
    return c;
  }
  c.left = p.width;
  for (int y = 0; y < p.height; ++y) {
    const uint8_t* row = p.alpha + static_cast<long>(y) * p.width;
    int x = 0;
    while (x < p.width && row[x] == 0) ++x;
    if (x == p.width) continue;
    // This scan needs no lower bound, since the forward scan has already found a nonzero byte in
    // the row.
    int end = p.width - 1;
    while (row[end] == 0) --end;
    if (c.right < c.left) c.top = y;  // first row with content
    c.bottom = y;
    c.left = std::min(c.left, x);
    c.right = std::max(c.right, end);
  }
  if (c.right < 0) c = RotatedContent{};
  return c;
}

}  // namespace

// Growing drops the old contents, so a larger request invalidates the pointer an earlier call on
// this thread returned. A failed allocation sets capacity to 0, so the next call tries again.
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
  // A corner below 2^30 plus sixteen steps totalling less than 2^30 stays under 2^31, so lanes
  // past a row's end do not overflow.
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
  // Acquire pairs with the release in the destructor, so this thread sees what the last holder
  // wrote. A busy copy is not waited for.
  if (cache && !cache->inUse.exchange(true, std::memory_order_acquire)) {
    held_ = cache;
    const uint64_t generation = s->Generation();
    if (!cache->built || cache->generation != generation || cache->pixels != p.pixels ||
        cache->alpha != p.alpha || cache->width != p.width || cache->height != p.height) {
      // Cleared before the buffer is touched, so a failed allocation cannot leave the old key
      // matching missing texels.
      cache->built = false;
      if (cache->capacity < count) {
        cache->texels.reset(new (std::nothrow) uint64_t[count]);
        cache->capacity = cache->texels ? count : 0;
      }
      if (cache->texels) {
        build(p, cache->texels.get());
        cache->content = FindContent(p);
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
      content_ = &cache->content;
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

RotatedSpans::RotatedSpans(const RotatedPlan& p, const RotatedContent* content)
    : plan(p),
      inverseDu(p.du != 0 ? 1.0 / static_cast<double>(p.du) : 0.0),
      inverseDv(p.dv != 0 ? 1.0 / static_cast<double>(p.dv) : 0.0),
      uLow(-65536),
      uHigh(int64_t{p.width} * 65536 - 1),
      vLow(-65536),
      vHigh(int64_t{p.height} * 65536 - 1) {
  if (!content || !p.alpha) return;
  if (content->right < content->left) {
    uHigh = uLow - 1;  // nothing can draw
    return;
  }
  // A sample's taps are columns ix and ix + 1 (held to the source), so they
  // are all outside the content unless left - 1 <= ix <= right; rows alike.
  uLow = std::max(uLow, int64_t{content->left - 1} * 65536);
  // Content in columns 10 to 20 allows ix 9 to 20, so u runs from 589824 to 21 * 65536 - 1 =
  // 1376255.
  uHigh = std::min(uHigh, int64_t{content->right + 1} * 65536 - 1);
  vLow = std::max(vLow, int64_t{content->top - 1} * 65536);
  vHigh = std::min(vHigh, int64_t{content->bottom + 1} * 65536 - 1);
}
