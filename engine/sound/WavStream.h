// A PCM WAV file read as it plays, resampled by nearest sample to the
// device's 22050 Hz and added to the mix. Every WAV stream reads through one
// shared buffer.
#pragma once

#include <cstdint>

#include "engine/sound/FileAudioStream.h"

class WavStream : public FileAudioStream {
 public:
  explicit WavStream(EngineApp* app);
  ~WavStream() override;

  void Fill(int16_t* buffer, int32_t count) override;
  bool Open(const String& name) override;
  void Close() override;
  void Play(bool loop) override;
  void Rewind() override;

  int32_t GetLength() const { return length_; }
  bool Is8Bit() const { return eightBit_; }

  // Frees the read buffer the WAV streams share (at sound shutdown).
  static void ReleaseSharedBuffer();

 private:
  int32_t length_ = 0;
  bool eightBit_ = false;
  int32_t dataPosition_ = 0;
};
