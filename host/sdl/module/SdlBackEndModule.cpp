// The one symbol the SDL back-end module shows (see host/common/SdlBackEnd.h).
#include <memory>
#include <type_traits>
#include <string>

#include "host/common/SdlBackEnd.h"
#include "host/sdl/SdlHost.h"

extern "C" __attribute__((visibility("default"))) host::System* BrastleCreateSdlHost(
    const host::HostSettings& settings, std::string& error) {
  // An extern "C" name carries no parameter types, so this check catches a signature that has
  // drifted.
  static_assert(std::is_same<decltype(&BrastleCreateSdlHost), host::SdlBackEndEntry>::value,
                "the entry point and its declaration differ");
  // Ownership passes to the caller as a raw pointer; null passes through, with the reason in
  // error.
  return host::CreateSdlHost(settings, error).release();
}
