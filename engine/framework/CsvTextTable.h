// Localised texts from one comma-separated file: the header row names the
// language columns after a first column of keys, every other row holds a key
// and its text in each language. One column at a time is loaded as (key, text)
// entries and looked up by key.
#pragma once

#include <cstdint>

#include "engine/base/PtrArray.h"
#include "engine/base/String.h"

class EngineApp;
class File;

struct CsvEntry {
  virtual ~CsvEntry() = default;
  String key;
  String text;
  int32_t hash = 0;  // PjwHash of the key, 0 for an empty key
};

using CsvEntryList = OwningPtrArray<CsvEntry>;

class CsvTextTable {
 public:
  explicit CsvTextTable(EngineApp* app) : application(app) {}
  CsvTextTable(const CsvTextTable&) = delete;
  CsvTextTable& operator=(const CsvTextTable&) = delete;
  virtual ~CsvTextTable();

  // Reads the column names from the file (looked up like every data file,
  // so in the archives when they are on) and remembers its name.
  bool LoadHeader(const String& fileName);
  // The header cells after the first, taken at each comma or line end; a
  // header without a line end loses its last cell.
  bool ParseHeader(File& file);
  String GetColumnName(int index) const;
  int ColumnCount() const { return columns.Count(); }
  // Loads the texts of column index from the file of LoadHeader.
  bool SelectColumn(int index);
  bool LoadColumn(const String& fileName, const String& columnName);
  bool ParseRows(File& file, const String& columnName);
  void ClearEntries();

  // The text of the last entry whose key is key; empty when there is none.
  String Lookup(const String& key) const;
  // The text offset entries away from the one Lookup finds.
  String LookupRelative(const String& key, int offset) const;

  int EntryCount() const { return entries.Count(); }
  const CsvEntry* GetEntry(int index) const { return entries.Get(index); }
  int SelectedColumn() const { return selectedColumn; }
  const String& FileName() const { return fileName; }

 private:
  int FindEntry(const String& key) const;
  bool OpenFile(const String& name, File** file);

  EngineApp* application;
  String fileName;
  OwningPtrArray<String> columns;
  int32_t selectedColumn = 0;
  CsvEntryList entries;
};

// A copy without leading and trailing spaces and tabs.
String TrimBlanks(const String& text);
