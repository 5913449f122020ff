// A PCM WAV file read as it plays, resampled by nearest sample to the
// device's 22050 Hz and added to the mix. Every WAV stream reads through one
// shared buffer.
#pragma once

#include <cstdint>

#include "engine/framework/String.h"
#include "engine/sound/SoundDevice.h"

class DiskFile;
class EngineApp;

class WavStream : public AudioStream {
 public:
  explicit WavStream(EngineApp* app);
  ~WavStream() override;

  void Fill(int16_t* buffer, int32_t count) override;
  bool Open(const String& name) override;
  void Close() override;
  void Play(bool loop) override;
  void Rewind() override;
  void SetVolume(int32_t volume) override { volume_ = static_cast<uint8_t>(volume); }
  String GetName() override { return name_; }

  int32_t GetSourceRate() const { return sourceRate_; }
  int32_t GetChannels() const { return channels_; }
  uint32_t GetStep() const { return step_; }
  int32_t GetLength() const { return length_; }
  bool Is8Bit() const { return eightBit_; }

  // Frees the read buffer the WAV streams share (at sound shutdown).
  static void ReleaseSharedBuffer();

 private:
  EngineApp* app_;
  DiskFile* file_ = nullptr;
  int32_t sourceRate_ = 0;
  uint32_t step_ = 0;
  int32_t channels_ = 0;
  uint8_t volume_ = 0;
  bool loop_ = false;
  int32_t outputRate_ = 22050;
  String name_;
  int32_t length_ = 0;
  bool eightBit_ = false;
  int32_t dataPosition_ = 0;
};
