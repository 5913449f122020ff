// An Ogg Vorbis file decoded by Tremor while it plays, resampled by nearest
// sample to the device's 22050 Hz and added to the mix.
#pragma once

#include <cstdint>

#include "engine/framework/String.h"
#include "engine/sound/SoundDevice.h"

class DiskFile;
class EngineApp;
struct OggVorbis_File;

class OggStream : public AudioStream {
 public:
  explicit OggStream(EngineApp* app);
  ~OggStream() override;

  void Fill(int16_t* buffer, int32_t count) override;
  bool Open(const String& name) override;
  void Close() override;
  void Play(bool loop) override;
  void Rewind() override;
  void SetVolume(int32_t volume) override { volume_ = static_cast<uint8_t>(volume); }
  String GetName() override { return name_; }

  int32_t GetSourceRate() const { return sourceRate_; }
  int32_t GetChannels() const { return channels_; }
  // 24.8 source frames per output value.
  uint32_t GetStep() const { return step_; }

 private:
  // Decodes until the buffer holds at least wanted bytes or the stream ends.
  void Decode(uint32_t wanted);
  // Stops and rewinds the decoder; the bytes decoded so far stay to be played.
  void EndOfStream();
  // Adds from the decoded bytes; answers the values produced.
  int32_t Resample(int16_t* out, int32_t count);

  EngineApp* app_;
  DiskFile* file_ = nullptr;
  int32_t sourceRate_ = 0;
  uint32_t step_ = 0;
  int32_t channels_ = 0;
  uint8_t volume_ = 0;
  bool loop_ = false;
  OggVorbis_File* vorbis_ = nullptr;
  uint8_t* buffer_ = nullptr;
  uint32_t bufferSize_ = 0;
  uint32_t readPosition_ = 0;
  uint32_t available_ = 0;
  int32_t outputRate_ = 22050;
  String name_;
};
