/*
 * Loads sounds into slots and hands them to the output device. An effect becomes a WAV image in
 * memory, read from a file or decoded from Ogg, that its sample plays from and its slot's file
 * object holds; PlayEffect passes the sample to the device and records the channel it got. Music
 * is a single module with its own data block, and streams are opened by file ending. Volumes are
 * stored in the device's scales and go through ToDevice on their way out. Shutdown closes the
 * device before it deletes what the mixer may be reading.
 */
#include "engine/sound/SoundManager.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "engine/base/AppServices.h"
#include "engine/base/EngineAlloc.h"
#include "engine/base/OemInfo.h"
#include "engine/io/MemoryFile.h"
#include "engine/sound/MusicPlayer.h"
#include "engine/sound/OggStream.h"
#include "engine/sound/SoundDevice.h"
#include "engine/sound/SoundManagerOggEffect.h"
#include "engine/sound/SoundSample.h"
#include "engine/sound/WavStream.h"

namespace {

// In 256ths, against the normal scale of 256: full effect volume 64 becomes 64 * 38 >> 8 = 9, full
// music volume 191 becomes 28.
constexpr int32_t kSpecialVolumeScale = 38;
constexpr int32_t kMusicChannels = 1;
constexpr int32_t kSoundChannels = 8;

int32_t ClampVolume(int32_t volume) { return std::clamp(volume, 0, 100); }

template <typename T>
void DeleteAndClear(T*& object) {
  delete object;
  object = nullptr;
}

// The pointer is taken by reference and cleared, so a second call on the same slot does nothing.
void CloseAndDelete(MemoryFile*& file) {
  if (file) file->Close();
  DeleteAndClear(file);
}

}  // namespace

SoundManager::SoundManager(AppServices* app) : app_(app) {
  // -1 means no channel. The array has no initializer in the class, and 0 would not read as "none"
  // in StopEffect.
  std::fill(std::begin(effectVoices_), std::end(effectVoices_), -1);
}

SoundManager::~SoundManager() { Shutdown(); }

bool SoundManager::Init() {
  // A repeated Init starts over: loaded effects, streams and music are gone afterwards, while the
  // stored volumes and the two switches keep their values.
  Shutdown();
  volumeScale_ = 256;
  specialDevice_ = false;
  outputPaused_ = false;
  device_ = new (std::nothrow) SoundDevice();
  if (!device_) return false;
  bool special = OemInfoContains("MotoQ");
  outputRate_ = kOutputRate;
  // A device that does not open stays, closed: its operations then do
  // nothing, so nothing plays. The application drops a manager like that.
  if (!device_->Open(outputRate_, 16, false, kMusicChannels, kSoundChannels)) return false;
  // Set only once the output is open, so after a failed Init the scale is still 256.
  specialDevice_ = special;
  if (specialDevice_) volumeScale_ = kSpecialVolumeScale;
  return true;
}

void SoundManager::Shutdown() {
  // The device first: once it is closed the mixer reads no sample, stream or
  // module any more.
  if (device_) device_->Close();
  DeleteAndClear(device_);
  for (int32_t i = 0; i < kEffectSlots; ++i) ClearEffectSlot(i);
  for (AudioStream*& stream : streams_) {
    if (stream) stream->Close();
    DeleteAndClear(stream);
  }
  // The player goes before the block it was loaded from.
  DeleteAndClear(musicPlayer_);
  CloseAndDelete(musicFile_);
  EngineFree(musicData_);
  musicData_ = nullptr;
}

// The shift rounds down, so on the special device a stored volume of 6 or less comes out as 0: 6 *
// 38 = 228, and 228 >> 8 = 0.
int32_t SoundManager::ToDevice(int32_t volume) const {
  return static_cast<int32_t>((static_cast<int64_t>(volume) * volumeScale_) >> 8);
}

// The sample pointer alone decides whether a slot is taken; the file and the voice are not looked
// at. The lowest free index wins.
int32_t SoundManager::FindFreeEffectSlot() const {
  for (int32_t i = 0; i < kEffectSlots; ++i) {
    if (!effectSamples_[i]) return i;
  }
  return -1;
}

