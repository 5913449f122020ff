/*
 * Exercises the text reader from the line level down to single values: ReadToken yields the lines
 * that carry content, SplitKeyValue and SplitValues cut them up, and the quote, trim and number
 * functions convert the pieces. Most groups are tables of rows with an input and its expected
 * result, named after the input and printed through PrintTo. Output variables usually start with a
 * stale value, so a function that forgets to write them fails. The last group covers ShortString,
 * which carries these texts, and counts engine allocations to see when it uses the heap.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>
#include <tuple>
#include <vector>

#include "engine/base/EngineAlloc.h"
#include "engine/io/TextReader.h"
#include "tests/support/RowNames.h"
#include "tests/text/TextFiles.h"

namespace {

// CStr() is null for an empty ShortString, which std::string must not be given.
std::string Text(const ShortString& s) { return s.IsEmpty() ? std::string() : s.CStr(); }

// A row's text as gtest shows it: quoted, with its escapes.
std::string Quoted(const char* text) {
  return ::testing::PrintToString(std::string(text ? text : ""));
}

// Collects tokens until ReadToken reports the end. The limit of 100 ends the loop if a reader
// stops advancing, so such a fault shows as a failed comparison and not as a hang.
std::vector<std::string> AllTokens(File& file) {
  std::vector<std::string> tokens;
  ShortString token;
  while (ReadToken(file, &token) && tokens.size() < 100) tokens.push_back(Text(token));
  return tokens;
}

// ReadToken -----------------------------------------------------------------

struct TokenCase {
  const char* name;
  std::string input;
  std::vector<std::string> tokens;
};

void PrintTo(const TokenCase& c, std::ostream* os) { *os << c.name; }

// The ways a file can be read: from a MemoryFile, from a plain File that can seek, and from one
// that refuses every seek. A reader that looks one byte ahead cannot count on stepping back in the
// last.
enum class Road { Memory, Bytes, BytesWithoutSeek };

void PrintTo(Road road, std::ostream* os) {
  // Indexed by the enum value, so the order must match Road.
  static const char* const kRoads[] = {"Memory", "Bytes", "BytesWithoutSeek"};
  *os << kRoads[static_cast<int>(road)];
}

class ReadTokenTable : public ::testing::TestWithParam<std::tuple<TokenCase, Road>> {};

// Combine pairs each input with each road, and the expected tokens do not depend on the road. A
// difference between the in-memory scan and the byte-by-byte one therefore fails under the name of
// its road, such as Empty_Bytes.
TEST_P(ReadTokenTable, YieldsTheMeaningfulLines) {
  const TokenCase& c = std::get<0>(GetParam());
  std::vector<std::string> tokens;
  switch (std::get<1>(GetParam())) {
    case Road::Memory: {
      auto file = MemoryFileOf(c.input);
      tokens = AllTokens(*file);
      break;
    }
    case Road::Bytes: {
      StringFile file(c.input);
      tokens = AllTokens(file);
      break;
    }
    case Road::BytesWithoutSeek: {
      StringFile file(c.input, false);
      tokens = AllTokens(file);
      break;
    }
  }
  EXPECT_EQ(tokens, c.tokens);
}

// Longer than the 50 bytes a ShortString holds inline, so this token has to grow onto the heap.
const std::string kLong(80, 'x');

std::string TokenCaseName(const ::testing::TestParamInfo<std::tuple<TokenCase, Road>>& info) {
  return std::string(std::get<0>(info.param).name) + "_" +
         ::testing::PrintToString(std::get<1>(info.param));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReadTokenTable,
    ::testing::Combine(
        ::testing::Values(
            TokenCase{"Empty", "", {}},
            TokenCase{"OnlyCommentsAndBlanks", "// a\r\n\r\n   \t \n//b\n  // c", {}},
            TokenCase{"CommentAfterValue", "key = value // note\n", {"key = value"}},
            TokenCase{"SlashInsideContent", "  a/b \n", {"a/b"}},
            TokenCase{"CommentLineAndSlashLine", "//x\n/x\n", {"/x"}},
            TokenCase{"LastLineWithoutLineEnd", "a\nb", {"a", "b"}},
            TokenCase{"CrLfAndBlankLines", "one\r\ntwo\r\n\r\n\r\nthree", {"one", "two", "three"}},
            TokenCase{"LoneCarriageReturns", "a\rb\r", {"a", "b"}},
            TokenCase{"TabsLeadAndInside", "\t\tx\ty\t \n", {"x\ty"}},
            TokenCase{"CommentRightAfterContent", "a//b\nc", {"a", "c"}},
            TokenCase{"SlashAsLastByteIsDropped", "abc/", {"abc"}},
            TokenCase{"LoneSlashAtTheEnd", "a\n  /", {"a"}},
            // A '/' always takes the byte after it, a line end included.
            TokenCase{"SlashTakesTheLineEndAfterIt", "a/\nb\nc", {"a/\nb", "c"}},
            TokenCase{"LineStartingWithSlashTakesItsLineEnd", "/\nx\ny", {"/\nx", "y"}},
            TokenCase{
                "CommentCutsInsideQuotes", "url = \"http://x\"\nnext", {"url = \"http:", "next"}},
            TokenCase{"LongLine", kLong + "  \r\n", {kLong}}),
        ::testing::Values(Road::Memory, Road::Bytes, Road::BytesWithoutSeek)),
    TokenCaseName);

// The block goes on after the file's six bytes. A scan that trusted the block would return "def"
// and "g" instead of stopping at "de".
TEST(ReadToken, MemoryFileStopsAtItsSize) {
  auto file = MemoryFileOf("abc\nde", "f\ng\n");
  EXPECT_EQ(AllTokens(*file), (std::vector<std::string>{"abc", "de"}));
  EXPECT_EQ(file->Tell(), 6);
}

// "key" and its line end take bytes 0 to 3, so the position is 4. "value" and the blank after it
// take 4 to 9, which leaves 10. Callers may thus mix ReadToken with their own reads or seeks.
TEST(ReadToken, LeavesThePositionAfterWhatItConsumed) {
  auto file = MemoryFileOf("key\nvalue // rest\nnext");
  ShortString token;
  ASSERT_TRUE(ReadToken(*file, &token));
  EXPECT_EQ(file->Tell(), 4);
  ASSERT_TRUE(ReadToken(*file, &token));
  EXPECT_EQ(Text(token), "value");
  EXPECT_EQ(file->Tell(), 10);  // on the comment, which the next read skips
  ASSERT_TRUE(ReadToken(*file, &token));
  EXPECT_EQ(Text(token), "next");
  EXPECT_FALSE(ReadToken(*file, &token));
}

TEST(ReadToken, StartsFromTheCurrentPosition) {
  auto file = MemoryFileOf("skipped\nread");
  // "skipped" and its line end are eight bytes, so offset 8 is the start of the second line.
  ASSERT_TRUE(file->Seek(8, kSeekBegin));
  EXPECT_EQ(AllTokens(*file), std::vector<std::string>{"read"});
}

// SplitKeyValue -------------------------------------------------------------

struct KeyValueCase {
  const char* line;
  bool ok;
  const char* key;
  const char* value;
};

void PrintTo(const KeyValueCase& c, std::ostream* os) {
  *os << Quoted(c.line) << (c.ok ? " -> " : " fails, ") << Quoted(c.key) << " = "
      << Quoted(c.value);
}

class SplitKeyValueTable : public ::testing::TestWithParam<KeyValueCase> {};

// Both outputs start as "stale" and are compared even when the split fails, so a failing call must
// clear them too.
TEST_P(SplitKeyValueTable, SplitsAtSeparatorsOutsideQuotes) {
  const KeyValueCase& c = GetParam();
  ShortString key("stale"), value("stale");
  EXPECT_EQ(SplitKeyValue(ShortString(c.line), &key, &value), c.ok) << c.line;
  EXPECT_EQ(Text(key), c.key) << c.line;
  EXPECT_EQ(Text(value), c.value) << c.line;
}

// The first '=' or ':' outside quotes ends the key, and later ones outside quotes are dropped from
// the value: "time=12:30" gives "1230". Without a separator the whole line is the value and the
// key is empty. A lone ":" is treated that way as well, and so is "a//b=c", where the '=' after
// the slashes does not split. Only the empty line fails.
INSTANTIATE_TEST_SUITE_P(
    Lines, SplitKeyValueTable,
    ::testing::Values(KeyValueCase{"key = value", true, "key", "value"},
                      KeyValueCase{"time=12:30", true, "time", "1230"},
                      KeyValueCase{"title = \"a: b=c\"", true, "title", "\"a: b=c\""},
                      KeyValueCase{"k =   a b  c  ", true, "k", "a b  c"},
                      KeyValueCase{"a =   ", true, "a", ""}, KeyValueCase{"=x", true, "", "x"},
                      KeyValueCase{"k = : v", true, "k", "v"},
                      KeyValueCase{"\"x=y\" = 3", true, "\"x=y\"", "3"},
                      KeyValueCase{"just a value  ", true, "", "just a value"},
                      KeyValueCase{"a//b=c", true, "", "a//b=c"}, KeyValueCase{":", true, "", ":"},
                      KeyValueCase{"", false, "", ""}),
    [](const auto& info) { return SpellAsName(info.param.line); });

// SplitValues ---------------------------------------------------------------

struct ValuesCase {
  const char* text;
  // The most parts the call may store; the test's array limits it to 8.
  int n;
  std::vector<std::string> parts;
};

void PrintTo(const ValuesCase& c, std::ostream* os) {
  *os << Quoted(c.text) << " up to " << c.n << " -> " << ::testing::PrintToString(c.parts);
}

class SplitValuesTable : public ::testing::TestWithParam<ValuesCase> {};

// Splits the array into three stretches: slots with a part, slots below n without one, which must
// be cleared, and slots from n on, which must keep "old". The count is answered twice, as the
// result and through the pointer, and both must agree.
TEST_P(SplitValuesTable, FindsTheParts) {
  const ValuesCase& c = GetParam();
  ShortString parts[8];
  for (ShortString& p : parts) p = ShortString("old");
  int count = -7;
  int answer = SplitValues(c.text, c.n, parts, &count);
  EXPECT_EQ(count, static_cast<int>(c.parts.size())) << c.text;
  EXPECT_EQ(answer, count);
  for (int i = 0; i < c.n; ++i) {
    std::string expected = i < static_cast<int>(c.parts.size()) ? c.parts[i] : "";
    EXPECT_EQ(Text(parts[i]), expected) << c.text << " part " << i;
  }
  for (int i = c.n; i < 8; ++i) EXPECT_EQ(Text(parts[i]), "old") << "beyond n";
}

// Commas and spaces separate, a tab does not, and a run of separators makes no empty parts. Quotes
// protect a space but not a comma: "a b" in quotes stays one part, while "a,b" in quotes becomes
// two, each with one quote. With n = 2 the third part is left out of the count as well.
INSTANTIATE_TEST_SUITE_P(Texts, SplitValuesTable,
                         ::testing::Values(ValuesCase{"a, b,,c", 8, {"a", "b", "c"}},
                                           ValuesCase{"a, b,,c", 2, {"a", "b"}},
                                           ValuesCase{"1,2,3", 3, {"1", "2", "3"}},
                                           ValuesCase{"\"a b\", c", 8, {"\"a b\"", "c"}},
                                           ValuesCase{"\"a,b\"", 8, {"\"a", "b\""}},
                                           ValuesCase{"a\tb c", 4, {"a\tb", "c"}},
                                           ValuesCase{" , , ", 4, {}}, ValuesCase{"", 4, {}},
                                           ValuesCase{"x", 0, {}},
                                           ValuesCase{"255, 96,32", 3, {"255", "96", "32"}}),
                         [](const auto& info) {
                           return SpellAsName(info.param.text) + "_UpTo" +
                                  std::to_string(info.param.n);
                         });

TEST(SplitValues, NullTextHasNoParts) {
  ShortString parts[2];
  // Starts at 5 so that the 0 must have been written by the call.
  int count = 5;
  EXPECT_EQ(SplitValues(static_cast<const char*>(nullptr), 2, parts, &count), 0);
  EXPECT_EQ(count, 0);
}

// Quotes and trimming ---------------------------------------------------------

struct EditCase {
  const char* in;
  const char* out;
};

void PrintTo(const EditCase& c, std::ostream* os) {
  *os << Quoted(c.in) << " -> " << Quoted(c.out);
}

std::string EditCaseName(const ::testing::TestParamInfo<EditCase>& info) {
  return SpellAsName(info.param.in);
}

class StripQuotesTable : public ::testing::TestWithParam<EditCase> {};
// The opening and the closing quote are removed independently, so a text with just one of them
// loses it too. A single quote character is both first and last and must leave empty text, not a
// negative length. A quote in the middle stays.
TEST_P(StripQuotesTable, RemovesEachQuoteOnItsOwn) {
  EXPECT_EQ(Text(StripQuotes(ShortString(GetParam().in))), GetParam().out) << GetParam().in;
}
INSTANTIATE_TEST_SUITE_P(Texts, StripQuotesTable,
                         ::testing::Values(EditCase{"\"abc\"", "abc"}, EditCase{"abc\"", "abc"},
                                           EditCase{"\"abc", "abc"}, EditCase{"\"", ""},
                                           EditCase{"\"\"", ""}, EditCase{"", ""},
                                           EditCase{"a\"b", "a\"b"}),
                         EditCaseName);

TEST(StripPair, UsesTheGivenCharacters) {
  EXPECT_EQ(Text(StripPair(ShortString("(x)"), '(', ')')), "x");
  EXPECT_EQ(Text(StripPair(ShortString("(x"), '(', ')')), "x");
}

class TrimTextTable : public ::testing::TestWithParam<EditCase> {};
// Blanks and tabs go from the end, but the scan stops before the first character: a blank, a tab
// and a blank shrink to one blank. Leading blanks are not touched, so " a " becomes " a".
TEST_P(TrimTextTable, TrimsTheEndButNeverTheFirstCharacter) {
  EXPECT_EQ(Text(TrimText(ShortString(GetParam().in))), GetParam().out) << GetParam().in;
}
INSTANTIATE_TEST_SUITE_P(Texts, TrimTextTable,
                         ::testing::Values(EditCase{"ab  \t", "ab"}, EditCase{" ", " "},
                                           EditCase{" \t ", " "}, EditCase{"", ""},
                                           EditCase{" a ", " a"}, EditCase{"a b", "a b"}),
                         EditCaseName);

// Numbers ---------------------------------------------------------------------

struct IntCase {
  const char* text;
  int32_t value;
};

void PrintTo(const IntCase& c, std::ostream* os) { *os << Quoted(c.text) << " -> " << c.value; }

class ParseIntTable : public ::testing::TestWithParam<IntCase> {};
// Takes the run of digits at the very end: "12a34" gives 34, and "7 " gives 0 because it ends in a
// blank. A '-' counts only as the first character of the text, wherever the digits start: "-a5" is
// -5, but "1-2" is 2.
TEST_P(ParseIntTable, ReadsTheTrailingDigits) {
  EXPECT_EQ(ParseInt(GetParam().text), GetParam().value) << GetParam().text;
}
// Values out of range clamp to the nearest limit. 4294967296 is 2^32, which would wrap to 0 in 32
// bits. Leading zeros do not use up the range, so a long row of them before 12 still gives 12.
INSTANTIATE_TEST_SUITE_P(
    Texts, ParseIntTable,
    ::testing::Values(IntCase{"", 0}, IntCase{"-", 0}, IntCase{"12", 12}, IntCase{"-15", -15},
                      IntCase{"12a34", 34}, IntCase{"7 ", 0}, IntCase{"1-2", 2}, IntCase{"--5", -5},
                      IntCase{"-a5", -5}, IntCase{"0", 0},
                      IntCase{"00000000000000000000000012", 12}, IntCase{"2147483647", INT32_MAX},
                      IntCase{"2147483648", INT32_MAX}, IntCase{"-2147483648", INT32_MIN},
                      IntCase{"-2147483649", INT32_MIN}, IntCase{"99999999999999999999", INT32_MAX},
                      IntCase{"-99999999999999999999999999999999", INT32_MIN},
                      IntCase{"4294967296", INT32_MAX}),
    [](const auto& info) { return SpellAsName(info.param.text); });

TEST(ParseInt, NullAndBool) {
  EXPECT_EQ(ParseInt(static_cast<const char*>(nullptr)), 0);
  EXPECT_TRUE(ParseBool("3"));
  EXPECT_FALSE(ParseBool("0"));
  // No digits at the end means the number 0, hence false.
  EXPECT_FALSE(ParseBool("yes"));
}

struct FixedCase {
  const char* text;
  // Extra doublings of the result: "3" with shift 1 is 3 * 256 * 2 = 1536.
  int shift;
  int32_t value;
};

void PrintTo(const FixedCase& c, std::ostream* os) {
  *os << Quoted(c.text) << " shifted " << c.shift << " -> " << c.value;
}

class ParseFixedTable : public ::testing::TestWithParam<FixedCase> {};
// The result has 24 whole bits and 8 fraction bits, so it is the number times 256. It is both
// returned and stored, and the two must agree.
TEST_P(ParseFixedTable, GivesTwentyFourEight) {
  const FixedCase& c = GetParam();
  int32_t out = 12345;
  EXPECT_EQ(ParseFixed(&out, c.text, c.shift), c.value) << c.text;
  EXPECT_EQ(out, c.value) << c.text;
}
// 0.0019 * 256 is about 0.486 and rounds to 0, while 0.001953125 is 1/512, half a unit, and rounds
// to 1. The largest whole number that fits is 8388607, as 8388608 * 256 is 2^31 and clamps. Very
// long digit strings must neither overflow on the way nor disturb the result: zeros in front or
// far behind the point change nothing. A second point makes the text 0.
INSTANTIATE_TEST_SUITE_P(
    Texts, ParseFixedTable,
    ::testing::Values(FixedCase{"0.5", 0, 128}, FixedCase{"1.5", 0, 384},
                      FixedCase{"-0.25", 0, -64}, FixedCase{"2", 0, 512}, FixedCase{"1.2.3", 0, 0},
                      FixedCase{"", 0, 0}, FixedCase{"-", 0, 0}, FixedCase{".5", 0, 128},
                      FixedCase{"5.", 0, 1280}, FixedCase{"x1.5", 0, 384},
                      FixedCase{"0.001953125", 0, 1},  // exactly half: away from 0
                      FixedCase{"-0.001953125", 0, -1}, FixedCase{"0.0019", 0, 0},
                      FixedCase{"3", 1, 1536}, FixedCase{"8388607", 0, 8388607 * 256},
                      FixedCase{"8388608", 0, INT32_MAX}, FixedCase{"-8388608", 0, INT32_MIN},
                      FixedCase{"99999999999999999999", 0, INT32_MAX},
                      FixedCase{"-99999999999999999999.5", 0, INT32_MIN},
                      FixedCase{"0.00000000000000000000000000001", 0, 0},
                      FixedCase{"00000000000000000000001.5", 0, 384},
                      FixedCase{"1.00000000000000000000000001", 0, 256},
                      FixedCase{"12345678901234567890123456789012345678901234567890", 0, INT32_MAX},
                      FixedCase{"1", 40, INT32_MAX}),
    [](const auto& info) {
      const FixedCase& c = info.param;
      // The shift joins the name only when it is not 0, which keeps "1" with shift 40 apart from a
      // plain "1".
      return SpellAsName(c.text) + (c.shift != 0 ? "_Shift" + std::to_string(c.shift) : "");
    });

// Null text stores 0 like empty text does. A null output is allowed for callers that want just the
// returned value.
TEST(ParseFixed, NullTextAndNullOut) {
  int32_t out = 9;
  EXPECT_EQ(ParseFixed(&out, static_cast<const char*>(nullptr), 0), 0);
  EXPECT_EQ(out, 0);
  EXPECT_EQ(ParseFixed(nullptr, "1.5", 0), 384);
}

// ShortString -----------------------------------------------------------------

TEST(ShortString, FiftyBytesStayInlineAndLongerGoToTheHeap) {
  long before = EngineAllocOutstanding();
  {
    ShortString fifty(std::string(50, 'a').c_str());
    EXPECT_EQ(fifty.Length(), 50);
    EXPECT_EQ(EngineAllocOutstanding(), before);
    ShortString longer(std::string(51, 'b').c_str());
    EXPECT_EQ(longer.Length(), 51);
    EXPECT_EQ(EngineAllocOutstanding(), before + 1);
    EXPECT_EQ(Text(longer), std::string(51, 'b'));
    ShortString copy(longer);
    EXPECT_EQ(EngineAllocOutstanding(), before + 2);
    EXPECT_TRUE(copy.Equals(longer.CStr()));
  }
  EXPECT_EQ(EngineAllocOutstanding(), before);
}

// Null and "" are the same empty text: both give a null CStr(), and an empty ShortString equals
// either. Code that passes CStr() on must therefore expect null.
TEST(ShortString, EmptyHasNoText) {
  EXPECT_EQ(ShortString().CStr(), nullptr);
  EXPECT_EQ(ShortString("").CStr(), nullptr);
  EXPECT_EQ(ShortString(nullptr).CStr(), nullptr);
  EXPECT_TRUE(ShortString().Equals(nullptr));
  EXPECT_TRUE(ShortString().Equals(""));
  EXPECT_FALSE(ShortString("a").Equals(nullptr));
  EXPECT_FALSE(ShortString("ab").Equals("abc"));
}

// The storage follows the joined length: 25 + 25 = 50 still fits inline, while 50 + 25 = 75 takes
// one block. An empty side adds nothing to the other.
TEST(ShortString, ConcatAcrossTheInlineLimit) {
  ShortString a(std::string(25, 'a').c_str());
  ShortString b(std::string(25, 'b').c_str());
  long before = EngineAllocOutstanding();
  ShortString ab = ShortString::Concat(a, b);
  EXPECT_EQ(ab.Length(), 50);
  EXPECT_EQ(EngineAllocOutstanding(), before);
  ShortString aba = ShortString::Concat(ab, a);
  EXPECT_EQ(Text(aba), std::string(25, 'a') + std::string(25, 'b') + std::string(25, 'a'));
  EXPECT_EQ(EngineAllocOutstanding(), before + 1);
  EXPECT_EQ(Text(ShortString::Concat(ShortString(), b)), Text(b));
  EXPECT_EQ(Text(ShortString::Concat(a, ShortString())), Text(a));
}

TEST(ShortString, AssignAndAdopt) {
  long before = EngineAllocOutstanding();
  {
    ShortString s(std::string(60, 'x').c_str());
    // Self-assignment must not free the block before copying from it.
    s = s;
    EXPECT_EQ(s.Length(), 60);
    // A short text replacing a long one has to release the heap block, so the count drops back at
    // once.
    s = ShortString("short");
    EXPECT_EQ(EngineAllocOutstanding(), before);
    // Adopt takes over the block itself, so it comes from EngineAlloc and is not freed here; the
    // count after the scope shows that the string released it. The four bytes include the
    // terminator, from which the length 3 is found.
    char* block = static_cast<char*>(EngineAlloc(4));
    std::memcpy(block, "abc", 4);
    s.Adopt(block);
    EXPECT_EQ(Text(s), "abc");
    EXPECT_EQ(s.Length(), 3);
    s.Adopt(nullptr);
    EXPECT_TRUE(s.IsEmpty());
  }
  EXPECT_EQ(EngineAllocOutstanding(), before);
}

// The next engine allocation is armed to fail, and 70 characters are too many for the inline
// space, so the constructor runs into it. The string must end up empty and not keep a length
// without text. Disarming comes before the checks, so nothing later is affected.
TEST(ShortString, FailedAllocationGivesTheEmptyText) {
  FailEngineAllocNumber(1);
  ShortString s(std::string(70, 'z').c_str());
  FailEngineAllocNumber(0);
  EXPECT_TRUE(s.IsEmpty());
  EXPECT_EQ(s.CStr(), nullptr);
}

}  // namespace
