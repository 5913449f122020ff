/*
 * Opens a host output, keeps six buffers cycling through it, and mixes music, streams and sound
 * channels into each one that comes back. Open builds the channels and buffers and primes the
 * output. From then on BufferDone is the engine: it mixes into the returned buffer and queues it
 * again, until Close raises stopRequest_. The control methods run on other threads and change the
 * channels, current music and stream list that Mix reads, so they take lock_ and their changes
 * fall between two buffers. Music and streams are borrowed pointers, whose owners must keep them
 * alive while they are set or listed here.
 */
#include "engine/sound/SoundDevice.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <new>
#include <thread>

#include "engine/sound/MusicPlayer.h"
#include "engine/sound/SoundSample.h"

namespace {

// Short first writes: each comes straight back and starts the refill cycle.
constexpr uint32_t kPrimeBytes = 8;
// Positions are 24.8 in 32 bits.
constexpr int32_t kMaxChannelLength = 0xFFFFFF;

bool IsSupportedRate(int32_t rate) { return rate == 11025 || rate == 22050 || rate == 44100; }

}  // namespace

SoundDevice::SoundDevice() = default;

SoundDevice::~SoundDevice() {
  Close();
  streams_.Clear();
}

// At 22050 Hz, 16-bit mono, 2 * 22050 * 135 / 1000 is 5953, a sixth of that is 992, already a
// multiple of 8. At 44100 Hz, 16-bit stereo, the sixth is 3969 and rounds up to 3976.
uint32_t SoundDevice::ComputeBufferSize(uint32_t bytesPerFrame, uint32_t rate) {
  uint32_t size = ((bytesPerFrame * rate * 135u) / 1000u) / kBufferCount;
  return (size + 7u) & ~7u;
}

bool SoundDevice::Open(int32_t rate, int32_t bits, bool stereo, int32_t musicChannels,
                       int32_t soundChannels) {
  if (open_.load()) return false;
  if (!IsSupportedRate(rate)) rate = 22050;
  stereo_ = stereo;
  is16_ = bits == 16;

  musicChannelCount_ = std::clamp(musicChannels, 1, 3);
  // The nothrow form answers null on failure, so a half-built device can be undone by ReleaseAll.
  musicChannels_ = new (std::nothrow) MusicChannel[musicChannelCount_];
  soundChannelCount_ = std::clamp(soundChannels, 8, 64);
  soundChannels_ = new (std::nothrow) SoundChannel[soundChannelCount_];
  if (!musicChannels_ || !soundChannels_) {
    ReleaseAll();
    return false;
  }
  musicMaster_ = 64;
  soundMaster_ = 64;
  // Channels point back at this device's master volume and lock, so a change of the master needs
  // no copy into each channel.
  for (int32_t i = 0; i < musicChannelCount_; ++i) {
    musicChannels_[i].master_ = &musicMaster_;
    musicChannels_[i].lock_ = &lock_;
  }
  for (int32_t i = 0; i < soundChannelCount_; ++i) {
    soundChannels_[i].master_ = &soundMaster_;
    soundChannels_[i].lock_ = &lock_;
  }

  rate_ = rate;
  bytesPerFrame_ = (1u << (stereo_ ? 1 : 0)) << (is16_ ? 1 : 0);
  bufferSize_ = ComputeBufferSize(bytesPerFrame_, static_cast<uint32_t>(rate_));
  totalSize_ = bufferSize_ * kBufferCount;
  bufferMemory_ = new (std::nothrow) uint8_t[totalSize_];
  if (!bufferMemory_) {
    ReleaseAll();
    return false;
  }
  // Silence is 0 for signed 16-bit values but the midpoint 128 for unsigned 8-bit ones.
  std::memset(bufferMemory_, is16_ ? 0 : 128, totalSize_);
  stopRequest_.store(false);
  stopAcknowledged_.store(false);

  host::System& system = host::Get();
  int devices = system.WaveOutDeviceCount();
  // The first host device that accepts the format is used; the loop ends as soon as waveOut_ is
  // set.
  for (int i = 0; i < devices && !waveOut_; ++i) {
    waveOut_ = system.OpenWaveOut(rate_, is16_ ? 16 : 8, stereo_ ? 2 : 1,
                                  &SoundDevice::OnBufferDone, this);
  }
  if (!waveOut_) {
    ReleaseAll();
    return false;
  }

  // The output is paused while the headers are queued, so all six are in place before playing
  // begins.
  waveOut_->Pause();
  for (int i = 0; i < kBufferCount; ++i) {
    headers_[i] = host::WaveBuffer();
    headers_[i].data = reinterpret_cast<const int16_t*>(bufferMemory_ + i * bufferSize_);
    headers_[i].bytes = kPrimeBytes;
    headers_[i].user = this;
    waveOut_->Write(&headers_[i]);
  }
  system.Sleep(100);
  waveOut_->Restart();
  outputPaused_.store(false);
  // Set last: until here the control methods refuse to work. BufferDone does not test open_, so
  // refilling can begin as soon as the output restarts.
  open_.store(true);
  return true;
}