void SoundManager::ClearEffectSlot(int32_t index) {
  effectVoices_[index] = -1;
  // The sample goes first, because a PCM sample points into the block its file has adopted.
  DeleteAndClear(effectSamples_[index]);
  CloseAndDelete(effectFiles_[index]);
}

const SoundSample* SoundManager::GetEffectSample(int32_t index) const {
  return (index >= 0 && index < kEffectSlots) ? effectSamples_[index] : nullptr;
}

int32_t SoundManager::GetEffectVoice(int32_t index) const {
  return (index >= 0 && index < kEffectSlots) ? effectVoices_[index] : -1;
}

// Null for an index out of range, so the -1 of a failed OpenStream can be passed on to the other
// stream calls.
AudioStream* SoundManager::GetStream(int32_t index) const {
  return (index >= 0 && index < kStreamSlots) ? streams_[index] : nullptr;
}

// ------------------------------------------------------------------ effects

int32_t SoundManager::LoadEffect(const String& name) {
  int32_t slot = FindFreeEffectSlot();
  if (slot < 0) return -1;
  effectSamples_[slot] = new (std::nothrow) SoundSample();
  CloseAndDelete(effectFiles_[slot]);
  effectFiles_[slot] = new (std::nothrow) MemoryFile();
  MemoryFile* file = effectFiles_[slot];
  void* block = nullptr;
  int32_t size = 0;
  // Either allocation may have failed; the chain stops at the first step that does not work, and
  // one cleanup below serves all of them.
  bool ok = effectSamples_[slot] && file && file->Open(app_, name, kFileRead);
  if (ok) {
    size = file->GetSize();
    block = size > 0 ? EngineAlloc(static_cast<size_t>(size)) : nullptr;
    // A short read counts as a failure. LoadMemory comes last, since it may keep a pointer into
    // the block.
    ok = block && file->Seek(0, kSeekBegin) && file->Read(block, size) == size &&
         effectSamples_[slot]->LoadMemory(block, size);
  }
  if (!ok) {
    // Freed by hand, because the slot's file has not adopted the block yet and ClearEffectSlot
    // would not reach it.
    EngineFree(block);
    ClearEffectSlot(slot);
    return -1;
  }
  file->Close();
  // From here the block stays with the slot's file; it must live as long as the sample, which may
  // play straight from it.
  file->AdoptBuffer(block, size);
  return slot;
}

int32_t SoundManager::LoadOggEffect(const String& name) {
  if (!device_) return -1;
  int32_t slot = FindFreeEffectSlot();
  if (slot < 0) return -1;
  effectSamples_[slot] = new (std::nothrow) SoundSample();
  CloseAndDelete(effectFiles_[slot]);
  effectFiles_[slot] = new (std::nothrow) MemoryFile();
  MemoryFile* file = effectFiles_[slot];
  if (!effectSamples_[slot] || !file || !file->Open(app_, name, kFileRead)) {
    ClearEffectSlot(slot);
    return -1;
  }
  // Decoded without the device lock: the file and the block are ours alone,
  // so the mixer goes on playing the music meanwhile.
  int32_t size = 0;
  // The result is a WAV image, header included, so LoadMemory takes it just like a file read from
  // disk.
  void* block = DecodeOggEffect(file, &size);
  if (!block || !effectSamples_[slot]->LoadMemory(block, size)) {
    EngineFree(block);
    ClearEffectSlot(slot);
    return -1;
  }
  file->Close();
  file->AdoptBuffer(block, size);
  return slot;
}

int32_t SoundManager::PlayEffect(int32_t index, bool loop) {
  if (!effectsOn_ || index < 0 || index >= kEffectSlots) return 0;
  SoundSample* sample = effectSamples_[index];
  if (!sample || !device_) return 0;
  // A repeated looping request is answered with 1 without taking a second channel.
  if (loop && effectVoices_[index] != -1) return 1;
  // PlaySample has no loop argument, so the request travels in the sample's own flag for the
  // length of the call and the old value is put back after it.
  bool ownLoop = sample->GetLoop();
  sample->SetLoop(loop);
  effectVoices_[index] = device_->PlaySample(sample);
  sample->SetLoop(ownLoop);
  return 1;
}

