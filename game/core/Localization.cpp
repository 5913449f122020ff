/*
 * Loads the list of languages and the string table of the chosen one, and answers lookups with
 * fallbacks instead of failing. Files are read whole into memory, and the parsers then work on the
 * bytes, limiting the stated record count to what the file can hold. LoadLanguageList comes before
 * SelectLanguage, which takes the file name from the chosen record; the font names and the
 * language info depend on that same record. Without one, English defaults are used.
 */
#include "game/core/Localization.h"

#include <string>

#include "engine/framework/EngineApp.h"
#include "engine/io/MemoryFile.h"

namespace {

// The leading number of a text file, read like atoi but never past the end.
long LeadingCount(const uint8_t* bytes, size_t size) {
  size_t i = 0;
  while (i < size && (bytes[i] == ' ' || (bytes[i] >= '\t' && bytes[i] <= '\r'))) ++i;
  bool negative = false;
  if (i < size && (bytes[i] == '-' || bytes[i] == '+')) negative = bytes[i++] == '-';
  long value = 0;
  // Stops at the first other character: "12 x" gives 12, and a text without a leading number gives
  // 0.
  for (; i < size && bytes[i] >= '0' && bytes[i] <= '9'; ++i) {
    if (value < 1000000000L) value = value * 10 + (bytes[i] - '0');
  }
  return negative ? -value : value;
}

String TextOf(const uint8_t* bytes, size_t from, size_t to) {
  if (to <= from) return String();
  // The bytes have no terminator, so the range is copied to a string that has one. A zero byte
  // inside the range ends the text early.
  std::string text(reinterpret_cast<const char*>(bytes) + from, to - from);
  return String(text.c_str());
}

// Clears the caller's pointer as well, so a failed open never leaves it pointing to a deleted
// file.
void CloseAndDelete(File*& file) {
  if (!file) return;
  file->Close();
  delete file;
  file = nullptr;
}

}  // namespace

Localization::Localization(EngineApp* application) : owner(application) {}

Localization::~Localization() = default;

// On true the caller owns the open file and must close and delete it; on false file is null.
bool Localization::OpenFile(File*& file, const String& name) {
  file = nullptr;
  if (!owner) return false;
  MemoryFile* memory = owner->NewMemoryFile();
  if (!memory) return false;
  file = memory;
  String path = owner->GetProgramFolder() + String("Languages\\") + name;
  if (memory->Open(owner, path, kFileRead)) return true;
  CloseAndDelete(file);
  return false;
}

// With inLanguagesFolder false the path is used as given, without the program folder in front.
bool Localization::ReadWhole(const String& path, bool inLanguagesFolder,
                             std::vector<uint8_t>& bytes) {
  File* file = nullptr;
  if (inLanguagesFolder) {
    if (!OpenFile(file, path)) return false;
  } else {
    MemoryFile* memory = owner ? owner->NewMemoryFile() : nullptr;
    if (!memory) return false;
    file = memory;
    if (!memory->Open(owner, path, kFileRead)) {
      CloseAndDelete(file);
      return false;
    }
  }
  bool ok = file->Seek(0, kSeekBegin);
  // A failed seek becomes size -1, so the one test below covers both failures.
  int32_t size = ok ? file->GetSize() : -1;
  ok = size >= 0;
  if (ok) {
    bytes.resize(static_cast<size_t>(size));
    // An empty file is a success with no bytes, and the read is skipped for it.
    ok = size == 0 || file->Read(bytes.data(), size) == size;
  }
  CloseAndDelete(file);
  return ok;
}

// The first line holds the count, and each later line a name, big font, small font and code.
// "1\nEnglish Big.jpg Small.jpg enUS \n" gives one record with the code enUS.
std::vector<Localization::Language> Localization::ParseLanguageList(const uint8_t* bytes,
                                                                    size_t size) {
  long count = LeadingCount(bytes, size);
  // Each record needs a line of its own after the count's line.
  long lines = 0;
  for (size_t i = 0; i < size; ++i) lines += bytes[i] == '\n';
  // A last line without a line break still counts as a line.
  if (size > 0 && bytes[size - 1] != '\n') ++lines;
  long present = lines > 0 ? lines - 1 : 0;
  // Also bounds the allocation below: a huge count in a short file cannot size the vector past the
  // lines present.
  if (count > present) count = present;
  if (count < 0) count = 0;

  std::vector<Language> list(static_cast<size_t>(count));
  long line = 0;
  int field = 0;
  size_t fieldStart = 0;
  for (size_t i = 0; i < size; ++i) {
    if (bytes[i] == '\n') {
      ++line;
      field = 0;
      fieldStart = i + 1;
    } else if (bytes[i] == ' ') {
      if (line >= 1 && line <= count && field < 4) {
        Language& record = list[static_cast<size_t>(line - 1)];
        String text = TextOf(bytes, fieldStart, i);
        record.index = static_cast<int32_t>(line - 1);
        if (field == 0) record.name = text;
        if (field == 1) record.bigFont = text;
        if (field == 2) record.smallFont = text;
        if (field == 3) record.code = text;
      }
      ++field;
      fieldStart = i + 1;
    }
  }
  // A line without a single space never reached the store above, so the indices are set again for
  // the whole list.
  for (long k = 0; k < count; ++k) list[static_cast<size_t>(k)].index = static_cast<int32_t>(k);
  return list;
}