bool SoundDevice::Close() {
  if (!open_.load()) return true;
  {
    // After this no notification mixes or re-queues a buffer.
    std::lock_guard<std::recursive_mutex> guard(lock_);
    // The guard's scope ends before the output is reset and destroyed. A notification still
    // running needs this lock to finish, and destruction waits for it, so a caller that holds
    // Mutex() while closing can deadlock.
    stopRequest_.store(true);
  }
  // The host hands every queued buffer back at once, paused or not, and its
  // destruction waits for a notification still running; nothing here waits
  // for a notification that a suspended output would never send.
  waveOut_->Reset();
  waveOut_.reset();
  ReleaseAll();
  return true;
}

// Serves both Close and a failed Open, so it must cope with members not yet set; deleting null
// does nothing. The output goes before the lock is taken and before the memory its queued headers
// point to is freed.
void SoundDevice::ReleaseAll() {
  waveOut_.reset();
  std::lock_guard<std::recursive_mutex> guard(lock_);
  for (host::WaveBuffer& header : headers_) header = host::WaveBuffer();
  delete[] bufferMemory_;
  bufferMemory_ = nullptr;
  delete[] musicChannels_;
  musicChannels_ = nullptr;
  delete[] soundChannels_;
  soundChannels_ = nullptr;
  musicChannelCount_ = 0;
  soundChannelCount_ = 0;
  currentMusic_ = nullptr;
  streams_.Clear();
  bufferSize_ = 0;
  totalSize_ = 0;
  outputPaused_.store(false);
  open_.store(false);
}

void SoundDevice::OnBufferDone(host::WaveBuffer* buffer, void* context) {
  if (context) static_cast<SoundDevice*>(context)->BufferDone(buffer);
}

void SoundDevice::BufferDone(host::WaveBuffer* header) {
  std::lock_guard<std::recursive_mutex> guard(lock_);
  // Returning without a Write takes the buffer out of the cycle, and the channels are not touched.
  if (stopRequest_.load()) {
    std::this_thread::yield();
    stopAcknowledged_.store(true);
    return;
  }
  if (!header || !waveOut_ || !bufferMemory_) return;
  // The headers form one array, so the distance from its start is the buffer number. With 992-byte
  // buffers, header 2 owns the bytes from 1984.
  ptrdiff_t index = header - headers_;
  if (index < 0 || index >= kBufferCount) return;
  uint8_t* buffer = bufferMemory_ + index * bufferSize_;
  Mix(buffer);
  header->data = reinterpret_cast<const int16_t*>(buffer);
  // Priming queued just 8 bytes; from the first refill on the header carries the full size.
  header->bytes = bufferSize_;
  // A refused buffer leaves the rotation.
  waveOut_->Write(header);
}

// Mixing here moves music, streams and channels forward just as real output does.
void SoundDevice::MixInto(void* buffer) {
  if (!open_.load() || !buffer) return;
  std::lock_guard<std::recursive_mutex> guard(lock_);
  Mix(static_cast<uint8_t*>(buffer));
}

void SoundDevice::Mix(uint8_t* buffer) {
  // Counts 16-bit values, not frames: 992 bytes are 496 values, which in stereo make 248 frames.
  uint32_t values16 = bufferSize_ / 2;
  if (!is16_) {
    // Music and streams produce 16-bit values only; 8-bit output carries the
    // sound channels alone.
    std::memset(buffer, 128, bufferSize_);
    MixChannels8(buffer, bufferSize_);
    return;
  }
  std::memset(buffer, 0, bufferSize_);
  int16_t* out = reinterpret_cast<int16_t*>(buffer);
  // Music has to come first because Render writes over the buffer, while streams add to what is
  // there. The cleared buffer stands when no music renders.
  if (currentMusic_) currentMusic_->Render(out, static_cast<int32_t>(values16));
  for (int i = 0; i < streams_.Count(); ++i) {
    AudioStream* stream = static_cast<AudioStream*>(streams_.Get(i));
    if (stream && stream->IsPlaying()) stream->Fill(out, static_cast<int32_t>(values16));
  }
  MixChannels16(out, values16);
}