void SoundManager::StopEffect(int32_t index) {
  if (!device_ || index < 0 || index >= kEffectSlots || effectVoices_[index] == -1) return;
  // The channel may have passed to another effect since; that one stops.
  if (ChannelBase* channel = device_->Channel(effectVoices_[index])) channel->Stop();
  effectVoices_[index] = -1;
}

// Cuts off all playing effects, not just this one: a channel may have changed hands since, so the
// recorded voice does not tell which channels read this sample. Without a device nothing is
// unloaded.
void SoundManager::UnloadEffect(int32_t index) {
  if (index < 0 || index >= kEffectSlots || !device_) return;
  // No channel may go on reading the sample's data once it is gone.
  device_->StopAllSamples();
  ClearEffectSlot(index);
}

int32_t SoundManager::StopAll() {
  if (device_) device_->StopAllSamples();
  StopMusic();
  return 0;
}

// ------------------------------------------------------------------ volumes and switches

void SoundManager::SetEffectVolume(int32_t volume) {
  if (!device_) return;
  // The options file may hold anything; the scales only make sense for 0..100.
  effectVolume_ = ClampVolume(volume) * 64 / 100;
  device_->SetSampleVolume(ToDevice(effectVolume_));
}

// Both conversions round down, so a volume may read back lower than it was set: 50 is stored as 32
// and returns 50, but 33 is stored as 21 and returns 32.
int32_t SoundManager::GetEffectVolume() { return device_ ? effectVolume_ * 100 / 64 : 100; }

void SoundManager::SetMusicVolume(int32_t volume) {
  if (!device_) return;
  musicVolume_ = ClampVolume(volume) * 191 / 100;
  const int32_t toDevice = ToDevice(musicVolume_);
  // The mask loses nothing: the stored volume is at most 191 and the scale at most 256.
  device_->SetMusicVolume(musicPlayer_, toDevice & 0xFF);
  for (AudioStream* stream : streams_) {
    if (stream) device_->SetStreamVolume(stream, toDevice);
  }
}

// Rounds down like the effect volume: 50 is stored as 95 and reads back as 49. Setting that value
// again would lower it further, to 48.
int32_t SoundManager::GetMusicVolume() { return device_ ? musicVolume_ * 100 / 191 : 100; }

// Switching off stops the module and rewinds the streams but unloads nothing. Switching on starts
// nothing; that takes a new PlayMusic or PlayStream.
void SoundManager::EnableMusic(bool on) {
  musicOn_ = on;
  if (on || !device_) return;
  // Under the lock, so that the mixer never renders a module halfway stopped.
  SoundDeviceLock lock(device_);
  if (musicPlayer_) musicPlayer_->Stop();
  for (AudioStream* stream : streams_) {
    if (stream) stream->Rewind();
  }
}

void SoundManager::PauseOutput(bool pause) {
  // The exchange is atomic, so when two threads ask for the same state at once only one of them
  // reaches the device.
  if (!device_ || outputPaused_.exchange(pause) == pause) return;
  if (pause) {
    device_->PauseOutput();
  } else {
    device_->ResumeOutput();
  }
}

// ------------------------------------------------------------------ music

void SoundManager::DropMusic() {
  // The block was detached from the file in LoadMusic, so it needs its own free. musicName_ stays,
  // which is harmless to a reload because LoadMusic also checks for a player.
  DeleteAndClear(musicPlayer_);
  CloseAndDelete(musicFile_);
  EngineFree(musicData_);
  musicData_ = nullptr;
}

