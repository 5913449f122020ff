/*
 * Plays caller-owned buffers through SDL by feeding its audio callback from a queue. Write appends
 * at the back, and FillStream copies from the front on the audio thread and hands each finished
 * buffer back through done_. mutex_ guards the queue, but it is released around done_, so the
 * callback may call Write. A queued buffer must stay alive until it is handed back.
 */
#include "host/sdl/SdlWaveOut.h"

#include <algorithm>
#include <cstring>

namespace host {

// Silence is the midpoint of the format: 0x80 for unsigned 8-bit samples, 0 for signed 16-bit
// ones.
SdlWaveOut::SdlWaveOut(WaveDoneCallback done, void* context, int bitsPerSample)
    : done_(done), context_(context), silence_(bitsPerSample == 8 ? 0x80 : 0) {}

std::unique_ptr<SdlWaveOut> SdlWaveOut::Open(int rate, int bitsPerSample, int channels,
                                             WaveDoneCallback done, void* context) {
  if (rate <= 0 || (bitsPerSample != 8 && bitsPerSample != 16) ||
      (channels != 1 && channels != 2)) {
    return nullptr;
  }
  std::unique_ptr<SdlWaveOut> out(new SdlWaveOut(done, context, bitsPerSample));
  SDL_AudioSpec want;
  SDL_zero(want);
  want.freq = rate;
  want.format = bitsPerSample == 16 ? AUDIO_S16SYS : AUDIO_U8;
  want.channels = static_cast<Uint8>(channels);
  want.samples = 512;  // about 23 ms at 22050 Hz, close to the engine's own buffers
  want.callback = &SdlWaveOut::Fill;
  // SDL keeps this raw pointer; returning the unique_ptr moves ownership but not the object, so it
  // stays valid.
  want.userdata = out.get();
  SDL_AudioSpec have;
  // No changes allowed: SDL converts to whatever the hardware plays.
  out->device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (out->device_ == 0) {
    SDL_Log("brastle: no audio output: %s", SDL_GetError());
    return nullptr;
  }
  // SDL opens devices paused, so Fill first runs here, once device_ is set.
  SDL_PauseAudioDevice(out->device_, 0);
  return out;
}

SdlWaveOut::~SdlWaveOut() {
  // Closing comes before the members are destroyed, so no callback can touch a dead mutex or
  // queue.
  if (device_ != 0) SDL_CloseAudioDevice(device_);  // waits for a running callback
}

bool SdlWaveOut::Write(WaveBuffer* buffer) {
  if (!buffer || (!buffer->data && buffer->bytes > 0)) return false;
  std::lock_guard<std::mutex> lock(mutex_);
  // A buffer may be queued once at a time, since its address is what identifies it in the done
  // callback.
  for (const Pending& p : queue_) {
    if (p.buffer == buffer) return false;
  }
  queue_.push_back({buffer, 0});
  return true;
}

void SdlWaveOut::Reset() {
  std::deque<Pending> returned;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // The queue is emptied under the lock and the callbacks run after it, so a callback can call
    // Write without deadlock. A partly played buffer is returned too.
    returned.swap(queue_);
  }
  for (const Pending& p : returned) {
    if (done_) done_(p.buffer, context_);
  }
}

void SdlWaveOut::Fill(void* self, Uint8* stream, int length) {
  static_cast<SdlWaveOut*>(self)->FillStream(stream, length);
}

void SdlWaveOut::FillStream(Uint8* stream, int length) {
  int filled = 0;
  std::unique_lock<std::mutex> lock(mutex_);
  while (filled < length && !paused_ && !queue_.empty()) {
    Pending& head = queue_.front();
    // The min keeps the unsigned subtraction from wrapping. With length 1024 and two 600-byte
    // buffers, the first pass copies 600 and returns that buffer, the second copies 424 and leaves
    // its offset at 424.
    uint32_t left = head.buffer->bytes - std::min(head.offset, head.buffer->bytes);
    uint32_t n = std::min<uint32_t>(left, static_cast<uint32_t>(length - filled));
    if (n > 0) {
      std::memcpy(stream + filled, reinterpret_cast<const Uint8*>(head.buffer->data) + head.offset,
                  n);
      head.offset += n;
      filled += static_cast<int>(n);
    }
    if (head.offset >= head.buffer->bytes) {
      WaveBuffer* finished = head.buffer;
      // Popping comes before the callback, or Write would refuse the buffer as a duplicate. The
      // head reference is dead from here on, so the loop fetches the front again.
      queue_.pop_front();
      // Without the lock: the callback refills and writes the buffer again.
      lock.unlock();
      if (done_) done_(finished, context_);
      lock.lock();
    }
  }
  // Whatever the queue could not fill, or all of it while paused, must be overwritten because SDL
  // plays the whole stream.
  if (filled < length) std::memset(stream + filled, silence_, static_cast<size_t>(length - filled));
}

}  // namespace host
