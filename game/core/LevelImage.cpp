/*
 * Loads a level into the application and saves or restores a running one. A level image is read as
 * a checked prologue, then the movable and the static definitions, whose objects go into the level
 * registry. A resume file puts the counters and each object's state behind such an image, and the
 * states carry no names: they are matched to objects purely by list order. WriteResume and
 * ReadResume must therefore agree on the order of each field and list.
 */
#include "game/core/LevelImage.h"

#include "engine/io/File.h"
#include "game/core/FixedPoint.h"
#include "game/core/GameApp.h"
#include "game/core/GroundMap.h"
#include "game/core/ObjectFactory.h"
#include "game/core/ObjectRegistry.h"
#include "game/core/WorldObject.h"

namespace {

// The bits that chose an object's registry lists; a saved state may not
// change them, or the lists would no longer match the flags.
constexpr uint32_t kListFlags = FlagStatic | FlagSprite | FlagProjectile | FlagBuilding;

bool IsSnappedTank(int typeId) { return typeId == 0 || (typeId >= 3 && typeId <= 7); }

// Moves the rectangle so that its centre is the centre of the cell under it.
void SnapToCell(GameApp& app, WorldObject& object) {
  // Positions are 16.16 and the grid works in whole pixels, so the centre is shifted down for the
  // lookup and the cell's centre shifted back up. With a width of 24.0, a cell centre at 62 puts
  // the left edge at 50.0.
  int32_t column = 0, row = 0;
  // In 64 bits: a tank at the far end of the 16-bit positions has its centre
  // past the 32-bit range.
  int centreX = static_cast<int>((int64_t{object.rect.x} + object.rect.w / 2) >> 16);
  int centreY = static_cast<int>((int64_t{object.rect.y} + object.rect.h / 2) >> 16);
  app.PixelToCell(centreX, centreY, column, row);
  int x = 0, y = 0;
  app.CellCenter(column, row, x, y);
  object.rect.x = WrapToInt32((int64_t{x} << 16) - object.rect.w / 2);
  object.rect.y = WrapToInt32((int64_t{y} << 16) - object.rect.h / 2);
  // Keeps the place before the snap from surviving as the previous position.
  object.previousRect = object.rect;
}

// Stops at the first failure. The object belongs to this function until it is handed to the
// registry, and those added earlier stay there.
LevelError ReadDefinitions(GameApp& app, File& file, int count, bool snap, int32_t scale) {
  ObjectFactory factory(&app);
  for (int i = 0; i < count; ++i) {
    WorldObject* object = nullptr;
    int typeId = -1;
    LevelError error = ReadObjectDefinition(file, factory, object, typeId);
    if (error != LevelError::None) return error;
    // Only the position is scaled, not the width and height. This has to come before the snap, or
    // scaling would pull the tank off the cell centre again.
    if (scale != kFixedOne) {
      object->rect.x = FixedProduct(object->rect.x, scale);
      object->rect.y = FixedProduct(object->rect.y, scale);
      object->previousRect = object->rect;
    }
    if (snap && IsSnappedTank(typeId)) SnapToCell(app, *object);
    // A refused object is deleted by the registry.
    if (!app.levelObjects.Add(object)) return LevelError::ListFull;
  }
  return LevelError::None;
}

// (-1, -1) is no start cell; anything else must lie in the grid the gameplay
// screen builds for the map.
bool IsStartCell(GameApp& app, const LevelHeader& header, int32_t column, int32_t row) {
  if (column == -1 && row == -1) return true;
  // The last pixel is looked up rather than the size: with 25-pixel cells a width of 1000 ends in
  // column 39, while pixel 1000 would already be column 40.
  int32_t lastColumn = 0, lastRow = 0;
  app.PixelToCell(header.mapWidth - 1, header.mapHeight - 1, lastColumn, lastRow);
  return column >= 0 && column <= lastColumn && row >= 0 && row <= lastRow;
}

LevelError ReadStates(File& file, ObjectRegistry& registry, ObjectRegistry::List list) {
  for (int i = 0; i < registry.Count(list); ++i) {
    WorldObject* object = registry.At(list, i);
    // Taken before the read, because ReadState may replace the flags.
    uint32_t listFlags = object->flags & kListFlags;
    if (!object->ReadState(file)) return LevelError::ShortState;
    if ((object->flags & kListFlags) != listFlags) return LevelError::StateChangesLists;
  }
  return LevelError::None;
}

bool WriteStates(File& file, ObjectRegistry& registry, ObjectRegistry::List list) {
  for (int i = 0; i < registry.Count(list); ++i) {
    WorldObject* object = registry.At(list, i);
    // An empty slot fails the whole write; skipping it would shift each later state onto the wrong
    // object when read back.
    if (!object || !object->WriteState(file)) return false;
  }
  return true;
}

}  // namespace

