// The audio output: one host wave-out device fed from a ring of six buffers,
// each refilled by a software mixer as the host hands it back. The mixer adds
// the current music, the playing streams and a fixed set of sound channels in
// 32-bit fixed point with saturation.
//
// Threads: the mixer runs in the wave-out done callback (the host's audio
// thread). Every change to channels, the current music and the stream list
// happens under the device's one lock; the lock is recursive, so a holder may
// call the device's own operations.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>

#include "engine/base/PtrArray.h"
#include "engine/base/String.h"
#include "host/host.h"

class MusicPlayer;
class SoundSample;

// A stream source that decodes while it plays; the mixer adds its output.
class AudioStream {
 public:
  AudioStream() = default;
  AudioStream(const AudioStream&) = delete;
  AudioStream& operator=(const AudioStream&) = delete;
  virtual ~AudioStream() = default;

  // Adds count 16-bit values (22050 Hz mono) to buffer, saturating.
  virtual void Fill(int16_t* buffer, int32_t count) = 0;
  virtual bool Open(const String& name) = 0;
  virtual void Close() = 0;
  virtual void Play(bool loop) = 0;
  virtual void Rewind() = 0;
  // 0..255; 128 plays the samples unchanged.
  virtual void SetVolume(int32_t volume) = 0;
  virtual String GetName() = 0;

  bool IsPlaying() const { return playing_.load(std::memory_order_relaxed); }

 protected:
  // Cleared by the mixer at a stream's end, read by the main thread.
  std::atomic<bool> playing_{false};
};

// One playing voice. Fields are read and written by the mixer under the
// device lock; the public operations take that lock themselves once the
// channel belongs to an open device.
class ChannelBase {
 public:
  ChannelBase() = default;
  ChannelBase(const ChannelBase&) = delete;
  ChannelBase& operator=(const ChannelBase&) = delete;
  virtual ~ChannelBase() = default;

  virtual void SetVolume(int32_t volume);
  virtual void SetPan(int32_t pan);

  void Start();
  void Stop();
  void Pause();
  void Resume();
  bool IsPlaying() const;
  void SetFrequency(int32_t rate);
  // 128 plays at the base rate, 0 at half of it, 255 at almost twice it.
  void SetPitch(int32_t pitch);

  int32_t GetEffectiveVolume() const { return effectiveVolume_; }
  int32_t GetVolume() const { return volume_; }
  int32_t GetPlaybackRate() const { return playbackRate_; }
  int32_t GetPitch() const { return pitch_; }
  bool GetLoop() const { return loop_; }
  int32_t GetPan() const { return pan_; }
  bool IsStopped() const { return stopped_; }
  bool IsPaused() const { return paused_; }
  // 24.8 fixed point, in samples.
  uint32_t GetPosition() const { return position_; }
  uint32_t GetStep() const { return step_; }
  uint32_t GetEnd() const { return end_; }
  const void* GetData() const { return data_; }

 protected:
  friend class SoundDevice;

  // The setters without the lock, for callers that already hold it.
  void ApplyVolume(int32_t volume);
  void ApplyPitch(int32_t pitch);

  std::recursive_mutex* lock_ = nullptr;  // the device's, null while unattached
  const int32_t* master_ = nullptr;
  int32_t volume_ = 0;
  int32_t effectiveVolume_ = 0;
  int32_t pan_ = 128;
  bool loop_ = false;
  bool paused_ = false;
  bool stopped_ = true;
  int32_t baseRate_ = 0;
  int32_t playbackRate_ = 0;
  bool rateChanged_ = true;
  int32_t pitch_ = 128;
  const void* data_ = nullptr;
  uint32_t step_ = 0;
  uint32_t position_ = 0;
  uint32_t end_ = 0;
  bool eightBit_ = false;
};

class SoundChannel : public ChannelBase {};

// A music voice with eight sub-voices; the mixer does not read it (music
// reaches the output through the current MusicPlayer).
class MusicChannel : public ChannelBase {
 public:
  void SetVolume(int32_t volume) override;
  void SetPan(int32_t pan) override;

  struct SubVoice {
    int32_t volume = 64;
    int32_t effectiveVolume = 0;
  };
  SubVoice subVoices[8];
  int32_t gains[2][2] = {{0, 0}, {0, 0}};
};

class SoundDevice {
 public:
  static constexpr int kBufferCount = 6;

  SoundDevice();
  SoundDevice(const SoundDevice&) = delete;
  SoundDevice& operator=(const SoundDevice&) = delete;
  // Closes the device; the streams in the list belong to their owner.
  virtual ~SoundDevice();

