/*
 * Converts paths between the engine's form and the host's by changing encoding and separators, and
 * makes relative host paths absolute.
 */
#include "host/common/EnginePath.h"

#include <unistd.h>

#include <climits>

#include "host/common/Windows1252.h"

namespace host {

std::string HostPathFromEngine(const std::string& enginePath) {
  std::string path = Utf8FromCp1252(enginePath);
  for (char& c : path) {
    if (c == '\\') c = '/';
  }
  return path;
}

std::string EnginePathFromHost(const std::string& hostPath) {
  std::string path = Cp1252FromUtf8(hostPath);
  for (char& c : path) {
    if (c == '/') c = '\\';
  }
  return path;
}

std::string AbsoluteHostPath(const std::string& hostPath) {
  if (hostPath.empty() || hostPath[0] == '/') return hostPath;
  char cwd[PATH_MAX];
  if (!getcwd(cwd, sizeof cwd)) return hostPath;
  std::string base = cwd;
  // When the working folder is "/", it already ends in a slash, so "x" gives "/x" and not "//x".
  if (base.empty() || base.back() != '/') base += '/';
  return base + hostPath;
}

}  // namespace host
