// The texts of the current language by number, and the list of languages.
// "Languages\LangInfo.def" lists the languages; each has a table "<code>.loc".
#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/String.h"

class EngineApp;
class File;

class Localization {
 public:
  explicit Localization(EngineApp* owner);
  virtual ~Localization();

  // Opens program folder + "Languages\" + name for reading; false (and the
  // file object deleted) when it cannot be opened.
  bool OpenFile(File*& file, const String& name);
  // False when the list file cannot be opened; a missing list leaves one
  // language without a record ("English", table "enUS.loc").
  bool LoadLanguageList(const String& name);
  int GetLanguageCount() const { return languageCount_; }
  int GetCurrentLanguage() const { return currentLanguage_; }
  String GetLanguageName(int index) const;
  // Loads the table of that language; on failure the old table stays.
  bool SelectLanguage(int index);

  // " " for a number without an entry; empty for an entry without text.
  String GetString(int index) const;
  const char* GetText(int index) const;
  int GetStringCount() const { return static_cast<int>(strings_.size()); }

  String GetBigFontName() const;
  String GetSmallFontName() const;
  String GetMediumFontName() const { return String("FontMedium.jpg"); }
  // The first two bar-ended fields of prefix + the current language's code
  // ("ENG" without one), read without the languages folder.
  bool ReadLanguageInfo(const String& prefix, String& first, String& second);

  // Parsers of the two file forms over a buffer of known length; the count at
  // the start is clamped to the records the buffer holds.
  struct Language {
    int32_t index = 0;
    String name, bigFont, smallFont, code;
  };
  struct Entry {
    int32_t id = -1;
    String text;
  };
  static std::vector<Language> ParseLanguageList(const uint8_t* bytes, size_t size);
  static std::vector<Entry> ParseStringTable(const uint8_t* bytes, size_t size);

  EngineApp* owner = nullptr;

 private:
  const Language* CurrentRecord() const;
  // The whole file into bytes; false when it cannot be opened or positioned.
  bool ReadWhole(const String& path, bool inLanguagesFolder, std::vector<uint8_t>& bytes);

  int languageCount_ = 1;
  int currentLanguage_ = 0;
  std::vector<Language> languages_;
  std::vector<Entry> strings_;
};
