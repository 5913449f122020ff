/*
 * Checks the filling of picture name patterns with up to two integers. FormatNamePattern writes
 * the finished name to its last argument, or empties that argument and returns false;
 * IsNamePatternValid judges a pattern without filling it. One test compares accepted patterns with
 * fixed text and with printf, the next lists refused forms, and the last probes the length limit.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "engine/graphics/NamePattern.h"

namespace {

// Both numbers are passed in each case, even where the pattern takes one or none; the surplus is
// ignored, as printf does.
struct Filled {
  const char* pattern;
  int first;
  int second;
  const char* expected;
};

// Every accepted form, checked against the C library's own printf as well.
TEST(NamePattern, FillsLikePrintf) {
  const Filled cases[] = {
      {"tank_%02d", 3, 1, "tank_03"},
      {"tank_%02d", 123, 1, "tank_123"},
      {"a%d_%d", 5, 1, "a5_1"},
      {"%i", 42, 0, "42"},
      {"%5i|", 42, 0, "   42|"},
      {"%-4d|", 7, 0, "7   |"},
      {"%-04d|", 7, 0, "7   |"},
      {"%04d", -5, 0, "-005"},
      {"%4d", -5, 0, "  -5"},
      {"%d", -2147483647 - 1, 0, "-2147483648"},
      {"%u", -1, 0, "4294967295"},
      {"%03u", 9, 0, "009"},
      {"100%%_%d", 2, 0, "100%_2"},
      {"plain.jpg", 9, 9, "plain.jpg"},
      {"Sprites\\expl_%d_%02d", 4, 1, "Sprites\\expl_4_01"},
  };
  for (const Filled& c : cases) {
    String out;
    ASSERT_TRUE(FormatNamePattern(c.pattern, c.first, c.second, out)) << c.pattern;
    EXPECT_STREQ(out.CStr(), c.expected) << c.pattern;
    char libc[64];
    std::snprintf(libc, sizeof libc, c.pattern, c.first, c.second);
    EXPECT_STREQ(out.CStr(), libc) << c.pattern;
    EXPECT_TRUE(IsNamePatternValid(c.pattern));
  }
}

// Anything printf would read as a pointer, a string, a wider value or a
// written count, and every third number, refuses the whole pattern.
TEST(NamePattern, RefusesEverythingElse) {
  const char* refused[] = {"%s",   "%n",           "%x",  "%p",   "%c",  "%f",  "%ld",
                           "%lld", "%hd",          "%zd", "%.2d", "%+d", "% d", "%#d",
                           "%*d",  "%1$d",         "%",   "abc%", "%-",  "%04", "%d%d%d",
                           "%33d", "%0999999999d", "%d%", "%D",   "%e%d"};
  for (const char* pattern : refused) {
    // Starts non-empty to prove that a refusal clears the output instead of leaving the old name
    // in it.
    String out("stale");
    EXPECT_FALSE(FormatNamePattern(pattern, 1, 2, out)) << pattern;
    EXPECT_TRUE(out.IsEmpty()) << pattern;
    EXPECT_FALSE(IsNamePatternValid(pattern)) << pattern;
  }
  String out;
  EXPECT_FALSE(FormatNamePattern(nullptr, 1, 2, out));
  EXPECT_TRUE(FormatNamePattern("%32d", 1, 2, out));  // the widest field allowed
  EXPECT_EQ(out.Length(), 32);
}

TEST(NamePattern, NamesAreBounded) {
  // One short of the limit: adding 7 gives exactly kNamePatternMaxLength characters, adding 10
  // gives one too many. In the last check the limit less 40, plus two fields of 32, comes to 24
  // over.
  std::string longest(kNamePatternMaxLength - 1, 'a');
  String out;
  EXPECT_TRUE(FormatNamePattern((longest + "%d").c_str(), 7, 0, out));
  EXPECT_EQ(out.Length(), kNamePatternMaxLength);
  EXPECT_FALSE(FormatNamePattern((longest + "%d").c_str(), 10, 0, out));
  EXPECT_TRUE(out.IsEmpty());
  // Widths add up past the bound too.
  EXPECT_FALSE(FormatNamePattern(
      (std::string(kNamePatternMaxLength - 40, 'b') + "%32d%32d").c_str(), 1, 2, out));
}

}  // namespace
