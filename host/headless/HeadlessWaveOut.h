// The headless wave-out device: buffers wait in a queue until the host plays
// them (HeadlessHost::PlayAudioFrames or the clock in auto-play).
#pragma once

#include <cstdint>
#include <deque>
#include <mutex>
#include <vector>

#include "host/headless/HeadlessHost.h"
#include "host/headless/SampleRing.h"
#include "host/host.h"

namespace host {

class HeadlessWaveOut : public WaveOut {
 public:
  HeadlessWaveOut(HeadlessHost& host, const WaveOutFormat& format, WaveDoneCallback done,
                  void* context);
  ~HeadlessWaveOut() override;

  bool Write(WaveBuffer* buffer) override;
  void Pause() override;
  void Restart() override;
  void Reset() override;

  // Plays up to frames sample frames into capture on the calling thread,
  // calling the done callback for each finished buffer (without the lock).
  size_t Play(size_t frames, SampleRing& capture, std::mutex& captureMutex);
  // Frames that ms of virtual time amount to, keeping the remainder.
  size_t FramesForMs(uint32_t ms);

  size_t Queued() const;
  bool Paused() const;
  const WaveOutFormat& Format() const { return format_; }
  void Detach();

 private:
  struct Pending {
    WaveBuffer* buffer;
    uint32_t offset;
  };
  // The next bytes of the head buffer into the capture, 8-bit as 16-bit.
  void Capture(const Pending& head, uint32_t bytes, SampleRing& capture) const;
  HeadlessHost* host_;
  WaveOutFormat format_;
  WaveDoneCallback done_;
  void* context_;
  uint32_t frameBytes_;
  mutable std::mutex mutex_;
  std::deque<Pending> queue_;
  bool paused_ = false;
  uint64_t msRemainder_ = 0;
};

}  // namespace host
