// A PCM WAV file read as it plays, resampled by nearest sample to the
// device's 22050 Hz and added to the mix. It plays the data chunk only, and
// reads through a buffer of its own: streams of different sound managers may
// fill at the same time.
#pragma once

#include <cstdint>

#include "engine/sound/FileAudioStream.h"

class WavStream : public FileAudioStream {
 public:
  explicit WavStream(AppServices* app);
  ~WavStream() override;

  void Fill(int16_t* buffer, int32_t count) override;
  bool Open(const String& name) override;
  void Close() override;
  void Play(bool loop) override;
  void Rewind() override;

  int32_t GetLength() const { return length_; }
  bool Is8Bit() const { return eightBit_; }

 private:
  // Reads up to n bytes of the data chunk, never past its end.
  uint32_t ReadData(uint8_t* to, uint32_t n);
  // Back to the first byte of the data chunk.
  bool SeekToData();

  int32_t length_ = 0;
  bool eightBit_ = false;
  int32_t dataPosition_ = 0;
  // The data chunk's bytes in whole frames, and what is left of them to read.
  uint32_t dataBytes_ = 0;
  uint32_t dataLeft_ = 0;
  uint8_t* buffer_ = nullptr;
  uint32_t bufferSize_ = 0;
};
