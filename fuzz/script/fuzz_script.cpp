// The headless runner's script reader: any bytes give steps or an error.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "host/headless/Script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  std::vector<host::ScriptStep> steps;
  std::string error;
  host::ParseScript(text, steps, error);
  return 0;
}
