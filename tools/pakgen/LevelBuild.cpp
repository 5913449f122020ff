/*
 * Turns a parsed level description into level data and then into the bytes of a level file.
 * BuildLevel settles the map size first, because the tile choice and the expected object rows and
 * columns derive from it, then sorts the objects into a movable and a static list by their entry
 * in the object type table. BuildCheckedLevel passes that result through CheckLevel and writes
 * bytes only when both succeed. The first problem found ends the work with a reason.
 */
#include "tools/pakgen/LevelBuild.h"

#include <cstring>

#include "tools/pakgen/DemoStructures.h"
#include "tools/pakgen/LevelCheck.h"
#include "tools/pakgen/LevelObjects.h"
#include "tools/pakgen/TerrainTiles.h"

namespace {

constexpr int kCell = 25, kTile = 50;

struct Mark {
  char c;
  int type;
  int bonus = 0;
  int levelByte = 0;
};

// Each entry is character, type id, bonus kind and level byte. Every id used here needs an entry
// in FindObjectType's table, because BuildLevel dereferences the result. The level byte 2 of 'z'
// and 'y' is what makes CheckLevel accept a ruined base. A to E are absent because BuildLevel
// handles pads before it looks here.
constexpr Mark kMarks[] = {
    {'P', 0},  {'1', 3},  {'2', 4},  {'3', 5},  {'4', 6},  {'5', 7},       {'g', 25},
    {'!', 24, 0}, {'&', 24, 1}, {'+', 24, 2}, {'^', 24, 3}, {'@', 24, 4}, {'>', 24, 5},
    {'%', 34}, {'_', 35}, {'w', 1},  {'W', 2},  {'x', 9},  {'T', 10},      {'t', 11},
    {'b', 27}, {'H', 8},  {'h', 12}, {'i', 28}, {'j', 30}, {'F', 14},      {'M', 20},
    {'R', 22}, {'K', 16}, {'k', 18}, {'q', 13}, {'u', 29}, {'v', 31},      {'Q', 15},
    {'m', 21}, {'r', 23}, {'z', 17, 0, 2},     {'y', 19, 0, 2},
};

const Mark* FindMark(char c) {
  for (const Mark& m : kMarks) {
    if (m.c == c) return &m;
  }
  return nullptr;
}

}  // namespace

