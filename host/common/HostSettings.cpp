/*
 * Turns the texts of environment variables into HostSettings and prints event traces. The parsers
 * write their results only after the whole text has passed, so a refused value leaves the default
 * in place and ParseHostSettings merely adds a warning. Folder and script paths are taken as
 * given. ReadHostSettings runs the same parse with getenv as its lookup.
 */
#include "host/common/HostSettings.h"

#include <cstdio>
#include <cstdlib>

#include "host/host.h"

namespace host {
namespace {

bool ParseWhole(const std::string& text, int minimum, int maximum, int& value) {
  // Nine digits reach at most 999999999, which fits a 32-bit int, so the sum below cannot
  // overflow. Signs and inner blanks fail the digit test.
  if (text.empty() || text.size() > 9) return false;
  int v = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
  }
  if (v < minimum || v > maximum) return false;
  value = v;
  return true;
}

std::string Trim(const std::string& text) {
  size_t begin = text.find_first_not_of(" \t");
  // Text of blanks alone becomes empty, which ParseWhole then refuses.
  if (begin == std::string::npos) return std::string();
  size_t end = text.find_last_not_of(" \t");
  return text.substr(begin, end - begin + 1);
}

// The comparison is case-sensitive: "Yes" is refused and value stays as it was.
bool ParseSwitch(const std::string& text, bool& value) {
  if (text == "1" || text == "yes" || text == "on" || text == "true") {
    value = true;
    return true;
  }
  if (text == "0" || text == "no" || text == "off" || text == "false") {
    value = false;
    return true;
  }
  return false;
}

}  // namespace

const std::vector<ScreenSize>& SupportedScreenSizes() {
  // Built on the first call and kept until the program ends, so callers may hold on to the
  // returned reference.
  static const std::vector<ScreenSize> sizes = {
      {240, 320}, {320, 240}, {240, 240}, {320, 320}, {240, 400}, {480, 640},
      {640, 480}, {480, 800}, {800, 480}, {480, 320}, {320, 480}};
  return sizes;
}

bool IsSupportedScreenSize(int width, int height) {
  for (const ScreenSize& s : SupportedScreenSizes()) {
    // Orientation matters: 240x400 is in the list, 400x240 is not.
    if (s.width == width && s.height == height) return true;
  }
  return false;
}

bool ParseScreenSize(const std::string& text, int& width, int& height) {
  // The cut is at the first x, so in "240x320x2" the height text is "320x2" and fails. Whether the
  // size is a supported one is not checked here.
  size_t x = text.find_first_of("xX");
  if (x == std::string::npos) return false;
  int w = 0, h = 0;
  if (!ParseWhole(Trim(text.substr(0, x)), 1, 4096, w)) return false;
  if (!ParseWhole(Trim(text.substr(x + 1)), 1, 4096, h)) return false;
  width = w;
  height = h;
  return true;
}

bool ParseOsVersion(const std::string& text, int& major, int& minor) {
  size_t dot = text.find('.');
  int a = 0, b = 0;
  // "6" alone gives 6 and 0, replacing any earlier minor number. "5." fails because its second
  // half is empty, and "5.2.1" because "2.1" is not a whole number.
  if (dot == std::string::npos) {
    if (!ParseWhole(Trim(text), 0, 99, a)) return false;
  } else if (!ParseWhole(Trim(text.substr(0, dot)), 0, 99, a) ||
             !ParseWhole(Trim(text.substr(dot + 1)), 0, 99, b)) {
    return false;
  }
  major = a;
  minor = b;
  return true;
}

