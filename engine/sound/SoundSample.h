// One sound effect in memory: 16-bit signed or 8-bit unsigned mono PCM, or
// Microsoft ADPCM decoded to 16-bit at load time.
#pragma once

#include <cstdint>

class SoundSample {
 public:
  SoundSample() = default;
  SoundSample(const SoundSample&) = delete;
  SoundSample& operator=(const SoundSample&) = delete;
  virtual ~SoundSample();

  // A WAV image of size bytes whose "fmt " chunk header starts at byte 12
  // (bytes 0..11 are not read). PCM data stay in the image, which must
  // outlive the sample; ADPCM is decoded into a block the sample owns. False
  // for anything but 4-, 8- or 16-bit mono, or a chunk or ADPCM block that
  // does not fit the image; the sample is then empty.
  bool LoadMemory(const void* image, int32_t size);
  // Drops the data (freed when owned).
  void Release();

  const void* GetData() const { return data_; }
  bool Is8Bit() const { return eightBit_; }
  int32_t GetRate() const { return rate_; }
  // In samples.
  int32_t GetLength() const { return length_; }
  bool OwnsData() const { return ownsData_; }

  void SetVolume(int32_t volume) { volume_ = volume > 64 ? 64 : volume; }
  int32_t GetVolume() const { return volume_; }
  void SetLoop(bool loop) { loop_ = loop; }
  bool GetLoop() const { return loop_; }
  void SetPan(int32_t pan) { pan_ = pan > 255 ? 255 : pan; }
  int32_t GetPan() const { return pan_; }
  // -1: no limit on how many channels play this sample at once.
  void SetInstanceLimit(int32_t limit) { instanceLimit_ = limit; }
  int32_t GetInstanceLimit() const { return instanceLimit_; }
  void SetPitch(int32_t pitch) { pitch_ = pitch; }
  int32_t GetPitch() const { return pitch_; }

 private:
  struct AdpcmFormat {
    uint16_t formatTag = 0;
    uint16_t channels = 0;
    uint32_t rate = 0;
    uint32_t byteRate = 0;
    uint16_t blockAlign = 0;
    uint16_t bits = 0;
    uint16_t samplesPerBlock = 0;
    uint16_t coefficientCount = 0;
    int16_t coefficients[7][2] = {};
  };
  struct AdpcmPredictor {
    uint8_t predictor = 0;
    int32_t delta = 0;
    int32_t sample1 = 0;
    int32_t sample2 = 0;
  };

  bool DecodeAdpcm(const uint8_t* data, uint32_t size);

  const void* data_ = nullptr;
  bool eightBit_ = false;
  int32_t rate_ = 0;
  int32_t length_ = 0;
  int32_t volume_ = 64;
  bool loop_ = false;
  int32_t pan_ = 128;
  int32_t instanceLimit_ = -1;
  AdpcmFormat adpcm_;
  AdpcmPredictor predictors_[1];
  int32_t pitch_ = 128;
  bool ownsData_ = false;
};
