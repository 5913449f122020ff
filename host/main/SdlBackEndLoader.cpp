/*
 * Builds the module's path from the executable's own folder, opens it, looks up its factory by
 * name and passes the settings on. The two failures caught here fill error; a failed start is left
 * to the factory to explain.
 */
#include "host/main/SdlBackEndLoader.h"

#include <dlfcn.h>

#include "host/common/PosixFileSystem.h"
#include "host/common/SdlBackEnd.h"

namespace host {

std::unique_ptr<System> LoadSdlHost(const HostSettings& settings, std::string& error) {
  const std::string exe = ExecutablePath();
  // Without a slash, npos + 1 wraps to 0 and the bare file name is left.
  const std::string path = exe.substr(0, exe.find_last_of('/') + 1) + kSdlBackEndFile;
  // Never closed: SDL's threads and exit handlers live in it until the end.
  void* module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!module) {
    const char* why = ::dlerror();
    error = "cannot load the SDL back end: " + std::string(why ? why : path.c_str());
    return nullptr;
  }
  auto create = reinterpret_cast<SdlBackEndEntry>(::dlsym(module, kSdlBackEndEntry));
  if (!create) {
    error = "the SDL back end " + path + " has no " + kSdlBackEndEntry;
    return nullptr;
  }
  return std::unique_ptr<System>(create(settings, error));
}

}  // namespace host
