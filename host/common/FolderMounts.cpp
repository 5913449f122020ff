/*
 * Decides how the engine may name a host folder and maps engine paths back. Present returns the
 * plain engine form where that is exact, and otherwise records a mount. HostPath and IsMountPoint
 * search the recorded mounts through Find, so a folder has to be presented before paths below its
 * point resolve.
 */
#include "host/common/FolderMounts.h"

#include <sys/stat.h>

#include "host/common/EnginePath.h"

namespace host {
namespace {

bool HostEntryExists(const std::string& hostPath) {
  struct stat st;
  return ::stat(hostPath.c_str(), &st) == 0;
}

}  // namespace

std::string FolderMounts::Present(const std::string& role, const std::string& hostFolder,
                                  size_t limit) {
  // The old mount goes first, so its point is free and the same role can get "\Save" again instead
  // of "\Save2".
  for (auto it = mounts_.begin(); it != mounts_.end(); ++it) {
    if (it->role == role) {
      mounts_.erase(it);
      break;
    }
  }
  std::string plain = EnginePathFromHost(hostFolder);
  bool relative = !hostFolder.empty() && hostFolder[0] != '/';
  // The round trip catches lossy names: "/a\b" becomes "\a\b", which comes back as "/a/b", so that
  // folder needs a mount.
  if (!relative && HostPathFromEngine(plain) == hostFolder && plain.size() <= limit) return plain;
  // A point that names a real entry of the root would hide it, and a plain
  // path below that entry would be taken for the mount's.
  std::string point = "\\" + role;
  for (int n = 2; Taken(point) || HostEntryExists(HostPathFromEngine(point)); ++n) {
    point = "\\" + role + std::to_string(n);
  }
  mounts_.push_back({role, point, hostFolder});
  return point;
}

const FolderMounts::Mount* FolderMounts::Find(const std::string& enginePath,
                                              size_t& rest) const {
  for (const Mount& mount : mounts_) {
    const std::string& point = mount.point;
    if (enginePath.compare(0, point.size(), point) != 0) continue;
    // "\Saved\x" also begins with "\Save", but the next character is no backslash, so it does not
    // match.
    if (enginePath.size() == point.size() || enginePath[point.size()] == '\\') {
      rest = point.size();
      return &mount;
    }
  }
  return nullptr;
}

bool FolderMounts::Taken(const std::string& point) const {
  for (const Mount& mount : mounts_) {
    if (mount.point == point) return true;
  }
  return false;
}

std::string FolderMounts::HostPath(const std::string& enginePath) const {
  size_t rest = 0;
  const Mount* mount = Find(enginePath, rest);
  if (!mount) return HostPathFromEngine(enginePath);
  // With "\Save" standing for "/home/me/s", the path "\Save\a.opt" has rest 5 and gives
  // "/home/me/s/a.opt".
  return mount->folder + HostPathFromEngine(enginePath.substr(rest));
}

bool FolderMounts::IsMountPoint(const std::string& enginePath) const {
  size_t rest = 0;
  if (!Find(enginePath, rest)) return false;
  for (size_t i = rest; i < enginePath.size(); ++i) {
    if (enginePath[i] != '\\') return false;
  }
  return true;
}

}  // namespace host