// With 2 music and 16 sound channels, index 1 is a music channel, 5 is sound channel 3, and 18 is
// null. The pointer dies with Close, which deletes the arrays.
ChannelBase* SoundDevice::Channel(int32_t index) {
  if (!open_.load() || index < 0) return nullptr;
  if (index < musicChannelCount_) return &musicChannels_[index];
  index -= musicChannelCount_;
  if (index < soundChannelCount_) return &soundChannels_[index];
  return nullptr;
}

// Without an instance limit (-1) the first free channel wins. With one, the scan covers all
// channels to count those already holding the same data, and the last free channel is used if the
// count is below the limit. Otherwise the channel with the smallest end_ is taken over, the lowest
// index on a tie; end_ is the sample's whole length, not what remains to play.
int32_t SoundDevice::PlaySample(const SoundSample* sample) {
  if (!open_.load() || !sample || !sample->GetData()) return -1;
  std::lock_guard<std::recursive_mutex> guard(lock_);
  int32_t limit = sample->GetInstanceLimit();
  int32_t chosen = -1;
  int32_t lastFree = -1;
  int32_t samePlaying = 0;
  int32_t shortest = 0;
  uint32_t shortestEnd = UINT32_MAX;
  for (int32_t i = 0; i < soundChannelCount_; ++i) {
    SoundChannel& channel = soundChannels_[i];
    // A paused channel is not free, so a later resume still finds its sample.
    bool free = channel.stopped_ && !channel.paused_;
    if (free) {
      if (limit == -1) {
        chosen = i;
        break;
      }
      lastFree = i;
    } else if (channel.data_ == sample->GetData()) {
      ++samePlaying;
    }
    if (channel.end_ < shortestEnd) {
      shortestEnd = channel.end_;
      shortest = i;
    }
  }
  if (chosen < 0) {
    bool freeUsable = lastFree >= 0 && samePlaying < limit;
    chosen = freeUsable ? lastFree : shortest;
  }

  SoundChannel& channel = soundChannels_[chosen];
  // The clamp keeps the shift below within 32 bits: 0xFFFFFF becomes 0xFFFFFF00. A length of 1000
  // gives an end_ of 256000.
  int32_t length = std::clamp(sample->GetLength(), 0, kMaxChannelLength);
  channel.data_ = sample->GetData();
  channel.baseRate_ = sample->GetRate();
  channel.rateChanged_ = true;
  channel.ApplyPitch(sample->GetPitch());
  channel.position_ = 0;
  channel.end_ = static_cast<uint32_t>(length) << 8;
  channel.loop_ = sample->GetLoop();
  channel.pan_ = std::clamp(sample->GetPan(), 0, 255);
  channel.eightBit_ = sample->Is8Bit();
  channel.ApplyVolume(sample->GetVolume());
  channel.stopped_ = false;
  channel.paused_ = false;
  // Numbered as Channel expects. StopChannel counts from the first sound channel instead, so
  // MusicChannelCount() must be subtracted before passing this to it.
  return musicChannelCount_ + chosen;
}

void SoundDevice::StopAllSamples() {
  if (!open_.load()) return;
  std::lock_guard<std::recursive_mutex> guard(lock_);
  // Stop takes the same lock again, which works because it is recursive. The outer hold makes all
  // channels stop between the same two buffers.
  for (int32_t i = 0; i < soundChannelCount_; ++i) soundChannels_[i].Stop();
}

void SoundDevice::StopChannel(int32_t soundChannel) {
  if (!open_.load()) return;
  std::lock_guard<std::recursive_mutex> guard(lock_);
  if (soundChannel >= 0 && soundChannel < soundChannelCount_) soundChannels_[soundChannel].Stop();
}

void SoundDevice::PauseSamples() {
  if (!open_.load()) return;
  std::lock_guard<std::recursive_mutex> guard(lock_);
  for (int32_t i = 0; i < soundChannelCount_; ++i) soundChannels_[i].Pause();
}

