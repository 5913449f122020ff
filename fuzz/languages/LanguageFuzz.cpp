// The language list ("LangInfo.def") and string-table (".loc") parsers over
// arbitrary bytes: no crash, no read past the buffer, and never more records
// than the bytes can hold, whatever count the file claims.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "game/core/Localization.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto list = Localization::ParseLanguageList(data, size);
  size_t lines = 0;
  for (size_t i = 0; i < size; ++i) lines += data[i] == '\n';
  if (list.size() > lines + 1) std::abort();

  auto table = Localization::ParseStringTable(data, size);
  size_t quotes = 0;
  for (size_t i = 0; i < size; ++i) quotes += data[i] == '"';
  if (table.size() > quotes) std::abort();
  for (const auto& entry : table) {
    if (entry.text.Length() > static_cast<int>(size)) std::abort();
  }
  return 0;
}
