// The sound-channel half of the mixer: every playing channel is summed into
// 32-bit accumulators a block at a time, then the sums are shifted by 6 and
// added to the output with saturation. Channels are independent, so summing
// one channel over a block gives the same values as summing every channel per
// output position.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "engine/sound/SoundDevice.h"

namespace {

constexpr uint32_t kBlockFrames = 256;

inline int32_t Saturate16(int32_t v) { return std::clamp(v, -32768, 32767); }

// Sample data point into the caller's WAV image, where a 16-bit value may sit
// at an odd address: it is read as two bytes, little-endian. On a
// little-endian host that is one unaligned load, which the vectoriser keeps.
inline int16_t Read16(const uint8_t* p) {
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
  int16_t value;
  std::memcpy(&value, p, sizeof value);
  return value;
#else
  return static_cast<int16_t>(p[0] | (p[1] << 8));
#endif
}

template <bool kEightBit>
inline int32_t SampleAt(const void* data, uint32_t index) {
  const uint8_t* bytes = static_cast<const uint8_t*>(data);
  if (kEightBit) return (static_cast<int32_t>(bytes[index]) - 128) * 256;
  return Read16(bytes + 2 * static_cast<size_t>(index));
}

// Adds run source samples from first on, one per output value.
template <bool kEightBit, bool kStereo>
void AddRun(const void* data, uint32_t first, int32_t leftGain, int32_t rightGain,
            int32_t* __restrict left, int32_t* __restrict right, uint32_t run) {
  const uint8_t* __restrict src =
      static_cast<const uint8_t*>(data) + static_cast<size_t>(first) * (kEightBit ? 1 : 2);
  // Gains are at most 128 and samples 16-bit: 16 x 16 -> 32-bit products,
  // which SSE2 multiplies eight at a time.
  const int16_t lg = static_cast<int16_t>(leftGain);
  const int16_t rg = static_cast<int16_t>(rightGain);
  for (size_t k = 0; k < run; ++k) {
    int16_t s = kEightBit ? static_cast<int16_t>((src[k] - 128) * 256) : Read16(src + 2 * k);
    left[k] += static_cast<int32_t>(s) * lg;
    if (kStereo) right[k] += static_cast<int32_t>(s) * rg;
  }
}

// Adds frames of one channel; answers false when the channel reached its end.
template <bool kEightBit, bool kStereo>
bool AddChannel(const void* data, uint32_t& position, uint32_t step, uint32_t end, bool loop,
                int32_t leftGain, int32_t rightGain, int32_t* left, int32_t* right,
                uint32_t frames) {
  uint32_t pos = position;
  uint32_t i = 0;
  while (i < frames) {
    if (loop && pos >= end) pos -= end;
    if (pos >= end) {
      position = pos;
      return false;
    }
    // Frames until the position passes the end: no end test inside the run.
    uint32_t run = frames - i;
    if (step > 0) {
      uint64_t toEnd = (static_cast<uint64_t>(end - pos) + step - 1) / step;
      if (toEnd < run) run = static_cast<uint32_t>(toEnd);
    }
    int32_t* l = left + i;
    int32_t* r = right + i;
    if (step == 256) {
      // One source sample per output value, the common case: a plain run
      // the compiler vectorises.
      AddRun<kEightBit, kStereo>(data, pos >> 8, leftGain, rightGain, l, r, run);
      pos += run * 256;
      i += run;
      continue;
    }
    uint32_t k = 0;
    // Four independent loads per round keep the resampling loop busy.
    for (; k + 4 <= run; k += 4) {
      int32_t s0 = SampleAt<kEightBit>(data, pos >> 8);
      int32_t s1 = SampleAt<kEightBit>(data, (pos + step) >> 8);
      int32_t s2 = SampleAt<kEightBit>(data, (pos + 2 * step) >> 8);
      int32_t s3 = SampleAt<kEightBit>(data, (pos + 3 * step) >> 8);
      l[k] += s0 * leftGain;
      l[k + 1] += s1 * leftGain;
      l[k + 2] += s2 * leftGain;
      l[k + 3] += s3 * leftGain;
      if (kStereo) {
        r[k] += s0 * rightGain;
        r[k + 1] += s1 * rightGain;
        r[k + 2] += s2 * rightGain;
        r[k + 3] += s3 * rightGain;
      }
      pos += 4 * step;
    }
    for (; k < run; ++k) {
      int32_t s = SampleAt<kEightBit>(data, pos >> 8);
      l[k] += s * leftGain;
      if (kStereo) r[k] += s * rightGain;
      pos += step;
    }
    i += run;
  }
  position = pos;
  return true;
}

template <bool kStereo>
bool AddAnyChannel(bool eightBit, const void* data, uint32_t& position, uint32_t step,
                   uint32_t end, bool loop, int32_t leftGain, int32_t rightGain, int32_t* left,
                   int32_t* right, uint32_t frames) {
  if (eightBit) {
    return AddChannel<true, kStereo>(data, position, step, end, loop, leftGain, rightGain, left,
                                     right, frames);
  }
  return AddChannel<false, kStereo>(data, position, step, end, loop, leftGain, rightGain, left,
                                    right, frames);
}

}  // namespace

