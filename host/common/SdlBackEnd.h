// The SDL back end as brastle loads it: a module of its own beside the
// executable, opened only when the SDL back end is chosen, so that a headless
// run maps none of SDL's libraries. Both sides agree on this entry point.
#pragma once

#include <string>

#include "host/common/HostSettings.h"
#include "host/host.h"

namespace host {

constexpr char kSdlBackEndFile[] = "brastle-sdl.so";
constexpr char kSdlBackEndEntry[] = "BrastleCreateSdlHost";

// CreateSdlHost across the module boundary; the caller owns the answer.
using SdlBackEndEntry = System* (*)(const HostSettings& settings, std::string& error);

}  // namespace host