bool ParseKeyClick(const std::string& text,
                   std::vector<std::pair<std::string, std::string>>& parameters) {
  std::vector<std::pair<std::string, std::string>> parsed;
  size_t start = 0;
  // After a trailing comma start equals the text's size, which find and substr still accept. The
  // item is then empty and skipped, so "Mode:1," is valid.
  while (start <= text.size()) {
    size_t comma = text.find(',', start);
    std::string item = Trim(text.substr(start, comma == std::string::npos ? std::string::npos
                                                                          : comma - start));
    if (!item.empty()) {
      // The first separator splits the item, so "A=b:c" gives the name "A" and the value "b:c".
      size_t sep = item.find_first_of(":=");
      if (sep == std::string::npos || sep == 0) return false;
      std::string name = Trim(item.substr(0, sep));
      std::string value = Trim(item.substr(sep + 1));
      if (name.empty() || value.empty()) return false;
      parsed.emplace_back(name, value);
    }
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  // Assigned only once every item has passed: "Mode:1,bad" changes nothing. A successful parse
  // replaces the earlier list instead of adding to it.
  parameters = parsed;
  return true;
}

HostSettings ParseHostSettings(const std::function<const char*(const char*)>& lookup) {
  HostSettings s;
  // An empty variable counts as unset, so an empty BRASTLE_SAVE_DIR still falls through to
  // XDG_DATA_HOME and then HOME.
  auto get = [&](const char* name, std::string& value) {
    const char* v = lookup(name);
    if (!v || !*v) return false;
    value = v;
    return true;
  };
  auto warn = [&](const char* name, const std::string& value) {
    s.warnings.push_back(std::string(name) + "=\"" + value + "\" is not understood; ignored");
  };
  std::string v;
  if (get("BRASTLE_HOST", v)) {
    if (v == "sdl" || v == "headless") s.backEnd = v; else warn("BRASTLE_HOST", v);
  }
  if (get("BRASTLE_SCREEN", v) && !ParseScreenSize(v, s.screenWidth, s.screenHeight)) {
    warn("BRASTLE_SCREEN", v);
  }
  // "20" is above the maximum of 16, so scale keeps 0 and a warning is added.
  if (get("BRASTLE_SCALE", v) && !ParseWhole(Trim(v), 1, 16, s.scale)) warn("BRASTLE_SCALE", v);
  if (get("BRASTLE_SAVE_DIR", v)) {
    s.saveDir = v;
  } else if (get("XDG_DATA_HOME", v)) {
    s.saveDir = v + "/brastle";
  } else if (get("HOME", v)) {
    s.saveDir = v + "/.local/share/brastle";
  }
  if (get("BRASTLE_OS_VERSION", v) && !ParseOsVersion(v, s.osMajor, s.osMinor)) {
    warn("BRASTLE_OS_VERSION", v);
  }
  if (const char* oem = lookup("BRASTLE_OEM_INFO")) s.oemInfo = oem;  // empty is a valid answer
  if (get("BRASTLE_ORIENTATION", v)) {
    // Parsed into a local first, because 3 passes the range test and must be refused before the
    // setting is touched.
    int o = -1;
    if (ParseWhole(Trim(v), 0, 4, o) && o != 3) {
      s.orientation = o;
    } else {
      warn("BRASTLE_ORIENTATION", v);
    }
  }
  if (get("BRASTLE_KEYCLICK", v) && !ParseKeyClick(v, s.keyClick)) warn("BRASTLE_KEYCLICK", v);
  if (get("BRASTLE_PROGRAM_DIR", v)) s.programDir = v;
  if (get("BRASTLE_SUSPEND_ON_MINIMIZE", v) && !ParseSwitch(Trim(v), s.suspendOnMinimize)) {
    warn("BRASTLE_SUSPEND_ON_MINIMIZE", v);
  }
  if (get("BRASTLE_HEADLESS_SCRIPT", v)) s.headlessScript = v;
  if (get("BRASTLE_TRACE_EVENTS", v) && !ParseSwitch(Trim(v), s.traceEvents)) {
    warn("BRASTLE_TRACE_EVENTS", v);
  }
  return s;
}

void TraceEvent(const Event& e, uint32_t tick) {
  // Indexed by the number of the event type, so the order here must follow EventType. A number
  // past the end prints "?".
  static const char* const kNames[] = {
      "None",      "Create",      "Destroy",    "Quit",       "Timer",       "KeyDown",
      "KeyUp",     "Char",        "StylusDown", "StylusUp",   "StylusMove",  "Activate",
      "Deactivate", "FocusGained", "FocusLost", "Paint",      "SettingChange", "Wake"};
  const unsigned type = static_cast<unsigned>(e.type);
  const char* name = type < sizeof kNames / sizeof kNames[0] ? kNames[type] : "?";
  switch (e.type) {
    case EventType::Timer: return;  // a thousand a second
    case EventType::KeyDown:
    case EventType::KeyUp:
      std::fprintf(stderr, "brastle: %u %s 0x%02X\n", tick, name, e.key);
      break;
    case EventType::Char:
      std::fprintf(stderr, "brastle: %u %s 0x%02X\n", tick, name, e.character);
      break;
    case EventType::StylusDown:
    case EventType::StylusUp:
    case EventType::StylusMove:
      // The casts read the low 16 bits as signed, so 0xFFFF prints as -1.
      std::fprintf(stderr, "brastle: %u %s %d %d\n", tick, name, static_cast<int16_t>(e.xWord),
                   static_cast<int16_t>(e.yWord));
      break;
    case EventType::Quit:
      std::fprintf(stderr, "brastle: %u %s %d\n", tick, name, e.exitCode);
      break;
    default:
      std::fprintf(stderr, "brastle: %u %s\n", tick, name);
  }
}

HostSettings ReadHostSettings() {
  return ParseHostSettings([](const char* name) { return std::getenv(name); });
}

}  // namespace host
