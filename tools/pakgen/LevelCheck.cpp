/*
 * Decides whether a finished level can be written, and gives the first reason against it.
 * CheckLevel tests sizes, tiles, title and list contents first, since the later steps index the
 * tile map and look up types relying on them. It then enters the static objects in a Grid, places
 * the movable ones against it and floods the grid from the player's start. The reached cells, the
 * enemy count and the target and base flags gathered from both lists feed the last checks on goal,
 * pulse waves and resume image size.
 */
#include "tools/pakgen/LevelCheck.h"

#include <algorithm>
#include <cstdio>
#include <deque>

#include "tools/pakgen/LevelObjects.h"
#include "tools/pakgen/TerrainTiles.h"

namespace {

constexpr int kTankSize = 24, kMaxMapPixels = 2000;
// Cell values of the check's grid.
constexpr int kFree = -1, kGround = -2;

std::string Where(const LevelObject& o) {
  const ObjectType* t = FindObjectType(o.type);
  char text[96];
  // One pixel is added because PixelToCell puts an exact multiple of 25 in the cell before: an
  // object at x 50 is in cell 2, but 50 itself maps to 1.
  std::snprintf(text, sizeof text, "%s at cell (%d, %d)", t ? t->name : "object",
                PixelToCell(o.x + 1), PixelToCell(o.y + 1));
  return text;
}

bool IsTank(int id) {
  return id == type::kGoodTank || (id >= type::kTank1 && id <= type::kTank5) ||
         id == type::kGoodTankBonus;
}

bool IsEnemyTank(int id) { return id >= type::kTank1 && id <= type::kTank5; }

// Holds for each cell whether it is free, impassable ground or covered by a static object. The
// constructor fills in the ground only; CheckLevel adds the objects. At does no bounds check, so
// call Inside first for a cell that may lie off the map.
class Grid {
 public:
  Grid(const LevelData& level)
      : columns_(PixelToCell(level.width - 1) + 1), rows_(PixelToCell(level.height - 1) + 1),
        cells_(static_cast<size_t>(columns_) * rows_, kFree) {
    // Two cells a tile, whole tiles only, as the ground's passability is built.
    for (int i = 0; i < std::min(rows_ / 2, level.rows); ++i) {
      for (int k = 0; k < std::min(columns_ / 2, level.columns); ++k) {
        const int mask = QuadrantMask(level.tiles[static_cast<size_t>(i) * level.columns + k]);
        for (int q = 0; q < 4; ++q) {
          // Bit 0 of q selects the right half and bit 1 the lower half: q 3 of the tile in column
          // 2, row 1 is cell (5, 3).
          if (mask & (1 << q)) At(2 * k + (q & 1), 2 * i + (q >> 1)) = kGround;
        }
      }
    }
  }
  int Columns() const { return columns_; }
  int Rows() const { return rows_; }
  bool Inside(int c, int r) const { return c >= 0 && c < columns_ && r >= 0 && r < rows_; }
  int& At(int c, int r) { return cells_[static_cast<size_t>(r) * columns_ + c]; }

