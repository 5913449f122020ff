/*
 * Checks how game texts are parsed and chosen by language. The first tests feed raw bytes straight
 * to the two static parsers, one for string tables and one for the language list. The others pack
 * such files into an archive in memory, hang it on a TestApp as its main archive, and let a
 * Localization made on that app load the list and then select a language, whose table answers the
 * text queries. The fixture owns both app and archive.
 */
#include "game/core/Localization.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/base/EngineAlloc.h"
#include "engine/io/MemoryFile.h"
#include "engine/io/PakArchive.h"
#include "tests/app/AppFixture.h"
#include "tools/pakgen/ZipWriter.h"

namespace {

using Language = Localization::Language;
using Entry = Localization::Entry;

std::vector<Entry> Table(const std::string& text) {
  return Localization::ParseStringTable(reinterpret_cast<const uint8_t*>(text.data()),
                                        text.size());
}

std::vector<Language> List(const std::string& text) {
  return Localization::ParseLanguageList(reinterpret_cast<const uint8_t*>(text.data()),
                                         text.size());
}

// An empty String becomes "" without being asked for its characters, so both overloads can be
// compared with a literal.
std::string TextOf(const Entry& e) { return e.text.IsEmpty() ? "" : e.text.CStr(); }
std::string TextOf(const String& s) { return s.IsEmpty() ? "" : s.CStr(); }

TEST(LocalizationParseTest, TableRecordsAreNumberedByPosition) {
  // A text runs from the first bar of its record to the second, so the x and y behind
  // "Two\r\nlines" are dropped.
  auto table = Table("3\r\n\"17|Hello|\r\n\"2|Two\r\nlines|x|y|\r\n\"9||\r\n\"4|Fourth|\r\n");
  ASSERT_EQ(table.size(), 3u);  // the fourth record is beyond the count
  EXPECT_EQ(table[0].id, 0);    // the 17 is not used
  EXPECT_EQ(TextOf(table[0]), "Hello");
  EXPECT_EQ(TextOf(table[1]), "Two\r\nlines");  // the line break stays
  EXPECT_EQ(table[2].id, 2);
  EXPECT_TRUE(table[2].text.IsEmpty());
}

// The count in the first line is an upper limit, not a promise: 2000000000 over two records gives
// two entries. A count that is negative or has no digits gives none, while one too big for an
// integer still lets its one record through.
TEST(LocalizationParseTest, HostileCountsAreClampedToTheRecordsPresent) {
  struct Case {
    const char* what;
    std::string text;
    size_t entries;
  } cases[] = {
      {"huge count", "2000000000\n\"1|a|\n\"2|b|\n", 2},
      {"overflowing count", "99999999999999999999\n\"1|a|\n", 1},
      {"negative count", "-5\n\"1|a|\n", 0},
      {"no count", "\"1|a|\n", 0},
      {"empty", "", 0},
      {"record without bars", "2\n\"abc\n\"1|b|", 2},
      {"count without digits after sign", "-\n\"1|a|", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(Table(c.text).size(), c.entries) << c.what;
  // A record without a bar keeps its place, so the text of the next one lands at index 1 and not
  // at 0.
  auto table = Table("2\n\"abc\n\"1|b|");
  EXPECT_EQ(table[0].id, -1);  // never read
  EXPECT_EQ(TextOf(table[1]), "b");
}

TEST(LocalizationParseTest, ListLinesGiveFourBlankEndedFields) {
  // Words after the number in the first line are ignored, and so is whatever follows the fourth
  // field, as in the Extra line.
  auto list = List("3 languages\nDeutsch FontBig.jpg FontSmall.jpg deDE \nPlain a b noblank\n"
                   "Extra x y zzZZ trailing words here \n");
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(TextOf(list[0].name), "Deutsch");
  EXPECT_EQ(TextOf(list[0].bigFont), "FontBig.jpg");
  EXPECT_EQ(TextOf(list[0].smallFont), "FontSmall.jpg");
  EXPECT_EQ(TextOf(list[0].code), "deDE");
  EXPECT_TRUE(list[1].code.IsEmpty());  // no blank after the code: no code
  EXPECT_EQ(TextOf(list[2].code), "zzZZ");
  EXPECT_EQ(list[2].index, 2);
  // The list is limited in the same way: five announced and one given make one, a million
  // announced and none given make none.
  EXPECT_EQ(List("5\nOne a b c \n").size(), 1u);
  EXPECT_EQ(List("1000000\n").size(), 0u);
}

class LocalizationTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    app_ = std::make_unique<TestApp>();
    app_->archivesOn = 1;
    app_->singleArchive = 1;
  }
  void TearDown() override {
    // The archive was made with this app, so it goes first, and the pointer is cleared so that the
    // app is not destroyed while it still holds a deleted archive.
    delete app_->mainArchive;
    app_->mainArchive = nullptr;
    app_.reset();
    AppTest::TearDown();
  }
  // ASSERT_EQ returns from the function it stands in, which therefore has to be void.
  void UseArchive(ZipWriter& zip) {
    std::vector<uint8_t> bytes = zip.Finish();
    delete app_->mainArchive;
    app_->mainArchive = new PakArchive(app_.get());
    auto* file = new MemoryFile;
    // The file takes the block over, so the bytes are copied out of the vector, which ends with
    // this function, into engine memory.
    void* block = EngineAlloc(bytes.size());
    std::memcpy(block, bytes.data(), bytes.size());
    file->AdoptBuffer(block, static_cast<int32_t>(bytes.size()));
    ASSERT_EQ(app_->mainArchive->OpenFromFile(file, (ProgramFolder() + "data.pak").c_str()),
              kPakDone);
  }
  std::unique_ptr<TestApp> app_;
};

TEST_F(LocalizationTest, SelectsTablesThroughTheList) {
  ZipWriter zip;
  zip.AddStored("Languages\\LangInfo.def",
                std::string("2\nEnglish FontBig.jpg FontSmall.jpg enUS \n"
                            "Pseudo PBig.jpg PSmall.jpg psXX \n"));
  zip.AddStored("Languages\\enUS.loc", std::string("2\n\"0|Play|\n\"1|Quit|\n"));
  zip.AddDeflated("Languages\\psXX.loc", std::string("1\n\"0|[Pl\xe1y]|\n"));
  UseArchive(zip);
  Localization loc(app_.get());
  // Before a list is loaded there is one built-in language.
  EXPECT_EQ(loc.GetLanguageCount(), 1);
  EXPECT_EQ(TextOf(loc.GetLanguageName(0)), "English");
  ASSERT_TRUE(loc.LoadLanguageList(String("LangInfo.def")));
  EXPECT_EQ(loc.GetLanguageCount(), 2);
  EXPECT_EQ(TextOf(loc.GetLanguageName(1)), "Pseudo");
  // An index outside the list answers with the name of language 0.
  EXPECT_EQ(TextOf(loc.GetLanguageName(7)), "English");
  ASSERT_TRUE(loc.SelectLanguage(0));
  EXPECT_STREQ(loc.GetText(1), "Quit");
  EXPECT_STREQ(loc.GetText(2), " ");  // a number without an entry
  EXPECT_STREQ(loc.GetText(-1), " ");
  EXPECT_EQ(TextOf(loc.GetString(5)), " ");
  ASSERT_TRUE(loc.SelectLanguage(1));
  EXPECT_EQ(loc.GetCurrentLanguage(), 1);
  // The byte 0xE1 comes through inflating and parsing unchanged. The escape ends before the y
  // because that is no hex digit.
  EXPECT_STREQ(loc.GetText(0), "[Pl\xe1y]");
  EXPECT_EQ(TextOf(loc.GetBigFontName()), "PBig.jpg");
  // The list has no field for a medium font, so its name does not follow the language.
  EXPECT_EQ(TextOf(loc.GetMediumFontName()), "FontMedium.jpg");
}

TEST_F(LocalizationTest, AMissingTableKeepsTheOldOne) {
  ZipWriter zip;
  zip.AddStored("Languages\\LangInfo.def",
                std::string("2\nEnglish a b enUS \nGone a b goNE \n"));
  zip.AddStored("Languages\\enUS.loc", std::string("1\n\"0|Play|\n"));
  UseArchive(zip);
  Localization loc(app_.get());
  ASSERT_TRUE(loc.LoadLanguageList(String("LangInfo.def")));
  ASSERT_TRUE(loc.SelectLanguage(0));
  // goNE is listed but has no .loc file in the archive. The failed selection must not drop the
  // table that is already loaded.
  EXPECT_FALSE(loc.SelectLanguage(1));
  EXPECT_STREQ(loc.GetText(0), "Play");
}

TEST_F(LocalizationTest, AMissingListLeavesOneLanguageAndTheDefaultTable) {
  ZipWriter zip;
  zip.AddStored("Languages\\enUS.loc", std::string("1\n\"0|Play|\n"));
  UseArchive(zip);
  Localization loc(app_.get());
  EXPECT_FALSE(loc.LoadLanguageList(String("LangInfo.def")));
  EXPECT_EQ(loc.GetLanguageCount(), 1);
  EXPECT_EQ(TextOf(loc.GetLanguageName(0)), "English");
  EXPECT_EQ(TextOf(loc.GetSmallFontName()), "FontSmall.jpg");
  // Without a list, language 0 still leads to enUS.loc.
  ASSERT_TRUE(loc.SelectLanguage(0));
  EXPECT_STREQ(loc.GetText(0), "Play");
}

TEST_F(LocalizationTest, NoTableAtAllFailsTheSelection) {
  ZipWriter zip;
  // The archive has to open properly, so it gets one file that is no table.
  zip.AddStored("readme.txt", std::string("x"));
  UseArchive(zip);
  Localization loc(app_.get());
  EXPECT_FALSE(loc.SelectLanguage(0));
  EXPECT_STREQ(loc.GetText(0), " ");
}

}  // namespace
