// An Ogg Vorbis file decoded by Tremor while it plays, resampled by nearest
// sample to the device's 22050 Hz and added to the mix.
#pragma once

#include <cstdint>

#include "engine/sound/FileAudioStream.h"

struct OggVorbis_File;

class OggStream : public FileAudioStream {
 public:
  explicit OggStream(AppServices* app);
  ~OggStream() override;

  void Fill(int16_t* buffer, int32_t count) override;
  bool Open(const String& name) override;
  void Close() override;
  void Play(bool loop) override;
  void Rewind() override;

 private:
  // Decodes until the buffer holds at least wanted bytes or the stream ends.
  void Decode(uint32_t wanted);
  // Stops and rewinds the decoder; the bytes decoded so far stay to be played.
  void EndOfStream();
  // Adds from the decoded bytes; answers the values produced.
  int32_t Resample(int16_t* out, int32_t count);

  OggVorbis_File* vorbis_ = nullptr;
  uint8_t* buffer_ = nullptr;
  uint32_t bufferSize_ = 0;
  uint32_t readPosition_ = 0;
  uint32_t available_ = 0;
};
