/*
 * Loads a comma-separated table one text column at a time. LoadHeader collects the column names
 * and remembers the file name; SelectColumn then reads the file again and keeps, for each row, the
 * first cell as key and the chosen column's cell as text. Lookup and LookupRelative search those
 * entries, so a column must be loaded before they find anything.
 */
#include "engine/framework/CsvTextTable.h"

#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "engine/framework/EngineApp.h"
#include "engine/io/MemoryFile.h"
#include "engine/io/PjwHash.h"

namespace {

// The file's bytes from its position up to its end or a zero byte, whichever
// comes first. A memory file is read in place.
class CsvBytes {
 public:
  // When the buffer is used in place, data_ points into the file, which must then outlive this
  // object.
  explicit CsvBytes(File& file) {
    const uint8_t* start = nullptr;
    int32_t size = file.GetSize();
    int32_t position = file.Tell();
    void* buffer = file.IsMemoryFile() ? static_cast<MemoryFile&>(file).GetBuffer() : nullptr;
    if (buffer && size >= 0 && position >= 0 && position <= size) {
      start = static_cast<const uint8_t*>(buffer) + position;
      size -= position;
    } else {
      uint8_t chunk[4096];
      int32_t got;
      while ((got = file.Read(chunk, sizeof chunk)) > 0)
        copy_.insert(copy_.end(), chunk, chunk + got);
      // Taken after the loop, because growing the vector can move its storage.
      start = copy_.data();
      size = static_cast<int32_t>(copy_.size());
    }
    const void* zero = size > 0 ? std::memchr(start, 0, static_cast<size_t>(size)) : nullptr;
    if (zero) size = static_cast<int32_t>(static_cast<const uint8_t*>(zero) - start);
    data_ = start;
    size_ = size > 0 ? size : 0;
  }

  int32_t size() const { return size_; }
  // 0 past the end, which no cell holds.
  char At(int32_t i) const { return i < size_ ? static_cast<char>(data_[i]) : 0; }

 private:
  std::vector<uint8_t> copy_;
  const uint8_t* data_ = nullptr;
  int32_t size_ = 0;
};

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string Trimmed(const std::string& cell) {
  size_t begin = 0;
  size_t end = cell.size();
  while (begin < end && IsBlank(cell[begin])) ++begin;
  while (end > begin && IsBlank(cell[end - 1])) --end;
  return cell.substr(begin, end - begin);
}

bool AppendEntry(CsvEntryList& entries, const std::string& key, const std::string& text) {
  auto* entry = new (std::nothrow) CsvEntry();
  if (!entry) return false;
  entry->key = String(key.c_str());
  entry->text = String(text.c_str());
  // An empty key has no text to hash; its 0 is a value FindEntry refuses to search for.
  entry->hash = entry->key.IsEmpty() ? 0 : PjwHash(entry->key.CStr());
  // The list owns the entry only once Append succeeds; until then it must be deleted here.
  if (entries.Append(entry)) return true;
  delete entry;
  return false;
}

// Quoting is the same in the header and the rows: a quote opens a cell only
// at its start, a doubled quote inside stands for one. True when the byte at i
// (and its pair) was taken.
bool TakeQuoting(const CsvBytes& bytes, int32_t& i, std::string& cell, bool& inQuotes) {
  const char c = bytes.At(i);
  // Inside quotes, commas and line breaks are ordinary text. The cell "a""b" yields a"b: the first
  // quote of the pair is stored and i steps over the second.
  if (inQuotes) {
    if (c == '"' && bytes.At(i + 1) == '"') {
      cell.push_back('"');
      ++i;
    } else if (c == '"') {
      inQuotes = false;
    } else {
      cell.push_back(c);
    }
    return true;
  }
  if (c == '"' && cell.empty()) {
    inQuotes = true;
    return true;
  }
  // The caller now treats the byte as a separator or plain text.
  return false;
}

}  // namespace

String TrimBlanks(const String& text) {
  // An empty String holds a null pointer, from which no std::string may be built.
  if (text.IsEmpty()) return String();
  return String(Trimmed(text.CStr()).c_str());
}

CsvTextTable::~CsvTextTable() { ClearEntries(); }

// On success the caller owns *file; on failure it is null.
bool CsvTextTable::OpenFile(const String& name, File** file) {
  *file = nullptr;
  if (!application) return false;
  MemoryFile* memory = application->NewMemoryFile();
  if (!memory) return false;
  if (!memory->Open(application, name, kFileRead)) {
    delete memory;
    return false;
  }
  *file = memory;
  return true;
}

bool CsvTextTable::LoadHeader(const String& name) {
  File* file = nullptr;
  if (!OpenFile(name, &file)) return false;
  std::unique_ptr<File> owned(file);
  // A second header replaces the first rather than adding to it.
  columns.DeleteAll();
  if (!ParseHeader(*file)) return false;
  // SelectColumn reads the file again under this name and refuses while it is empty.
  fileName = name;
  return true;
}

