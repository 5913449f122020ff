// The brastle program: picks a host back end from BRASTLE_HOST, installs it
// and runs the engine's entry point on it. The SDL back end is a module loaded
// only when chosen (SdlBackEndLoader.h).
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/WinMain.h"
#include "host/common/HostSettings.h"
#include "host/headless/HeadlessHost.h"
#include "host/headless/Script.h"
#include "host/host.h"
#include "host/main/SdlBackEndLoader.h"

namespace {

// SW_SHOWNORMAL: the window procedure gets the device's ordinary show command.
constexpr int kShowNormal = 1;

int RunHeadless(const host::HostSettings& settings) {
  std::vector<host::ScriptStep> steps;
  std::string error;
  bool loaded = settings.headlessScript.empty()
                    ? host::ParseScript(host::kDefaultScript, steps, error)
                    : host::LoadScript(settings.headlessScript, steps, error);
  if (!loaded) {
    std::fprintf(stderr, "brastle: %s\n", error.c_str());
    return 2;
  }
  host::HeadlessHost headless(settings);
  auto driver = std::make_shared<host::ScriptDriver>(std::move(steps));
  headless.SetDriver([driver](host::HeadlessHost& h) { return driver->Step(h); });
  host::Install(&headless);
  int code = WinMain(nullptr, nullptr, "", kShowNormal);
  host::Install(nullptr);
  if (!driver->Finished() && !driver->AwaitingExit()) {
    std::fprintf(stderr, "brastle: the program ended with %d at %u ms, before script line %d\n",
                 code, headless.Now(), driver->CurrentLine());
  }
  return code;
}

int RunSdl(const host::HostSettings& settings) {
  std::string error;
  std::unique_ptr<host::System> sdl = host::LoadSdlHost(settings, error);
  if (!sdl) {
    std::fprintf(stderr, "brastle: %s (BRASTLE_HOST=headless runs without a display)\n",
                 error.c_str());
    return 1;
  }
  host::Install(sdl.get());
  int code = WinMain(nullptr, nullptr, "", kShowNormal);
  host::Install(nullptr);
  return code;
}

}  // namespace

int main() {
  host::HostSettings settings = host::ReadHostSettings();
  for (const std::string& warning : settings.warnings) {
    std::fprintf(stderr, "brastle: %s\n", warning.c_str());
  }
  return settings.backEnd == "headless" ? RunHeadless(settings) : RunSdl(settings);
}
