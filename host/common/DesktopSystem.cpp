/*
 * Answers the part of the System interface that needs no particular back end, mostly by forwarding
 * to the file system, the power queue and the key-click store. The constructor copies the
 * settings, then presents two host folders to the mounts inside files_: the save folder, whose
 * engine form becomes the registry answer, and the program's folder, whose engine form begins the
 * answer of GetProgramPath. Paths that later reach the file calls are mapped back through those
 * same mounts, so the answers given here and the file calls must keep sharing one files_ object.
 */
#include "host/common/DesktopSystem.h"

#include <cstdio>
#include <utility>

#include "host/common/EnginePath.h"
#include "host/common/RegistryStandIn.h"
#include "host/common/Windows1252.h"

namespace host {

std::string ProgramHostPath(const std::string& programDir) {
  std::string exe = ExecutablePath();
  // With no folder set the real executable path is used. If that cannot be read either, a path in
  // the root keeps the result absolute and non-empty.
  if (programDir.empty()) return exe.empty() ? std::string("/brastle") : exe;
  // Without a slash find_last_of gives npos, and npos + 1 wraps to 0, so the whole string is taken
  // as the name.
  std::string name = exe.substr(exe.find_last_of('/') + 1);
  if (name.empty()) name = "brastle";
  // Run from /home/me with the executable /usr/bin/brastle, "games/" gives /home/me/games/brastle.
  std::string dir = AbsoluteHostPath(programDir);
  while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
  return dir + "/" + name;
}

DesktopSystem::DesktopSystem(const HostSettings& settings, std::function<uint32_t()> powerClock)
    : power_(std::move(powerClock)),
      osMajor_(settings.osMajor),
      osMinor_(settings.osMinor),
      oemInfo_(Utf16FromUtf8(settings.oemInfo)),
      saveDir_(settings.saveDir) {
  traceNotes_ = settings.traceEvents;
  for (const auto& parameter : settings.keyClick) keyClick_.Set(parameter.first, parameter.second);
  std::string saveFolder = SaveDirHostFolder(saveDir_);
  if (!saveFolder.empty()) {
    // The limit sends a folder too long for the registry answer through a mount point, even if its
    // plain form would be exact. With no save folder the value stays empty, which
    // ReadRegistryString treats as absent.
    saveDirValue_ =
        Utf16FromCp1252(files_.Mounts().Present("Save", saveFolder, kRegistryStringLimit));
  }
  SetProgramHostPath(ProgramHostPath(settings.programDir));
}

void DesktopSystem::SetProgramHostPath(const std::string& hostPath) {
  programPath_ = hostPath;
  // "/brastle" leaves an empty folder, which Present takes as the root and answers with an empty
  // string, so the engine path becomes "\brastle".
  size_t cut = hostPath.find_last_of('/');
  std::string folder = cut == std::string::npos ? std::string() : hostPath.substr(0, cut);
  std::string name = hostPath.substr(cut == std::string::npos ? 0 : cut + 1);
  // The engine cuts the folder off at the last backslash.
  for (char& c : name) {
    if (c == '\\') c = '_';
  }
  programEnginePath_ = files_.Mounts().Present("Program", folder) + "\\" + EnginePathFromHost(name);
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
  if (!IsSaveDirValue(key, valueName) || saveDirValue_.empty()) return false;
  value = saveDirValue_;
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
bool DesktopSystem::FlushFile(FileHandle* file) { return files_.FlushFile(file); }
void DesktopSystem::CloseFile(FileHandle* file) { files_.CloseFile(file); }
bool DesktopSystem::DeleteFile(const std::string& path) { return files_.DeleteFile(path); }
bool DesktopSystem::RenameFile(const std::string& from, const std::string& to) {
  return files_.RenameFile(from, to);
}
bool DesktopSystem::FlushFolder(const std::string& path) { return files_.FlushFolder(path); }
bool DesktopSystem::PathExists(const std::string& path) { return files_.PathExists(path); }
bool DesktopSystem::FolderExists(const std::string& path) { return files_.FolderExists(path); }
bool DesktopSystem::CreateFolder(const std::string& path) { return files_.CreateFolder(path); }
std::vector<std::string> DesktopSystem::ListFolder(const std::string& path) {
  return files_.ListFolder(path);
}
int DesktopSystem::LastError() { return PosixFileSystem::LastError(); }

std::string DesktopSystem::GetProgramPath() { return programEnginePath_; }

std::string DesktopSystem::ProblemLine(const std::string& text, const std::string& path) {
  std::string line = "brastle: ";
  // The engine path is turned back into the host path, so the user sees the real location and not
  // a mount point such as "\Save".
  if (!path.empty()) line += files_.Mounts().HostPath(path) + ": ";
  return line + Utf8FromCp1252(text);
}

void DesktopSystem::TraceNote(const std::string& text) {
  // The note is printed byte for byte, without the Windows-1252 conversion that ProblemLine makes.
  if (traceNotes_) std::fprintf(stderr, "brastle: note %s\n", text.c_str());
}

void DesktopSystem::ReportProblem(const std::string& text, const std::string& path) {
  std::fprintf(stderr, "%s\n", ProblemLine(text, path).c_str());
}

}  // namespace host
