// Saves an RGB565 picture as an 8-bit RGB PNG file (host path).
#pragma once

#include <string>

#include "host/headless/HeadlessHost.h"

namespace host {

bool WritePng(const Picture& picture, const std::string& hostPath, std::string& error);

}  // namespace host
