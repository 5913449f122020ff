// The engine's sound interface: effects in slots, one music module, streams,
// the two switches and the two volumes (0..100 for callers).
#pragma once

#include <cstdint>

#include "engine/base/String.h"

// Lets the application drive sound without knowing the implementation behind it. Loading and
// opening calls return an index or status that the later play, stop and unload calls build on.
// Setup and effects must be implemented; volumes, switches, music and streams have defaults that
// do nothing.
class SoundManagerBase {
 public:
  SoundManagerBase() = default;
  SoundManagerBase(const SoundManagerBase&) = delete;
  SoundManagerBase& operator=(const SoundManagerBase&) = delete;
  // Virtual, so that deleting through a base pointer runs the implementation's own cleanup.
  virtual ~SoundManagerBase() = default;

  virtual bool Init() = 0;
  virtual void Shutdown() = 0;
  virtual int32_t LoadEffect(const String& name) = 0;
  virtual int32_t PlayEffect(int32_t index, bool loop) = 0;
  virtual void StopEffect(int32_t index) = 0;
  virtual void UnloadEffect(int32_t index) = 0;
  virtual int32_t LoadOggEffect(const String& name) = 0;
  virtual int32_t StubQuery() = 0;
  virtual int32_t StopAll() = 0;
  // From here on an implementation may leave calls out: volumes then read as 100, and the music
  // and stream calls return 0, which SoundManager uses for success.
  virtual void SetEffectVolume(int32_t volume) {}
  virtual int32_t GetEffectVolume() { return 100; }
  virtual void SetMusicVolume(int32_t volume) {}
  virtual int32_t GetMusicVolume() { return 100; }
  virtual void EnableEffects(bool on) {}
  virtual void EnableMusic(bool on) {}
  virtual void PauseOutput(bool pause) {}
  virtual int32_t LoadMusic(const String& name) { return 0; }
  virtual int32_t PlayMusic(int32_t position, bool loop) { return 0; }
  virtual int32_t StopMusic() { return 0; }
  virtual void UnloadMusic() {}
  virtual int32_t OpenStream(const String& name) { return 0; }
  virtual int32_t PlayStream(int32_t index, bool useEffectVolume, bool loop) { return 0; }
  virtual int32_t StopStream(int32_t index) { return 0; }
  virtual void CloseStream(int32_t index) {}
};
