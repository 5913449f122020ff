#include "engine/base/TextSearch.h"

#include <cstring>

bool ContainsText(const String& needle, const String& haystack) {
  int needleLength = needle.Length();
  int haystackLength = haystack.Length();
  if (haystackLength < needleLength) return false;
  if (haystackLength == needleLength) return String::MatchesText(needle, haystack.CStr());
  // Windows are compared in place, so a needle of any length is safe.
  const char* text = haystack.CStr();
  for (int offset = 0; offset <= haystackLength - needleLength; ++offset) {
    if (needleLength > 0 && std::memcmp(text + offset, needle.CStr(), needleLength) == 0) {
      return true;
    }
  }
  return false;
}
