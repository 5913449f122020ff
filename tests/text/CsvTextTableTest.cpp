/*
 * Checks how a CSV text table is parsed, searched and loaded through an application. The parsing
 * tests hand strings to ParseRows or ParseHeader as in-memory files, on a table with no
 * application, and compare the entries or column names as plain strings. The look-up tests parse
 * rows the same way and then query by key, or by key and offset. The archive tests pack two small
 * CSV files into a zip before each test; there a header must be loaded before one of its columns
 * can be selected.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "engine/framework/CsvTextTable.h"
#include "engine/io/PjwHash.h"
#include "tests/text/TextArchive.h"
#include "tests/text/TextFiles.h"
#include "tools/pakgen/ZipWriter.h"

namespace {

using Entries = std::vector<std::pair<std::string, std::string>>;

// An empty String is turned into an empty std::string without calling CStr, so no comparison
// depends on what CStr gives for one.
std::string Text(const String& s) { return s.IsEmpty() ? std::string() : s.CStr(); }

// Keeps the table's order and its keyless entries, so a comparison also catches a reordered or
// surplus row.
Entries EntriesOf(const CsvTextTable& table) {
  Entries out;
  for (int i = 0; i < table.EntryCount(); ++i) {
    out.emplace_back(Text(table.GetEntry(i)->key), Text(table.GetEntry(i)->text));
  }
  return out;
}

// Parsing ---------------------------------------------------------------------

struct RowsCase {
  const char* name;
  // A std::string, since one case holds a zero byte at which a C string would stop.
  std::string csv;
  // Header name whose cells become the texts. It need not occur in the csv: every text is then
  // empty, but the keys remain.
  const char* column;
  Entries entries;
};

// gtest finds this by argument-dependent lookup and prints the case's name in messages instead of
// the struct's raw bytes.
void PrintTo(const RowsCase& c, std::ostream* os) { *os << c.name; }

class ParseRowsTable : public ::testing::TestWithParam<RowsCase> {};

TEST_P(ParseRowsTable, GivesTheEntries) {
  const RowsCase& c = GetParam();
  CsvTextTable table(nullptr);
  auto file = MemoryFileOf(c.csv);
  ASSERT_TRUE(table.ParseRows(*file, String(c.column)));
  EXPECT_EQ(EntriesOf(table), c.entries);
  for (int i = 0; i < table.EntryCount(); ++i) {
    const CsvEntry* e = table.GetEntry(i);
    // A keyless entry carries hash 0; any other carries the hash of its key as stored, after
    // trimming.
    EXPECT_EQ(e->hash, e->key.IsEmpty() ? 0 : PjwHash(e->key.CStr())) << i;
  }
}

std::string RowsCaseName(const ::testing::TestParamInfo<RowsCase>& info) { return info.param.name; }

// A blank line between rows is dropped, but a line feed at the very end leaves an empty last line
// that becomes a keyless entry: "x,1\n" gives two entries, "x,1" one. A zero byte ends the data
// the same way, so the 13 bytes of that case give x and a keyless entry, never y. Cells are
// trimmed except the one cut off by the end of the data. The escape \n becomes CR LF, \t a tab,
// and an unknown one such as \q stays as written.
INSTANTIATE_TEST_SUITE_P(
    Files, ParseRowsTable,
    ::testing::Values(
        RowsCase{"EmptyLastLineAddsAnEntryWithoutKey",
                 "Key,English,Deutsch\nHello,Hello,Hallo\n",
                 "English",
                 {{"Hello", "Hello"}, {"", ""}}},
        RowsCase{"LastRowWithoutLineFeed", "K,E\nx,1\ny,2", "E", {{"x", "1"}, {"y", "2"}}},
        RowsCase{"QuotedCellKeepsCommaAndIsTrimmed",
                 "K,E\nq,\"  a,b  \"\nz,1",
                 "E",
                 {{"q", "a,b"}, {"z", "1"}}},
        RowsCase{"DoubledQuotes", "K,E\nx,\"say \"\"hi\"\"\"", "E", {{"x", "say \"hi\""}}},
        RowsCase{"QuotedLineFeed", "K,E\nx,\"a\nb\",\ny,2", "E", {{"x", "a\nb"}, {"y", "2"}}},
        RowsCase{"Escapes", "K,E\nx,one\\ntwo\\tend\\q", "E", {{"x", "one\r\ntwo\tend\\q"}}},
        RowsCase{"EscapesInsideQuotes", "K,E\nx,\"a\\nb\"", "E", {{"x", "a\r\nb"}}},
        RowsCase{"LaterOfTwoMatchingColumnsWins", "K,E,E\nx,first,second", "E", {{"x", "second"}}},
        RowsCase{"CarriageReturnsIgnored", "K,E\r\nx,1\r\ny,2", "E", {{"x", "1"}, {"y", "2"}}},
        RowsCase{"MissingCellGivesEmptyText", "K,E,D\nx,1\ny,2,3", "D", {{"x", ""}, {"y", "3"}}},
        RowsCase{"NoMatchingColumn", "K,E\nx,1\ny,2", "Fr", {{"x", ""}, {"y", ""}}},
        RowsCase{"ColumnNamesAreCaseSensitive", "K,E\nx,1", "e", {{"x", ""}}},
        RowsCase{"HeaderCellsAreTrimmed", "K, E \nx,1", "E", {{"x", "1"}}},
        RowsCase{"FirstHeaderCellIsNoColumn", "E,F\nx,1", "E", {{"x", ""}}},
        RowsCase{
            "BlankAndKeylessRowsAreSkipped", "K,E\n\n,orphan\n  ,blank\nx,1", "E", {{"x", "1"}}},
        RowsCase{"RowCellsAreTrimmed", "K,E\n  x\t, 1 \t\ny,2", "E", {{"x", "1"}, {"y", "2"}}},
        RowsCase{"LastCellIsTakenUntrimmed", "K,E\nx, 1 ", "E", {{"x", " 1 "}}},
        RowsCase{"ZeroByteEndsTheData",
                 std::string("K,E\nx,1\n\0y,2\n", 13),
                 "E",
                 {{"x", "1"}, {"", ""}}},
        RowsCase{"HeaderOnly", "K,E", "E", {}}, RowsCase{"Empty", "", "E", {}}),
    RowsCaseName);

struct HeaderCase {
  const char* name;
  std::string csv;
  // Expected names without the first header cell, which heads the keys.
  std::vector<std::string> columns;
};

void PrintTo(const HeaderCase& c, std::ostream* os) { *os << c.name; }

class ParseHeaderTable : public ::testing::TestWithParam<HeaderCase> {};

TEST_P(ParseHeaderTable, NamesTheColumns) {
  CsvTextTable table(nullptr);
  auto file = MemoryFileOf(GetParam().csv);
  ASSERT_TRUE(table.ParseHeader(*file));
  std::vector<std::string> columns;
  for (int i = 0; i < table.ColumnCount(); ++i) columns.push_back(Text(table.GetColumnName(i)));
  EXPECT_EQ(columns, GetParam().columns);
}

std::string HeaderCaseName(const ::testing::TestParamInfo<HeaderCase>& info) {
  return info.param.name;
}

// A header cell counts only once a comma or line end closes it, so "Key,A,B" without a line end
// yields A alone. Quotes are removed and protect a comma, but blanks and escapes stay as written,
// whereas ParseRows trims header cells before matching them.
INSTANTIATE_TEST_SUITE_P(
    Files, ParseHeaderTable,
    ::testing::Values(
        HeaderCase{"CrLf", "Key,English,Deutsch\r\nx,1,2\r\n", {"English", "Deutsch"}},
        HeaderCase{"Lf", "Key,A,B\nx,1,2", {"A", "B"}},
        HeaderCase{"QuotedCell", "Key,\"A,B\",C\n", {"A,B", "C"}},
        HeaderCase{"NotTrimmedNorEscaped", "Key, A\\n ,B\n", {" A\\n ", "B"}},
        HeaderCase{"WithoutLineEndLosesTheLastCell", "Key,A,B", {"A"}},
        HeaderCase{"OnlyAKey", "Key\nx", {}}, HeaderCase{"Empty", "", {}}),
    HeaderCaseName);

TEST(CsvTextTable, ColumnNameOutsideTheColumnsIsEmpty) {
  CsvTextTable table(nullptr);
  auto file = MemoryFileOf("K,A\n");
  ASSERT_TRUE(table.ParseHeader(*file));
  EXPECT_EQ(Text(table.GetColumnName(0)), "A");
  EXPECT_TRUE(table.GetColumnName(1).IsEmpty());
  EXPECT_TRUE(table.GetColumnName(-1).IsEmpty());
}

// Look-up ---------------------------------------------------------------------

class CsvLookup : public ::testing::Test {
 protected:
  // A failed ASSERT here leaves only this helper, and the calling test goes on with its look-ups.
  void Load(const std::string& csv) {
    auto file = MemoryFileOf(csv);
    ASSERT_TRUE(table_.ParseRows(*file, String("E")));
  }
  std::string Lookup(const char* key) { return Text(table_.Lookup(String(key))); }
  std::string Relative(const char* key, int offset) {
    return Text(table_.LookupRelative(String(key), offset));
  }

  CsvTextTable table_{nullptr};
};

// "AQ" and "BA" share a PJW hash; the key text tells them apart.
TEST_F(CsvLookup, KeysSharingAHashAnswerForThemselves) {
  // Guards the premise of the test. With the PJW step of 16 times the hash plus the character, AQ
  // gives 65 * 16 + 81 = 1121 and BA gives 66 * 16 + 65 = 1121.
  ASSERT_EQ(PjwHash("AQ"), PjwHash("BA"));
  Load("K,E\nAQ,first\nBA,second\nother,third");
  EXPECT_EQ(Lookup("AQ"), "first");
  EXPECT_EQ(Lookup("BA"), "second");
  // The offset counts from the entry whose key text matched, not from the first entry with that
  // hash.
  EXPECT_EQ(Relative("AQ", 1), "second");
  EXPECT_EQ(Relative("BA", -1), "first");
}

// Here the only entry with the right hash has the wrong key, so a look-up that trusted the hash
// would answer "second".
TEST_F(CsvLookup, UnknownKeyWithACollidingHashFindsNothing) {
  ASSERT_EQ(PjwHash("AQ"), PjwHash("BA"));
  Load("K,E\nBA,second");
  EXPECT_EQ(Lookup("AQ"), "");
}

TEST_F(CsvLookup, TextsAreNotKeys) {
  Load("K,E\ngreeting,Hello\nHello2,x");
  EXPECT_EQ(Lookup("Hello"), "");
  EXPECT_EQ(Lookup("greeting"), "Hello");
}

TEST_F(CsvLookup, LaterDuplicateKeyWins) {
  Load("K,E\nk,old\nk,new");
  EXPECT_EQ(Lookup("k"), "new");
}

TEST_F(CsvLookup, EmptyKeyFindsNothingEvenWithAKeylessEntry) {
  Load("K,E\nx,1\n");
  // Makes sure a keyless entry exists, otherwise the empty look-ups below would pass without
  // testing anything.
  ASSERT_EQ(table_.EntryCount(), 2);  // the empty last line
  EXPECT_EQ(Lookup(""), "");
  EXPECT_EQ(Text(table_.Lookup(String())), "");
}

TEST_F(CsvLookup, RelativeLookUpStaysInsideTheList) {
  Load("K,E\na,1\nb,2\nc,3");
  EXPECT_EQ(Relative("b", 1), "3");
  EXPECT_EQ(Relative("b", -1), "1");
  EXPECT_EQ(Relative("b", 0), "2");
  EXPECT_EQ(Relative("c", 1), "");
  EXPECT_EQ(Relative("a", -1), "");
  // The key is at index 0, so even the largest int offset gives an index that fits an int, far
  // past the three entries.
  EXPECT_EQ(Relative("a", 0x7FFFFFFF), "");
  EXPECT_EQ(Relative("missing", 0), "");
}

// Through the application's files ---------------------------------------------

class CsvFiles : public ::testing::Test {
 protected:
  // Texts.csv ends in a line feed and so gains a keyless third entry; Broken.csv has no line end
  // after its header. A failed ASSERT here keeps the test body from running.
  void SetUp() override {
    ZipWriter zip;
    zip.AddStored("Texts.csv", std::string("Key,English,Deutsch\nyes,Yes,Ja\nno,No,Nein\n"));
    zip.AddStored("Broken.csv", std::string("Key,English"));
    ASSERT_TRUE(app_.UseArchive(zip.Finish()));
  }
  String Path(const char* member) { return String(TextArchiveApp::PathOf(member).c_str()); }

  TextArchiveApp app_;
};

TEST_F(CsvFiles, HeaderThenColumns) {
  CsvTextTable table(&app_);
  ASSERT_TRUE(table.LoadHeader(Path("Texts.csv")));
  ASSERT_EQ(table.ColumnCount(), 2);
  ASSERT_TRUE(table.SelectColumn(1));
  EXPECT_EQ(table.SelectedColumn(), 1);
  EXPECT_EQ(Text(table.Lookup(String("no"))), "Nein");
  // Selecting again replaces the entries rather than adding to them: the count below is 3, not 6.
  ASSERT_TRUE(table.SelectColumn(0));
  EXPECT_EQ(Text(table.Lookup(String("no"))), "No");
  EXPECT_EQ(table.EntryCount(), 3);  // yes, no and the empty last line
}

TEST_F(CsvFiles, SecondHeaderReplacesTheFirst) {
  CsvTextTable table(&app_);
  ASSERT_TRUE(table.LoadHeader(Path("Texts.csv")));
  ASSERT_TRUE(table.LoadHeader(Path("Texts.csv")));
  EXPECT_EQ(table.ColumnCount(), 2);
}

TEST_F(CsvFiles, FailuresLeaveThePreviousChoice) {
  CsvTextTable table(&app_);
  EXPECT_FALSE(table.SelectColumn(0));  // no header yet
  EXPECT_FALSE(table.LoadHeader(Path("Missing.csv")));
  EXPECT_TRUE(table.FileName().IsEmpty());
  ASSERT_TRUE(table.LoadHeader(Path("Texts.csv")));
  ASSERT_TRUE(table.SelectColumn(1));
  // With two columns only 0 and 1 are valid. A refused index leaves both the selected column and
  // its loaded entries in place, so "yes" still answers in German.
  EXPECT_FALSE(table.SelectColumn(2));
  EXPECT_FALSE(table.SelectColumn(-1));
  EXPECT_EQ(table.SelectedColumn(), 1);
  EXPECT_EQ(Text(table.Lookup(String("yes"))), "Ja");
}

TEST_F(CsvFiles, HeaderWithoutLineEndHasNoUsableColumn) {
  CsvTextTable table(&app_);
  // Loading succeeds although no column is found, so callers must check ColumnCount as well as the
  // result.
  ASSERT_TRUE(table.LoadHeader(Path("Broken.csv")));
  EXPECT_EQ(table.ColumnCount(), 0);
  EXPECT_FALSE(table.SelectColumn(0));
}

// Loading by path needs the application, while ParseRows works without one because it is handed
// its file.
TEST(CsvTextTable, WithoutAnApplicationNothingLoads) {
  CsvTextTable table(nullptr);
  EXPECT_FALSE(table.LoadHeader(String("\\game\\Texts.csv")));
  EXPECT_FALSE(table.LoadColumn(String("\\game\\Texts.csv"), String("English")));
}

TEST(CsvTextTable, ParsesAPlainFileToo) {
  CsvTextTable table(nullptr);
  StringFile file("K,E\nx,1\ny,2");
  ASSERT_TRUE(table.ParseRows(file, String("E")));
  EXPECT_EQ(EntriesOf(table), (Entries{{"x", "1"}, {"y", "2"}}));
}

TEST(CsvTextTable, MemoryFileIsReadOnlyToItsSize) {
  CsvTextTable table(nullptr);
  // The second string lies beyond the file's size. Reading on would turn the text of x into "123"
  // and add an entry for y.
  auto file = MemoryFileOf("K,E\nx,1", "23\ny,9");
  ASSERT_TRUE(table.ParseRows(*file, String("E")));
  EXPECT_EQ(EntriesOf(table), (Entries{{"x", "1"}}));
}

TEST(CsvTextTable, TrimBlanks) {
  EXPECT_STREQ(TrimBlanks(String(" \ta b\t ")).CStr(), "a b");
  EXPECT_TRUE(TrimBlanks(String(" \t ")).IsEmpty());
  EXPECT_TRUE(TrimBlanks(String()).IsEmpty());
}

}  // namespace

// A failed open still swaps in a new table, so the column count drops from 2 to 0 and textTable
// has to be fetched again after every call.
TEST_F(CsvFiles, TheApplicationOwnsOneTable) {
  ASSERT_TRUE(app_.OpenTextTable(Path("Texts.csv")));
  ASSERT_NE(app_.textTable, nullptr);
  EXPECT_EQ(app_.textTable->ColumnCount(), 2);
  EXPECT_FALSE(app_.OpenTextTable(Path("Missing.csv")));
  ASSERT_NE(app_.textTable, nullptr) << "the new, empty table replaces the old one";
  EXPECT_EQ(app_.textTable->ColumnCount(), 0);
}
