// What the desktop back ends answer alike: files and folders, the program's
// path, the registry stand-in, the configuration-XML store, the device's
// identity and the power-notice queue. Window, events, display, timers, clock,
// the source of power notices and audio are left to each back end.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "host/common/HostSettings.h"
#include "host/common/KeyClickStore.h"
#include "host/common/PowerNoticeQueue.h"
#include "host/common/PosixFileSystem.h"
#include "host/host.h"

namespace host {

class DesktopSystem : public System {
 public:
  // powerClock: the clock power waits run on; null for real time.
  explicit DesktopSystem(const HostSettings& settings,
                         std::function<uint32_t()> powerClock = nullptr);

  void GetOsVersion(int& major, int& minor) override;
  std::u16string GetOemInfo() override;
  bool ProcessConfigXml(const std::u16string& document, std::u16string& answer) override;
  void SendSystemKey(uint32_t key, bool down) override {}
  bool ReadRegistryString(const std::string& key, const std::string& valueName,
                          std::u16string& value) override;
  void KeepAwake() override {}

  PowerWait WaitPowerNotice(int timeoutMs, PowerNotice& notice) override {
    return power_.Wait(timeoutMs, notice);
  }
  void StopPowerWait() override { power_.Stop(); }
  void ResetPowerWait() override { power_.Reset(); }

  FileHandle* OpenFile(const std::string& path, FileMode mode, bool write) override;
  bool ReadFile(FileHandle* file, void* buffer, uint32_t n, uint32_t& got) override;
  bool WriteFile(FileHandle* file, const void* buffer, uint32_t n, uint32_t& written) override;
  int64_t SeekFile(FileHandle* file, int64_t offset, SeekOrigin origin) override;
  int64_t GetFileSize(FileHandle* file) override;
  bool FlushFile(FileHandle* file) override;
  void CloseFile(FileHandle* file) override;
  bool DeleteFile(const std::string& path) override;
  bool RenameFile(const std::string& from, const std::string& to) override;
  bool FlushFolder(const std::string& path) override;
  bool PathExists(const std::string& path) override;
  bool FolderExists(const std::string& path) override;
  bool CreateFolder(const std::string& path) override;
  std::vector<std::string> ListFolder(const std::string& path) override;
  int LastError() override;
  std::string GetProgramPath() override;
  void ReportProblem(const std::string& text, const std::string& path) override;
  void TraceNote(const std::string& text) override;

 protected:
  // The program's host path, and the engine path that stands for it.
  void SetProgramHostPath(const std::string& hostPath);
  // "brastle: /host/path: text" in UTF-8.
  std::string ProblemLine(const std::string& text, const std::string& path);

  PosixFileSystem files_;
  PowerNoticeQueue power_;
  KeyClickStore keyClick_;
  int osMajor_ = 5;
  int osMinor_ = 2;
  std::u16string oemInfo_;
  std::string saveDir_;             // host form; empty: no registry value
  std::u16string saveDirValue_;     // the registry's answer: engine form
  std::string programPath_;         // host form
  std::string programEnginePath_;   // what GetProgramPath answers
  bool traceNotes_ = false;
};

// The program's host path: the executable, or the executable's name inside
// programDir when that is set.
std::string ProgramHostPath(const std::string& programDir);

}  // namespace host
