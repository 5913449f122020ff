/*
 * Moves a level header between memory and a file one field at a time, so the struct's padding
 * never reaches the file. Reader and writer must keep the same field order; the sizes add up to 3
 * + 6 * 2 + 2 * 4 + 3 * 2 = 29 bytes.
 */
#include "game/core/LevelHeader.h"

#include "engine/io/File.h"

bool ReadLevelHeader(File& file, LevelHeader& header) {
  // Filled first and copied only when complete, so a short read leaves the caller's header as it
  // was.
  LevelHeader in;
  bool ok = file.Read(in.magic, 3) == 3 && file.ReadInt16(&in.headerSize) == 2 &&
            file.ReadInt16(&in.version) == 2 && file.ReadInt16(&in.movableCount) == 2 &&
            file.ReadInt16(&in.staticCount) == 2 && file.ReadInt16(&in.goalFlags) == 2 &&
            file.ReadInt16(&in.goalCount) == 2 && file.ReadInt32(&in.mapWidth) == 4 &&
            file.ReadInt32(&in.mapHeight) == 4;
  for (int16_t& shift : in.tileShift) ok = ok && file.ReadInt16(&shift) == 2;
  if (ok) header = in;
  return ok;
}

bool WriteLevelHeader(File& file, const LevelHeader& header) {
  bool ok = file.Write(header.magic, 3) == 3 && file.WriteInt16(header.headerSize) == 2 &&
            file.WriteInt16(header.version) == 2 && file.WriteInt16(header.movableCount) == 2 &&
            file.WriteInt16(header.staticCount) == 2 && file.WriteInt16(header.goalFlags) == 2 &&
            file.WriteInt16(header.goalCount) == 2 && file.WriteInt32(header.mapWidth) == 4 &&
            file.WriteInt32(header.mapHeight) == 4;
  // Testing ok first stops the writing after a failure.
  for (int16_t shift : header.tileShift) ok = ok && file.WriteInt16(shift) == 2;
  return ok;
}