bool SoundDevice::SumChannels(int32_t* left, int32_t* right, uint32_t frames) {
  bool any = false;
  for (int32_t c = 0; c < soundChannelCount_; ++c) {
    SoundChannel& a = soundChannels_[c];
    if (a.stopped_ || a.paused_) continue;
    any = true;
    if (a.rateChanged_) {
      uint64_t rate = static_cast<uint32_t>(a.playbackRate_);
      a.step_ = static_cast<uint32_t>((rate << 16) / (static_cast<uint64_t>(rate_) << 8));
      a.rateChanged_ = false;
    }
    int32_t e = a.effectiveVolume_;
    bool more;
    if (!stereo_) {
      more = AddAnyChannel<false>(a.eightBit_, a.data_, a.position_, a.step_, a.end_, a.loop_, e,
                                  0, left, right, frames);
    } else {
      int32_t l = e;
      int32_t r = e;
      if (a.pan_ != 128) {
        r = (a.pan_ * 2 * e) >> 8;
        l = 2 * e - r;
      }
      more = AddAnyChannel<true>(a.eightBit_, a.data_, a.position_, a.step_, a.end_, a.loop_, l, r,
                                 left, right, frames);
    }
    if (!more) {
      a.stopped_ = true;
      a.paused_ = false;
    }
  }
  return any;
}

void SoundDevice::MixChannels16(int16_t* out, uint32_t count) {
  uint32_t perFrame = stereo_ ? 2 : 1;
  uint32_t frames = count / perFrame;
  int32_t left[kBlockFrames];
  int32_t right[kBlockFrames];
  for (uint32_t start = 0; start < frames; start += kBlockFrames) {
    uint32_t n = std::min(kBlockFrames, frames - start);
    std::memset(left, 0, n * sizeof(int32_t));
    if (stereo_) std::memset(right, 0, n * sizeof(int32_t));
    if (!SumChannels(left, right, n)) continue;
    int16_t* o = out + start * perFrame;
    if (!stereo_) {
      for (uint32_t i = 0; i < n; ++i) o[i] = static_cast<int16_t>(Saturate16(o[i] + (left[i] >> 6)));
    } else {
      for (uint32_t i = 0; i < n; ++i) {
        o[2 * i] = static_cast<int16_t>(Saturate16(o[2 * i] + (left[i] >> 6)));
        o[2 * i + 1] = static_cast<int16_t>(Saturate16(o[2 * i + 1] + (right[i] >> 6)));
      }
    }
  }
}

void SoundDevice::MixChannels8(uint8_t* out, uint32_t count) {
  uint32_t perFrame = stereo_ ? 2 : 1;
  uint32_t frames = count / perFrame;
  int32_t left[kBlockFrames];
  int32_t right[kBlockFrames];
  auto add = [](uint8_t& byte, int32_t sum) {
    int32_t v = Saturate16((static_cast<int32_t>(byte) - 128) * 256 + (sum >> 6));
    byte = static_cast<uint8_t>((v >> 8) + 128);
  };
  for (uint32_t start = 0; start < frames; start += kBlockFrames) {
    uint32_t n = std::min(kBlockFrames, frames - start);
    std::memset(left, 0, n * sizeof(int32_t));
    if (stereo_) std::memset(right, 0, n * sizeof(int32_t));
    if (!SumChannels(left, right, n)) continue;
    uint8_t* o = out + start * perFrame;
    for (uint32_t i = 0; i < n; ++i) {
      add(o[i * perFrame], left[i]);
      if (stereo_) add(o[i * perFrame + 1], right[i]);
    }
  }
}
