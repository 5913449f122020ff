/*
 * Reads the parts of a level file in their stored order and names the reason when one is refused.
 * The prologue reader checks the header before it relies on any field, then takes the title and
 * compares the map block's size with the header before the map may change. It also measures the
 * title and the block, from which the start of the definitions is worked out. Definitions are then
 * read one per call, each giving a new object to the caller.
 */
#include "game/core/LevelReader.h"

#include "engine/io/File.h"
#include "game/core/GroundMap.h"
#include "game/core/ObjectFactory.h"
#include "game/core/ObjectRegistry.h"
#include "game/core/WorldObject.h"

namespace {

// Rounds up, so a partly covered tile counts: 1010 pixels in tiles of 50 give (1010 + 49) / 50 =
// 21. The tile size must be at least 1.
int32_t TilesFor(int32_t pixels, int tileSize) { return (pixels + tileSize - 1) / tileSize; }

LevelError CheckHeader(const LevelHeader& header) {
  // ReadLevelHeader takes 29 bytes whatever this field says, while DefinitionsOffset adds the
  // field itself; another value would make the two disagree.
  if (header.headerSize != LevelHeader::kSize) return LevelError::BadHeaderSize;
  if (header.mapWidth < 1 || header.mapWidth > kMaxMapPixels || header.mapHeight < 1 ||
      header.mapHeight > kMaxMapPixels) {
    return LevelError::BadMapSize;
  }
  // Refused here, before an object is made, rather than when the list runs full.
  if (header.movableCount > ObjectRegistry::kCapacity[ObjectRegistry::Moving]) {
    return LevelError::TooManyMovable;
  }
  if (header.staticCount > ObjectRegistry::kCapacity[ObjectRegistry::Static]) {
    return LevelError::TooManyStatic;
  }
  return LevelError::None;
}

// The block's columns and rows without moving past them.
bool PeekBlockSize(File& file, int32_t& columns, int32_t& rows) {
  int32_t start = file.Tell();
  bool ok = start >= 0 && file.ReadInt32(&columns) == 4 && file.ReadInt32(&rows) == 4;
  // The seek stands on the left so that it runs after a short read too.
  return file.Seek(start, kSeekBegin) && ok;
}

}  // namespace

// The texts are literals, so the caller never frees them. The switch has no default, which lets a
// compiler warn when a new error has no text.
const char* LevelErrorText(LevelError error) {
  switch (error) {
    case LevelError::None: return "no error";
    case LevelError::ShortHeader: return "the header is cut short";
    case LevelError::BadHeaderSize: return "the header size is not 29";
    case LevelError::BadMapSize: return "the map size is not 1..2000 pixels";
    case LevelError::TooManyMovable: return "more movable definitions than the moving list holds";
    case LevelError::TooManyStatic: return "more static definitions than the static list holds";
    case LevelError::ShortTitle: return "the title is cut short";
    case LevelError::BadMapBlock: return "the map block is cut short or does not fit 40 x 40";
    case LevelError::MapDisagrees: return "the map block's size disagrees with the map size";
    case LevelError::BadSeek: return "the definitions cannot be reached";
    case LevelError::ShortTypeTag: return "a definition's type byte is missing";
    case LevelError::UnknownType: return "a definition has an unknown type id";
    case LevelError::ShortDefinition: return "a definition is cut short";
    case LevelError::ListFull: return "an object does not fit its registry list";
    case LevelError::BadResources: return "an object's pictures or model did not load";
    case LevelError::ShortCounters: return "the resume counters are cut short";
    case LevelError::BadLevelNumber: return "the level number is not 1..80";
    case LevelError::BadStartCell: return "the start cell lies outside the map";
    case LevelError::CountsDisagree: return "the objects read do not match the header's counts";
    case LevelError::ShortState: return "an object's runtime state is cut short";
    case LevelError::StateChangesLists: return "an object's saved flags move it to other lists";
  }
  // Reached only by a number cast to LevelError that matches no enumerator.
  return "unknown error";
}

// On failure out may be partly filled, so its contents count only when None is returned.
LevelError ReadLevelPrologue(File& file, GroundMap& map, int tileSize, LevelPrologue& out) {
  if (!ReadLevelHeader(file, out.header)) return LevelError::ShortHeader;
  LevelError error = CheckHeader(out.header);
  if (error != LevelError::None) return error;

  int32_t titleStart = file.Tell();
  if (titleStart < 0 || !out.title.ReadFrom(file)) return LevelError::ShortTitle;
  // From the bytes moved, not the text: a title may hold a zero byte.
  out.titleBytes = file.Tell() - titleStart;

  int32_t columns = 0, rows = 0;
  if (!PeekBlockSize(file, columns, rows)) return LevelError::BadMapBlock;
  // The tile size is tested first because TilesFor divides by it. A map 1010 pixels wide with
  // tiles of 50 must come with 21 columns.
  if (tileSize < 1 || columns != TilesFor(out.header.mapWidth, tileSize) ||
      rows != TilesFor(out.header.mapHeight, tileSize)) {
    return LevelError::MapDisagrees;
  }
  // The peek put the position back, so the map reads its block from the column count on. A
  // negative answer means failure, anything else is the block's length in bytes.
  out.mapBlockBytes = map.Read(file);
  if (out.mapBlockBytes < 0) return LevelError::BadMapBlock;
  return LevelError::None;
}

LevelError ReadObjectDefinition(File& file, const ObjectFactory& factory, WorldObject*& object,
                                int& typeId) {
  // Both outputs are reset first, so an early return never leaves the values of an earlier call.
  object = nullptr;
  typeId = -1;
  uint8_t type = 0;
  if (file.ReadByte(&type) != 1) return LevelError::ShortTypeTag;
  typeId = type;
  // The type byte alone decides the class, and the new object then reads its own fields.
  WorldObject* made = factory.Create(type);
  if (!made) return LevelError::UnknownType;
  if (!made->ReadDefinition(file)) {
    // The caller has not seen the object yet, so it must be deleted here or it would leak.
    delete made;
    return LevelError::ShortDefinition;
  }
  object = made;
  return LevelError::None;
}