bool CsvTextTable::ParseHeader(File& file) {
  CsvBytes bytes(file);
  std::string cell;
  int cellIndex = 0;
  bool inQuotes = false;
  for (int32_t i = 0; i < bytes.size(); ++i) {
    char c = bytes.At(i);
    if (TakeQuoting(bytes, i, cell, inQuotes)) continue;
    bool lineEnd = c == '\n' || c == '\r';
    if (c != ',' && !lineEnd) {
      cell.push_back(c);
      continue;
    }
    // The first cell heads the keys and is no text column, so "id,en,de" gives column 0 "en" and
    // column 1 "de".
    if (cellIndex > 0) {
      auto* name = new (std::nothrow) String(cell.c_str());
      if (!name) return false;
      if (!columns.Append(name)) {
        delete name;
        return false;
      }
    }
    cell.clear();
    ++cellIndex;
    // Stops at the first byte of a CR LF pair; the rest of the file is left to ParseRows.
    if (lineEnd) return true;
  }
  return true;
}

String CsvTextTable::GetColumnName(int index) const {
  const String* name = columns.Get(index);
  return name ? *name : String();
}

bool CsvTextTable::SelectColumn(int index) {
  const String* name = columns.Get(index);
  // Get answers null for an index out of range, so this also rejects negative ones.
  if (!name || name->IsEmpty() || fileName.IsEmpty()) return false;
  // The name is copied: the load must not depend on the column list.
  String columnName = *name;
  if (!LoadColumn(fileName, columnName)) return false;
  selectedColumn = index;
  return true;
}

bool CsvTextTable::LoadColumn(const String& name, const String& columnName) {
  // The old entries go first, so a file that fails to open leaves no texts of another column
  // behind.
  ClearEntries();
  File* file = nullptr;
  if (!OpenFile(name, &file)) return false;
  std::unique_ptr<File> owned(file);
  return ParseRows(*file, columnName);
}

void CsvTextTable::ClearEntries() { entries.DeleteAll(); }

bool CsvTextTable::ParseRows(File& file, const String& columnName) {
  CsvBytes bytes(file);
  const std::string wanted = columnName.IsEmpty() ? std::string() : columnName.CStr();
  std::string cell;
  std::string key;
  std::string text;
  int cellIndex = 0;
  // -1 equals no cell index, so with an unknown column name the keys still load, with empty texts.
  int matching = -1;
  bool header = true;
  bool inQuotes = false;
  for (int32_t i = 0; i < bytes.size(); ++i) {
    char c = bytes.At(i);
    // Comes before the quoting, so the escapes work in quoted cells too. A backslash before any
    // other letter stays as it is.
    if (c == '\\' && (bytes.At(i + 1) == 'n' || bytes.At(i + 1) == 't')) {
      if (bytes.At(i + 1) == 'n') {
        cell += "\r\n";
      } else {
        cell.push_back('\t');
      }
      ++i;
      continue;
    }
    if (TakeQuoting(bytes, i, cell, inQuotes)) continue;
    // Dropping CR outside quotes makes CR LF end a row once, at the LF.
    if (c == '\r') continue;
    if (c != ',' && c != '\n') {
      cell.push_back(c);
      continue;
    }
    // Trims the decoded cell, so edge blanks go even when they were quoted or came from an escaped
    // tab.
    std::string trimmed = Trimmed(cell);
    if (header) {
      // The key column cannot be chosen; of two columns with the same name the later one wins.
      if (cellIndex > 0 && trimmed == wanted) matching = cellIndex;
    } else {
      if (cellIndex == 0) key = trimmed;
      if (cellIndex == matching) text = trimmed;
    }
    cell.clear();
    ++cellIndex;
    if (c == '\n') {
      // The header line never sets key, so it makes no entry; neither does a row whose first cell
      // is blank.
      if (!key.empty() && !AppendEntry(entries, key, text)) return false;
      key.clear();
      text.clear();
      cellIndex = 0;
      header = false;
    }
  }
  // A last row without a line feed is still pending here. After a final line feed, key and text
  // are empty, and the list ends with an entry that FindEntry cannot return.
  if (!header) {
    if (cellIndex == 0) key = cell;
    if (cellIndex == matching) text = cell;
    if (!AppendEntry(entries, key, text)) return false;
  }
  return true;
}

// Hashes narrow the search; the key text decides, so two keys that share a
// hash never answer for each other.
int CsvTextTable::FindEntry(const String& key) const {
  if (key.IsEmpty()) return -1;
  int32_t hash = PjwHash(key.CStr());
  if (hash == 0) return -1;
  // Searching from the end lets the last of several equal keys win.
  for (int i = entries.Count() - 1; i >= 0; --i) {
    const CsvEntry* entry = entries.Get(i);
    if (entry && entry->hash == hash && String::Equals(entry->key, key)) return i;
  }
  return -1;
}

String CsvTextTable::Lookup(const String& key) const {
  int index = FindEntry(key);
  // FindEntry returns only indexes of non-null entries, so the result of Get needs no check.
  return index < 0 ? String() : entries.Get(index)->text;
}

String CsvTextTable::LookupRelative(const String& key, int offset) const {
  int index = FindEntry(key);
  if (index < 0) return String();
  // Added in 64 bits, so a huge offset cannot wrap into the valid range. Index 2 with offset -3
  // gives -1 and an empty text.
  int64_t target = int64_t{index} + offset;
  if (target < 0 || target >= entries.Count()) return String();
  return entries.Get(static_cast<int>(target))->text;
}