LevelError ReadLevelImage(GameApp& app, File& file, bool scaling, LevelHeader& header) {
  if (!app.groundMap) return LevelError::BadMapBlock;
  // The level need not begin at the start of the file, so the offset of the definitions is counted
  // from here.
  int32_t start = file.Tell();
  if (start < 0) return LevelError::BadSeek;
  LevelPrologue prologue;
  LevelError error = ReadLevelPrologue(file, *app.groundMap,
                                       app.metrics.Entry(Metric::kGroundTileSize), prologue);
  if (error != LevelError::None) return error;
  // Set as soon as the prologue is good, so the caller's header is filled even when a definition
  // fails later.
  header = prologue.header;
  app.goalFlags = header.goalFlags;
  app.goalCount = header.goalCount;
  app.levelTitle = prologue.title;

  int32_t scale = app.metrics.Speed(SpeedMetric::kWorldScale);
  // An unfilled speed table reads 0, which would shrink the map to nothing and put the objects at
  // the origin, so 0 counts as 1.0.
  if (!scaling || scale == 0) scale = kFixedOne;
  int32_t width = header.mapWidth, height = header.mapHeight;
  if (scale != kFixedOne) {
    // The product needs 64 bits before the shift. A width of 1000 at scale 98304 (1.5) gives 1500.
    width = WrapToInt32((int64_t{width} * scale) >> 16);
    height = WrapToInt32((int64_t{height} * scale) >> 16);
  }
  for (int i = 0; i < 3; ++i) app.tileShift[i] = header.tileShift[i];
  app.SetMapSize(width, height);

  // With a 12-byte title and a 408-byte map block, the definitions begin 29 + 12 + 408 = 449 bytes
  // after start.
  if (!file.Seek(start + prologue.DefinitionsOffset(), kSeekBegin)) return LevelError::BadSeek;
  // The old objects go only now, so a file refused in its prologue leaves them in place.
  app.levelObjects.Clear();
  // The movable group comes first in the file, and only its tanks are snapped to cells.
  error = ReadDefinitions(app, file, header.movableCount, true, scale);
  if (error == LevelError::None) error = ReadDefinitions(app, file, header.staticCount, false, scale);
  if (error != LevelError::None) return error;
  app.burntGroundCount = app.explosionCount = app.bigExplosionCount = app.smokeCount = 0;
  return LevelError::None;
}

bool WriteResume(GameApp& app, File& file, int level) {
  if (!app.WriteLevel(file)) return false;
  // These fields take 19 bytes, in the order ReadResume expects them.
  if (file.WriteInt32(level) != 4 || file.WriteInt16(app.enemyTotal) != 2 ||
      file.WriteInt16(app.enemiesDestroyed) != 2 || file.WriteInt16(app.levelScore) != 2 ||
      file.WriteByte(app.specialBonusOut ? 1 : 0) != 1 ||
      file.WriteInt32(app.playerStartColumn) != 4 || file.WriteInt32(app.playerStartRow) != 4) {
    return false;
  }
  return WriteStates(file, app.levelObjects, ObjectRegistry::Moving) &&
         WriteStates(file, app.levelObjects, ObjectRegistry::Static);
}

LevelError ReadResume(GameApp& app, File& file, int32_t& level) {
  LevelHeader header;
  // Without scaling the map in use has the header's size, which IsStartCell relies on.
  LevelError error = ReadLevelImage(app, file, false, header);
  if (error != LevelError::None) return error;
  // The states follow list order; an object that landed in the other list
  // than its group would take another's state.
  ObjectRegistry& objects = app.levelObjects;
  if (objects.Count(ObjectRegistry::Moving) != header.movableCount ||
      objects.Count(ObjectRegistry::Static) != header.staticCount) {
    return LevelError::CountsDisagree;
  }
  // Held in locals until the states are read as well, since a bad state must leave the counters
  // alone.
  int32_t number = 0, column = 0, row = 0;
  uint16_t total = 0, destroyed = 0, score = 0;
  uint8_t bonus = 0;
  if (file.ReadInt32(&number) != 4 || file.ReadInt16(&total) != 2 ||
      file.ReadInt16(&destroyed) != 2 || file.ReadInt16(&score) != 2 ||
      file.ReadByte(&bonus) != 1 || file.ReadInt32(&column) != 4 || file.ReadInt32(&row) != 4) {
    return LevelError::ShortCounters;
  }
  if (number < kFirstLevel || number > kLastLevel) return LevelError::BadLevelNumber;
  if (!IsStartCell(app, header, column, row)) return LevelError::BadStartCell;
  error = ReadStates(file, objects, ObjectRegistry::Moving);
  if (error == LevelError::None) error = ReadStates(file, objects, ObjectRegistry::Static);
  if (error != LevelError::None) return error;

  // Nothing can fail from here on. The goal, title, tile shift and map size were already set by
  // ReadLevelImage and stay set even if a later check refuses the file.
  app.enemyTotal = total;
  app.enemiesDestroyed = destroyed;
  app.levelScore = score;
  app.specialBonusOut = bonus != 0 ? 1 : 0;
  app.playerStartColumn = column;
  app.playerStartRow = row;
  app.currentLevel = number;
  level = number;
  return LevelError::None;
}