 private:
  int columns_, rows_;
  std::vector<int> cells_;
};

// The cells a static object covers and whether it blocks each.
struct Cover {
  int column, row;
  bool blocks;
};

// The type must be in the object table, as its size is read without asking; CheckLevel makes sure
// of that before its first call. Cells may lie off the map, so callers test each with Inside.
std::vector<Cover> Covered(const LevelObject& o) {
  const ObjectType* t = FindObjectType(o.type);
  std::vector<Cover> cells;
  const int c0 = PixelToCell(o.x + 1), r0 = PixelToCell(o.y + 1);
  for (int j = 0; j < t->rows; ++j) {
    for (int i = 0; i < t->columns; ++i) {
      // A hill's top row is its slope: tanks drive over it.
      cells.push_back({c0 + i, r0 + j, t->blocks && !(o.type == type::kHill && j == 0)});
    }
  }
  return cells;
}

// The cell a tank, pad or bonus stands on: the cell of its centre.
void CentreCell(const LevelObject& o, int& c, int& r) {
  c = PixelToCell(o.x + kTankSize / 2);
  r = PixelToCell(o.y + kTankSize / 2);
}

bool TitleHas(const LevelData& level, const char* phrase) {
  return level.title.find(phrase) != std::string::npos;
}

// Flags 0 mean all enemies, 0x1 a count and 0x10 the indicated targets; 0x11 has to pass both of
// the latter tests. The title is searched for exact, case-sensitive phrases. Each failing return
// assigns the reason and then yields false through the comma operator.
bool CheckGoal(const LevelData& level, int enemies, bool targets, bool bases, std::string& why) {
  if (level.goalFlags & ~0x11) return why = "goal flags other than 0x1 and 0x10", false;
  if (level.goalFlags == 0) {
    if (enemies == 0) return why = "the goal is all enemies, but there are none", false;
    if (!TitleHas(level, "Destroy all enemy tanks")) {
      return why = "title does not say \"Destroy all enemy tanks\"", false;
    }
  }
  if (level.goalFlags & 0x1) {
    // The count must be strictly below the number of enemies; a level where all of them must go
    // uses flags 0 instead.
    if (level.goalCount == 0 || level.goalCount >= enemies) {
      return why = "goal count " + std::to_string(level.goalCount) + " is not below the " +
                   std::to_string(enemies) + " enemies",
             false;
    }
    // The banner knows these numbers only.
    const int known[] = {19, 26, 29, 50, 40, 45};
    if (std::find(std::begin(known), std::end(known), level.goalCount) == std::end(known)) {
      return why = "goal count " + std::to_string(level.goalCount) + " has no banner line", false;
    }
    // The space at the end keeps a longer number from matching: "Destroy 190 tanks" does not pass
    // for 19.
    const std::string phrase = "Destroy " + std::to_string(level.goalCount) + " ";
    if (!TitleHas(level, phrase.c_str())) return why = "title does not say \"" + phrase + "\"", false;
  }
  if (level.goalFlags & 0x10) {
    if (!targets) return why = "the goal is indicated targets, but none is marked", false;
    if (!TitleHas(level, "Destroy the indicated targets") &&
        !TitleHas(level, "Destroy all indicated targets") &&
        !TitleHas(level, "Destroy indicated target")) {
      return why = "title does not name the indicated targets", false;
    }
  } else if (targets) {
    return why = "indicated targets without the goal to destroy them", false;
  }
  // Works both ways: a base to defend needs the word in the title, and the word needs such a base.
  if (bases != TitleHas(level, "Defend")) {
    return why = bases ? "title does not say \"Defend\"" : "title says \"Defend\" with no base",
           false;
  }
  return true;
}

}  // namespace

int PixelToCell(int pixel) {
  // 2621 / 65536 is slightly less than 1 / 25, so 25 gives 65525 >> 16 = 0 while 26 gives 1. The
  // loss grows with the distance, but at 25k + 1 the result is still k up to k = 238, far beyond
  // the 80 cells of the largest map. The cast to 16 bits limits the input to that range.
  return (static_cast<int16_t>(pixel) * 2621) >> 16;
}

int ResumeImageSize(const LevelData& level) {
  // Encodes the whole level just to measure it, then adds 19 fixed bytes and the state size of
  // every object. A type that is not in the table adds nothing.
  int size = static_cast<int>(WriteLevelFile(level).size()) + 4 + 6 + 1 + 8;
  for (const auto* list : {&level.movable, &level.statics}) {
    for (const LevelObject& o : *list) {
      const ObjectType* t = FindObjectType(o.type);
      size += t ? t->stateBytes : 0;
    }
  }
  return size;
}

