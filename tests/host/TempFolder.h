// A fresh folder under the system's temporary folder, removed with its
// contents at the end of the test.
#pragma once

#include <filesystem>
#include <string>

#include "host/common/EnginePath.h"

class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "brastle-host-XXXXXX").string();
    path_ = mkdtemp(pattern.data()) ? pattern : std::string();
  }
  ~TempFolder() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  const std::string& Host() const { return path_; }
  // The engine form of a member: "\tmp\brastle-host-1\name".
  std::string Engine(const std::string& name = std::string()) const {
    return host::EnginePathFromHost(path_ + (name.empty() ? "" : "/" + name));
  }

 private:
  std::string path_;
};
