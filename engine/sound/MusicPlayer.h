// The music object: a tracker module (S3M, XM, MOD...) played by libxmp and
// rendered by the device's mixer into its output buffers.
//
// Render runs in the mixer under the device lock; start and stop come from
// the main thread under the same lock (SoundDevice::PlayMusic, StopMusic).
#pragma once

#include <atomic>
#include <cstdint>

class MusicPlayer {
 public:
  MusicPlayer() = default;
  MusicPlayer(const MusicPlayer&) = delete;
  MusicPlayer& operator=(const MusicPlayer&) = delete;
  // Stops, unloads and frees the player state.
  virtual ~MusicPlayer();

  // Renders count 16-bit values over the buffer (mono, at the rate) when
  // playing and not held; at the end of the order list it wraps when looping
  // and otherwise stops (IsPlaying turns false).
  virtual void Render(int16_t* buffer, int32_t count);
  // The low 8 bits: 255 is the module at full level.
  virtual void SetVolume(int32_t volume);
  virtual int32_t GetVolume();
  virtual int32_t GetPan() { return 255; }

  // Creates the player state at 16000 Hz mono; false when that fails.
  bool Create();
  // Only 8000, 11025, 16000, 22050 and 44100 are taken.
  void SetRate(int32_t rate);
  int32_t GetRate() const { return rate_; }
  void SetStereo(bool on);
  // The bytes stay the caller's; true when they hold a module libxmp knows.
  bool LoadFromMemory(const void* data, int32_t size);
  void Unload();
  bool IsLoaded() const { return loaded_; }
  // From the beginning, then at the order-list position set below. A module
  // that starts without channels or without tempo is not played.
  void Start();
  void Stop();
  bool IsPlaying() const { return playing_.load(std::memory_order_relaxed); }
  // The order-list index playing continues from (after Start); false for a
  // position outside the order list, which changes nothing.
  bool SetPosition(int32_t position);
  void SetLoop(bool loop) { loop_ = loop; }
  bool GetLoop() const { return loop_; }
  // While held, Render leaves the buffer untouched.
  void SetHold(bool hold) { hold_ = hold; }

 private:
  void ApplyFormat();
  // xmp_start_player, ended again when the module cannot be played.
  bool StartPlayer();
  // Interpolation and volume, after each start of the libxmp player.
  void ApplyPlayerSettings();
  void ApplyVolume();

  void* state_ = nullptr;  // the libxmp context
  bool loaded_ = false;
  bool started_ = false;
  std::atomic<bool> playing_{false};
  bool hold_ = false;
  bool stereo_ = false;
  bool loop_ = false;
  int32_t rate_ = 16000;
  uint8_t volume_ = 255;
};
