// The game's effects in fixed slots: each slot names one Ogg effect in the
// sounds folder and, once loaded, holds the sound manager's index for it.
#pragma once

#include <cstdint>

#include "engine/base/String.h"

class EngineApp;

class SoundList {
 public:
  static constexpr int kSlotCount = 50;

  // The owner gives the sounds folder and the sound manager (GameApp in the
  // game; any application in the tests).
  explicit SoundList(EngineApp* owner);
  SoundList(const SoundList&) = delete;
  SoundList& operator=(const SoundList&) = delete;
  virtual ~SoundList();

  bool SetName(int slot, const String& name);
  // The game's 13 effect names.
  bool FillNames();
  int CountNames();
  // Loads the n-th named slot (n from 0, slot order).
  bool LoadNext(int n);
  // -1 when the slot is not loaded or outside 0..49.
  int GetSoundId(int slot) const;
  void UnloadAll();

  const String& GetName(int slot) const;

 private:
  EngineApp* owner_;
  int32_t ids_[kSlotCount];
  String names_[kSlotCount];
  int32_t nameCount_ = -1;  // -1: count again
};
