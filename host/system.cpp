/*
 * Keeps a non-owning pointer to the current back end, so whoever installs a System must clear or
 * replace it before freeing it.
 */
#include "host/host.h"

#include <cstdio>
#include <cstdlib>

namespace host {
namespace {
System* installed = nullptr;
}

void Install(System* system) { installed = system; }

bool IsInstalled() { return installed != nullptr; }

System& Get() {
  if (!installed) {
    std::fputs("host: no back end installed\n", stderr);
    std::abort();
  }
  return *installed;
}

}  // namespace host
