/*
 * Reads the level text line by line into LevelDescription records. ParseLevelDescriptions steps
 * through the parts of a block in fixed order: header, terrain, objects, end. Header lines go to
 * ParseKeyword, while map lines are stored as they are, because BuildLevel checks object rows and
 * characters. Blocks finished before an error stay in the list.
 */
#include "tools/pakgen/LevelDescription.h"

#include <sstream>

namespace {

// Carriage returns are stripped too, so text with Windows line ends parses the same. A blank
// string gives an empty one.
std::string Trim(const std::string& s) {
  const size_t a = s.find_first_not_of(" \t\r");
  if (a == std::string::npos) return "";
  return s.substr(a, s.find_last_not_of(" \t\r") - a + 1);
}

// Wants exactly this many integers: too few, or anything left after them, fails. With a count of 0
// it only makes sure that nothing follows.
bool Numbers(std::istringstream& in, int* values, int count) {
  for (int i = 0; i < count; ++i) {
    if (!(in >> values[i])) return false;
  }
  std::string rest;
  return !(in >> rest);
}

bool ParseKeyword(const std::string& line, LevelDescription& level, std::string& why) {
  std::istringstream in(line);
  std::string key;
  in >> key;
  if (key == "title") {
    // Cuts off the five letters of the keyword, which works because the caller has trimmed the
    // line. Spaces and the backslash inside the title are kept.
    level.title = Trim(line.substr(5));
    return !level.title.empty() || (why = "empty title", false);
  }
  if (key == "goal") {
    std::string kind;
    in >> kind;
    int count = 0;
    if (kind == "all" || kind == "targets") {
      level.goalFlags = kind == "all" ? 0 : 0x10;
      if (!Numbers(in, &count, 0)) return why = "goal " + kind + " takes no number", false;
      return true;
    }
    if (kind == "count" || kind == "count+targets") {
      // The range check protects the cast to 16 bits. A count of 0 passes here and is refused by
      // CheckGoal.
      if (!Numbers(in, &count, 1) || count < 0 || count > 0xFFFF) {
        return why = "goal " + kind + " needs a count", false;
      }
      level.goalFlags = kind == "count" ? 0x1 : 0x11;
      level.goalCount = static_cast<uint16_t>(count);
      return true;
    }
    return why = "unknown goal '" + kind + "'", false;
  }
  if (key == "size") {
    int v[2];
    if (!Numbers(in, v, 2)) return why = "size needs width and height", false;
    level.width = v[0];
    level.height = v[1];
    return true;
  }
  if (key == "shift") {
    int v[3];
    if (!Numbers(in, v, 3)) return why = "shift needs three values", false;
    for (int i = 0; i < 3; ++i) level.shift[i] = static_cast<int16_t>(v[i]);
    return true;
  }
  if (key == "pad") {
    std::string mark;
    PadDescription pad;
    int v[6];
    // Takes any single character and any integers; BuildLevel checks the interval and counts of
    // the pads that the map uses.
    if (!(in >> mark) || mark.size() != 1 || !Numbers(in, v, 6)) {
      return why = "pad needs a mark, an interval and five counts", false;
    }
    pad.mark = mark[0];
    pad.interval = v[0];
    for (int i = 0; i < 5; ++i) pad.counts[i] = v[i + 1];
    level.pads.push_back(pad);
    return true;
  }
  if (key == "pulse") {
    int v[3];
    if (!Numbers(in, v, 3)) return why = "pulse needs x, y and radius", false;
    level.pulses.push_back({v[0], v[1], v[2]});
    return true;
  }
  return why = "unknown keyword '" + key + "'", false;
}

}  // namespace

bool ParseLevelDescriptions(const std::string& text, std::vector<LevelDescription>& levels,
                            std::string& error) {
  std::istringstream in(text);
  std::string raw;
  int lineNumber = 0;
  enum { Outside, Header, Terrain, Objects } mode = Outside;
  LevelDescription level;
  auto fail = [&](const std::string& why) {
    error = "line " + std::to_string(lineNumber) + ": " + why;
    return false;
  };
  while (std::getline(in, raw)) {
    ++lineNumber;
    const std::string line = Trim(raw);
    if (line.empty() || line.rfind("//", 0) == 0) continue;
    if (mode == Outside) {
      std::istringstream words(line);
      std::string key;
      int number = 0;
      if (!(words >> key >> number) || key != "level") return fail("expected 'level N'");
      // Numbers must run on from the levels already in the list, so with an empty list the first
      // block is level 1.
      if (number != static_cast<int>(levels.size()) + 1) {
        return fail("level " + std::to_string(number) + " out of order");
      }
      level = LevelDescription();
      level.number = number;
      mode = Header;
      continue;
    }
    if (line == "end") {
      if (mode != Objects) return fail("level " + std::to_string(level.number) + " has no objects");
      levels.push_back(level);
      mode = Outside;
      continue;
    }
    // These words switch only from the part just before, so a missing or misplaced part cannot be
    // skipped unnoticed: "end" before "objects" fails.
    if (line == "terrain" && mode == Header) {
      mode = Terrain;
      continue;
    }
    if (line == "objects" && mode == Terrain) {
      mode = Objects;
      continue;
    }
    std::string why;
    if (mode == Header && !ParseKeyword(line, level, why)) return fail(why);
    if (mode == Terrain) level.terrain.push_back(line);
    if (mode == Objects) level.objects.push_back(line);
  }
  if (mode != Outside) return fail("level " + std::to_string(level.number) + " has no 'end'");
  return true;
}
