/*
 * Setters and play state of the device's channels, each run under the channel's lock when it has
 * one. Volume and pitch go through ApplyVolume and ApplyPitch, which take no lock and count on the
 * caller holding it. MusicChannel calls the base setters with the lock already taken, which works
 * because the mutex is recursive.
 */
#include <algorithm>
#include <cstdint>
#include <mutex>

#include "engine/sound/SoundDevice.h"

namespace {

// Takes the device lock when the channel belongs to a device.
class ChannelGuard {
 public:
  explicit ChannelGuard(std::recursive_mutex* lock) : lock_(lock) {
    if (lock_) lock_->lock();
  }
  ~ChannelGuard() {
    if (lock_) lock_->unlock();
  }
  ChannelGuard(const ChannelGuard&) = delete;
  ChannelGuard& operator=(const ChannelGuard&) = delete;

 private:
  std::recursive_mutex* lock_;
};

}  // namespace

// A channel without a master counts as 64, full level. Both factors are in 64ths: volume 32 under
// master 48 gives 32 * 48 >> 6 = 24.
void ChannelBase::ApplyVolume(int32_t volume) {
  volume_ = std::clamp(volume, 0, 64);
  int32_t master = master_ ? *master_ : 64;
  effectiveVolume_ = (volume_ * master) >> 6;
}

void ChannelBase::ApplyPitch(int32_t pitch) {
  pitch_ = pitch;
  int64_t base = baseRate_;
  int64_t p = pitch;
  int64_t rate;
  // 128 is neutral. Above it the rate is base * pitch / 128, below it base * 128 / (256 - pitch):
  // with a base of 22050, pitch 256 gives 44100 and pitch 0 gives 11025. The divisor stays above
  // 65536, so it cannot be zero.
  if (p > 128) {
    rate = (base * (p * 512)) >> 16;
  } else if (p == 128) {
    rate = base;
  } else {
    rate = (base << 16) / (131072 - p * 512);
  }
  playbackRate_ = static_cast<int32_t>(std::clamp<int64_t>(rate, 0, INT32_MAX));
  rateChanged_ = true;
}

void ChannelBase::SetVolume(int32_t volume) {
  ChannelGuard guard(lock_);
  ApplyVolume(volume);
}

void ChannelBase::SetPan(int32_t pan) {
  ChannelGuard guard(lock_);
  pan_ = std::clamp(pan, 0, 255);
}

void ChannelBase::Start() {
  ChannelGuard guard(lock_);
  stopped_ = false;
  paused_ = false;
}

// Clears the pause as well, and Resume ignores a stopped channel, so it takes Start to get it
// going again.
void ChannelBase::Stop() {
  ChannelGuard guard(lock_);
  stopped_ = true;
  paused_ = false;
}

void ChannelBase::Pause() {
  ChannelGuard guard(lock_);
  if (!stopped_) paused_ = true;
}

void ChannelBase::Resume() {
  ChannelGuard guard(lock_);
  if (!stopped_) paused_ = false;
}

bool ChannelBase::IsPlaying() const {
  ChannelGuard guard(lock_);
  return !paused_ && !stopped_;
}

void ChannelBase::SetFrequency(int32_t rate) {
  ChannelGuard guard(lock_);
  playbackRate_ = rate;
  rateChanged_ = true;
}

void ChannelBase::SetPitch(int32_t pitch) {
  ChannelGuard guard(lock_);
  ApplyPitch(pitch);
}

void MusicChannel::SetVolume(int32_t volume) {
  ChannelGuard guard(lock_);
  // The base call comes first: the loop scales by the effectiveVolume_ it has just computed.
  ChannelBase::SetVolume(volume);
  for (SubVoice& voice : subVoices) {
    voice.effectiveVolume = (voice.volume * effectiveVolume_) >> 6;
  }
}

void MusicChannel::SetPan(int32_t pan) {
  ChannelGuard guard(lock_);
  ChannelBase::SetPan(pan);
  // b runs from 0 to 63 and the two gains always add up to 256: pan 128 gives b = 31, so 95 and
  // 161.
  int32_t b = (255 - pan_) >> 2;
  for (auto& pair : gains) {
    pair[0] = b + 64;
    pair[1] = 192 - b;
  }
}
