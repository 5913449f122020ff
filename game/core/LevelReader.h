// The level file's readers that need no application: the checked prologue
// (header, title, map block) and one object definition. GameApp's level and
// resume loaders are built on them, and so are the inspection tools, so both
// refuse the same files for the same reasons.
#pragma once

#include <cstdint>

#include "engine/base/String.h"
#include "game/core/LevelHeader.h"

class File;
class GroundMap;
class ObjectFactory;
class WorldObject;

enum class LevelError : int {
  None = 0,
  ShortHeader,
  BadHeaderSize,
  BadMapSize,
  TooManyMovable,
  TooManyStatic,
  ShortTitle,
  BadMapBlock,
  MapDisagrees,
  BadSeek,
  ShortTypeTag,
  UnknownType,
  ShortDefinition,
  ListFull,
  BadResources,
  // Resume files only.
  ShortCounters,
  BadLevelNumber,
  BadStartCell,
  CountsDisagree,
  ShortState,
  StateChangesLists,
};

// A short lower-case phrase for messages ("the header size is not 29").
const char* LevelErrorText(LevelError error);

// A map is at most 40 tiles of 50 pixels on each axis.
constexpr int32_t kMaxMapPixels = 2000;

struct LevelPrologue {
  LevelHeader header;
  String title;
  int32_t titleBytes = 0;  // the string as stored, its length field included
  int32_t mapBlockBytes = 0;
  // Where the first definition starts, counted from the start of the level.
  int32_t DefinitionsOffset() const { return header.headerSize + titleBytes + mapBlockBytes; }
};

// Reads and checks the header (size 29, map size 1..2000 pixels, counts
// within the registry's lists), the title and the map block, which must be
// as many tiles of tileSize pixels as the map size says. The map's cells
// change only when the block itself is good and agrees with the header.
LevelError ReadLevelPrologue(File& file, GroundMap& map, int tileSize, LevelPrologue& out);

// The type byte, a new object of that type and its definition. On success
// the caller owns object; on failure object is null and nothing is left.
// typeId is the byte read (-1 when none came).
LevelError ReadObjectDefinition(File& file, const ObjectFactory& factory, WorldObject*& object,
                                int& typeId);