bool CheckLevel(const LevelData& level, std::string& why) {
  if (level.width < 1 || level.width > kMaxMapPixels || level.height < 1 ||
      level.height > kMaxMapPixels) {
    return why = "map size outside 1..2000 pixels", false;
  }
  // The grid reads tiles by row * columns + column, so the vector must have exactly this size
  // before a Grid is built.
  if (level.columns != (level.width + 49) / 50 || level.rows != (level.height + 49) / 50 ||
      level.columns > kMapStride || level.rows > kMapStride ||
      level.tiles.size() != static_cast<size_t>(level.columns) * level.rows) {
    return why = "tile map does not match the map size or exceeds 40 x 40", false;
  }
  // Only needed as a place for DescribeTile to write; the answer alone matters here.
  TileInfo info;
  for (uint16_t tile : level.tiles) {
    if (!DescribeTile(tile, info)) return why = "tile " + std::to_string(tile) + " has no picture", false;
  }
  if (level.title.empty() || level.title.find('\\') == std::string::npos) {
    return why = "title needs a name and its goal after a backslash", false;
  }
  // The position of the first backslash equals the length of the name before it: 12 for "Night
  // Patrol\Destroy all enemy tanks".
  if (level.title.find('\\') > 24) return why = "title name longer than 24 characters", false;

  // Lists and their capacities.
  int buildings = 0, sprites = 0, players = 0;
  // These two loops also prove that every type is in the table, which Covered relies on further
  // down. Ruins count as buildings too, and a spawn pad is one movable object however many tanks
  // it makes.
  for (const LevelObject& o : level.movable) {
    const ObjectType* t = FindObjectType(o.type);
    if (!t || !t->movable) return why = "type " + std::to_string(o.type) + " in the movable list", false;
    sprites += t->sprite;
    players += o.type == type::kGoodTank;
  }
  for (const LevelObject& o : level.statics) {
    const ObjectType* t = FindObjectType(o.type);
    if (!t || t->movable) return why = "type " + std::to_string(o.type) + " in the static list", false;
    buildings += t->building;
  }
  if (players != 1) return why = "the level needs exactly one player start", false;
  if (level.movable.size() > kMovingCapacity) return why = "more than 200 movable objects", false;
  if (level.statics.size() > kStaticCapacity) return why = "more than 600 static objects", false;
  if (buildings > kBuildingCapacity) return why = "more than 20 buildings", false;
  if (sprites > kSpriteCapacity) return why = "more than 150 sprite objects", false;

  // Static objects on free ground, one to a cell.
  Grid grid(level);
  for (size_t i = 0; i < level.statics.size(); ++i) {
    const LevelObject& o = level.statics[i];
    for (const Cover& cell : Covered(o)) {
      if (!grid.Inside(cell.column, cell.row)) return why = Where(o) + " reaches off the map", false;
      int& entry = grid.At(cell.column, cell.row);
      if (entry == kGround) return why = Where(o) + " stands on water or rock", false;
      if (entry >= 0) {
        return why = Where(o) + " overlaps " + Where(level.statics[entry]), false;
      }
      // A hill's slope is tested against what is already entered but is not entered itself, so an
      // object later in the list may stand on it.
      if (cell.blocks) entry = static_cast<int>(i);
    }
  }
  const int statics = static_cast<int>(level.statics.size());
  // Moving objects: tanks, pads and bonuses on free cells, one to a cell.
  std::vector<int> standing(static_cast<size_t>(grid.Columns()) * grid.Rows(), -1);
  int startColumn = -1, startRow = -1;
  for (size_t i = 0; i < level.movable.size(); ++i) {
    const LevelObject& o = level.movable[i];
    if (o.type == type::kPulseWave) continue;
    // Burnt ground and rubble lie flat: other objects may share their cells, so they are kept out
    // of the standing list and need only be on the map and off impassable ground.
    if (o.type == type::kBurntGround || o.type == type::kWall1Destroyed) {
      for (const Cover& cell : Covered(o)) {
        if (!grid.Inside(cell.column, cell.row) || grid.At(cell.column, cell.row) == kGround) {
          return why = Where(o) + " lies off the ground", false;
        }
      }
      continue;
    }
    int c, r;
    CentreCell(o, c, r);
    if (!grid.Inside(c, r)) return why = Where(o) + " is off the map", false;
    if (grid.At(c, r) == kGround) return why = Where(o) + " stands on water or rock", false;
    if (grid.At(c, r) >= 0) return why = Where(o) + " stands on " + Where(level.statics[grid.At(c, r)]), false;
    int& other = standing[static_cast<size_t>(r) * grid.Columns() + c];
    if (other >= 0) return why = Where(o) + " shares its cell with " + Where(level.movable[other]), false;
    other = static_cast<int>(i);
    if (o.type == type::kGoodTank) startColumn = c, startRow = r;
  }

  // The way from the start: Wall1 is shot through, everything else blocks.
  std::vector<bool> reached(standing.size(), false);
  auto passable = [&](int c, int r) {
    if (!grid.Inside(c, r)) return false;
    const int entry = grid.At(c, r);
    return entry == kFree || (entry >= 0 && entry < statics && level.statics[entry].type == type::kWall1);
  };
  // A breadth-first search over the four side neighbours. The start is known by now, because
  // exactly one player was counted and the loop above has placed it.
  std::deque<std::pair<int, int>> queue{{startColumn, startRow}};
  reached[static_cast<size_t>(startRow) * grid.Columns() + startColumn] = true;
  while (!queue.empty()) {
    const auto [c, r] = queue.front();
    queue.pop_front();
    const int dc[4] = {1, -1, 0, 0}, dr[4] = {0, 0, 1, -1};
    for (int d = 0; d < 4; ++d) {
      const int nc = c + dc[d], nr = r + dr[d];
      // The order matters: passable rejects cells off the map before their index is used on
      // reached. Marking a cell when it is queued, not when it is taken out, keeps it from being
      // queued twice.
      if (!passable(nc, nr) || reached[static_cast<size_t>(nr) * grid.Columns() + nc]) continue;
      reached[static_cast<size_t>(nr) * grid.Columns() + nc] = true;
      queue.push_back({nc, nr});
    }
  }
  auto isReached = [&](int c, int r) {
    return grid.Inside(c, r) && reached[static_cast<size_t>(r) * grid.Columns() + c];
  };

  int enemies = 0;
  bool targets = false, bases = false;
  for (const LevelObject& o : level.movable) {
    // A pad counts with all the tanks it will make: counts of 2 1 0 0 0 add 3 enemies. Friendly
    // bonus tanks do not count.
    if (o.type == type::kTankCreator) {
      int made = 0;
      for (uint8_t count : o.counts) made += count;
      if (made == 0) return why = Where(o) + " makes no tanks", false;
      enemies += made;
    }
    enemies += IsEnemyTank(o.type);
    targets |= (o.levelByte & 1) != 0;
    const bool needed = IsTank(o.type) || o.type == type::kTankCreator || o.type == type::kBonus;
    int c, r;
    CentreCell(o, c, r);
    if (needed && !isReached(c, r)) return why = "the player cannot reach " + Where(o), false;
  }
  for (const LevelObject& o : level.statics) {
    if ((o.type == type::kBase1Destroyed || o.type == type::kBase2Destroyed) && !(o.levelByte & 2)) {
      return why = Where(o) + " would lose the level at once", false;
    }
    // A base marked as an indicated target is there to be destroyed, so it does not call for
    // "Defend" in the title.
    const bool defended = (o.type == type::kBase1 || o.type == type::kBase2) && !(o.levelByte & 1);
    bases |= defended;
    if (!(o.levelByte & 1)) continue;
    targets = true;
    // A building blocks its own cells, so the search cannot enter them; one reached cell beside
    // any of its sides is enough.
    bool near = false;
    for (const Cover& cell : Covered(o)) {
      near |= isReached(cell.column + 1, cell.row) || isReached(cell.column - 1, cell.row) ||
              isReached(cell.column, cell.row + 1) || isReached(cell.column, cell.row - 1);
    }
    if (!near) return why = "the player cannot reach the target " + Where(o), false;
  }
  if (!CheckGoal(level, enemies, targets, bases, why)) return false;

  // A pulse wave in the file sweeps its square at once: keep tanks out of it.
  for (const LevelObject& p : level.movable) {
    if (p.type != type::kPulseWave) continue;
    // The reach grows in steps of 10 until it passes 160: radius 40 starts at 50 and ends at 170.
    // With the centre at x 10 the square extends to 180, so a tank at x 175 is within it across
    // and one at x 200 is not. Only tanks standing in the file are tested, not those a pad makes
    // later.
    int reach = p.pulseRadius + 10;
    while (reach <= 160) reach += 10;
    for (const LevelObject& o : level.movable) {
      if (!IsEnemyTank(o.type)) continue;
      if (o.x + kTankSize >= p.pulseX - reach && o.x <= p.pulseX + reach &&
          o.y + kTankSize >= p.pulseY - reach && o.y <= p.pulseY + reach) {
        return why = "the pulse wave at the start destroys " + Where(o), false;
      }
    }
  }
  const int resume = ResumeImageSize(level);
  if (resume > kResumeBuffer) {
    return why = "resume image of " + std::to_string(resume) + " bytes exceeds 15000", false;
  }
  return true;
}
