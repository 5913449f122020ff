/*
 * Checks the engine's string value and its stream format. The rule behind most cases is that an
 * empty text is held as a null pointer, not as a buffer with just a zero byte, whether it comes
 * from a constructor, an assignment, Format, Adopt or ReadFrom. In a stream, a text is a two-byte
 * count, low byte first, and then its characters without a terminator. The stream tests use a file
 * in memory that can cut writes short, and a failed read must keep the old text.
 */
#include "engine/base/String.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/io/File.h"
#include "engine/base/EngineAlloc.h"

namespace {

// A file over a byte vector that accepts only writeLimit bytes in all, so
// short writes and short reads can be staged.
class ScriptedFile : public File {
 public:
  bool Open(AppServices*, const String&, FileOpenFlags) override { return true; }
  bool IsOpen() override { return true; }
  void Close() override {}
  int32_t GetSize() override { return static_cast<int32_t>(bytes.size()); }
  // Takes the offset as counted from the start, whatever the origin says.
  bool Seek(int32_t offset, SeekOrigin) override {
    cursor = static_cast<size_t>(offset);
    return true;
  }
  int32_t Read(void* destination, int32_t n) override {
    // The inner min keeps the subtraction from wrapping when the cursor has been set past the end;
    // the read then gives 0 bytes.
    size_t got = std::min(static_cast<size_t>(n), bytes.size() - std::min(cursor, bytes.size()));
    // An empty vector may have a null data pointer, which memcpy must not be given even for 0
    // bytes.
    if (got) std::memcpy(destination, bytes.data() + cursor, got);
    cursor += got;
    return static_cast<int32_t>(got);
  }
  int32_t Write(const void* source, int32_t n) override {
    // Compared first because the sizes are unsigned and a difference below zero would turn huge.
    // With a limit of 4 and 2 bytes held, a write of 5 stores 2 and answers 2.
    size_t room = writeLimit > bytes.size() ? writeLimit - bytes.size() : 0;
    size_t put = std::min(static_cast<size_t>(n), room);
    const auto* from = static_cast<const uint8_t*>(source);
    bytes.insert(bytes.end(), from, from + put);
    return static_cast<int32_t>(put);
  }
  void DeleteFile(const String&) override {}

