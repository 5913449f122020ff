// Wave-out over an SDL audio device: SDL's audio thread takes the queued
// buffers in order and hands each back through the done callback as soon as
// it has been copied out, so the callback runs on the audio thread.
#pragma once

#include <SDL.h>

#include <atomic>
#include <deque>
#include <memory>
#include <mutex>

#include "host/host.h"

namespace host {

class SdlWaveOut : public WaveOut {
 public:
  // Null when SDL cannot open an output at this format.
  static std::unique_ptr<SdlWaveOut> Open(int rate, int bitsPerSample, int channels,
                                          WaveDoneCallback done, void* context);
  ~SdlWaveOut() override;

  bool Write(WaveBuffer* buffer) override;
  // Pausing holds the queue (the device plays silence) without taking SDL's
  // device lock, so it never waits for a callback in progress.
  void Pause() override { paused_ = true; }
  void Restart() override { paused_ = false; }
  void Reset() override;

 private:
  SdlWaveOut(WaveDoneCallback done, void* context, int bitsPerSample);
  static void Fill(void* self, Uint8* stream, int length);
  void FillStream(Uint8* stream, int length);

  struct Pending {
    WaveBuffer* buffer;
    uint32_t offset;
  };
  SDL_AudioDeviceID device_ = 0;
  WaveDoneCallback done_;
  void* context_;
  uint8_t silence_;
  std::mutex mutex_;
  std::deque<Pending> queue_;
  std::atomic<bool> paused_{false};
};

}  // namespace host
