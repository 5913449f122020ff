// The ten best campaigns and the last name entered, kept behind the game's
// block in "global.opt".
#pragma once

#include <cstdint>

#include "engine/base/String.h"

class File;

class HighScoreTable {
 public:
  static constexpr int kPlaces = 10;

  // Per place a string (16-bit length, bytes) and an i32 score, then the
  // remembered name. False at the first short read or write; a failed read
  // may leave some places replaced.
  bool Read(File& file);
  bool Write(File& file) const;

  String names[kPlaces];
  uint32_t scores[kPlaces] = {};
  String rememberedName;
};
