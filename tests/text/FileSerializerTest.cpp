/*
 * Moves values through FileSerializer in both directions over memory files and compares the exact
 * bytes, the values read back and the error state. A table of KindCase rows drives three
 * parameterized tests: a round trip, a read that is one byte short and a write into a file one
 * byte too small. The separate tests below take the edges that the table does not reach, such as
 * odd lengths, bools other than 0 and 1, and a null file. Two error rules run through it: plain
 * transfers clear ok, while counting ones add the missing bytes to shortfall, except for strings,
 * which clear ok in both families.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/io/FileSerializer.h"
#include "engine/base/EngineAlloc.h"
#include "tests/text/TextFiles.h"

namespace {

using Bytes = std::vector<uint8_t>;

std::string Text(const String& s) { return s.IsEmpty() ? std::string() : s.CStr(); }

std::string AsString(const Bytes& b) { return std::string(b.begin(), b.end()); }

// Runs a transfer in writing mode and returns just the bytes up to the file's position, so the
// unused rest of the block stays out of the comparison. The transfer has to fit in 256 bytes. The
// result is a copy because the file dies with this function.
Bytes Written(const std::function<void(FileSerializer&)>& transfer, bool* succeeded) {
  MemoryFile file;
  EXPECT_TRUE(file.Allocate(256));
  FileSerializer s(&file, true);
  transfer(s);
  *succeeded = s.Succeeded();
  const auto* start = static_cast<const uint8_t*>(file.GetBuffer());
  return Bytes(start, start + file.Tell());
}

// One kind of transfer: what it writes for a known value, and whether reading
// those bytes back gives the value again.
struct KindCase {
  // Also used as the gtest name, and searched for "String" to pick the error rule, so a string row
  // must keep that word in its name.
  const char* name;
  // True for the Count methods, whose short reads go to shortfall instead of clearing ok.
  bool counting;
  std::function<void(FileSerializer&)> write;
  Bytes bytes;
  // Reads into fresh variables; true when they hold the written value.
  std::function<bool(FileSerializer&)> read;
};

void PrintTo(const KindCase& c, std::ostream* os) { *os << c.name; }

class SerializerKinds : public ::testing::TestWithParam<KindCase> {};

// The expected bytes serve twice: as the result of writing and as the input of reading. Because
// the input is not taken from the writer, an error made the same way in both directions cannot
// cancel out. The final position check shows that reading used up exactly those bytes.
TEST_P(SerializerKinds, WriteTheFixedBytesAndReadThemBack) {
  const KindCase& c = GetParam();
  bool written = false;
  EXPECT_EQ(Written(c.write, &written), c.bytes);
  EXPECT_TRUE(written);
  auto file = MemoryFileOf(AsString(c.bytes));
  FileSerializer s(file.get(), false);
  EXPECT_TRUE(c.read(s));
  EXPECT_TRUE(s.Succeeded());
  EXPECT_EQ(file->Tell(), static_cast<int32_t>(c.bytes.size()));
}

// Cuts the last byte off. Int32 then finds 3 of its 4 bytes and clears ok; CountInt32 leaves ok
// set and records a shortfall of 1. Succeeded() is false either way, so it covers both fields.
TEST_P(SerializerKinds, ShortReadIsReportedByTheFamilysRule) {
  const KindCase& c = GetParam();
  auto file = MemoryFileOf(AsString(c.bytes).substr(0, c.bytes.size() - 1));
  FileSerializer s(file.get(), false);
  c.read(s);
  EXPECT_FALSE(s.Succeeded());
  // A string's length is checked against the bytes left, so a cut string is refused as a whole and
  // has no shortfall, even in the counting family.
  bool isString = std::string(c.name).find("String") != std::string::npos;
  if (c.counting && !isString) {
    EXPECT_TRUE(s.ok);
    EXPECT_EQ(s.shortfall, 1);
  } else {
    EXPECT_FALSE(s.ok);
    EXPECT_EQ(s.shortfall, 0);
  }
}

// The file is one byte smaller than the value needs. For the one-byte kinds this means a file of
// size 0, which Allocate has to accept.
TEST_P(SerializerKinds, FullFileOnWriteIsReported) {
  const KindCase& c = GetParam();
  MemoryFile file;
  ASSERT_TRUE(file.Allocate(static_cast<int32_t>(c.bytes.size()) - 1));
  FileSerializer s(&file, true);
  c.write(s);
  EXPECT_FALSE(s.Succeeded());
}

std::string KindName(const ::testing::TestParamInfo<KindCase>& info) { return info.param.name; }

// -2 is 0xFFFFFFFE, stored low byte first as FE FF FF FF. Reading starts from 0, so a transfer
// that leaves the variable alone fails.
KindCase Int32Case(bool counting) {
  return {counting ? "CountInt32" : "Int32", counting,
          [counting](FileSerializer& s) {
            int32_t v = -2;
            counting ? s.CountInt32(&v) : s.Int32(&v);
          },
          {0xFE, 0xFF, 0xFF, 0xFF},
          [counting](FileSerializer& s) {
            int32_t v = 0;
            counting ? s.CountInt32(&v) : s.Int32(&v);
            return v == -2;
          }};
}

// Builds a case for transfers of n raw bytes. The pattern 0x11, 0x22, 0x33 and so on gives each
// position its own value, so swapped or skipped bytes show up; it stays distinct and nonzero up to
// n = 15, where it reaches 0xFF.
KindCase RawCase(const char* name, bool counting, int n,
                 std::function<void(FileSerializer&, uint8_t*)> transfer) {
  Bytes bytes;
  for (int i = 0; i < n; ++i) bytes.push_back(static_cast<uint8_t>(0x11 * (i + 1)));
  return {name, counting,
          [bytes, transfer](FileSerializer& s) {
            // The captured bytes are const inside the lambda, while the transfer wants a pointer
            // it may write through.
            Bytes copy = bytes;
            transfer(s, copy.data());
          },
          bytes,
          [bytes, transfer](FileSerializer& s) {
            Bytes got(bytes.size(), 0);
            transfer(s, got.data());
            return got == bytes;
          }};
}

// A string is a four-byte length followed by its characters. The length counts characters, not
// bytes: "ab" has length 2 in both forms, though the wide form takes four bytes after it.
KindCase StringCase(const char* name, bool counting, bool wide) {
  auto transfer = [counting, wide](FileSerializer& s, String* t) {
    if (wide) {
      counting ? s.CountString16(t) : s.String16(t);
    } else {
      counting ? s.CountString8(t) : s.String8(t);
    }
  };
  Bytes bytes = wide ? Bytes{2, 0, 0, 0, 'a', 0, 'b', 0} : Bytes{2, 0, 0, 0, 'a', 'b'};
  return {name, counting,
          [transfer](FileSerializer& s) {
            String t("ab");
            transfer(s, &t);
          },
          bytes,
          [transfer](FileSerializer& s) {
            // Old content makes sure that reading replaces the text and does not append to it.
            String t("old");
            transfer(s, &t);
            return Text(t) == "ab";
          }};
}

// In the hand-written rows the bool variables start as false before reading, so only a real read
// can turn them true. The points use -1 to show that the sign survives as four FF bytes.
INSTANTIATE_TEST_SUITE_P(
    Table, SerializerKinds,
    ::testing::Values(
        Int32Case(false), Int32Case(true),
        RawCase("Bytes4", false, 4, [](FileSerializer& s, uint8_t* p) { s.Bytes4(p); }),
        RawCase("CountBytes4", true, 4, [](FileSerializer& s, uint8_t* p) { s.CountBytes4(p); }),
        RawCase("Bytes2", false, 2, [](FileSerializer& s, uint8_t* p) { s.Bytes2(p); }),
        RawCase("CountBytes2", true, 2, [](FileSerializer& s, uint8_t* p) { s.CountBytes2(p); }),
        RawCase("Byte", false, 1, [](FileSerializer& s, uint8_t* p) { s.Byte(p); }),
        RawCase("CountByte", true, 1, [](FileSerializer& s, uint8_t* p) { s.CountByte(p); }),
        RawCase("CountBytes8", true, 8, [](FileSerializer& s, uint8_t* p) { s.CountBytes8(p); }),
        RawCase("CountBytes", true, 5, [](FileSerializer& s, uint8_t* p) { s.CountBytes(p, 5); }),
        KindCase{"BoolInt32", false,
                 [](FileSerializer& s) {
                   bool b = true;
                   s.BoolInt32(&b);
                 },
                 {1, 0, 0, 0},
                 [](FileSerializer& s) {
                   bool b = false;
                   s.BoolInt32(&b);
                   return b;
                 }},
        KindCase{"CountBoolByte", true,
                 [](FileSerializer& s) {
                   bool b = true;
                   s.CountBoolByte(&b);
                 },
                 {1},
                 [](FileSerializer& s) {
                   bool b = false;
                   s.CountBoolByte(&b);
                   return b;
                 }},
        KindCase{"Point", false,
                 [](FileSerializer& s) {
                   PointXY p{3, -1};
                   s.Point(&p);
                 },
                 {3, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF},
                 [](FileSerializer& s) {
                   PointXY p;
                   s.Point(&p);
                   return p.x == 3 && p.y == -1;
                 }},
        KindCase{"CountPoint", true,
                 [](FileSerializer& s) {
                   PointXY p{3, -1};
                   s.CountPoint(&p);
                 },
                 {3, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF},
                 [](FileSerializer& s) {
                   PointXY p;
                   s.CountPoint(&p);
                   return p.x == 3 && p.y == -1;
                 }},
        KindCase{"Rectangle", false,
                 [](FileSerializer& s) {
                   Rect r{1, 2, 3, 4};
                   s.Rectangle(&r);
                 },
                 {1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0, 4, 0, 0, 0},
                 [](FileSerializer& s) {
                   Rect r;
                   s.Rectangle(&r);
                   return r.x == 1 && r.y == 2 && r.w == 3 && r.h == 4;
                 }},
        KindCase{"CountRectangle", true,
                 [](FileSerializer& s) {
                   Rect r{1, 2, 3, 4};
                   s.CountRectangle(&r);
                 },
                 {1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0, 4, 0, 0, 0},
                 [](FileSerializer& s) {
                   Rect r;
                   s.CountRectangle(&r);
                   return r.x == 1 && r.y == 2 && r.w == 3 && r.h == 4;
                 }},
        StringCase("String8", false, false), StringCase("CountString8", true, false),
        StringCase("String16", false, true), StringCase("CountString16", true, true)),
    KindName);

// Four bytes are wanted and two are there: the plain form clears ok, the counting form reports 4 -
// 2 = 2 missing.
TEST(FileSerializer, Int32WithTwoBytesLeft) {
  auto checking = MemoryFileOf("xy");
  FileSerializer a(checking.get(), false);
  int32_t v = 0;
  a.Int32(&v);
  EXPECT_FALSE(a.ok);
  auto counting = MemoryFileOf("xy");
  FileSerializer b(counting.get(), false);
  b.CountInt32(&v);
  EXPECT_TRUE(b.ok);
  EXPECT_EQ(b.shortfall, 2);
}

// The two bools differ on values other than 0 and 1: the four-byte form reads -1 as false, the
// one-byte form reads 255 as true. Before each read b holds the opposite of the expected answer.
TEST(FileSerializer, BoolsReadBackByTheirOwnRule) {
  auto minusOne = MemoryFileOf(std::string("\xFF\xFF\xFF\xFF", 4));
  FileSerializer a(minusOne.get(), false);
  bool b = true;
  a.BoolInt32(&b);
  EXPECT_FALSE(b);
  auto byte255 = MemoryFileOf("\xFF");
  FileSerializer c(byte255.get(), false);
  b = false;
  c.CountBoolByte(&b);
  EXPECT_TRUE(b);
}

// Two lengths of zero make eight zero bytes, with no characters or terminator after them. Reading
// them back must clear texts that were not empty before.
TEST(FileSerializer, EmptyStringWritesOnlyItsLength) {
  bool ok = false;
  Bytes bytes = Written([](FileSerializer& s) {
    String empty;
    s.String8(&empty);
    s.String16(&empty);
  }, &ok);
  EXPECT_TRUE(ok);
  EXPECT_EQ(bytes, (Bytes{0, 0, 0, 0, 0, 0, 0, 0}));
  auto file = MemoryFileOf(AsString(bytes));
  FileSerializer s(file.get(), false);
  String a("x"), b("y");
  s.String8(&a);
  s.String16(&b);
  EXPECT_TRUE(s.Succeeded());
  EXPECT_TRUE(a.IsEmpty());
  EXPECT_TRUE(b.IsEmpty());
}

TEST(FileSerializer, NegativeLengthReadsAsEmpty) {
  // F0 FF FF FF, low byte first, is -16. Unlike a length that is too large, it counts as success
  // and clears the text.
  auto file = MemoryFileOf(std::string("\xF0\xFF\xFF\xFF", 4));
  FileSerializer s(file.get(), false);
  String t("old");
  s.CountString8(&t);
  EXPECT_TRUE(s.Succeeded());
  EXPECT_TRUE(t.IsEmpty());
}

// A length larger than the bytes left is damage: nothing is allocated for it
// and the caller's text stays.
TEST(FileSerializer, StringLengthIsCappedByTheBytesLeft) {
  struct Case {
    std::string bytes;
    bool wide;
  };
  // The first length is INT32_MAX. The last one, 0x40000000 wide characters, would double to
  // 0x80000000 bytes, which no longer fits an int32_t, so the check has to hold without that
  // product wrapping.
  const Case cases[] = {
      {std::string("\xFF\xFF\xFF\x7F", 4) + "abc", false},
      {std::string("\x04\x00\x00\x00", 4) + "abc", false},
      {std::string("\x02\x00\x00\x00", 4) + "a\0b", true},
      {std::string("\x00\x00\x00\x40", 4) + "a\0", true},
  };
  for (const Case& c : cases) {
    long before = EngineAllocOutstanding();
    {
      auto file = MemoryFileOf(c.bytes);
      String t("keep");
      // Taken once the file and the text exist, so their own blocks are not blamed on the
      // transfer.
      long held = EngineAllocOutstanding();
      FileSerializer s(file.get(), false);
      // Armed to fail the next allocation: a probe that still fails afterwards
      // shows the transfer allocated nothing.
      FailEngineAllocNumber(1);
      c.wide ? s.String16(&t) : s.String8(&t);
      void* probe = EngineAlloc(1);
      // Disarmed before the checks, so that a later allocation is not made to fail by this test.
      FailEngineAllocNumber(0);
      EXPECT_EQ(probe, nullptr);
      EngineFree(probe);
      EXPECT_FALSE(s.ok);
      EXPECT_EQ(Text(t), "keep");
      EXPECT_EQ(EngineAllocOutstanding(), held);
    }
    EXPECT_EQ(EngineAllocOutstanding(), before);
  }
}

// With a null file, reading and writing both fail without touching a file. The counting string
// clears ok here as well.
TEST(FileSerializer, WithoutAFileEveryTransferFails) {
  FileSerializer checking(nullptr, false);
  int32_t v = 0;
  checking.Int32(&v);
  EXPECT_FALSE(checking.ok);
  FileSerializer counting(nullptr, true);
  uint8_t bytes[8] = {};
  EXPECT_EQ(counting.CountBytes8(bytes), 0);
  EXPECT_FALSE(counting.Succeeded());
  String t("x");
  FileSerializer strings(nullptr, true);
  strings.CountString8(&t);
  EXPECT_FALSE(strings.ok);
}

// Three of eight bytes arrive: the answer is 3, the shortfall is 5, and the bytes that did arrive
// are kept in the buffer.
TEST(FileSerializer, CountingBytesAnswersTheCountMoved) {
  auto file = MemoryFileOf("abc");
  FileSerializer s(file.get(), false);
  uint8_t bytes[8] = {};
  EXPECT_EQ(s.CountBytes8(bytes), 3);
  EXPECT_EQ(s.shortfall, 5);
  EXPECT_EQ(std::memcmp(bytes, "abc", 3), 0);
}

}  // namespace
