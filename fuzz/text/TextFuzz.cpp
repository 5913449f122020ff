// libFuzzer target for the text readers: the input is a text configuration
// file and, at the same time, a CSV text table. Every meaningful line goes
// through the splitters and number parsers, over the memory-file road and the
// byte-by-byte road (which must agree), and the table is parsed for each of
// its columns and looked up by every key it holds.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/framework/CsvTextTable.h"
#include "engine/io/FileSerializer.h"
#include "engine/io/TextReader.h"
#include "fuzz/text/TextFuzzFiles.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

std::string Text(const ShortString& s) {
  return s.IsEmpty() ? std::string() : std::string(s.CStr(), s.Length());
}

void TakeApart(const ShortString& line) {
  ShortString key, value;
  Check(SplitKeyValue(line, &key, &value));
  Check(key.Length() <= line.Length() && value.Length() <= line.Length());
  ShortString parts[6];
  int count = -1;
  int answer = SplitValues(value, 6, parts, &count);
  Check(answer == count && count >= 0 && count <= 6);
  for (int i = 0; i < count; ++i) {
    ShortString bare = StripQuotes(TrimText(parts[i]));
    int32_t fixed = 0;
    Check(ParseFixed(&fixed, bare, 0) == fixed);
    ParseInt(bare);
  }
  ParseInt(line);
  int32_t fixed = 0;
  ParseFixed(&fixed, value, 0);
}

std::vector<std::string> Lines(File& file) {
  std::vector<std::string> lines;
  ShortString line;
  while (ReadToken(file, &line)) {
    Check(!line.IsEmpty());
    lines.push_back(Text(line));
    TakeApart(line);
  }
  return lines;
}

void Table(const uint8_t* data, size_t size) {
  CsvTextTable table(nullptr);
  auto header = FuzzMemoryFile(data, size);
  if (!header || !table.ParseHeader(*header)) return;
  int columns = table.ColumnCount() < 4 ? table.ColumnCount() : 4;
  for (int c = 0; c <= columns; ++c) {
    auto rows = FuzzMemoryFile(data, size);
    if (!rows) return;
    String name = c < columns ? table.GetColumnName(c) : String("none");
    if (!table.ParseRows(*rows, name)) continue;
    for (int i = 0; i < table.EntryCount() && i < 64; ++i) {
      const CsvEntry* entry = table.GetEntry(i);
      if (entry->key.IsEmpty()) continue;
      Check(String::Equals(table.Lookup(entry->key), table.LookupRelative(entry->key, 0)));
      table.LookupRelative(entry->key, 1);
      table.LookupRelative(entry->key, -1);
    }
    table.Lookup(String("Key"));
    table.ClearEntries();
  }
}

void Strings(const uint8_t* data, size_t size) {
  auto file = FuzzMemoryFile(data, size);
  if (!file) return;
  FileSerializer s(file.get(), false);
  for (int i = 0; i < 4 && s.ok; ++i) {
    String text;
    (i & 1) ? s.String16(&text) : s.CountString8(&text);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1 << 16)) return 0;
  auto memory = FuzzMemoryFile(data, size);
  if (!memory) return 0;
  std::vector<std::string> fromMemory = Lines(*memory);
  FuzzByteFile bytes(data, size);
  Check(Lines(bytes) == fromMemory);
  Table(data, size);
  Strings(data, size);
  return 0;
}