int32_t SoundManager::LoadMusic(const String& name) {
  if (musicPlayer_ && musicName_ == name) return 0;
  // Stored before anything can fail. A failed load leaves no player, so a retry with the same name
  // is not taken for loaded.
  musicName_ = name;
  if (musicPlayer_ && device_) {
    device_->StopMusic();
    // Makes the device let go of the old player before DropMusic deletes it.
    device_->PlayMusic(nullptr, 0, 0, false);
  }
  DropMusic();

  musicFile_ = new (std::nothrow) MemoryFile();
  if (!musicFile_ || !musicFile_->Open(app_, name, kFileRead)) return -1;
  int32_t size = musicFile_->GetSize();
  // The block now belongs to this class. When a later step fails, it and the file stay until the
  // next DropMusic or Shutdown.
  musicData_ = musicFile_->DetachBuffer();
  if (!musicData_ || size <= 0) return -1;

  musicPlayer_ = new (std::nothrow) MusicPlayer();
  if (!musicPlayer_) return -1;
  if (!musicPlayer_->Create()) {
    DeleteAndClear(musicPlayer_);
    return -1;
  }
  musicPlayer_->SetRate(outputRate_);
  if (!musicPlayer_->LoadFromMemory(musicData_, size)) {
    DeleteAndClear(musicPlayer_);
    return -1;
  }
  return 0;
}

int32_t SoundManager::PlayMusic(int32_t position, bool loop) {
  if (!musicPlayer_ || !musicOn_ || !device_) return -1;
  device_->PlayMusic(musicPlayer_, position, ToDevice(musicVolume_) & 0xFF, loop);
  return 0;
}

int32_t SoundManager::StopMusic() {
  if (device_) device_->StopMusic();
  return 0;
}

void SoundManager::UnloadMusic() {
  StopMusic();
  DropMusic();
}

// ------------------------------------------------------------------ streams

int32_t SoundManager::OpenStream(const String& name) {
  if (!device_ || name.IsEmpty()) return -1;
  for (int32_t i = 0; i < kStreamSlots; ++i) {
    // A name that is already open gives the same index again. Nothing counts the openings, so one
    // CloseStream ends it for all who hold that index.
    if (streams_[i] && streams_[i]->GetName() == name) return i;
  }
  for (int32_t i = 0; i < kStreamSlots; ++i) {
    if (streams_[i]) continue;
    SoundDeviceLock lock(device_);
    const int length = name.Length();
    // The last four characters: for "hit.ogg", length 7, the pointer moves on by 3 to ".ogg". The
    // length check keeps it from pointing before the start of a shorter name.
    const char* ending = length >= 4 ? name.CStr() + length - 4 : "";
    AudioStream* stream = nullptr;
    // Only all-lower and all-upper endings match; "a.Ogg" gets no stream and returns -1.
    if (std::strcmp(ending, ".ogg") == 0 || std::strcmp(ending, ".OGG") == 0) {
      stream = new (std::nothrow) OggStream(app_);
    } else if (std::strcmp(ending, ".wav") == 0 || std::strcmp(ending, ".WAV") == 0) {
      stream = new (std::nothrow) WavStream(app_);
    }
    if (!stream) return -1;
    if (!stream->Open(name)) {
      delete stream;
      return -1;
    }
    // Stored only after a successful Open, so a slot holds either null or an opened stream.
    streams_[i] = stream;
    return i;
  }
  return -1;
}

int32_t SoundManager::PlayStream(int32_t index, bool useEffectVolume, bool loop) {
  AudioStream* stream = GetStream(index);
  if (!stream || !device_) return -1;
  // The switch that counts follows the volume chosen: a stream at effect volume needs effects on,
  // any other needs music on.
  if (useEffectVolume ? !effectsOn_ : !musicOn_) return -1;
  int32_t volume = ToDevice(useEffectVolume ? effectVolume_ : musicVolume_);
  return device_->AddStream(stream, volume, loop) == 1 ? 0 : -1;
}

int32_t SoundManager::StopStream(int32_t index) {
  AudioStream* stream = GetStream(index);
  if (!stream || !device_) return -1;
  device_->RemoveStream(stream);
  return 0;
}

void SoundManager::CloseStream(int32_t index) {
  AudioStream* stream = GetStream(index);
  if (!stream) return;
  // Taken from the device first, then closed and deleted under the lock, so the mixer cannot be in
  // the middle of reading it.
  if (device_) device_->RemoveStream(stream);
  SoundDeviceLock lock(device_);
  stream->Close();
  DeleteAndClear(streams_[index]);
}