  std::vector<uint8_t> bytes;
  // Moved by reads and seeks only. Writes append at the end, so what was just written can be read
  // back without a seek.
  size_t cursor = 0;
  size_t writeLimit = SIZE_MAX;
};

std::string TextOf(const String& s) { return s.CStr() ? s.CStr() : "<null>"; }

TEST(StringTest, EmptyTextsHoldNoBuffer) {
  EXPECT_EQ(String().CStr(), nullptr);
  EXPECT_EQ(String(static_cast<const char*>(nullptr)).CStr(), nullptr);
  EXPECT_EQ(String("").CStr(), nullptr);
  EXPECT_EQ(String(String()).CStr(), nullptr);
  EXPECT_EQ(String().Length(), 0);
  String copy("abc");
  String original(copy);
  // A copy has a buffer of its own, so the two pointers must differ.
  EXPECT_NE(original.CStr(), copy.CStr());
  EXPECT_STREQ(original.CStr(), "abc");
  String one = String::FromChar('z');
  EXPECT_STREQ(one.CStr(), "z");
  EXPECT_EQ(one.Length(), 1);
}

TEST(StringTest, ConcatOfEmptySidesCopiesTheOther) {
  struct Case {
    const char* a;
    const char* b;
    const char* result;  // null for the empty value
  };
  const Case cases[] = {
      {"", "", nullptr}, {"", "b", "b"}, {"a", "", "a"}, {"ab", "cde", "abcde"},
  };
  for (const Case& c : cases) {
    String joined = String::Concat(String(c.a), String(c.b));
    if (c.result) {
      EXPECT_STREQ(joined.CStr(), c.result) << c.a << "+" << c.b;
    } else {
      EXPECT_EQ(joined.CStr(), nullptr) << c.a << "+" << c.b;
    }
  }
}

// Equality and matching part ways on the empty value: it equals both "" and null but matches
// neither. Each row goes through all the overloads, including the one with the plain text first.
TEST(StringTest, EqualityAndMatching) {
  struct Case {
    const char* a;
    const char* b;
    bool equals;   // String::Equals of the two as Strings
    bool matches;  // String::MatchesText(String(a), b)
  };
  const Case cases[] = {
      {"", "", true, false},       // the empty value matches no text
      {"", nullptr, true, false},  //
      {"abc", nullptr, false, false},
      {"abc", "abc", true, true},  //
      {"abc", "ab", false, false},
      {"ab", "abc", false, false},  //
      {"abc", "abd", false, false},
      {"Abc", "abc", false, false},
  };
  for (const Case& c : cases) {
    String a(c.a);
    EXPECT_EQ(String::Equals(a, String(c.b)), c.equals) << c.a;
    EXPECT_EQ(String::EqualsText(a, c.b), c.equals) << c.a;
    EXPECT_EQ(String::EqualsText(c.b, a), c.equals) << c.a;
    EXPECT_EQ(String::MatchesText(a, c.b), c.matches) << c.a;
  }
}

TEST(StringTest, AssignmentsFromTheirOwnText) {
  String s("hello");
  s.Assign(s);
  EXPECT_STREQ(s.CStr(), "hello");
  s.AssignText(s.CStr());
  EXPECT_STREQ(s.CStr(), "hello");
  // The source lies inside the buffer being replaced, so the new text must be copied before the
  // old buffer is released.
  s.AssignText(s.CStr() + 2);  // a tail of the own buffer
  EXPECT_STREQ(s.CStr(), "llo");
  s.AssignText("");
  EXPECT_EQ(s.CStr(), nullptr);
  s.AssignText("x");
  s.AssignText(nullptr);
  EXPECT_EQ(s.CStr(), nullptr);
}

TEST(StringTest, FormatFitsAnyLength) {
  String s;
  std::string big(5000, 'w');
  s.Format("<%s|%d>", big.c_str(), -12);
  EXPECT_EQ(TextOf(s), "<" + big + "|-12>");
  // 5000 letters, three characters for -12 and the three marks around them.
  EXPECT_EQ(s.Length(), 5006);
  // The arguments may be the own text.
  s.Format("%s%s", "ab", "c");
  // The argument points into the buffer that Format replaces, so the result must be complete
  // before that buffer goes.
  s.Format("[%s]", s.CStr());
  EXPECT_STREQ(s.CStr(), "[abc]");
}

TEST(StringTest, FormatToNothingLeavesTheValueEmpty) {
  String s("old");
  s.Format("%s", "");
  EXPECT_EQ(s.CStr(), nullptr);
  s.AssignText("old");
  s.Format("%c", 0);  // the text ends at its zero byte
  EXPECT_EQ(s.CStr(), nullptr);
  // Two characters are formatted, but the length follows the text up to the zero byte and not the
  // formatted count.
  s.Format("%c%c", 'a', 0);
  EXPECT_STREQ(s.CStr(), "a");
  EXPECT_EQ(s.Length(), 1);
}

TEST(StringTest, AdoptTakesTheBufferAndKeepsEmptyNull) {
  String s("old");
  auto* buffer = static_cast<char*>(EngineAlloc(4));
  ASSERT_NE(buffer, nullptr);
  // The fourth byte is the terminator, which an adopted buffer must already contain.
  std::memcpy(buffer, "new", 4);
  s.Adopt(buffer);
  // The same pointer shows that the buffer was taken over and not copied; from here on it belongs
  // to the string, and the test does not free it.
  EXPECT_EQ(s.CStr(), buffer);
  auto* empty = static_cast<char*>(EngineAlloc(1));
  ASSERT_NE(empty, nullptr);
  empty[0] = 0;
  s.Adopt(empty);
  EXPECT_EQ(s.CStr(), nullptr);
  EXPECT_TRUE(String::Equals(s, String()));
}

TEST(StringStreamTest, RoundTripsWithALittleEndianCount) {
  // Covers no text, one character, a count that needs both bytes (300 is stored as 0x2C, 0x01) and
  // the largest count that fits.
  for (size_t length : {size_t{0}, size_t{1}, size_t{300}, size_t{65535}}) {
    std::string text(length, 'q');
    // Cycling letters would show up a shifted or repeated piece, which a run of equal ones would
    // hide.
    for (size_t i = 0; i < length; ++i) text[i] = static_cast<char>('a' + i % 26);
    ScriptedFile file;
    ASSERT_TRUE(String(text.c_str()).WriteTo(file)) << length;
    ASSERT_EQ(file.bytes.size(), 2 + length);
    EXPECT_EQ(file.bytes[0], length & 0xFF);
    EXPECT_EQ(file.bytes[1], length >> 8);
    EXPECT_EQ(std::string(file.bytes.begin() + 2, file.bytes.end()), text);
    // Starts with a text so that reading a count of 0 is seen to empty it.
    String back("previous");
    ASSERT_TRUE(back.ReadFrom(file)) << length;
    EXPECT_EQ(back.Length(), static_cast<int>(length));
    if (length == 0) {
      EXPECT_EQ(back.CStr(), nullptr);
    } else {
      EXPECT_EQ(TextOf(back), text);
    }
  }
}

TEST(StringStreamTest, TextsTooLongForTheCountAreRefused) {
  // One more than two bytes can count; cut to 16 bits the count would be 0. The refusal must come
  // before anything is written.
  std::string text(65536, 'x');
  ScriptedFile file;
  EXPECT_FALSE(String(text.c_str()).WriteTo(file));
  EXPECT_TRUE(file.bytes.empty());
}

TEST(StringStreamTest, ShortWritesAnswerFalse) {
  // "hello" needs 2 + 5 = 7 bytes. Limits 0 and 1 cut the count, 2 and 4 cut the text, and the
  // exact 7 below succeeds.
  for (size_t limit : {size_t{0}, size_t{1}, size_t{2}, size_t{4}}) {
    ScriptedFile file;
    file.writeLimit = limit;
    EXPECT_FALSE(String("hello").WriteTo(file)) << "limit " << limit;
  }
  ScriptedFile exact;
  exact.writeLimit = 7;
  EXPECT_TRUE(String("hello").WriteTo(exact));
  ScriptedFile countOnly;
  // An empty text writes its count and nothing else, so two bytes are enough.
  countOnly.writeLimit = 2;
  EXPECT_TRUE(String().WriteTo(countOnly));
}

TEST(StringStreamTest, ShortReadsAnswerFalseAndKeepTheText) {
  const std::vector<std::vector<uint8_t>> streams = {
      {},                     // no count at all
      {5},                    // half a count
      {5, 0, 'a', 'b', 'c'},  // fewer bytes than counted
      {0xFF, 0xFF, 'a'},      // a count of 65535 over one byte
  };
  for (size_t i = 0; i < streams.size(); ++i) {
    ScriptedFile file;
    file.bytes = streams[i];
    // The old text may be replaced only once all the counted bytes have arrived.
    String s("kept");
    EXPECT_FALSE(s.ReadFrom(file)) << "stream " << i;
    EXPECT_STREQ(s.CStr(), "kept") << "stream " << i;
  }
}

}  // namespace
