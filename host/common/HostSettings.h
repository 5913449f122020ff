// Host settings, read from environment variables at start-up (host/SETTINGS.md
// lists them). Parsing is separate from the environment so tests can feed it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "host/host.h"

namespace host {

struct ScreenSize {
  int width = 0;
  int height = 0;
};

// The device screens the game lays out, in no particular order.
const std::vector<ScreenSize>& SupportedScreenSizes();
bool IsSupportedScreenSize(int width, int height);

struct HostSettings {
  std::string backEnd = "sdl";          // BRASTLE_HOST: "sdl" or "headless"
  int screenWidth = 0;                  // BRASTLE_SCREEN; 0 = the back end's default
  int screenHeight = 0;
  int scale = 0;                        // BRASTLE_SCALE; 0 = the largest that fits
  // BRASTLE_SAVE_DIR, else $XDG_DATA_HOME/brastle, else ~/.local/share/brastle
  // (host form); empty when none of them is known.
  std::string saveDir;
  int osMajor = 5;                      // BRASTLE_OS_VERSION
  int osMinor = 2;
  std::string oemInfo = "Brastle Desktop";  // BRASTLE_OEM_INFO (UTF-8)
  int orientation = 0;                  // BRASTLE_ORIENTATION: 0, 1, 2 or 4
  // BRASTLE_KEYCLICK: the key-click parameters the device has, with values.
  std::vector<std::pair<std::string, std::string>> keyClick;
  std::string programDir;               // BRASTLE_PROGRAM_DIR, host form
  bool suspendOnMinimize = true;        // BRASTLE_SUSPEND_ON_MINIMIZE
  std::string headlessScript;           // BRASTLE_HEADLESS_SCRIPT
  bool traceEvents = false;             // BRASTLE_TRACE_EVENTS
  // Values that could not be read; the setting kept its default.
  std::vector<std::string> warnings;
};

// lookup answers a variable's value or null when it is unset.
HostSettings ParseHostSettings(const std::function<const char*(const char*)>& lookup);
HostSettings ReadHostSettings();

// One line per event on stderr, for BRASTLE_TRACE_EVENTS.
void TraceEvent(const Event& event, uint32_t tick);

// "240x320" -> 240, 320. False for anything else (also sizes above 4096).
bool ParseScreenSize(const std::string& text, int& width, int& height);
// "5.2" -> 5, 2; "4.20" -> 4, 20.
bool ParseOsVersion(const std::string& text, int& major, int& minor);
// "Mode:1" or "ModeGSM=0,Mode:1".
bool ParseKeyClick(const std::string& text,
                   std::vector<std::pair<std::string, std::string>>& parameters);

}  // namespace host
