// The SDL2 back end: a desktop window showing the emulated device screen.
// Only host/ sees SDL; this header does not.
#pragma once

#include <memory>
#include <string>

#include "host/common/HostSettings.h"
#include "host/host.h"

namespace host {

// Starts SDL's video and chooses the device screen; null with a reason when
// there is no display to show a window on.
std::unique_ptr<System> CreateSdlHost(const HostSettings& settings, std::string& error);

}  // namespace host
