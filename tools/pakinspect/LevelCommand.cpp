/*
 * Prints a level or resume file as text, using the game's own readers. InspectLevelCommand loads
 * the bytes into a MemoryFile, from disk or from an archive member, and PrintLevel walks them from
 * front to back: prologue, map, definitions, then counters and states if bytes remain. The read
 * position ties the steps together, since each reader starts where the one before stopped, and
 * differences of Tell() give the printed lengths. Objects made from the definitions are kept,
 * because their states are read into them in a second pass.
 */
#include "tools/pakinspect/LevelCommand.h"

#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "engine/io/MemoryFile.h"
#include "engine/io/PakArchive.h"
#include "game/core/GroundMap.h"
#include "game/core/LayoutMetrics.h"
#include "game/core/LevelReader.h"
#include "game/core/ObjectFactory.h"
#include "game/core/WorldObject.h"
#include "host/common/EnginePath.h"
#include "tools/pakinspect/ArchiveCommands.h"

namespace {

constexpr int kExitFailure = 1;
// This and kStateBase are the parts common to all classes; PrintLevel subtracts them from a
// record's length to get what the class itself adds.
constexpr int kDefinitionBase = 6;  // type byte, x, y, level byte
constexpr int kStateBase = 12;      // flags, vx, vy
// The reads in PrintLevel add up to this: 4 + 2 + 2 + 2 + 1 + 4 + 4 bytes.
constexpr int kResumeCounters = 19;

// Indexed by type id, so the order must follow the ids. The array takes its size from kTypeCount,
// so a name left out still compiles but leaves a null pointer at the end.
const char* const kTypeNames[ObjectFactory::kTypeCount] = {
    "GoodTank",       "Wall1",           "Wall2",       "Tank1",          "Tank2",
    "Tank3",          "Tank4",           "Tank5",       "Hill",           "Hedgehog",
    "Tree",           "DeadTree",        "House",       "HouseDestroyed", "Factory",
    "FactoryDestroyed", "Base1",         "Base1Destroyed", "Base2",       "Base2Destroyed",
    "Windmill",       "WindmillDestroyed", "Radar",     "RadarDestroyed", "Bonus",
    "GoodTankBonus",  "TankCreator",     "Bush",        "House2",         "House2Destroyed",
    "House3",         "House3Destroyed", "Missile",     "Explosion",      "BurntGround",
    "Wall1Destroyed", "PulseWave"};

int Fail(const char* name, const std::string& reason, int32_t offset) {
  std::fprintf(stderr, "pakinspect: %s: %s (at byte %d)\n", name, reason.c_str(), offset);
  return kExitFailure;
}

// Quotes and backslashes are escaped here, unlike in PrintableName, because the title is printed
// between quotes: a title holding "hi" shows it as \x22hi\x22. A null text gives an empty string.
std::string Printable(const String& text) {
  std::string out;
  const char* s = text.CStr();
  for (; s && *s; ++s) {
    unsigned char c = static_cast<unsigned char>(*s);
    if (c < 0x20 || c == 0x7F || c == '"' || c == '\\') {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
      out += escaped;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

void PrintMap(const GroundMap& map, std::FILE* out) {
  std::fprintf(out, "map: %d x %d tiles (tile numbers, - for none)\n", map.Columns(), map.Rows());
  for (int r = 0; r < map.Rows(); ++r) {
    std::fputs(" ", out);
    for (int c = 0; c < map.Columns(); ++c) {
      // Rows lie kMaxTiles cells apart however narrow the map is, so the stride is not Columns().
      TileCell cell = map.Cells()[r * GroundMap::kMaxTiles + c];
      if (cell == kNoTile) {
        // Six characters wide, like the numbers below, so the columns line up.
        std::fputs("     -", out);
      } else {
        std::fprintf(out, " %5u", static_cast<unsigned>(cell));
      }
    }
    std::fputs("\n", out);
  }
}

// Owns one object and remembers which of the two header counts it was read under, as the object's
// own flags may say otherwise.
struct Inspected {
  std::unique_ptr<WorldObject> object;
  bool movableGroup;
};

}  // namespace

const char* ObjectTypeName(int typeId) {
  return typeId >= 0 && typeId < ObjectFactory::kTypeCount ? kTypeNames[typeId] : "?";
}

int PrintLevel(MemoryFile& file, const char* name, std::FILE* out) {
  LayoutMetrics metrics;
  FillLayoutMetrics(metrics, DisplayTypes::k240x320);
  GroundMap map(nullptr);
  LevelPrologue prologue;
  LevelError error = ReadLevelPrologue(file, map, metrics.Entry(Metric::kGroundTileSize), prologue);
  if (error != LevelError::None) return Fail(name, LevelErrorText(error), file.Tell());
  const LevelHeader& h = prologue.header;
  std::fprintf(out,
               "header: magic %02X %02X %02X, header size %u, version %u, %u movable, %u static, "
               "goal flags 0x%04X, goal count %u, map %d x %d px, tile shift %d %d %d\n",
               h.magic[0], h.magic[1], h.magic[2], h.headerSize, h.version, h.movableCount,
               h.staticCount, h.goalFlags, h.goalCount, h.mapWidth, h.mapHeight, h.tileShift[0],
               h.tileShift[1], h.tileShift[2]);
  std::fprintf(out, "title: \"%s\"\n", Printable(prologue.title).c_str());
  PrintMap(map, out);

  std::vector<Inspected> objects;
  ObjectFactory factory;
  std::fputs("objects:\n", out);
  // The movable definitions come first in the file, then the static ones, each group as long as
  // its count in the header.
  for (int group = 0; group < 2; ++group) {
    const bool movable = group == 0;
    const int count = movable ? h.movableCount : h.staticCount;
    for (int i = 0; i < count; ++i) {
      int32_t start = file.Tell();
      WorldObject* object = nullptr;
      int typeId = -1;
      error = ReadObjectDefinition(file, factory, object, typeId);
      if (error != LevelError::None) {
        return Fail(name,
                    std::string(LevelErrorText(error)) + " (" + (movable ? "movable " : "static ") +
                        std::to_string(i) + ", type " + std::to_string(typeId) + ")",
                    file.Tell());
      }
      // The position is in 16.16 fixed point and the shift keeps the whole part, so 0x00280000
      // prints as 40. A definition from byte 100 to byte 110 shows 110 - 100 - 6 = 4 bytes of
      // extras.
      std::fprintf(out, "  %s %d: type %d %s at (%d, %d), level byte %u, extras %d bytes\n",
                   movable ? "movable" : "static", i, typeId, ObjectTypeName(typeId),
                   object->rect.x >> 16, object->rect.y >> 16, object->levelByte,
                   file.Tell() - start - kDefinitionBase);
      // The vector owns the object from here on, so the early returns below free it.
      objects.push_back({std::unique_ptr<WorldObject>(object), movable});
    }
  }
  // Definitions that end exactly at the end of the file make it a level. Anything left over has to
  // begin with the resume counters.
  if (file.Tell() == file.GetSize()) {
    std::fputs("a level file\n", out);
    return 0;
  }

  int32_t level = 0, column = 0, row = 0;
  uint16_t total = 0, destroyed = 0, score = 0;
  uint8_t bonus = 0;
  // The length test comes first, so a tail that is too short is refused before a byte of it is
  // read, and the message gives its full length. The reads run in file order and must not be
  // rearranged.
  if (file.GetSize() - file.Tell() < kResumeCounters || file.ReadInt32(&level) != 4 ||
      file.ReadInt16(&total) != 2 || file.ReadInt16(&destroyed) != 2 ||
      file.ReadInt16(&score) != 2 || file.ReadByte(&bonus) != 1 || file.ReadInt32(&column) != 4 ||
      file.ReadInt32(&row) != 4) {
    return Fail(name,
                std::to_string(file.GetSize() - file.Tell()) +
                    " bytes after the definitions: neither a level nor a resume file",
                file.Tell());
  }
  std::fprintf(out,
               "resume: level %d, %u enemies, %u destroyed, level score %u, special bonus %u, "
               "start cell (%d, %d)\n",
               level, total, destroyed, score, bonus, column, row);
  std::fputs("states:\n", out);
  // The game keeps the states in list order; a definition whose object
  // lands in the other list would shift them, and the game refuses that.
  for (int group = 0; group < 2; ++group) {
    // Counted apart from the place in objects, so static objects start at 0 again and match their
    // numbers in the definition list.
    int index = 0;
    for (Inspected& entry : objects) {
      if (entry.movableGroup != (group == 0)) continue;
      WorldObject& object = *entry.object;
      // A movable entry must lack FlagStatic and a static one must have it, so equal values mean
      // the wrong list. Testing before ReadState keeps the reported offset at the start of this
      // object's state.
      if (object.Has(FlagStatic) == entry.movableGroup) {
        return Fail(name, LevelErrorText(LevelError::CountsDisagree), file.Tell());
      }
      int32_t start = file.Tell();
      if (!object.ReadState(file)) {
        return Fail(name,
                    std::string(LevelErrorText(LevelError::ShortState)) + " (" +
                        (group == 0 ? "movable " : "static ") + std::to_string(index) + ")",
                    file.Tell());
      }
      std::fprintf(out, "  %s %d: %s flags 0x%08X, velocity (%d, %d), extras %d bytes\n",
                   group == 0 ? "movable" : "static", index, ObjectTypeName(object.GetTypeId()),
                   object.flags, object.vx, object.vy, file.Tell() - start - kStateBase);
      ++index;
    }
  }
  // Leftover bytes are only mentioned; the status stays 0.
  if (file.Tell() != file.GetSize()) {
    std::fprintf(out, "%d bytes after the last state (not read by the game)\n",
                 file.GetSize() - file.Tell());
  }
  return 0;
}

int InspectLevelCommand(const char* source, const char* path) {
  const std::string sourcePath = host::EnginePathFromHost(host::AbsoluteHostPath(source));
  MemoryFile file;
  std::string shown = source;
  std::error_code error;
  // Without a path, source is the file itself; with one, a folder is joined to it and anything
  // else is opened as an archive. The error argument keeps is_directory from throwing, so a source
  // that does not exist takes the archive branch.
  if (!path || std::filesystem::is_directory(source, error)) {
    std::string full = sourcePath;
    if (path) {
      std::string member = path;
      for (char& c : member) {
        if (c == '/') c = '\\';
      }
      full += "\\" + member;
      shown = PrintableName(member);
    }
    if (!file.OpenFromDisk(nullptr, String(full.c_str()), kFileRead)) {
      std::fprintf(stderr, "pakinspect: cannot read %s\n", PrintableName(full).c_str());
      return kExitFailure;
    }
  } else {
    PakArchive archive(nullptr);
    PakResult result = archive.Open(sourcePath.c_str());
    if (result != kPakDone) return ReportPakFailure("open", result);
    std::string member = path;
    for (char& c : member) {
      if (c == '/') c = '\\';
    }
    shown = PrintableName(member);
    int32_t index = 0;
    result = archive.Find(member.c_str(), &index);
    // Find and OpenMember share one result, so the archive is closed in a single place before
    // either failure is reported. PrintLevel then works from file alone.
    if (result == kPakDone) result = file.OpenMember(&archive, index);
    archive.Close();
    if (result != kPakDone) return ReportPakFailure("read " + shown, result);
  }
  return PrintLevel(file, shown.c_str(), stdout);
}
