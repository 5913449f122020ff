/*
 * Moves the ranked names and scores, then the remembered name, through a file in one order that
 * Read and Write must share.
 */
#include "game/core/HighScoreTable.h"

#include "engine/io/File.h"

bool HighScoreTable::Read(File& file) {
  for (int i = 0; i < kPlaces; ++i) {
    int32_t score = 0;
    if (!names[i].ReadFrom(file) || file.ReadInt32(&score) != 4) return false;
    // The cast restores scores above 2147483647, which Write stores as negative numbers.
    scores[i] = static_cast<uint32_t>(score);
  }
  return rememberedName.ReadFrom(file);
}

bool HighScoreTable::Write(File& file) const {
  for (int i = 0; i < kPlaces; ++i) {
    if (!names[i].WriteTo(file) || file.WriteInt32(static_cast<int32_t>(scores[i])) != 4) {
      return false;
    }
  }
  return rememberedName.WriteTo(file);
}
