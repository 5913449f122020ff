// The demo archive's language files, read by a small reader of this test's
// own (not the game's): the list of languages and each language's numbered
// string table, checked against the places where the game shows its texts.
// Widths are measured with the demo fonts' metrics on a 240 x 320 screen, the
// narrowest common layout.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "tools/pakgen/DemoArchive.h"

namespace {

// Both folders end in a backslash, so a member's full name is the folder followed directly by the
// file name.
constexpr char kLanguageFolder[] = "Languages\\";
constexpr char kFontFolder[] = "Images\\img_final\\Z_System\\";

// Compares the full name exactly, letter case and backslashes included, and builds the bytes only
// for the member that matches. Each call builds them anew. A missing name gives nullopt, so a test
// can say which file is absent.
std::optional<std::vector<uint8_t>> Member(const std::string& name) {
  for (const DemoMember& m : DemoMembers()) {
    if (m.name == name) return m.make();
  }
  return std::nullopt;
}

// Makes a text fit for a one-line failure message. The loop takes bytes as unsigned, so 0xE9 is
// above 126 and comes out as \xE9; as a signed char it would be negative and print with extra
// digits.
std::string Printable(const std::string& text) {
  std::string out;
  for (unsigned char c : text) {
    if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c < 32 || c > 126) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", c);
      out += hex;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

// --- "LangInfo.def": a count line, then one line per language of four
// blank-ended fields; lines end with a line feed.
struct Language {
  std::vector<std::string> fields;  // the blank-ended fields, at most four
};

// A count of -1 means the first line did not begin with a digit. The count is kept apart from the
// lines really found, so a test can compare the two.
struct LanguageList {
  int count = -1;
  std::vector<Language> languages;
  bool endsWithLineFeed = false;
};

// Splits the text into lines first, then the lines into fields. A line feed at the very end adds
// no empty line: for "1\nX \n" the start reaches the end of the text after two lines. An empty
// line in the middle does count and yields a language without fields.
LanguageList ReadLanguageList(const std::vector<uint8_t>& bytes) {
  LanguageList list;
  std::string text(bytes.begin(), bytes.end());
  list.endsWithLineFeed = !text.empty() && text.back() == '\n';
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    // A last line without a line feed is still read; the missing line feed shows only in
    // endsWithLineFeed.
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  if (lines.empty()) return list;
  size_t digits = 0;
  while (digits < lines[0].size() && lines[0][digits] >= '0' && lines[0][digits] <= '9') ++digits;
  // Only the leading digits are converted, and stoi is not called without one, since it would
  // throw.
  if (digits > 0) list.count = std::stoi(lines[0].substr(0, digits));
  for (size_t k = 1; k < lines.size(); ++k) {
    Language language;
    std::string field;
    for (char c : lines[k]) {
      if (language.fields.size() == 4) break;
      // A field is stored when its closing blank is met. A line whose fourth field has no blank
      // behind it therefore ends with three fields, which the tests notice as a wrong size.
      // Whatever follows the fourth blank is ignored.
      if (c == ' ') {
        language.fields.push_back(field);
        field.clear();
      } else {
        field += c;
      }
    }
    list.languages.push_back(language);
  }
  return list;
}

// --- "<code>.loc": the number of entries, then records of a double quote, an
// id, a bar, the text and a bar. This reader is strict: between records only
// line breaks may stand, so a quote or a bar inside a text shows up as a
// broken record.
struct Record {
  std::string id;
  std::string text;
};

// Reading stops at the first broken record. The records before it are kept, so a test should look
// at error before it trusts their number.
struct StringTable {
  int count = -1;
  std::vector<Record> records;
  std::string error;  // empty when every record is well formed
};

// Walks the file with one position, pos, that moves past the count, then past one record at a
// time. Each pass of the loop either returns with an error or moves pos behind a closing bar, so
// the loop ends. The message gives the number of the record, counted from 0.
StringTable ReadStringTable(const std::vector<uint8_t>& bytes) {
  StringTable table;
  std::string s(bytes.begin(), bytes.end());
  size_t pos = 0;
  while (pos < s.size() && s[pos] >= '0' && s[pos] <= '9') ++pos;
  if (pos == 0) {
    table.error = "no count at the start";
    return table;
  }
  table.count = std::stoi(s.substr(0, pos));
  // Works on the same pos as the main loop. Carriage returns and line feeds are skipped in any
  // number and order, so both line-end styles pass between records.
  auto skipLineBreaks = [&] {
    while (pos < s.size() && (s[pos] == '\r' || s[pos] == '\n')) ++pos;
  };
  skipLineBreaks();
  while (pos < s.size()) {
    std::string where = "record " + std::to_string(table.records.size());
    // This is also where an extra bar inside a text is caught: in "1|a|b| the record closes after
    // a, and the b that follows is not a quote.
    if (s[pos] != '"') {
      table.error = where + ": stray bytes before it";
      return table;
    }
    size_t bar1 = s.find('|', pos + 1);
    if (bar1 == std::string::npos) {
      table.error = where + ": no bar after the id";
      return table;
    }
    size_t bar2 = s.find('|', bar1 + 1);
    if (bar2 == std::string::npos) {
      table.error = where + ": no bar after the text";
      return table;
    }
    // For "12|Go| starting at 0 the bars are at 3 and 6. The id is the 2 characters from 1, the
    // text the 2 characters from 4, and pos goes on at 7.
    Record record{s.substr(pos + 1, bar1 - pos - 1), s.substr(bar1 + 1, bar2 - bar1 - 1)};
    // A forgotten bar makes the search run on into the next record. The text then contains that
    // record's opening quote, so the mistake is reported here instead of shifting the records
    // after it.
    if (record.id.find_first_of("\"\r\n") != std::string::npos ||
        record.text.find('"') != std::string::npos) {
      table.error = where + ": a quote splits it";
      return table;
    }
    table.records.push_back(record);
    pos = bar2 + 1;
    skipLineBreaks();
  }
  return table;
}

// --- Font metrics (".fdb"): 224 records of three little-endian i32 (left
// bearing, ink width, right bearing) in quarter pixels, for 32..255.
class FontWidths {
 public:
  // Needs at least 224 * 12 = 2688 bytes; a shorter file is refused and the widths stay as they
  // were. Record k describes character k + 32, so the arrays can be indexed by the character
  // itself.
  bool Load(const std::vector<uint8_t>& bytes) {
    if (bytes.size() < 224 * 12) return false;
    for (int k = 0; k < 224; ++k) {
      int32_t b = Int(bytes, k * 12), i = Int(bytes, k * 12 + 4), r = Int(bytes, k * 12 + 8);
      // The stored numbers are quarter pixels. With left 4, ink 30 and right 6 the advance is 36 /
      // 4 = 9 and the bearing 1. The two round differently below zero: a bearing of -3 becomes -1
      // by the shift, where a division would give 0.
      advance_[k + 32] = (i + r) / 4;
      bearing_[k + 32] = b >> 2;
    }
    return true;
  }
  // Every glyph is followed by the engine's letter spacing of 2; a blank is
  // as wide as the underscore's advance.
  int Width(const std::string& text) const {
    int width = 0;
    // The bytes must be unsigned here, since accented letters above 127 are used as array indexes.
    // Characters below 32 add no width, so a line feed would go unnoticed in the sum.
    for (unsigned char c : text) {
      if (c == ' ') {
        width += advance_['_'];
      } else if (c >= 32) {
        // With an advance of 9 and a bearing of 1 a letter takes 12 pixels. The spacing is added
        // behind the last letter too, so the result is slightly more than the ink needs.
        width += advance_[c] + bearing_[c] + 2;
      }
    }
    return width;
  }

 private:
  // Puts the lowest byte first and shifts as unsigned, so the top byte can reach the sign bit
  // without overflow. The bytes FC FF FF FF give -4. The caller has already checked the length.
  static int32_t Int(const std::vector<uint8_t>& bytes, size_t at) {
    return static_cast<int32_t>(uint32_t{bytes[at]} | uint32_t{bytes[at + 1]} << 8 |
                                uint32_t{bytes[at + 2]} << 16 | uint32_t{bytes[at + 3]} << 24);
  }
  int advance_[256] = {};
  int bearing_[256] = {};
};

// --- Where the game shows each text it uses. One row per place; a text
// shown in two places has two rows. maxWidth 0: the place wraps the text
// itself (hints, help pages, goals), so only its presence is checked.
enum class Font { Small, Big };

// One place on the screen and the text it shows. The number is both the record's position and its
// id in the string table. Rows that share a number must agree on whether value is set, because the
// test of the English directives keeps one answer per number, taken from the last such row.
struct Shown {
  int number;
  const char* where;
  Font font;
  int maxWidth;          // pixels on a 240 x 320 screen; 0 = wrapped
  const char* value;     // what the code puts in for "%d"; nullptr: no "%d"
  const char* appended;  // what the code adds after the text
};

// Leaves 5 pixels free on either side of the 240.
constexpr int kLine = 230;     // a centred line on the 240-wide screen
constexpr int kSoftKey = 110;  // half the screen: two soft keys side by side
constexpr int kCaption = 300;  // demonstration captions (480 x 320 device picture)

// The tests walk this table, so a new text or a new place for an old one needs a row here. Its
// highest number, 331, also fixes the length of the language files at 332 entries; the numbers
// left out, such as 7, 8 and 16, must still have a record. The value column is what is measured in
// place of "%d": for row 50 a text reading "Level %d" would be measured as "Level 10-8".
constexpr Shown kShown[] = {
    {0, "bonus name, unknown kind", Font::Big, kLine, nullptr, ""},
    {1, "bonus name: shield", Font::Big, kLine, nullptr, ""},
    {2, "bonus name: freeze", Font::Big, kLine, nullptr, ""},
    {3, "bonus name: speed", Font::Big, kLine, nullptr, ""},
    {4, "bonus name: weapon", Font::Big, kLine, nullptr, ""},
    {5, "bonus name: repair", Font::Big, kLine, nullptr, ""},
    {6, "bonus name: pulse wave", Font::Big, kLine, nullptr, ""},
    {9, "result: level won", Font::Small, kLine, nullptr, ""},
    {10, "result: game over", Font::Small, kLine, nullptr, ""},
    {11, "result: base fell, line 1", Font::Big, kLine, nullptr, ""},
    {12, "result: base fell, line 2", Font::Big, kLine, nullptr, ""},
    {13, "main menu: Continue", Font::Big, kLine, nullptr, ""},
    {13, "pause menu: resume", Font::Big, kLine, nullptr, ""},
    {14, "main menu: New game", Font::Big, kLine, nullptr, ""},
    {15, "main menu: High scores", Font::Big, kLine, nullptr, ""},
    {17, "main menu: Options", Font::Big, kLine, nullptr, ""},
    {17, "options menu title", Font::Big, kLine, nullptr, ""},
    {18, "main menu: Help", Font::Big, kLine, nullptr, ""},
    {18, "help title", Font::Big, kLine, nullptr, ""},
    {19, "main menu: Exit", Font::Big, kLine, nullptr, ""},
    {19, "restart notice: exit button", Font::Small, kSoftKey, nullptr, ""},
    {26, "restart notice line 1", Font::Small, kLine, nullptr, ""},
    {27, "restart notice line 2", Font::Small, kLine, nullptr, ""},
    {28, "restart notice line 3", Font::Small, kLine, nullptr, ""},
    {29, "options menu: Controls", Font::Small, kLine, nullptr, ""},
    {29, "controls title", Font::Big, kLine, nullptr, ""},
    {30, "OK soft key", Font::Small, kSoftKey, nullptr, ""},
    {31, "Cancel soft key", Font::Small, kSoftKey, nullptr, ""},
    {32, "controls: rebind fire button", Font::Small, 80, nullptr, ""},
    {33, "controls: default keys button", Font::Small, 200, nullptr, ""},
    {34, "controls: waiting for a key", Font::Small, kLine, nullptr, ".........."},
    {35, "options menu: Sound", Font::Small, kLine, nullptr, ""},
    {35, "sound title", Font::Big, kLine, nullptr, ""},
    {36, "sound: effects check box", Font::Small, 160, nullptr, ""},
    {37, "sound: music check box", Font::Small, 160, nullptr, ""},
    {38, "sound: effects slider label", Font::Small, kLine, nullptr, ""},
    {39, "options menu: About", Font::Small, kLine, nullptr, ""},
    {39, "help: About soft key", Font::Small, kSoftKey, nullptr, ""},
    {39, "about title", Font::Big, kLine, nullptr, ""},
    {40, "soft key to the main menu", Font::Small, kSoftKey, nullptr, ""},
    {40, "pause menu: quit", Font::Big, kLine, nullptr, ""},
    {42, "confirmation: Yes", Font::Small, kSoftKey, nullptr, ""},
    {43, "confirmation: No", Font::Small, kSoftKey, nullptr, ""},
    {44, "OK of boxes and lists", Font::Small, kSoftKey, nullptr, ""},
    {45, "Back / Previous soft key", Font::Small, kSoftKey, nullptr, ""},
    {46, "help: Next soft key", Font::Small, kSoftKey, nullptr, ""},
    {49, "restart notice: restart button", Font::Small, kSoftKey, nullptr, ""},
    {50, "level banner", Font::Big, kLine, "10", "-8"},
    {54, "options menu: mute check box", Font::Small, 200, nullptr, ""},
    {64, "high scores title, new entry", Font::Big, kLine, nullptr, ""},
    {65, "high scores title", Font::Big, kLine, nullptr, ""},
    {67, "extra life", Font::Big, kLine, nullptr, ""},
    {73, "controls: fire key label", Font::Small, 70, nullptr, ":"},
    {74, "battlefield menu button", Font::Small, 60, nullptr, ""},
    {101, "Play soft key", Font::Small, kSoftKey, nullptr, ""},
    {102, "name entry title", Font::Big, kLine, nullptr, ""},
    {103, "base hit warning", Font::Big, kLine, nullptr, ""},
    {104, "base damaged warning", Font::Big, kLine, nullptr, ""},
    {105, "controls: touch check box", Font::Small, 200, nullptr, ""},
    {108, "start-up: publisher line", Font::Big, kLine, nullptr, ""},
    {109, "result: enemies destroyed", Font::Small, kLine, "999", ""},
    {110, "result: level score", Font::Small, kLine, "99999", ""},
    {112, "display mode title", Font::Big, kLine, nullptr, ""},
    {114, "result: total score", Font::Small, kLine, "9999999", ""},
    {117, "new game confirmation line 1", Font::Small, kLine, nullptr, ""},
    {118, "new game confirmation line 2", Font::Small, kLine, nullptr, ""},
    {119, "new game confirmation line 3", Font::Small, kLine, nullptr, ""},
    {120, "start-up: developer line", Font::Big, kLine, nullptr, ""},
    {121, "options menu: Game options", Font::Small, kLine, nullptr, ""},
    {121, "game options title", Font::Big, kLine, nullptr, ""},
    {122, "game options: hints check box", Font::Small, 190, nullptr, ""},
    {123, "game options: highlight check box", Font::Small, 190, nullptr, ""},
    {124, "game options: colour label", Font::Small, 120, nullptr, ""},
    {125, "tank colour 0", Font::Small, 75, nullptr, ""},
    {126, "tank colour 1", Font::Small, 75, nullptr, ""},
    {127, "tank colour 2", Font::Small, 75, nullptr, ""},
    {128, "tank colour 3", Font::Small, 75, nullptr, ""},
    {129, "tank colour 4", Font::Small, 75, nullptr, ""},
    {130, "tank colour 5", Font::Small, 75, nullptr, ""},
    {131, "tank colour 6", Font::Small, 75, nullptr, ""},
    {132, "hint: start, touch devices", Font::Small, 0, nullptr, ""},
    {133, "hint: enemy tank", Font::Small, 0, nullptr, ""},
    {134, "hint: enemy counter", Font::Small, 0, nullptr, ""},
    {135, "hint: bonus", Font::Small, 0, nullptr, ""},
    {136, "hint: brick wall", Font::Small, 0, nullptr, ""},
    {137, "hint: concrete wall", Font::Small, 0, nullptr, ""},
    {138, "hint: star tank", Font::Small, 0, nullptr, ""},
    {139, "hint: marked target", Font::Small, 0, nullptr, ""},
    {140, "hint: building", Font::Small, 0, nullptr, ""},
    {141, "hint: own base", Font::Small, 0, nullptr, ""},
    {144, "high scores: reset soft key", Font::Small, kSoftKey, nullptr, ""},
    {145, "reset confirmation line 1", Font::Small, kLine, nullptr, ""},
    {146, "reset confirmation line 2", Font::Small, kLine, nullptr, ""},
    {197, "help page 1 title", Font::Big, kLine, nullptr, ""},
    {198, "help page 2 title", Font::Big, kLine, nullptr, ""},
    {199, "help page 3 title", Font::Big, kLine, nullptr, ""},
    {200, "help page 4 title, wider screens", Font::Big, 300, nullptr, ""},
    {203, "restart notice line 4", Font::Small, kLine, nullptr, ""},
    {204, "restart notice line 5", Font::Small, kLine, nullptr, ""},
    {205, "restart notice line 6", Font::Small, kLine, nullptr, ""},
    {213, "hint: enemy base target", Font::Small, 0, nullptr, ""},
    {218, "hint: hedgehog", Font::Small, 0, nullptr, ""},
    {219, "sound: music slider label", Font::Small, kLine, nullptr, ""},
    {220, "help page 1 text", Font::Small, 0, nullptr, ""},
    {221, "help page 2 text", Font::Small, 0, nullptr, ""},
    {222, "help page 3 text", Font::Small, 0, nullptr, ""},
    {223, "help page 4 text", Font::Small, 0, nullptr, ""},
    {224, "help page 4 title, 240 wide", Font::Big, kLine, nullptr, ""},
    {225, "about text", Font::Small, 0, nullptr, ""},
    {226, "loading progress", Font::Small, 200, "100", "%"},
    {234, "demonstration title", Font::Big, kLine, nullptr, ""},
    {235, "demonstration OK soft key", Font::Small, kSoftKey, nullptr, ""},
    {236, "pad caption 1a", Font::Small, kCaption, nullptr, ""},
    {237, "pad caption 1b", Font::Small, kCaption, nullptr, ""},
    {238, "pad caption 2a", Font::Small, kCaption, nullptr, ""},
    {239, "pad caption 2b", Font::Small, kCaption, nullptr, ""},
    {240, "pad caption 3", Font::Small, kCaption, nullptr, ""},
    {241, "pad caption 4", Font::Small, kCaption, nullptr, ""},
    {242, "pad caption 5", Font::Small, kCaption, nullptr, ""},
    {243, "pad caption taps", Font::Small, kCaption, nullptr, ""},
    {244, "pad caption end", Font::Small, kCaption, nullptr, ""},
    {245, "touch caption 1", Font::Small, kCaption, nullptr, ""},
    {246, "touch caption 2", Font::Small, kCaption, nullptr, ""},
    {247, "touch caption 3", Font::Small, kCaption, nullptr, ""},
    {248, "touch caption 4", Font::Small, kCaption, nullptr, ""},
    {249, "touch caption 5", Font::Small, kCaption, nullptr, ""},
    {250, "touch caption taps", Font::Small, kCaption, nullptr, ""},
    {251, "touch caption end", Font::Small, kCaption, nullptr, ""},
    {252, "tilt caption 1a", Font::Small, kCaption, nullptr, ""},
    {253, "tilt caption 1b", Font::Small, kCaption, nullptr, ""},
    {254, "tilt caption 2a", Font::Small, kCaption, nullptr, ""},
    {255, "tilt caption 2b", Font::Small, kCaption, nullptr, ""},
    {256, "tilt caption 3", Font::Small, kCaption, nullptr, ""},
    {257, "tilt caption 4", Font::Small, kCaption, nullptr, ""},
    {258, "tilt caption 5", Font::Small, kCaption, nullptr, ""},
    {259, "tilt caption 6", Font::Small, kCaption, nullptr, ""},
    {260, "tilt caption 7", Font::Small, kCaption, nullptr, ""},
    {261, "tilt caption taps", Font::Small, kCaption, nullptr, ""},
    {262, "tilt caption end", Font::Small, kCaption, nullptr, ""},
    {263, "tilt caption last a", Font::Small, kCaption, nullptr, ""},
    {264, "tilt caption last b", Font::Small, kCaption, nullptr, ""},
    {265, "swipe caption 1a", Font::Small, kCaption, nullptr, ""},
    {266, "swipe caption 1b", Font::Small, kCaption, nullptr, ""},
    {267, "swipe caption 2", Font::Small, kCaption, nullptr, ""},
    {268, "swipe caption taps", Font::Small, kCaption, nullptr, ""},
    {269, "swipe caption end", Font::Small, kCaption, nullptr, ""},
    {283, "hint: start, the controls", Font::Small, 0, nullptr, ""},
    {285, "tilt calibration title", Font::Big, kLine, nullptr, ""},
    {286, "tilt: calibrate button", Font::Small, 200, nullptr, ""},
    {287, "tilt: check box", Font::Small, 200, nullptr, ""},
    {288, "tilt: value", Font::Big, kLine, "-999", ""},
    {289, "tilt: calibrating line 1", Font::Small, kLine, nullptr, ""},
    {290, "tilt: calibrating line 2", Font::Small, kLine, nullptr, ""},
    {291, "tilt: calibrating line 3", Font::Small, kLine, nullptr, ""},
    {292, "tilt: before calibrating", Font::Small, kLine, nullptr, ""},
    {294, "finale line 1", Font::Small, kLine, nullptr, ""},
    {295, "finale line 2", Font::Small, kLine, nullptr, ""},
    {296, "finale line 3", Font::Small, kLine, nullptr, ""},
    {297, "finale line 4", Font::Small, kLine, nullptr, ""},
    {298, "finale line 5", Font::Small, kLine, nullptr, ""},
    {299, "finale line 6", Font::Small, kLine, nullptr, ""},
    {300, "finale line 7", Font::Small, kLine, nullptr, ""},
    {301, "finale line 8", Font::Small, kLine, nullptr, ""},
    {302, "finale line 9", Font::Small, kLine, nullptr, ""},
    {303, "result: life lost, line 1", Font::Big, kLine, nullptr, ""},
    {304, "result: life lost, line 2", Font::Big, kLine, nullptr, ""},
    {305, "result: life lost, line 3", Font::Big, kLine, nullptr, ""},
    {306, "campaign map title", Font::Big, kLine, nullptr, ""},
    {307, "saved mission confirmation line", Font::Small, kLine, nullptr, ""},
    {308, "campaign map: stage won", Font::Big, kLine, "10", ""},
    {309, "campaign map: choose a stage", Font::Small, kLine, nullptr, ""},
    {310, "campaign map: keys", Font::Small, kLine, nullptr, ""},
    {312, "campaign map: touch line 1", Font::Small, kLine, nullptr, ""},
    {313, "campaign map: touch line 2", Font::Small, kLine, nullptr, ""},
    {327, "options menu: Language", Font::Small, kLine, nullptr, ""},
    {327, "language title", Font::Big, kLine, nullptr, ""},
    {328, "goal: all enemy tanks", Font::Big, 0, nullptr, ""},
    {329, "goal: a number of tanks", Font::Big, 0, "45", ""},
    {330, "goal: marked targets", Font::Big, 0, nullptr, ""},
    {331, "goal: defend", Font::Big, 0, nullptr, "."},
};

// Looks at the whole table instead of taking its last row, so the result does not depend on the
// rows being sorted.
int HighestShown() {
  int highest = 0;
  for (const Shown& s : kShown) highest = std::max(highest, s.number);
  return highest;
}

// A text made up of blanks and line feeds counts as empty, the same as one with no characters.
bool HasInk(const std::string& text) { return text.find_first_not_of(" \n") != std::string::npos; }

// The search goes on one character after each hit, so overlapping hits count as well: "%%" is
// found twice in "%%%". The callers look for single characters, where this makes no difference.
int CountOf(const std::string& text, const std::string& part) {
  int count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

// The format directives of a text, in order ("%d", "%%", ...).
std::vector<std::string> Directives(const std::string& text) {
  std::vector<std::string> out;
  // A directive runs from a percent sign to the next letter or percent sign. "%5d of %d%%" gives
  // "%5d", "%d" and "%%". A loose sign is reported too, with what follows it: "50% of" gives "%
  // o".
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') continue;
    size_t end = i + 1;
    // isalpha needs a value in the unsigned char range; an accented letter passed as a negative
    // char would be undefined behaviour.
    while (end < text.size() && !std::isalpha(static_cast<unsigned char>(text[end])) &&
           text[end] != '%') {
      ++end;
    }
    out.push_back(text.substr(i, end + 1 - i));
    // Continues behind the closing character, so the second sign of "%%" does not open another
    // directive.
    i = end;
  }
  return out;
}

// Builds the text as it appears on screen. A row with the value "100" and the ending "%" turns
// "Loading %d" into "Loading 100%". The first "%d" alone is replaced, and a text without one is
// left as it is; the tests of the directives report that.
std::string ShownForm(const std::string& text, const Shown& s) {
  std::string out = text;
  if (s.value != nullptr) {
    size_t at = out.find("%d");
    if (at != std::string::npos) out.replace(at, 2, s.value);
  }
  return out + s.appended;
}

// A missing file is turned into a table with an error text, so tests that compare error with ""
// fail with the file's name and need no check of their own.
StringTable Table(const std::string& code) {
  std::optional<std::vector<uint8_t>> bytes = Member(kLanguageFolder + code + ".loc");
  return bytes ? ReadStringTable(*bytes) : StringTable{-1, {}, "no member " + code + ".loc"};
}

// --- The list of languages ---------------------------------------------------

TEST(LanguageList, EnglishFirstThenThePseudoLanguage) {
  std::optional<std::vector<uint8_t>> bytes = Member(std::string(kLanguageFolder) + "LangInfo.def");
  ASSERT_TRUE(bytes.has_value()) << "no Languages\\LangInfo.def in the demo archive";
  LanguageList list = ReadLanguageList(*bytes);
  EXPECT_TRUE(list.endsWithLineFeed);
  // The count written in the file and the number of lines read are checked separately, since
  // either can be wrong alone. Both checks stop the test, because the loop below indexes the
  // languages by position.
  ASSERT_EQ(list.count, 2);
  ASSERT_EQ(list.languages.size(), 2u);
  const std::vector<std::vector<std::string>> expected = {
      {"English", "FontBig.jpg", "FontSmall.jpg", "enUS"},
      {"Pseudo", "FontBig.jpg", "FontSmall.jpg", "psXX"}};
  for (size_t k = 0; k < expected.size(); ++k) {
    EXPECT_EQ(list.languages[k].fields, expected[k]) << "language " << k;
  }
}

TEST(LanguageList, EveryListedLanguageHasItsTable) {
  std::optional<std::vector<uint8_t>> bytes = Member(std::string(kLanguageFolder) + "LangInfo.def");
  ASSERT_TRUE(bytes.has_value());
  LanguageList list = ReadLanguageList(*bytes);
  ASSERT_FALSE(list.languages.empty());
  for (const Language& language : list.languages) {
    // The fourth field is used as an index right below, so a short line has to end the test here.
    ASSERT_EQ(language.fields.size(), 4u);
    // That field names the table: "enUS" leads to "Languages\enUS.loc".
    EXPECT_TRUE(Member(kLanguageFolder + language.fields[3] + ".loc").has_value())
        << language.fields[3];
  }
}

// --- Each string table -------------------------------------------------------

class StringTableFile : public ::testing::TestWithParam<const char*> {};

// Ties three numbers together: the count in the file, the records read, and the highest number in
// kShown plus one. A file with spare entries at its end fails just like one that is too short.
TEST_P(StringTableFile, CountMatchesTheRecords) {
  StringTable table = Table(GetParam());
  ASSERT_EQ(table.error, "");
  EXPECT_EQ(table.count, static_cast<int>(table.records.size()));
  EXPECT_EQ(table.count, HighestShown() + 1) << "one entry for every number up to the highest";
  for (size_t i = 0; i < table.records.size(); ++i) {
    // The comparison is on characters, so an id must be plain decimal without leading zeros: "7"
    // and not "007".
    EXPECT_EQ(table.records[i].id, std::to_string(i)) << "the id is written as the position";
  }
}

TEST_P(StringTableFile, BytesAreWhatTheFontsCover) {
  std::optional<std::vector<uint8_t>> bytes =
      Member(kLanguageFolder + std::string(GetParam()) + ".loc");
  ASSERT_TRUE(bytes.has_value());
  for (size_t i = 0; i < bytes->size(); ++i) {
    uint8_t b = (*bytes)[i];
    // The font metrics start at character 32 and reach 255, so no upper limit is needed for a
    // byte. The two line-break bytes are allowed here because they separate the records.
    EXPECT_TRUE(b >= 32 || b == '\r' || b == '\n') << "byte " << int{b} << " at " << i;
  }
  // Inside a text a line break is a line feed alone: the screens that wrap
  // text themselves would draw a carriage return as a character.
  StringTable table = Table(GetParam());
  for (size_t i = 0; i < table.records.size(); ++i) {
    EXPECT_EQ(table.records[i].text.find('\r'), std::string::npos) << "text " << i;
    EXPECT_EQ(table.records[i].text.find_first_of("\"|"), std::string::npos) << "text " << i;
  }
}

TEST_P(StringTableFile, EveryShownTextIsThere) {
  StringTable table = Table(GetParam());
  ASSERT_EQ(table.error, "");
  for (const Shown& s : kShown) {
    // Stops the test before the index below could run past the end of a short table.
    ASSERT_LT(s.number, static_cast<int>(table.records.size())) << s.where;
    EXPECT_TRUE(HasInk(table.records[s.number].text))
        << "text " << s.number << " (" << s.where << ") is empty";
  }
}

// Takes each row's text, puts in the value and the ending the code adds, and measures it in the
// row's font. A text shown in two places is measured against both limits. Both languages are
// measured with the same two metric files.
TEST_P(StringTableFile, ShownTextsFitTheirPlace) {
  StringTable table = Table(GetParam());
  ASSERT_EQ(table.error, "");
  std::optional<std::vector<uint8_t>> smallMetrics =
      Member(std::string(kFontFolder) + "FontSmall.fdb");
  std::optional<std::vector<uint8_t>> bigMetrics = Member(std::string(kFontFolder) + "FontBig.fdb");
  ASSERT_TRUE(smallMetrics && bigMetrics) << "the demo fonts are missing";
  FontWidths small, big;
  ASSERT_TRUE(small.Load(*smallMetrics));
  ASSERT_TRUE(big.Load(*bigMetrics));
  for (const Shown& s : kShown) {
    // These places break the text into lines themselves, so neither the width nor the line feeds
    // inside are limited.
    if (s.maxWidth == 0) continue;
    const std::string& text = table.records.at(s.number).text;
    // Checked apart from the width, because Width gives a line feed no pixels: a two-line text
    // would be measured as one long line and might still pass.
    EXPECT_EQ(text.find('\n'), std::string::npos)
        << "text " << s.number << " (" << s.where << ") is shown on one line";
    std::string shown = ShownForm(text, s);
    int width = (s.font == Font::Big ? big : small).Width(shown);
    EXPECT_LE(width, s.maxWidth) << "text " << s.number << " (" << s.where << "): \""
                                 << Printable(shown) << "\"";
  }
}

// The codes are listed by hand and not taken from LangInfo.def, so a further language has to be
// added here to be covered. The function at the end uses the code as the test's name.
INSTANTIATE_TEST_SUITE_P(Languages, StringTableFile, ::testing::Values("enUS", "psXX"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           return std::string(info.param);
                         });

// --- Format directives and the pseudo-language --------------------------------

TEST(EnglishTable, OnlyTheFormattedTextsHaveADirective) {
  StringTable english = Table("enUS");
  ASSERT_EQ(english.error, "");
  // -1 marks a number with no row in kShown, 0 one shown without a value, 1 one that takes a
  // value. The first two are treated alike below: a text nobody shows may not contain a percent
  // sign either.
  std::vector<int> formatted(english.records.size(), -1);
  for (const Shown& s : kShown) formatted.at(s.number) = s.value != nullptr ? 1 : 0;
  for (size_t i = 0; i < english.records.size(); ++i) {
    const std::string& text = english.records[i].text;
    if (formatted[i] == 1) {
      // Exactly one plain "%d" is accepted. A width such as "%5d", a second number or a "%%"
      // changes the list and fails.
      EXPECT_EQ(Directives(text), std::vector<std::string>{"%d"}) << "text " << i;
    } else {
      // The code may pass any text through a formatter; a stray "%" would
      // then read an argument that is not there.
      EXPECT_EQ(CountOf(text, "%"), 0) << "text " << i << ": \"" << Printable(text) << "\"";
    }
  }
}

// Compares the two tables entry by entry, including entries that no row shows. The directives must
// agree in order as well as in number, since the same arguments are passed for either language.
TEST(PseudoTable, KeepsDirectivesAndLineBreaksOfEveryEntry) {
  StringTable english = Table("enUS"), pseudo = Table("psXX");
  ASSERT_EQ(english.error, "");
  ASSERT_EQ(pseudo.error, "");
  ASSERT_EQ(pseudo.count, english.count);
  // The count check above compares numbers written in the files; this one compares what was read,
  // which is what the loop depends on.
  ASSERT_EQ(pseudo.records.size(), english.records.size());
  for (size_t i = 0; i < english.records.size(); ++i) {
    const std::string &en = english.records[i].text, &ps = pseudo.records[i].text;
    EXPECT_EQ(Directives(ps), Directives(en)) << "text " << i << ": \"" << Printable(ps) << "\"";
    EXPECT_EQ(CountOf(ps, "\n"), CountOf(en, "\n")) << "text " << i;
  }
}

TEST(PseudoTable, EveryTextVisiblyDiffers) {
  StringTable english = Table("enUS"), pseudo = Table("psXX");
  ASSERT_EQ(pseudo.records.size(), english.records.size());
  for (size_t i = 0; i < english.records.size(); ++i) {
    const std::string &en = english.records[i].text, &ps = pseudo.records[i].text;
    // An empty English entry must stay empty. Brackets around nothing would make an unused entry
    // look like a text.
    if (en.empty()) {
      EXPECT_EQ(ps, "") << "text " << i;
      continue;
    }
    // A single character would be first and last at once, and an empty text has neither, so two
    // characters are needed before the brackets can be tested.
    ASSERT_GE(ps.size(), 2u) << "text " << i;
    EXPECT_EQ(ps.front(), '[') << "text " << i;
    EXPECT_EQ(ps.back(), ']') << "text " << i;
    bool accented = false;
    // Stays true once a byte from 0xC0 upwards has been seen. The unsigned type matters: as a
    // signed char such a byte would be below zero and not be counted.
    for (unsigned char c : ps) accented = accented || c >= 0xC0;
    bool hasAccentable = en.find_first_of("aeiouncyAEIOUNCY") != std::string::npos;
    // Must hold in both directions. A text like "Menu" has letters from the list and needs an
    // accented byte; a text of just "%d" has none, and an accented byte in it would be an error.
    EXPECT_EQ(accented, hasAccentable) << "text " << i << ": \"" << Printable(ps) << "\"";
  }
}

}  // namespace
