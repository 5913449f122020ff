// The application's one sound object. It owns the output device, 100 effect
// slots (each a decoded sample and the memory block it plays from), 256
// stream slots and one music module, and maps the callers' 0..100 volumes
// onto the device's scales: effects 0..64, music 0..191.
//
// Everything runs on the main thread, but PauseOutput, which the power
// watcher also calls on a suspend; the device's mixer runs on the audio
// thread and is reached only through the device's locked operations.
#pragma once

#include <atomic>
#include <cstdint>

#include "engine/base/String.h"
#include "engine/sound/SoundManagerBase.h"

class AudioStream;
class AppServices;
class MemoryFile;
class MusicPlayer;
class SoundDevice;
class SoundSample;

class SoundManager : public SoundManagerBase {
 public:
  static constexpr int32_t kEffectSlots = 100;
  static constexpr int32_t kStreamSlots = 256;
  static constexpr int32_t kOutputRate = 22050;

  explicit SoundManager(AppServices* app);
  ~SoundManager() override;

  // Opens the output (22050 Hz, 16 bits, mono, 1 music and 8 sound
  // channels); false leaves the device closed, so nothing plays.
  bool Init() override;
  void Shutdown() override;
  // A WAV file, kept as it is. Effect index 0..99, or -1.
  int32_t LoadEffect(const String& name) override;
  // 1 when taken, 0 when effects are off, the slot is empty or no device.
  int32_t PlayEffect(int32_t index, bool loop) override;
  void StopEffect(int32_t index) override;
  void UnloadEffect(int32_t index) override;
  // An Ogg Vorbis mono file, decoded whole into 16-bit PCM. Index or -1.
  int32_t LoadOggEffect(const String& name) override;
  int32_t StubQuery() override { return 0; }
  int32_t StopAll() override;
  void SetEffectVolume(int32_t volume) override;
  int32_t GetEffectVolume() override;
  void SetMusicVolume(int32_t volume) override;
  int32_t GetMusicVolume() override;
  void EnableEffects(bool on) override { effectsOn_ = on; }
  void EnableMusic(bool on) override;
  void PauseOutput(bool pause) override;
  // 0, or -1 when the module cannot be read; the module already loaded
  // under that name stays as it is.
  int32_t LoadMusic(const String& name) override;
  // 0, or -1 without a module or with music off.
  int32_t PlayMusic(int32_t position, bool loop) override;
  int32_t StopMusic() override;
  void UnloadMusic() override;
  int32_t OpenStream(const String& name) override;
  int32_t PlayStream(int32_t index, bool useEffectVolume, bool loop) override;
  int32_t StopStream(int32_t index) override;
  void CloseStream(int32_t index) override;

  // State, for the application's dialogs and for tests.
  SoundDevice* GetDevice() const { return device_; }
  bool AreEffectsOn() const { return effectsOn_; }
  bool IsMusicOn() const { return musicOn_; }
  // In the device's scales (0..64, 0..191), unscaled for the special device.
  int32_t StoredEffectVolume() const { return effectVolume_; }
  int32_t StoredMusicVolume() const { return musicVolume_; }
  bool IsSpecialDevice() const { return specialDevice_; }
  int32_t GetVolumeScale() const { return volumeScale_; }
  MusicPlayer* GetMusicPlayer() const { return musicPlayer_; }
  const String& GetMusicName() const { return musicName_; }
  const SoundSample* GetEffectSample(int32_t index) const;
  int32_t GetEffectVoice(int32_t index) const;
  AudioStream* GetStream(int32_t index) const;

 private:
  // A value on its way to the device: cut down on the special device.
  int32_t ToDevice(int32_t volume) const;
  int32_t FindFreeEffectSlot() const;
  // Deletes the sample and the file of a slot, which is free afterwards.
  void ClearEffectSlot(int32_t index);
  void DropMusic();

  SoundDevice* device_ = nullptr;
  SoundSample* effectSamples_[kEffectSlots] = {};
  int32_t effectVoices_[kEffectSlots];
  MemoryFile* effectFiles_[kEffectSlots] = {};
  MemoryFile* musicFile_ = nullptr;
  void* musicData_ = nullptr;
  AppServices* app_;
  bool effectsOn_ = false;
  bool musicOn_ = false;
  MusicPlayer* musicPlayer_ = nullptr;
  String musicName_;
  int32_t musicVolume_ = 100;
  int32_t effectVolume_ = 100;
  std::atomic<bool> outputPaused_{false};  // also set by the power watcher
  bool specialDevice_ = false;
  int32_t volumeScale_ = 256;
  int32_t outputRate_ = kOutputRate;
  AudioStream* streams_[kStreamSlots] = {};
};
