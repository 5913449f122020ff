/*
 * Checks how key codes turn into display names, through both the raw table search and the function
 * that falls back to the code in angle brackets. Sample codes run through a parameterized test;
 * the plain tests cover codes without a name and the shape of the whole table.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/framework/KeyNames.h"
#include "tests/support/RowNames.h"

namespace {

struct NameCase {
  int code;
  const char* name;
};

void PrintTo(const NameCase& c, std::ostream* os) {
  *os << c.code << " -> " << ::testing::PrintToString(std::string(c.name));
}

class KeyNameTable : public ::testing::TestWithParam<NameCase> {};

TEST_P(KeyNameTable, NamesTheKey) {
  const char* found = FindKeyName(GetParam().code);
  // Fatal, because FindKeyName answers null for an unknown code and the comparisons after it need
  // a name.
  ASSERT_NE(found, nullptr);
  EXPECT_STREQ(found, GetParam().name);
  EXPECT_STREQ(KeyName(GetParam().code).CStr(), GetParam().name);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, KeyNameTable,
    ::testing::Values(NameCase{48, "<0>"}, NameCase{57, "<9>"}, NameCase{119, "<*>"},
                      NameCase{120, "<#>"}, NameCase{37, "Left"}, NameCase{39, "Right"},
                      NameCase{38, "Up"}, NameCase{40, "Down"}, NameCase{13, "Action"},
                      NameCase{112, "Soft1"}, NameCase{113, "Soft2"}, NameCase{114, "Talk"},
                      NameCase{115, "End"}, NameCase{91, "Home"}, NameCase{27, "Back"},
                      NameCase{121, "Rec"}, NameCase{129, "Power"}, NameCase{233, "Camera"},
                      NameCase{177, "Rewind"}, NameCase{179, "Play"}, NameCase{176, "Forward"},
                      NameCase{65, "A"}, NameCase{77, "M"}, NameCase{90, "Z"}),
    [](const auto& info) {
      // The code makes the test name unique even where two names would be spelled alike.
      return "Code" + std::to_string(info.param.code) + "_" + SpellAsName(info.param.name);
    });

TEST(KeyNames, KeysWithoutANameShowTheirCode) {
  EXPECT_EQ(FindKeyName(200), nullptr);
  EXPECT_STREQ(KeyName(200).CStr(), "<200>");
  // The same text as the named key 48, so a display name does not identify its code.
  EXPECT_STREQ(KeyName(0).CStr(), "<0>");
  EXPECT_STREQ(KeyName(-3).CStr(), "<-3>");
  EXPECT_EQ(FindKeyName(97), nullptr);  // lower-case letters are not key codes
}

TEST(KeyNames, TableOrderAndCodesAreUnique) {
  std::set<int> codes;
  for (const KeyNameEntry& entry : kKeyNames) {
    // insert() reports false in second when the code was already there, which exposes a duplicate.
    EXPECT_TRUE(codes.insert(entry.code).second) << entry.code;
    EXPECT_NE(entry.name, nullptr);
  }
  // The letters fill places 29 to 54: 29 + 26 = 55 entries. Inserting a key shifts the places
  // checked below.
  EXPECT_EQ(codes.size(), 55u);
  EXPECT_STREQ(kKeyNames[0].name, "<0>");
  EXPECT_STREQ(kKeyNames[12].name, "Left");
  EXPECT_STREQ(kKeyNames[28].name, "Forward");
  EXPECT_STREQ(kKeyNames[29].name, "A");
  EXPECT_STREQ(kKeyNames[54].name, "Z");
}

}  // namespace
