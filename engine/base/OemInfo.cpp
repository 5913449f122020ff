#include "engine/base/OemInfo.h"

#include <string>

#include "engine/base/String.h"
#include "engine/base/TextConversion.h"
#include "engine/base/TextSearch.h"
#include "host/host.h"

namespace {

// The system fills a 256-byte buffer: 127 UTF-16 units and the terminator.
constexpr size_t kOemInfoUnits = 256 / sizeof(char16_t) - 1;

}  // namespace

bool OemInfoContains(const char* name) {
  std::u16string info = host::Get().GetOemInfo();
  info = info.substr(0, info.find(u'\0'));
  if (info.size() > kOemInfoUnits) info.resize(kOemInfoUnits);
  std::string narrow = UnicodeToAnsiString(info);
  return ContainsText(String(name), String(narrow.c_str()));
}
