/*
 * Answers whether the host's OEM information, converted to single-byte text, contains a given
 * name.
 */
#include "engine/framework/OemInfo.h"

#include "engine/framework/String.h"
#include "engine/framework/TextConversion.h"
#include "engine/framework/TextSearch.h"
#include "host/host.h"

bool OemInfoContains(const char* name) {
  std::string info = UnicodeToAnsiString(host::Get().GetOemInfo());
  return ContainsText(String(name), String(info.c_str()));
}
