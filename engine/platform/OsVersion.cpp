/*
 * Compares the host's major and minor version numbers with fixed thresholds, asking the host
 * afresh on each call.
 */
#include "engine/platform/OsVersion.h"

#include "host/host.h"

namespace {
void Version(int& major, int& minor) {
  // Zeros make all three tests false if the host leaves the numbers unset.
  major = 0;
  minor = 0;
  host::Get().GetOsVersion(major, minor);
}
}  // namespace

// Strict: 4.20 fails here but passes IsOs420OrLater, while 4.21 and 5.0 pass both.
bool IsOsAfter420() {
  int major, minor;
  Version(major, minor);
  return major > 4 || (major == 4 && minor > 20);
}

bool IsOs420OrLater() {
  int major, minor;
  Version(major, minor);
  return major > 4 || (major == 4 && minor >= 20);
}

bool IsOs52OrLater() {
  int major, minor;
  Version(major, minor);
  // 6.0 is later than 5.2 even though its minor number is smaller.
  return major > 5 || (major == 5 && minor >= 2);
}