void SoundDevice::ResumeSamples() {
  if (!open_.load()) return;
  std::lock_guard<std::recursive_mutex> guard(lock_);
  for (int32_t i = 0; i < soundChannelCount_; ++i) soundChannels_[i].Resume();
}

int32_t SoundDevice::PlayingCount() {
  if (!open_.load()) return 0;
  std::lock_guard<std::recursive_mutex> guard(lock_);
  int32_t playing = 0;
  for (int32_t i = 0; i < soundChannelCount_; ++i) {
    if (!soundChannels_[i].stopped_ && !soundChannels_[i].paused_) ++playing;
  }
  return playing;
}

void SoundDevice::PauseOutput() {
  if (!open_.load()) return;
  waveOut_->Pause();
  outputPaused_.store(true);
}

void SoundDevice::ResumeOutput() {
  if (!open_.load()) return;
  waveOut_->Restart();
  outputPaused_.store(false);
}

void SoundDevice::SetSampleVolume(int32_t volume) {
  if (!open_.load()) return;
  std::lock_guard<std::recursive_mutex> guard(lock_);
  // The master must change before the loop, since each channel reaches it through master_;
  // reapplying the channel's own volume_ then brings its effective volume up to date.
  soundMaster_ = std::clamp(volume, 0, 64);
  for (int32_t i = 0; i < soundChannelCount_; ++i) {
    soundChannels_[i].ApplyVolume(soundChannels_[i].volume_);
  }
}

// The old music stops even when music is null. Passing the current player again restarts it,
// because Start does nothing on one that is still playing.
int32_t SoundDevice::PlayMusic(MusicPlayer* music, int32_t position, int32_t volume, bool loop) {
  if (!open_.load()) return -1;
  {
    std::lock_guard<std::recursive_mutex> guard(lock_);
    if (currentMusic_) currentMusic_->Stop();
    currentMusic_ = nullptr;
  }
  if (!music) return -1;
  std::lock_guard<std::recursive_mutex> guard(lock_);
  currentMusic_ = music;
  music->SetVolume(volume);
  music->SetLoop(loop);
  music->Start();
  // Must follow Start, as SetPosition refuses a player that has not started. A refused position
  // leaves the music at its beginning, and the answer is still 1.
  music->SetPosition(position);
  return 1;
}

void SoundDevice::StopMusic() {
  if (!open_.load()) return;
  std::lock_guard<std::recursive_mutex> guard(lock_);
  if (currentMusic_) currentMusic_->Stop();
  currentMusic_ = nullptr;
}

// The lock covers just the read; a caller that needs the music to stay current must hold Mutex()
// around its use.
MusicPlayer* SoundDevice::CurrentMusic() {
  std::lock_guard<std::recursive_mutex> guard(lock_);
  return currentMusic_;
}

void SoundDevice::SetMusicVolume(MusicPlayer* music, int32_t volume) {
  if (!music) return;
  std::lock_guard<std::recursive_mutex> guard(lock_);
  music->SetVolume(volume);
}

int32_t SoundDevice::AddStream(AudioStream* stream, int32_t volume, bool loop) {
  if (!open_.load() || !stream) return -1;
  std::lock_guard<std::recursive_mutex> guard(lock_);
  // A stream is listed once, so it is not mixed twice into one buffer; adding it again rewinds it
  // and applies the new volume and loop setting.
  if (streams_.IndexOf(stream) >= 0) {
    stream->Rewind();
  } else if (!streams_.Append(stream)) {
    return -1;
  }
  stream->SetVolume(volume);
  stream->Play(loop);
  return 1;
}

// Once this returns on an open device, the mixer no longer reaches the stream and its owner may
// delete it. The rewind happens even for a stream that is not listed.
void SoundDevice::RemoveStream(AudioStream* stream) {
  if (!open_.load() || !stream) return;
  std::lock_guard<std::recursive_mutex> guard(lock_);
  stream->Rewind();
  int index = streams_.IndexOf(stream);
  if (index >= 0) streams_.RemoveAt(index);
}

// Works on a closed device too, so a volume can be set before the stream is added.
void SoundDevice::SetStreamVolume(AudioStream* stream, int32_t volume) {
  if (!stream) return;
  std::lock_guard<std::recursive_mutex> guard(lock_);
  stream->SetVolume(volume);
}
