// headless_run [SCRIPT | -]: runs the program on the headless back end,
// playing the script (standard input without an argument or with "-"), and
// exits with the program's exit code. The language is in README.md.
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/WinMain.h"
#include "host/common/HostSettings.h"
#include "host/headless/HeadlessHost.h"
#include "host/headless/Script.h"
#include "host/host.h"

int main(int argc, char** argv) {
  if (argc > 2 || (argc == 2 && (!std::strcmp(argv[1], "-h") || !std::strcmp(argv[1], "--help")))) {
    std::fprintf(stderr, "usage: headless_run [SCRIPT | -]\n");
    return 2;
  }
  host::HostSettings settings = host::ReadHostSettings();
  for (const std::string& warning : settings.warnings) {
    std::fprintf(stderr, "headless_run: %s\n", warning.c_str());
  }
  std::vector<host::ScriptStep> steps;
  std::string error;
  if (!host::LoadScript(argc == 2 ? argv[1] : "-", steps, error)) {
    std::fprintf(stderr, "headless_run: %s\n", error.c_str());
    return 2;
  }
  host::HeadlessHost headless(settings);
  auto driver = std::make_shared<host::ScriptDriver>(std::move(steps));
  headless.SetDriver([driver](host::HeadlessHost& h) { return driver->Step(h); });
  host::Install(&headless);
  int code = WinMain(nullptr, nullptr, "", 1);
  host::Install(nullptr);
  if (!driver->Finished() && !driver->AwaitingExit()) {
    std::fprintf(stderr, "headless_run: the program ended with %d at %u ms, before line %d\n",
                 code, headless.Now(), driver->CurrentLine());
  }
  if (driver->Failures() > 0 && code == 0) {
    std::fprintf(stderr, "headless_run: %d script step(s) failed\n", driver->Failures());
    return 3;
  }
  return code;
}
