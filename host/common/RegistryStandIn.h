// The one registry value the program reads: "SaveDir" under
// "SOFTWARE\Apps\Quillory Brastle", naming the save folder. Every other key or
// value is absent.
#pragma once

#include <cstddef>
#include <string>

namespace host {

extern const char kSaveDirKey[];
extern const char kSaveDirValue[];

// Keys and value names compare without regard to case, as the registry's do.
bool IsSaveDirValue(const std::string& key, const std::string& valueName);

// The program reads string values into a 260-byte buffer: 129 UTF-16 units
// and the terminator.
constexpr size_t kRegistryStringLimit = 129;

// The save folder made absolute against the working folder, without a
// trailing separator ("me/saves/" -> "/cwd/me/saves"). Empty for an empty
// folder. The registry answers it in the form FolderMounts presents.
std::string SaveDirHostFolder(const std::string& hostFolder);

}  // namespace host
