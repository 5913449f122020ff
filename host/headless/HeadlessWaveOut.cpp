/*
 * Simulates a wave-out device whose sound advances only when Play is called with a number of
 * frames. Write queues the caller's buffer pointer without copying the samples, and Play consumes
 * the queue from the front into a capture ring passed in by the caller. A buffer goes back through
 * the done callback, from Play once used up or from Reset straight away. One mutex guards the
 * queue, the pause flag and the millisecond remainder, and it is released around each callback.
 */
#include "host/headless/HeadlessWaveOut.h"

#include <algorithm>
#include <cstring>

namespace host {

HeadlessWaveOut::HeadlessWaveOut(HeadlessHost& host, const WaveOutFormat& format,
                                 WaveDoneCallback done, void* context)
    : host_(&host),
      format_(format),
      done_(done),
      context_(context),
      frameBytes_(static_cast<uint32_t>(format.channels * (format.bitsPerSample / 8))) {}

HeadlessWaveOut::~HeadlessWaveOut() {
  if (host_) host_->Unregister(this);
}

// After this the destructor no longer calls Unregister on the host.
void HeadlessWaveOut::Detach() { host_ = nullptr; }

bool HeadlessWaveOut::Write(WaveBuffer* buffer) {
  if (!buffer || (!buffer->data && buffer->bytes > 0)) return false;
  std::lock_guard<std::mutex> lock(mutex_);
  for (const Pending& q : queue_) {
    if (q.buffer == buffer) return false;  // still playing
  }
  queue_.push_back({buffer, 0});
  return true;
}

void HeadlessWaveOut::Pause() {
  std::lock_guard<std::mutex> lock(mutex_);
  paused_ = true;
}

void HeadlessWaveOut::Restart() {
  std::lock_guard<std::mutex> lock(mutex_);
  paused_ = false;
}

void HeadlessWaveOut::Reset() {
  std::deque<Pending> returned;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Emptying the queue first lets a callback call Write again; what it queues stays for later
    // playback.
    returned.swap(queue_);
  }
  for (const Pending& q : returned) {
    if (done_) done_(q.buffer, context_);
  }
}

size_t HeadlessWaveOut::Queued() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return queue_.size();
}

bool HeadlessWaveOut::Paused() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return paused_;
}

size_t HeadlessWaveOut::FramesForMs(uint32_t ms) {
  std::lock_guard<std::mutex> lock(mutex_);
  // Carries the fraction between calls: at 22050 Hz, 1 ms calls give 22 frames and leave 50, so
  // the twentieth gives 23.
  msRemainder_ += static_cast<uint64_t>(format_.rate) * ms;
  size_t frames = static_cast<size_t>(msRemainder_ / 1000);
  msRemainder_ %= 1000;
  return frames;
}

void HeadlessWaveOut::Capture(const Pending& head, uint32_t bytes, SampleRing& capture) const {
  if (format_.bitsPerSample == 16) {
    // The offset is a whole number of frames, hence of samples.
    capture.Append(head.buffer->data + head.offset / 2, bytes / 2);
    return;
  }
  const uint8_t* from = reinterpret_cast<const uint8_t*>(head.buffer->data) + head.offset;
  int16_t chunk[256];
  for (uint32_t at = 0; at < bytes;) {
    uint32_t n = std::min<uint32_t>(bytes - at, 256);
    for (uint32_t i = 0; i < n; ++i) {
      // Unsigned 8-bit silence is 128: 0 becomes -32768, 128 becomes 0 and 255 becomes 32512.
      chunk[i] = static_cast<int16_t>((static_cast<int>(from[at + i]) - 128) * 256);
    }
    capture.Append(chunk, n);
    at += n;
  }
}

size_t HeadlessWaveOut::Play(size_t frames, SampleRing& capture, std::mutex& captureMutex) {
  size_t played = 0;
  std::unique_lock<std::mutex> lock(mutex_);
  while (played < frames && !paused_ && !queue_.empty()) {
    Pending& head = queue_.front();
    uint32_t left = head.buffer->bytes - std::min(head.offset, head.buffer->bytes);
    uint32_t wanted = static_cast<uint32_t>(
        std::min<uint64_t>(static_cast<uint64_t>(frames - played) * frameBytes_, left));
    wanted -= wanted % frameBytes_;
    if (wanted == 0 && left >= frameBytes_) break;
    if (wanted > 0) {
      std::lock_guard<std::mutex> captureLock(captureMutex);
      if (capture.Limit() > 0) Capture(head, wanted, capture);
      head.offset += wanted;
      played += wanted / frameBytes_;
    }
    // With 4-byte frames, a 7-byte buffer plays one frame and comes back; an empty one comes back
    // without adding to played.
    if (head.buffer->bytes - std::min(head.offset, head.buffer->bytes) < frameBytes_) {
      // Finished (a trailing partial frame is never played).
      WaveBuffer* finished = head.buffer;
      // Popping before the callback lets it queue the same buffer again, which Write would
      // otherwise refuse.
      queue_.pop_front();
      lock.unlock();
      if (done_) done_(finished, context_);
      lock.lock();
    }
  }
  return played;
}

}  // namespace host
