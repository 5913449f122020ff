/*
 * Checks the conversion between Windows-1252 bytes and UTF-16 units at three levels: single
 * characters, task-allocated buffers and string values. One table drives both directions of the
 * character functions, and the buffer tests then cover termination, empty text and null text. Each
 * buffer that comes back is released with TaskMemFree by the caller.
 */
#include "engine/base/TextConversion.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct ByteCase {
  unsigned char byte;
  char16_t unit;
};

// The code page's own characters, its undefined bytes and both plain ranges.
const ByteCase kByteCases[] = {
    {0x00, 0x0000}, {0x41, 0x0041}, {0x7F, 0x007F}, {0x80, 0x20AC}, {0x81, 0x0081},
    {0x82, 0x201A}, {0x8A, 0x0160}, {0x8D, 0x008D}, {0x8F, 0x008F}, {0x90, 0x0090},
    {0x92, 0x2019}, {0x96, 0x2013}, {0x99, 0x2122}, {0x9D, 0x009D}, {0x9F, 0x0178},
    {0xA0, 0x00A0}, {0xE9, 0x00E9}, {0xFF, 0x00FF},
};

TEST(TextConversionTest, Windows1252BytesMapToTheirCodePoints) {
  for (const ByteCase& c : kByteCases) {
    EXPECT_EQ(AnsiCharToUnicode(c.byte), c.unit) << "byte " << int{c.byte};
    EXPECT_EQ(UnicodeCharToAnsi(c.unit), c.byte) << "unit " << int{c.unit};
  }
}

// Holds for the undefined bytes too, because they map to the unit of equal value: 0x81 becomes
// U+0081 and returns as 0x81.
TEST(TextConversionTest, EveryByteSurvivesTheRoundTrip) {
  for (int b = 0; b < 256; ++b) {
    auto byte = static_cast<unsigned char>(b);
    EXPECT_EQ(UnicodeCharToAnsi(AnsiCharToUnicode(byte)), byte) << "byte " << b;
  }
}

TEST(TextConversionTest, UnitsWithoutAByteBecomeQuestionMarks) {
  // U+0080 is a C1 control that 1252 puts the euro sign over.
  for (char16_t unit : {u'\u0080', u'\u009F', u'\u0100', u'\u4E2D', u'\uFFFD', char16_t{0xD83D}}) {
    EXPECT_EQ(UnicodeCharToAnsi(unit), '?') << "unit " << int{unit};
  }
}

TEST(TextConversionTest, AnsiToUnicodeFillsATerminatedTaskBuffer) {
  // A hex escape takes in every hex digit that follows, so the space after \x80 also keeps the 5
  // out of it.
  const char text[] = "Caf\xE9 \x80 5";
  char16_t* wide = nullptr;
  ASSERT_EQ(AnsiToUnicode(text, &wide), S_OK);
  ASSERT_NE(wide, nullptr);
  EXPECT_EQ(std::u16string(wide), u"Caf\u00E9 \u20AC 5");
  TaskMemFree(wide);
}

TEST(TextConversionTest, UnicodeToAnsiFillsATerminatedTaskBuffer) {
  char* narrow = nullptr;
  // Seven units go in and seven bytes come out: the quotes become 0x91 and 0x92, and U+00FC
  // becomes 0xFC.
  ASSERT_EQ(UnicodeToAnsi(u"\u2018x\u2019 \u00FC\U0001F600", &narrow), S_OK);
  ASSERT_NE(narrow, nullptr);
  // The emoji is a surrogate pair: one '?' per unit.
  EXPECT_EQ(std::string(narrow), "\x91x\x92 \xFC??");
  TaskMemFree(narrow);
}

TEST(TextConversionTest, EmptyTextsGiveEmptyBuffers) {
  char16_t* wide = nullptr;
  ASSERT_EQ(AnsiToUnicode("", &wide), S_OK);
  ASSERT_NE(wide, nullptr);
  EXPECT_EQ(wide[0], 0);
  TaskMemFree(wide);
  char* narrow = nullptr;
  ASSERT_EQ(UnicodeToAnsi(u"", &narrow), S_OK);
  ASSERT_NE(narrow, nullptr);
  EXPECT_EQ(narrow[0], 0);
  TaskMemFree(narrow);
}

TEST(TextConversionTest, NullTextsGiveNullAndSuccess) {
  // Starts from a non-null value, so the null seen below can come only from the call's own write.
  char16_t* wide = reinterpret_cast<char16_t*>(1);
  EXPECT_EQ(AnsiToUnicode(nullptr, &wide), S_OK);
  EXPECT_EQ(wide, nullptr);
  char* narrow = reinterpret_cast<char*>(1);
  EXPECT_EQ(UnicodeToAnsi(nullptr, &narrow), S_OK);
  EXPECT_EQ(narrow, nullptr);
}

TEST(TextConversionTest, ValueFormsMatchTheBufferForms) {
  EXPECT_EQ(AnsiToUnicodeString("\x9F\xA9"), u"\u0178\u00A9");
  EXPECT_EQ(AnsiToUnicodeString(nullptr), u"");
  EXPECT_EQ(UnicodeToAnsiString(u"\u0178\u00A9\u0101"), "\x9F\xA9?");
}

TEST(TextConversionTest, OutOfMemoryCodeIsTheSystemOne) {
  EXPECT_EQ(static_cast<uint32_t>(E_OUTOFMEMORY), 0x8007000Eu);
}

}  // namespace