bool BuildLevel(const LevelDescription& d, LevelData& level, std::string& error) {
  level = LevelData();
  level.title = d.title;
  level.goalFlags = d.goalFlags;
  level.goalCount = d.goalCount;
  std::memcpy(level.shift, d.shift, sizeof level.shift);
  const int terrainColumns = d.terrain.empty() ? 0 : static_cast<int>(d.terrain[0].size());
  // A size of 0 means none was given, so the terrain decides: a first row of 8 characters makes
  // 400 pixels.
  level.width = d.width ? d.width : terrainColumns * kTile;
  level.height = d.height ? d.height : static_cast<int>(d.terrain.size()) * kTile;
  if (level.width < 1 || level.height < 1 || level.width % kCell || level.height % kCell) {
    error = "map size " + std::to_string(level.width) + " x " + std::to_string(level.height) +
            " is not whole cells";
    return false;
  }
  // Rounds up, so a half tile at the edge still gets a tile: 425 pixels are 17 cells and 9 tiles.
  level.columns = (level.width + kTile - 1) / kTile;
  level.rows = (level.height + kTile - 1) / kTile;
  if (level.columns > kMapStride || level.rows > kMapStride) {
    error = "map larger than 40 x 40 tiles";
    return false;
  }
  if (!ChooseTiles(d.terrain, level.columns, level.rows, d.number, level.tiles, error)) {
    return false;
  }
  const int cellColumns = level.width / kCell, cellRows = level.height / kCell;
  if (static_cast<int>(d.objects.size()) != cellRows) {
    error = "objects have " + std::to_string(d.objects.size()) + " rows, the map " +
            std::to_string(cellRows);
    return false;
  }
  // Held apart from the other movable objects so that it can go first whichever cell it was found
  // in.
  LevelObject player;
  bool hasPlayer = false;
  std::vector<LevelObject> movable;
  for (int r = 0; r < cellRows; ++r) {
    const std::string& row = d.objects[r];
    if (static_cast<int>(row.size()) != cellColumns) {
      error = "object row " + std::to_string(r) + " is not " + std::to_string(cellColumns) +
              " wide";
      return false;
    }
    for (int c = 0; c < cellColumns; ++c) {
      const char ch = row[c];
      if (ch == '.' || ch == '*') continue;
      LevelObject o;
      o.x = static_cast<int16_t>(c * kCell);
      o.y = static_cast<int16_t>(r * kCell);
      if (ch >= 'A' && ch <= 'E') {
        const PadDescription* pad = nullptr;
        // The search runs to the end, so of two pads with the same mark the later one counts.
        for (const PadDescription& p : d.pads) {
          if (p.mark == ch) pad = &p;
        }
        if (!pad) {
          error = std::string("spawn pad ") + ch + " has no 'pad' line";
          return false;
        }
        // Must come before the narrowing casts below, which would wrap: a count of 256 would be
        // stored as 0.
        bool countsFit = pad->interval >= 1 && pad->interval <= 0xFFFF;
        for (int count : pad->counts) countsFit = countsFit && count >= 0 && count <= 255;
        if (!countsFit) {
          error = std::string("spawn pad ") + ch + ": interval 1..65535 and counts 0..255";
          return false;
        }
        o.type = type::kTankCreator;
        o.interval = static_cast<uint16_t>(pad->interval);
        for (int i = 0; i < 5; ++i) o.counts[i] = static_cast<uint8_t>(pad->counts[i]);
        movable.push_back(o);
        continue;
      }
      const Mark* mark = FindMark(ch);
      if (!mark) {
        error = std::string("unknown object character '") + ch + "' in row " + std::to_string(r);
        return false;
      }
      o.type = static_cast<uint8_t>(mark->type);
      o.bonusKind = static_cast<uint8_t>(mark->bonus);
      o.levelByte = static_cast<uint8_t>(mark->levelByte);
      const ObjectType* t = FindObjectType(o.type);
      // The loop skips '*' at its own turn, so it has an effect only here, right of a building.
      // Bit 1 is what CheckLevel reads as an indicated target; it is added to the mark's own bits,
      // so a marked 'z' gets 3.
      if (t->building && c + 1 < cellColumns && row[c + 1] == '*') o.levelByte |= 1;
      if (t->extras == Extras::Frame) o.frame = DemoStructureVariant(t->name, d.number, c, r);
      if (o.type == type::kGoodTank) {
        if (hasPlayer) {
          error = "two player starts";
          return false;
        }
        player = o;
        hasPlayer = true;
      } else if (t->movable) {
        movable.push_back(o);
      } else {
        level.statics.push_back(o);
      }
    }
  }
  if (!hasPlayer) {
    error = "no player start";
    return false;
  }
  for (const PulseDescription& p : d.pulses) {
    LevelObject o;
    o.type = type::kPulseWave;
    // The position lies 6 pixels left of and above the centre, which is kept as given: a centre of
    // 10 puts x at 4.
    o.x = static_cast<int16_t>(p.x - 6);
    o.y = static_cast<int16_t>(p.y - 6);
    o.pulseX = p.x;
    o.pulseY = p.y;
    o.pulseRadius = p.radius;
    movable.push_back(o);
  }
  // The player's tank first: it is updated before the enemies look for it.
  level.movable.push_back(player);
  level.movable.insert(level.movable.end(), movable.begin(), movable.end());
  return true;
}

// CheckLevel runs only if BuildLevel succeeded, so it sees a complete level. On failure bytes
// keeps its former content.
bool BuildCheckedLevel(const LevelDescription& description, std::vector<uint8_t>& bytes,
                       std::string& error) {
  LevelData level;
  std::string why;
  if (!BuildLevel(description, level, why) || !CheckLevel(level, why)) {
    error = "level " + std::to_string(description.number) + ": " + why;
    return false;
  }
  bytes = WriteLevelFile(level);
  return true;
}
