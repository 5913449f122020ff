// The one registry value the program reads: "SaveDir" under
// "SOFTWARE\Apps\Quillory Brastle", naming the save folder. Every other key or
// value is absent.
#pragma once

#include <string>

namespace host {

extern const char kSaveDirKey[];
extern const char kSaveDirValue[];

// Keys and value names compare without regard to case, as the registry's do.
bool IsSaveDirValue(const std::string& key, const std::string& valueName);

// The save folder in engine form without a trailing separator
// ("/home/me/.local/share/brastle/" -> "\home\me\.local\share\brastle"),
// absolute against the working folder. Empty for an empty folder.
std::u16string SaveDirAnswer(const std::string& hostFolder);

}  // namespace host
