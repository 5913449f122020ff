#include "host/common/DesktopSystem.h"

#include <utility>

#include "host/common/EnginePath.h"
#include "host/common/RegistryStandIn.h"
#include "host/common/Windows1252.h"

namespace host {

std::string ProgramHostPath(const std::string& programDir) {
  std::string exe = ExecutablePath();
  if (programDir.empty()) return exe.empty() ? std::string("/brastle") : exe;
  std::string name = exe.substr(exe.find_last_of('/') + 1);
  if (name.empty()) name = "brastle";
  std::string dir = AbsoluteHostPath(programDir);
  while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
  return dir + "/" + name;
}

DesktopSystem::DesktopSystem(const HostSettings& settings, std::function<uint32_t()> powerClock)
    : power_(std::move(powerClock)),
      osMajor_(settings.osMajor),
      osMinor_(settings.osMinor),
      oemInfo_(Utf16FromUtf8(settings.oemInfo)),
      saveDir_(settings.saveDir),
      programPath_(ProgramHostPath(settings.programDir)) {
  for (const auto& parameter : settings.keyClick) keyClick_.Set(parameter.first, parameter.second);
}

void DesktopSystem::GetOsVersion(int& major, int& minor) {
  major = osMajor_;
  minor = osMinor_;
}

std::u16string DesktopSystem::GetOemInfo() { return oemInfo_; }

bool DesktopSystem::ProcessConfigXml(const std::u16string& document, std::u16string& answer) {
  return keyClick_.Process(document, answer);
}

bool DesktopSystem::ReadRegistryString(const std::string& key, const std::string& valueName,
                                       std::u16string& value) {
  if (!IsSaveDirValue(key, valueName) || saveDir_.empty()) return false;
  value = SaveDirAnswer(saveDir_);
  return true;
}

FileHandle* DesktopSystem::OpenFile(const std::string& path, FileMode mode, bool write) {
  return files_.OpenFile(path, mode, write);
}
bool DesktopSystem::ReadFile(FileHandle* file, void* buffer, uint32_t n, uint32_t& got) {
  return files_.ReadFile(file, buffer, n, got);
}
bool DesktopSystem::WriteFile(FileHandle* file, const void* buffer, uint32_t n,
                              uint32_t& written) {
  return files_.WriteFile(file, buffer, n, written);
}
int64_t DesktopSystem::SeekFile(FileHandle* file, int64_t offset, SeekOrigin origin) {
  return files_.SeekFile(file, offset, origin);
}
int64_t DesktopSystem::GetFileSize(FileHandle* file) { return files_.GetFileSize(file); }
void DesktopSystem::CloseFile(FileHandle* file) { files_.CloseFile(file); }
bool DesktopSystem::DeleteFile(const std::string& path) { return files_.DeleteFile(path); }
bool DesktopSystem::RenameFile(const std::string& from, const std::string& to) {
  return files_.RenameFile(from, to);
}
bool DesktopSystem::PathExists(const std::string& path) { return files_.PathExists(path); }
bool DesktopSystem::CreateFolder(const std::string& path) { return files_.CreateFolder(path); }
std::vector<std::string> DesktopSystem::ListFolder(const std::string& path) {
  return files_.ListFolder(path);
}
int DesktopSystem::LastError() { return PosixFileSystem::LastError(); }

std::string DesktopSystem::GetProgramPath() { return EnginePathFromHost(programPath_); }

}  // namespace host
