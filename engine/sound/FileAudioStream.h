// What the Ogg and WAV streams share: a disk file read as it plays, its
// source format and the nearest-sample step to the device's rate.
#pragma once

#include <cstdint>

#include "engine/base/String.h"
#include "engine/sound/SoundDevice.h"

class AppServices;
class File;

class FileAudioStream : public AudioStream {
 public:
  explicit FileAudioStream(AppServices* app) : app_(app) {}

  void SetVolume(int32_t volume) override { volume_ = static_cast<uint8_t>(volume); }
  String GetName() override { return name_; }

  int32_t GetSourceRate() const { return sourceRate_; }
  int32_t GetChannels() const { return channels_; }
  // 24.8 source frames per output value.
  uint32_t GetStep() const { return step_; }

 protected:
  // The file a stream opens and reads as it plays: a disk file from the
  // application. Null when memory runs out.
  virtual File* NewFile();

  AppServices* app_;
  File* file_ = nullptr;
  int32_t sourceRate_ = 0;
  uint32_t step_ = 0;
  int32_t channels_ = 0;
  uint8_t volume_ = 0;
  bool loop_ = false;
  int32_t outputRate_ = 22050;
  String name_;
};
