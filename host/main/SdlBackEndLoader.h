// Opens the SDL back-end module beside the executable and starts the host.
#pragma once

#include <memory>
#include <string>

#include "host/common/HostSettings.h"
#include "host/host.h"

namespace host {

// Null with a reason when the module cannot be loaded or SDL cannot start.
std::unique_ptr<System> LoadSdlHost(const HostSettings& settings, std::string& error);

}  // namespace host
