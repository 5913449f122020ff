/*
 * Checks substring search and integer formatting, mostly through tables of inputs and expected
 * results. The search cases fix the edges: an empty needle is never found, even in an empty
 * haystack, and case counts.
 */
#include "engine/base/TextSearch.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "engine/base/NumberText.h"

namespace {

struct SearchCase {
  const char* needle;
  const char* haystack;
  bool found;
};

// The last row needs a restart inside a partial match: "aa" fits at index 0, the third character
// fails, and the match begins at index 1.
const SearchCase kSearchCases[] = {
    {"parm", "parm", true},
    {"parm", "par", false},
    {"", "anything", false},
    {"", "", false},
    {"x", "", false},
    {"MotoQ", "Motorola MotoQ 9h", true},
    {"motoq", "Motorola MotoQ 9h", false},  // case matters
    {"SGH-i900", "SAMSUNG SGH-i900", true},  // at the very end
    {"SAM", "SAMSUNG SGH-i900", true},       // at the very start
    {"i9000", "SAMSUNG SGH-i900", false},    // runs past the end
    {"aab", "aaab", true},
};

TEST(ContainsTextTest, Table) {
  for (const SearchCase& c : kSearchCases) {
    EXPECT_EQ(ContainsText(String(c.needle), String(c.haystack)), c.found)
        << '"' << c.needle << "\" in \"" << c.haystack << '"';
  }
}

// The needle is 299 q's and a z, so it matches only at offset 150, after many long partial
// matches. The second haystack has 450 q's but no z.
TEST(ContainsTextTest, NeedlesLongerThanTheOldWindowAreSafe) {
  std::string needle(300, 'q');
  needle.back() = 'z';
  std::string haystack = std::string(150, 'q') + needle + "tail";
  EXPECT_TRUE(ContainsText(String(needle.c_str()), String(haystack.c_str())));
  std::string miss = std::string(150, 'q') + std::string(300, 'q') + "tail";
  EXPECT_FALSE(ContainsText(String(needle.c_str()), String(miss.c_str())));
}

struct NumberCase {
  int value;
  const char* text;
};

// INT_MIN is the case that breaks a plain sign flip, since its positive value does not fit in an
// int.
TEST(IntToStringTest, Table) {
  const NumberCase cases[] = {
      {0, "0"},     {-7, "-7"},          {120, "120"},        {5, "5"},
      {-100, "-100"}, {INT_MAX, "2147483647"}, {INT_MIN, "-2147483648"},
  };
  for (const NumberCase& c : cases) {
    String text = IntToString(c.value);
    ASSERT_NE(text.CStr(), nullptr);
    EXPECT_STREQ(text.CStr(), c.text);
  }
}

}  // namespace
