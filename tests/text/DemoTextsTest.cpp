// The demo archive's text members read the way the game reads data files:
// looked up in the archive by path, then through the text reader or the CSV
// table.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/framework/CsvTextTable.h"
#include "engine/io/MemoryFile.h"
#include "engine/io/TextReader.h"
#include "tests/text/TextArchive.h"
#include "tools/pakgen/DemoContent.h"
#include "tools/pakgen/ZipWriter.h"

namespace {

// An empty ShortString can answer CStr() with null, and building a std::string from null is
// undefined, so emptiness is tested first.
std::string Text(const ShortString& s) { return s.IsEmpty() ? std::string() : s.CStr(); }
std::string Text(const String& s) { return s.IsEmpty() ? std::string() : s.CStr(); }

class DemoTexts : public ::testing::Test {
 protected:
  // Packs the demo members into a zip in memory and hands it to the app as its main archive. The
  // fatal assertion at the end matters: when it fails in SetUp, gtest skips the test body, so no
  // test reads from an archive that did not open.
  void SetUp() override {
    std::vector<DemoMember> members;
    AddTextMembers(members);
    ZipWriter zip;
    for (const DemoMember& m : members) {
      // Keeping the member's own method sends both stored and deflated members through the
      // archive's reader.
      if (m.method == ZipWriter::kDeflated) {
        zip.AddDeflated(m.name, m.make());
      } else {
        zip.AddStored(m.name, m.make());
      }
    }
    ASSERT_TRUE(app_.UseArchive(zip.Finish()));
  }
  String Path(const char* member) { return String(TextArchiveApp::PathOf(member).c_str()); }

  TextArchiveApp app_;
};

TEST_F(DemoTexts, SettingsFileGivesItsEntries) {
  MemoryFile file;
  ASSERT_TRUE(file.Open(&app_, Path("Settings\\ReaderDemo.txt"), kFileRead));
  std::vector<std::pair<std::string, std::string>> entries;
  ShortString line, key, value;
  while (ReadToken(file, &line)) {
    ASSERT_TRUE(SplitKeyValue(line, &key, &value));
    entries.emplace_back(Text(key), Text(value));
  }
  // Pairs in file order. A value keeps its quotes, a separator inside the time value is dropped
  // (1230), and a line without a separator comes back whole under an empty key.
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"title", "\"Brastle: demo\""}, {"speed", "12"},       {"scale", "1.5"},
      {"colours", "255, 96,32"},      {"time", "1230"},      {"path", "a/b"},
      {"", "/standalone"},            {"offset", "-0.25"},   {"last", "7"}};
  EXPECT_EQ(entries, expected);
}

TEST_F(DemoTexts, SettingsValuesParse) {
  MemoryFile file;
  ASSERT_TRUE(file.Open(&app_, Path("Settings\\ReaderDemo.txt"), kFileRead));
  ShortString line, key, value;
  // scale and offset are fixed point with 8 fraction bits: 1.5 * 256 = 384 and -0.25 * 256 = -64.
  // The other two are plain integers.
  int32_t scale = 0, offset = 0, speed = 0, last = 0;
  std::string title;
  std::vector<int32_t> colours;
  while (ReadToken(file, &line)) {
    SplitKeyValue(line, &key, &value);
    if (key.Equals("scale")) ParseFixed(&scale, value, 0);
    if (key.Equals("offset")) ParseFixed(&offset, value, 0);
    if (key.Equals("speed")) speed = ParseInt(value);
    if (key.Equals("last")) last = ParseInt(value);
    if (key.Equals("title")) title = Text(StripQuotes(value));
    if (key.Equals("colours")) {
      // One slot more than the three colours, so a stray fourth part would reach the vector and
      // fail the comparison.
      ShortString parts[4];
      int count = 0;
      SplitValues(value, 4, parts, &count);
      for (int i = 0; i < count; ++i) colours.push_back(ParseInt(parts[i]));
    }
  }
  EXPECT_EQ(scale, 384);
  EXPECT_EQ(offset, -64);
  EXPECT_EQ(speed, 12);
  EXPECT_EQ(last, 7);
  EXPECT_EQ(title, "Brastle: demo");
  EXPECT_EQ(colours, (std::vector<int32_t>{255, 96, 32}));
}

// The header is loaded before a column is selected, and lookups answer from the column selected
// last, so the same keys are asked for again after the switch to the second language.
TEST_F(DemoTexts, TextTableInBothLanguages) {
  CsvTextTable table(&app_);
  ASSERT_TRUE(table.LoadHeader(Path("Settings\\Texts.csv")));
  ASSERT_EQ(table.ColumnCount(), 2);
  EXPECT_EQ(Text(table.GetColumnName(0)), "English");
  EXPECT_EQ(Text(table.GetColumnName(1)), "Deutsch");

  ASSERT_TRUE(table.SelectColumn(0));
  EXPECT_EQ(table.EntryCount(), 5);
  EXPECT_EQ(Text(table.Lookup(String("Hello"))), "Hello");
  EXPECT_EQ(Text(table.Lookup(String("Quoted"))), "a, b");
  EXPECT_EQ(Text(table.Lookup(String("Lines"))), "one\r\ntwo");
  EXPECT_EQ(Text(table.Lookup(String("Short"))), "only english");
  EXPECT_EQ(Text(table.Lookup(String("Bye"))), "Goodbye");

  ASSERT_TRUE(table.SelectColumn(1));
  EXPECT_EQ(Text(table.Lookup(String("Hello"))), "Hallo");
  EXPECT_EQ(Text(table.Lookup(String("Quoted"))), "\"x\"");
  EXPECT_EQ(Text(table.Lookup(String("Lines"))), "eins\tzwei");
  // A row with no text in the selected column gives empty text, not the English one.
  EXPECT_EQ(Text(table.Lookup(String("Short"))), "");
  EXPECT_EQ(Text(table.Lookup(String("Bye"))), "Auf Wiedersehen");
  // One entry on from Bye there is no text to give.
  EXPECT_EQ(Text(table.LookupRelative(String("Bye"), 1)), "");
}

}  // namespace