// A quote opens a record and its text lies between the first two bars: 2 "0|Start| "1|Exit| gives
// Start and Exit. Neither character can occur in a text, and a closing quote would count as
// another record.
std::vector<Localization::Entry> Localization::ParseStringTable(const uint8_t* bytes,
                                                                size_t size) {
  long count = LeadingCount(bytes, size);
  long present = 0;
  for (size_t i = 0; i < size; ++i) present += bytes[i] == '"';
  // Each record needs a quote, so the number of quotes limits the count and the size of the table.
  if (count > present) count = present;
  if (count < 0) count = 0;

  std::vector<Entry> table(static_cast<size_t>(count));
  long record = -1;
  int bars = 0;
  size_t textStart = 0;
  for (size_t i = 0; i < size; ++i) {
    if (bytes[i] == '"') {
      ++record;
      bars = 0;
      // Must come before the next bar is handled, which would index past the end of the table.
      if (record >= count) break;
    } else if (bytes[i] == '|' && record >= 0) {
      ++bars;
      Entry& entry = table[static_cast<size_t>(record)];
      if (bars == 1) {
        // The id is the record's place in the file; whatever stands between the quote and the
        // first bar is skipped.
        entry.id = static_cast<int32_t>(record);
        textStart = i + 1;
      } else if (bars == 2) {
        entry.text = TextOf(bytes, textStart, i);
      }
    }
  }
  return table;
}

bool Localization::LoadLanguageList(const String& name) {
  std::vector<uint8_t> bytes;
  // Returning here keeps the list loaded before.
  if (!ReadWhole(name, true, bytes)) return false;
  languages_ = ParseLanguageList(bytes.data(), bytes.size());
  languageCount_ = static_cast<int>(languages_.size());
  return true;
}

// The pointer leads into languages_, so it must not be kept across LoadLanguageList, which
// replaces the list.
const Localization::Language* Localization::CurrentRecord() const {
  if (currentLanguage_ < 0 || currentLanguage_ >= static_cast<int>(languages_.size())) {
    return nullptr;
  }
  return &languages_[static_cast<size_t>(currentLanguage_)];
}

String Localization::GetLanguageName(int index) const {
  if (index < 0 || index >= static_cast<int>(languages_.size())) return String("English");
  const String& name = languages_[static_cast<size_t>(index)].name;
  return name.IsEmpty() ? String("English") : name;
}

bool Localization::SelectLanguage(int index) {
  // Set first because CurrentRecord looks it up. If the file then cannot be read, the index has
  // changed while strings_ keeps the previous table.
  currentLanguage_ = index;
  const Language* record = CurrentRecord();
  String file = record ? record->code + String(".loc") : String("enUS.loc");
  std::vector<uint8_t> bytes;
  if (!ReadWhole(file, true, bytes)) return false;
  strings_ = ParseStringTable(bytes.data(), bytes.size());
  return true;
}

// An index outside the table gives one space rather than an empty text.
String Localization::GetString(int index) const {
  if (index < 0 || index >= static_cast<int>(strings_.size())) return String(" ");
  return strings_[static_cast<size_t>(index)].text;
}

// The pointer belongs to the table and is valid only until SelectLanguage loads another; GetString
// returns a String of its own.
const char* Localization::GetText(int index) const {
  if (index < 0 || index >= static_cast<int>(strings_.size())) return " ";
  const char* text = strings_[static_cast<size_t>(index)].text.CStr();
  return text ? text : "";
}

String Localization::GetBigFontName() const {
  const Language* record = CurrentRecord();
  // The default serves both a missing record and a record without a font name.
  return record && !record->bigFont.IsEmpty() ? record->bigFont : String("FontBig.jpg");
}

String Localization::GetSmallFontName() const {
  const Language* record = CurrentRecord();
  return record && !record->smallFont.IsEmpty() ? record->smallFont : String("FontSmall.jpg");
}

bool Localization::ReadLanguageInfo(const String& prefix, String& first, String& second) {
  const Language* record = CurrentRecord();
  // The code is appended to the prefix as it is, without an extension.
  String code = record && !record->code.IsEmpty() ? record->code : String("ENG");
  std::vector<uint8_t> bytes;
  if (!ReadWhole(prefix + code, false, bytes)) return false;
  size_t start = 0;
  int field = 0;
  // Each field ends at a bar: "abc|def|" gives abc and def, and anything after the second bar is
  // ignored.
  for (size_t i = 0; i < bytes.size() && field < 2; ++i) {
    if (bytes[i] != '|') continue;
    (field == 0 ? first : second) = TextOf(bytes.data(), start, i);
    ++field;
    start = i + 1;
  }
  // "abc|def" answers false, as the second field is never closed, but first has been set by then.
  return field == 2;
}
