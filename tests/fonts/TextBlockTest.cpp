// Word wrap with a fixed-width font: every character is 10 pixels with its
// spacing, a space 4; alignment and drawing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/graphics/TextBlock.h"
#include "tests/fonts/FontTestSupport.h"

namespace {

// An empty line holds a null pointer, which becomes "" here so that the expected lists can spell
// it out.
std::vector<std::string> LinesOf(const TextBlock& block) {
  std::vector<std::string> out;
  for (int i = 0; i < block.LineCount(); ++i) {
    const char* text = block.Line(i).CStr();
    out.push_back(text ? text : "");
  }
  return out;
}

// A row of the wrap table. spaceWidth stands last with a default, so that rows about ordinary
// spaces can leave it out.
struct WrapCase {
  const char* name;
  // A line must stay below this width; reaching it is already too much.
  int width;
  const char* text;
  std::vector<std::string> lines;
  // Out-of-range widths are limited when wrapping: -5 counts as 0, so "ab cd" needs 40 and fits in
  // 41; 30 counts as 10, so it needs 50, which fits in 51 but not in 50.
  int spaceWidth = 4;
};

// GoogleTest finds this overload by argument type and shows the case's name in place of its raw
// contents.
void PrintTo(const WrapCase& c, std::ostream* os) { *os << c.name; }

class WrapTest : public ::testing::TestWithParam<WrapCase> {};

// Wraps one text into a fresh block and compares all its lines. In "ab cd " at 45, the words take
// 44, and the empty word after the last space would make it 48, so it becomes an empty line of its
// own. A word wider than the box stays whole on its own line.
TEST_P(WrapTest, Lines) {
  auto font = MakeFixedFont();
  font->SetSpaceWidth(GetParam().spaceWidth);
  // The widths in the table rest on 10 pixels a character, so there is no point in going on if
  // this fails.
  ASSERT_EQ(font->TextWidth("ab"), 20);
  TextBlock block;
  EXPECT_TRUE(block.SetText(GetParam().width, font.get(), GetParam().text));
  EXPECT_EQ(LinesOf(block), GetParam().lines);
}

// "ab" and "cd" are 20 each: with the space they need 20 + 20 + 4 < width.
INSTANTIATE_TEST_SUITE_P(
    Table, WrapTest,
    ::testing::Values(
        WrapCase{"BothWordsFit", 45, "ab cd", {"ab cd"}},
        WrapCase{"ExactWidthDoesNotFit", 44, "ab cd", {"ab", "cd"}},
        WrapCase{"EachOnItsOwn", 30, "ab cd ef", {"ab", "cd", "ef"}},
        WrapCase{"TrailingSpaceKept", 100, "ab ", {"ab "}},
        WrapCase{"TrailingSpaceThatDoesNotFit", 45, "ab cd ", {"ab cd", ""}},
        WrapCase{"WrittenLineBreak", 100, "ab\\ncd", {"ab", "cd"}},
        WrapCase{"NewLine", 100, "ab\ncd", {"ab", "cd"}},
        WrapCase{"TwoNewLinesGiveAnEmptyLine", 100, "ab\n\ncd", {"ab", "", "cd"}},
        WrapCase{"BreakThatDoesNotFit", 30, "ab cd\nef", {"ab", "cd", "ef"}},
        WrapCase{"CarriageReturnsVanish", 100, "a\rb\r\ncd", {"ab", "cd"}},
        WrapCase{"LongWordNeverCut", 30, "x abcdefghij y", {"x", "abcdefghij", "y"}},
        WrapCase{"LoneBackslashIsAWordCharacter", 100, "a\\b", {"a\\b"}},
        WrapCase{"EmptyText", 100, "", {""}},
        WrapCase{"NarrowSpaceCountsZero", 41, "ab cd", {"ab cd"}, -5},
        WrapCase{"WideSpaceCountsTen", 50, "ab cd", {"ab", "cd"}, 30},
        WrapCase{"WideSpaceCountsTenFits", 51, "ab cd", {"ab cd"}, 30}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TextBlock, SetTextAppendsAndClearEmpties) {
  auto font = MakeFixedFont();
  TextBlock block;
  EXPECT_FALSE(block.SetText(100, font.get(), nullptr));
  EXPECT_EQ(block.LineCount(), 0);
  ASSERT_TRUE(block.SetText(100, font.get(), "ab"));
  // The new text starts on a line of its own and does not join the "ab" already there.
  ASSERT_TRUE(block.SetText(100, font.get(), "cd\nef"));
  EXPECT_EQ(LinesOf(block), (std::vector<std::string>{"ab", "cd", "ef"}));
  EXPECT_TRUE(block.AddLine("gh"));
  // A refused null adds no line: three from SetText and one "gh" make the four counted next.
  EXPECT_FALSE(block.AddLine(nullptr));
  EXPECT_EQ(block.LineCount(), 4);
  block.Clear();
  EXPECT_EQ(block.LineCount(), 0);
}

TEST(TextBlock, LineOutsideTheBlockIsEmpty) {
  auto font = MakeFixedFont();
  TextBlock block;
  EXPECT_TRUE(block.Line(0).IsEmpty());
  ASSERT_TRUE(block.SetText(100, font.get(), "ab"));
  EXPECT_STREQ(block.Line(0).CStr(), "ab");
  EXPECT_TRUE(block.Line(1).IsEmpty());
  EXPECT_TRUE(block.Line(-1).IsEmpty());
  // Times an entry size of 4, this index would wrap to 0 in 32 bits, so the range has to be judged
  // by the index itself.
  EXPECT_TRUE(block.Line(1 << 30).IsEmpty());
}

TEST(TextBlock, Height) {
  auto font = MakeFixedFont(8, 10);
  font->lineSpacing = 2;
  TextBlock block;
  EXPECT_EQ(block.Height(font.get(), 3), 0);
  ASSERT_TRUE(block.SetText(100, font.get(), "a\nb\nc"));
  // Each line takes the gap of 3, the font's 10 rows and its spacing of 2, the last line included:
  // 45 in all. An empty block has no gap either.
  EXPECT_EQ(block.Height(font.get(), 3), 3 * (3 + 12));
}

// Leftmost inked column of each line's rows.
std::vector<int> LeftEdges(const Surface& s, int lines, int step, int y0) {
  // Scans a single row per line, the one at y0 + i * step, so the glyphs need ink in it. Any pixel
  // other than 0 counts as ink, and a row without ink gives -1.
  std::vector<int> out;
  const auto* p = static_cast<const uint16_t*>(s.Pixels());
  for (int i = 0; i < lines; ++i) {
    int left = -1;
    for (int x = 0; x < s.BufferWidth() && left < 0; ++x) {
      if (p[(y0 + i * step) * s.BufferWidth() + x] != 0) left = x;
    }
    out.push_back(left);
  }
  return out;
}

struct AlignCase {
  int alignment;
  std::vector<int> lefts;  // of "ab" (20 wide) and "abcd" (40 wide)
};

void PrintTo(const AlignCase& c, std::ostream* os) { *os << "Alignment" << c.alignment; }

class AlignTest : public ::testing::TestWithParam<AlignCase> {};

// The box runs from x 10 to 110 and is independent of the wrap width of 200. Centred, "ab" starts
// at 10 + 50 - 10 = 50; right-aligned, at 90. Rows are 14 apart: 10 for the font and the gap of 4
// passed to Draw.
TEST_P(AlignTest, LinesPlacedInTheBox) {
  auto font = MakeFixedFont(8, 10);
  TextBlock block;
  ASSERT_TRUE(block.SetText(200, font.get(), "ab\nabcd"));
  block.alignment = GetParam().alignment;
  block.boxWidth = 100;
  Surface target(nullptr);
  ASSERT_TRUE(target.Create(160, 60));
  // LeftEdges takes non-zero pixels as ink, so the background has to be 0.
  target.Clear(0, 0, 0);
  block.Draw(&target, 10, 5, font.get(), 255, 255, 255, EffectPlain, 255, 4, nullptr);
  EXPECT_EQ(LeftEdges(target, 2, 14, 5), GetParam().lefts);
}

// The value 3 is none of the three alignments and draws nothing, hence -1 for both lines. Test
// names come from PrintTo, so its text must stay unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(Alignments, AlignTest,
                         ::testing::Values(AlignCase{AlignLeft, {10, 10}},
                                           AlignCase{AlignCentre, {10 + 50 - 10, 10 + 50 - 20}},
                                           AlignCase{AlignRight, {10 + 100 - 20, 10 + 100 - 40}},
                                           AlignCase{3, {-1, -1}}),
                         [](const auto& info) { return ::testing::PrintToString(info.param); });

TEST(TextBlock, ConstructedCentredInAHundredPixels) {
  TextBlock block;
  EXPECT_EQ(block.alignment, AlignCentre);
  EXPECT_EQ(block.boxWidth, 100);
  EXPECT_EQ(block.LineCount(), 0);
}

}  // namespace
