// What every seed writer does: make the corpus folder and write files into it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace seedfiles {

inline bool MakeFolder(const std::string& folder) {
  std::error_code error;
  // A folder that already exists is no error, so seeds can be written again.
  std::filesystem::create_directories(folder, error);
  return !error;
}

inline bool Write(const std::string& folder, const std::string& name,
                  const std::vector<uint8_t>& bytes) {
  // Opening truncates, so an older seed of that name is replaced.
  std::ofstream out(std::filesystem::path(folder) / name, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // Flushing first makes a failed disk write show in the result, as a failed open does.
  return static_cast<bool>(out.flush());
}

inline bool Write(const std::string& folder, const std::string& name, const std::string& text) {
  // No terminating zero is added.
  return Write(folder, name, std::vector<uint8_t>(text.begin(), text.end()));
}

}  // namespace seedfiles
