// Host folders the engine cannot name itself are shown to it under a short
// engine path of their own ("\Save", "\Program"), and engine paths below such
// a mount point are mapped back to the real folder. The engine holds paths as
// Windows-1252 text with backslashes and reads the save folder through a
// 260-byte registry buffer; a Cyrillic home folder, a backslash inside a
// folder name or a deep path would otherwise name nothing, or another folder.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace host {

class FolderMounts {
 public:
  // The engine path that stands for hostFolder (without a trailing '/'): its
  // plain engine form when the folder is absolute (or empty, the root), maps
  // back to itself and has at most limit characters; otherwise a mount point
  // named after role
  // ("\Save", or "\Save2" when the host's root already has a "Save"). A
  // previous mount of the same role is replaced.
  std::string Present(const std::string& role, const std::string& hostFolder,
                      size_t limit = std::string::npos);

  // The host path of an engine path, through the mount it lies under.
  std::string HostPath(const std::string& enginePath) const;

  // True for the mount point itself ("\Save" or "\Save\").
  bool IsMountPoint(const std::string& enginePath) const;

 private:
  struct Mount {
    std::string role;
    std::string point;  // engine form, without a trailing backslash
    std::string folder;  // host form
  };
  const Mount* Find(const std::string& enginePath, size_t& rest) const;
  bool Taken(const std::string& point) const;

  std::vector<Mount> mounts_;
};

}  // namespace host