  // rate 11025, 22050 or 44100 (anything else becomes 22050); bits 8 or 16;
  // music channels clamp to 1..3, sound channels to 8..64. False leaves the
  // device closed, also when it is open already.
  bool Open(int32_t rate, int32_t bits, bool stereo, int32_t musicChannels,
            int32_t soundChannels);
  // Synchronous: the host hands every buffer back before the output goes, so
  // it returns also on a paused (suspended) device. Always true.
  bool Close();
  bool IsOpen() const { return open_.load(); }

  // Music channels first, then sound channels; null beyond.
  ChannelBase* Channel(int32_t index);
  // Channel index (music channels counted first) or -1.
  int32_t PlaySample(const SoundSample* sample);
  void StopAllSamples();
  void StopChannel(int32_t soundChannel);
  void PauseSamples();
  void ResumeSamples();
  int32_t PlayingCount();
  int32_t SoundChannelCount() const { return soundChannelCount_; }
  int32_t MusicChannelCount() const { return musicChannelCount_; }

  void PauseOutput();
  void ResumeOutput();
  bool IsOutputPaused() const { return outputPaused_.load(); }

  // 0..64; every sound channel's effective volume follows.
  void SetSampleVolume(int32_t volume);
  int32_t GetSampleVolume() const { return soundMaster_; }

  // Replaces the current music (null: none afterwards) and starts it at the
  // order-list position. 1, or -1 for no music.
  int32_t PlayMusic(MusicPlayer* music, int32_t position, int32_t volume, bool loop);
  void StopMusic();
  MusicPlayer* CurrentMusic();
  // A music player's volume (low 8 bits) under the lock, current or not.
  void SetMusicVolume(MusicPlayer* music, int32_t volume);

  // 1, or -1 for no stream. A stream already listed restarts from its start.
  int32_t AddStream(AudioStream* stream, int32_t volume, bool loop);
  void RemoveStream(AudioStream* stream);
  // A stream's volume under the lock, listed or not.
  void SetStreamVolume(AudioStream* stream, int32_t volume);

  // The lock that guards the mixer; held for a whole buffer by the mixer.
  std::recursive_mutex& Mutex() { return lock_; }

  int32_t GetRate() const { return rate_; }
  bool IsStereo() const { return stereo_; }
  bool Is16Bit() const { return is16_; }
  // Bytes in one of the six buffers.
  uint32_t GetBufferSize() const { return bufferSize_; }
  uint32_t GetBytesPerFrame() const { return bytesPerFrame_; }

  // The buffer size the device uses for this output: 135 ms over six
  // buffers, rounded up to a multiple of 8 bytes.
  static uint32_t ComputeBufferSize(uint32_t bytesPerFrame, uint32_t rate);

  // Fills one buffer of GetBufferSize() bytes as the done notification does,
  // under the lock. For measuring the mixer without a host.
  void MixInto(void* buffer);

 private:
  static void OnBufferDone(host::WaveBuffer* buffer, void* context);
  void BufferDone(host::WaveBuffer* buffer);
  // Runs under the lock.
  void Mix(uint8_t* buffer);
  void MixChannels16(int16_t* out, uint32_t count);
  void MixChannels8(uint8_t* out, uint32_t count);
  // Adds every playing sound channel over frames into the 32-bit sums;
  // answers whether any played.
  bool SumChannels(int32_t* left, int32_t* right, uint32_t frames);
  void ReleaseAll();

  std::unique_ptr<host::WaveOut> waveOut_;
  host::WaveBuffer headers_[kBufferCount];
  std::recursive_mutex lock_;
  std::atomic<bool> open_{false};
  std::atomic<bool> outputPaused_{false};
  std::atomic<bool> stopRequest_{false};
  std::atomic<bool> stopAcknowledged_{false};
  int32_t rate_ = 0;
  int32_t musicChannelCount_ = 0;
  MusicChannel* musicChannels_ = nullptr;
  int32_t soundChannelCount_ = 0;
  SoundChannel* soundChannels_ = nullptr;
  uint8_t* bufferMemory_ = nullptr;
  uint32_t bufferSize_ = 0;
  uint32_t totalSize_ = 0;
  uint32_t bytesPerFrame_ = 2;
  bool stereo_ = false;
  bool is16_ = true;
  int32_t musicMaster_ = 64;
  int32_t soundMaster_ = 64;
  MusicPlayer* currentMusic_ = nullptr;
  PtrArray streams_{1};
};

// Holds the device lock for a scope; does nothing for a null device.
class SoundDeviceLock {
 public:
  explicit SoundDeviceLock(SoundDevice* device) : device_(device) {
    if (device_) device_->Mutex().lock();
  }
  ~SoundDeviceLock() {
    if (device_) device_->Mutex().unlock();
  }
  SoundDeviceLock(const SoundDeviceLock&) = delete;
  SoundDeviceLock& operator=(const SoundDeviceLock&) = delete;

 private:
  SoundDevice* device_;
};
