/*
 * Matches a key and value name against the one known pair, and brings the folder behind it into a
 * normal form, all by plain string work.
 */
#include "host/common/RegistryStandIn.h"

#include "host/common/EnginePath.h"

namespace host {
namespace {

// Folds only A to Z; other bytes must match exactly.
bool EqualsIgnoringCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

}  // namespace

const char kSaveDirKey[] = "SOFTWARE\\Apps\\Quillory Brastle";
const char kSaveDirValue[] = "SaveDir";

bool IsSaveDirValue(const std::string& key, const std::string& valueName) {
  // Trailing backslashes are dropped from the key only, not from the value name.
  std::string k = key;
  while (!k.empty() && k.back() == '\\') k.pop_back();
  return EqualsIgnoringCase(k, kSaveDirKey) && EqualsIgnoringCase(valueName, kSaveDirValue);
}

std::string SaveDirHostFolder(const std::string& hostFolder) {
  if (hostFolder.empty()) return std::string();
  // The loop after this stops at one character, so "/" stays "/".
  std::string folder = AbsoluteHostPath(hostFolder);
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return folder;
}

}  // namespace host
