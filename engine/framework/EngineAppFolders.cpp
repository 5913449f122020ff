#include <string>
#include <vector>

#include "engine/framework/EngineApp.h"
#include "engine/base/TextConversion.h"
#include "host/host.h"

namespace {

constexpr size_t kRegistryValueLimit = 260;  // bytes, terminator included

// Windows-1252 for every unit the code page has; a path with any other unit
// would name a different folder, so it is refused instead.
bool ToCodePage(const std::u16string& wide, std::string& narrow) {
  narrow.clear();
  for (char16_t unit : wide) {
    unsigned char byte = UnicodeCharToAnsi(unit);
    if (unit == 0 || (byte == '?' && unit != u'?')) return false;
    narrow.push_back(static_cast<char>(byte));
  }
  return true;
}

// An absolute engine folder path in one form: backslashes only, no empty, "."
// or ".." parts, no trailing separator. False for relative paths and for
// paths that leave the root.
bool NormaliseFolder(const std::string& value, std::string& folder) {
  std::string path = value;
  for (char& c : path) {
    if (c == '/') c = '\\';
  }
  if (path.empty() || path[0] != '\\') return false;
  std::vector<std::string> parts;
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find('\\', start);
    if (end == std::string::npos) end = path.size();
    std::string part = path.substr(start, end - start);
    if (part == "..") {
      if (parts.empty()) return false;
      parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    start = end + 1;
  }
  if (parts.empty()) return false;
  folder.clear();
  for (const std::string& part : parts) folder += "\\" + part;
  return true;
}

// A wrong or missing value would otherwise leave the saves in the program
// folder without a word, and an installation there is often read-only.
void ReportNoSaveFolder(const char* reason, const std::string& value) {
  host::Get().ReportProblem(
      std::string("no usable save folder (") + reason + "); the program folder is used instead",
      value);
}

std::string ShownForm(const std::u16string& wide) {
  std::string shown;
  for (char16_t unit : wide) shown.push_back(static_cast<char>(UnicodeCharToAnsi(unit)));
  return shown;
}

// Every missing prefix up to a backslash, then the whole path; errors ignored.
void CreateFolderPath(const std::string& path) {
  host::System& system = host::Get();
  for (size_t i = 1; i < path.size(); ++i) {
    if (path[i] != '\\') continue;
    std::string prefix = path.substr(0, i);
    if (!system.PathExists(prefix)) system.CreateFolder(prefix);
  }
  if (!path.empty() && !system.PathExists(path)) system.CreateFolder(path);
}

}  // namespace

String EngineApp::GetProgramFolder() {
  std::string path = host::Get().GetProgramPath();
  size_t cut = path.rfind('\\');
  if (cut == std::string::npos) return String();
  return String(path.substr(0, cut + 1).c_str());
}

void EngineApp::MakeFolderPath(const String& path) {
  if (String::Equals(path, GetProgramFolder()) || path.IsEmpty()) return;
  CreateFolderPath(path.CStr());
}

bool EngineApp::ReadSaveFolderValue(const String& key, const String& valueName,
                                    String& folder) {
  std::u16string wide;
  if (!host::Get().ReadRegistryString(key.IsEmpty() ? "" : key.CStr(),
                                      valueName.IsEmpty() ? "" : valueName.CStr(), wide)) {
    ReportNoSaveFolder("none is set", std::string());
    return false;
  }
  if ((wide.size() + 1) * sizeof(char16_t) > kRegistryValueLimit) {
    ReportNoSaveFolder("the path is too long", ShownForm(wide));
    return false;
  }
  std::string narrow, normalised;
  if (!ToCodePage(wide, narrow)) {
    ReportNoSaveFolder("the path has characters outside Windows-1252", ShownForm(wide));
    return false;
  }
  if (!NormaliseFolder(narrow, normalised)) {
    ReportNoSaveFolder("not an absolute folder path", narrow);
    return false;
  }
  folder = String(normalised.c_str());
  return true;
}

void EngineApp::LookUpSaveFolder(String& out, const String& key, const String& valueName) {
  if (!saveFolderPending) {
    out = saveFolderCache;
    return;
  }
  saveFolderPending = 0;
  saveFolderCache = GetProgramFolder();
  String folder;
  if (ReadSaveFolderValue(key, valueName, folder)) {
    host::System& system = host::Get();
    const std::string path = folder.CStr();
    if (!system.PathExists(path)) CreateFolderPath(path);
    if (system.FolderExists(path)) {
      saveFolderCache = folder + String("\\");
    } else {
      // A file of that name takes the saves nowhere: nothing could be written
      // below it.
      ReportNoSaveFolder(system.PathExists(path) ? "not a folder" : "it cannot be created", path);
    }
  }
  out = saveFolderCache;
}

void EngineApp::TraceNote(const char* text) {
  if (host::IsInstalled()) host::Get().TraceNote(text);
}
