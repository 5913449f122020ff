/*
 * Checks MemoryFile on small buffers, comparing return values, cursor and bytes without needing a
 * disk. The end of the buffer means different things to the two directions: a read takes what is
 * left and returns that count, while a write that does not fit fails whole. Seeks stay between 0
 * and the size, and writing does not change that size. The tables build a new file for each row,
 * so no row depends on the one before.
 */
#include "engine/io/MemoryFile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "tests/io/ArchiveFixtures.h"

namespace {

const std::vector<uint8_t> kTen = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};

struct SeekCase {
  int32_t start;
  int32_t offset;
  SeekOrigin origin;
  bool ok;
  int32_t tell;  // where the cursor is afterwards
};

// Unlike on a disk file, an offset from the end counts back: 10 - 4 = 6, while -4 would give 14
// and is refused. The INT32_MAX and INT32_MIN rows need a range check that does not overflow,
// since neither 10 + INT32_MAX nor 0 - INT32_MIN fits in 32 bits.
TEST(MemoryFile, SeekTable) {
  const SeekCase cases[] = {
      {3, 0, kSeekBegin, true, 0},
      {3, 10, kSeekBegin, true, 10},
      {3, 11, kSeekBegin, false, 3},   // past the end: refused, cursor stays
      {3, -1, kSeekBegin, false, 3},   // before the start: refused
      {3, 4, kSeekCurrent, true, 7},
      {3, -3, kSeekCurrent, true, 0},
      {3, -4, kSeekCurrent, false, 3},
      {3, 8, kSeekCurrent, false, 3},
      {3, 0, kSeekEnd, true, 10},      // offset 0 is the end
      {3, 4, kSeekEnd, true, 6},       // a positive offset counts back
      {3, 10, kSeekEnd, true, 0},
      {3, -4, kSeekEnd, false, 3},     // past the end: refused
      {3, 11, kSeekEnd, false, 3},
      {3, 5, 0, true, 3},              // no origin bit: stays
      {3, 5, kSeekBegin | kSeekEnd, true, 5},  // the first bit set decides
      {3, 1, kSeekCurrent | kSeekEnd, true, 4},
      {0, INT32_MAX, kSeekCurrent, false, 0},
      {10, INT32_MAX, kSeekCurrent, false, 10},
      {0, INT32_MIN, kSeekEnd, false, 0},
  };
  for (const SeekCase& c : cases) {
    std::unique_ptr<MemoryFile> file(NewMemoryFileWith(kTen));
    ASSERT_TRUE(file->Seek(c.start, kSeekBegin));
    EXPECT_EQ(file->Seek(c.offset, c.origin), c.ok)
        << c.start << " " << c.offset << " origin " << c.origin;
    EXPECT_EQ(file->Tell(), c.tell) << c.start << " " << c.offset << " origin " << c.origin;
  }
}

struct ReadCase {
  int32_t start;
  int32_t n;
  int32_t got;
};

TEST(MemoryFile, ReadTable) {
  const ReadCase cases[] = {
      {0, 10, 10}, {6, 10, 4}, {10, 1, 0}, {10, 0, 0}, {5, 0, 0}, {0, -1, -1}, {9, INT32_MAX, 1},
  };
  for (const ReadCase& c : cases) {
    std::unique_ptr<MemoryFile> file(NewMemoryFileWith(kTen));
    ASSERT_TRUE(file->Seek(c.start, kSeekBegin));
    // The 0xEE filling shows where copying stopped: out[moved] must still hold it. The row asking
    // for INT32_MAX bytes has one left, and a read that was not cut to that would run over these
    // 16 bytes.
    std::vector<uint8_t> out(16, 0xEE);
    ASSERT_EQ(file->Read(out.data(), c.n), c.got) << c.start << " " << c.n;
    const int32_t moved = c.got > 0 ? c.got : 0;
    EXPECT_EQ(file->Tell(), c.start + moved);
    for (int32_t i = 0; i < moved; ++i) EXPECT_EQ(out[i], kTen[c.start + i]);
    EXPECT_EQ(out[moved], 0xEE);
  }
}

TEST(MemoryFile, TypedReadsTakeWhatIsLeft) {
  std::unique_ptr<MemoryFile> file(NewMemoryFileWith({0x78, 0x56, 0x34, 0x12, 0xCD, 0xAB, 0x7F}));
  int32_t i32 = 0;
  ASSERT_EQ(file->ReadInt32(&i32), 4);
  EXPECT_EQ(i32, 0x12345678);
  int16_t i16 = 0;
  ASSERT_EQ(file->ReadInt16(&i16), 2);
  EXPECT_EQ(i16, static_cast<int16_t>(0xABCD));
  // One byte left: a 4-byte read copies one and says so.
  uint32_t u32 = 0xFFFFFF00u;
  ASSERT_EQ(file->ReadUInt32(&u32), 1);
  EXPECT_EQ(u32, 0xFFFFFF7Fu);
  uint8_t byte = 0;
  EXPECT_EQ(file->ReadByte(&byte), 0);

  std::unique_ptr<MemoryFile> two(NewMemoryFileWith({0x11, 0x22}));
  // Starts at 0 because the two missing bytes are left as they were; 11 22 then reads as 0x2211.
  int32_t partial = 0;
  EXPECT_EQ(two->ReadInt32(&partial), 2);
  EXPECT_EQ(partial, 0x2211);
}

// Seven bytes hold the int, the short and one more byte. Once the buffer is full, a write of 0
// bytes still succeeds and returns 0.
TEST(MemoryFile, WritesNeverGrowTheBuffer) {
  MemoryFile file;
  ASSERT_TRUE(file.Allocate(7));
  EXPECT_EQ(file.GetSize(), 7);
  EXPECT_EQ(file.WriteInt32(0x04030201), 4);
  EXPECT_EQ(file.WriteInt16(0x70605), 2);  // only the low two bytes
  // Two bytes needed, one left: nothing is written and the cursor stays.
  EXPECT_EQ(file.WriteInt16(0x0908), -1);
  EXPECT_EQ(file.Tell(), 6);
  EXPECT_EQ(file.Write("xy", -1), -1);
  EXPECT_EQ(file.Tell(), 6);
  EXPECT_EQ(file.WriteByte(0x1FF), 1);
  EXPECT_EQ(file.WriteByte(0), -1);
  EXPECT_EQ(file.Write("", 0), 0);
  const uint8_t expected[] = {1, 2, 3, 4, 5, 6, 0xFF};
  EXPECT_EQ(std::memcmp(file.GetBuffer(), expected, sizeof expected), 0);
  EXPECT_EQ(file.GetSize(), 7);
}

// From 1 there are 3 bytes left for 4. The 0x55 filling shows that not even the part that fits is
// copied.
TEST(MemoryFile, WriteThatDoesNotFitChangesNothing) {
  MemoryFile file;
  ASSERT_TRUE(file.Allocate(4));
  std::memset(file.GetBuffer(), 0x55, 4);
  ASSERT_TRUE(file.Seek(1, kSeekBegin));
  EXPECT_EQ(file.Write("abcd", 4), -1);
  EXPECT_EQ(file.WriteUInt32(1), -1);
  EXPECT_EQ(file.Tell(), 1);
  const uint8_t untouched[] = {0x55, 0x55, 0x55, 0x55};
  EXPECT_EQ(std::memcmp(file.GetBuffer(), untouched, 4), 0);
}

// A read gives 0 here, where a closed DiskFile gives -1. Position 0 is also the end, so a seek
// there works while 1 is refused.
TEST(MemoryFile, AnEmptyFileAnswersAsEmpty) {
  MemoryFile file;
  uint8_t byte = 0;
  EXPECT_FALSE(file.IsOpen());
  EXPECT_EQ(file.GetSize(), 0);
  EXPECT_EQ(file.Tell(), 0);
  EXPECT_EQ(file.Read(&byte, 1), 0);
  EXPECT_EQ(file.Write(&byte, 1), -1);
  EXPECT_TRUE(file.Seek(0, kSeekEnd));
  EXPECT_FALSE(file.Seek(1, kSeekBegin));
  EXPECT_TRUE(file.IsMemoryFile());
  EXPECT_TRUE(file.VerifyChecksum(0x1234));
}

// The block itself is used, not a copy, as the equal pointers show. DetachBuffer hands it back and
// empties the file, so the test frees it with EngineFree to match EngineAlloc.
TEST(MemoryFile, BlocksChangeHands) {
  MemoryFile file;
  auto* block = static_cast<uint8_t*>(EngineAlloc(3));
  block[0] = 'a';
  ASSERT_TRUE(file.AdoptBuffer(block, 3));
  EXPECT_TRUE(file.IsOpen());
  EXPECT_EQ(file.GetSize(), 3);
  EXPECT_EQ(file.GetBuffer(), block);
  ASSERT_TRUE(file.Seek(2, kSeekBegin));
  void* detached = file.DetachBuffer();
  EXPECT_EQ(detached, block);
  EXPECT_FALSE(file.IsOpen());
  EXPECT_EQ(file.GetSize(), 0);
  EXPECT_EQ(file.Tell(), 0);
  EngineFree(detached);

  ASSERT_TRUE(file.Allocate(5));
  file.Close();
  EXPECT_FALSE(file.IsOpen());
  EXPECT_FALSE(file.Allocate(-1));
  EXPECT_FALSE(file.IsOpen());
}

TEST(MemoryFile, SaveWithNothingWrittenFails) {
  // Needs no file system: it fails before anything is opened.
  MemoryFile file;
  EXPECT_FALSE(file.SaveToDisk(nullptr, "\\nowhere\\x.dat"));
  // Allocating does not move the cursor, so there is still nothing to save.
  ASSERT_TRUE(file.Allocate(15000));
  EXPECT_FALSE(file.SaveToDisk(nullptr, "\\nowhere\\x.dat"));
}

// Two bytes are written besides the text, so 300 characters use 302 of the 400. A length of 300 is
// also more than a single byte can count.
TEST(MemoryFile, StringsRoundTrip) {
  for (int length : {0, 1, 300}) {
    MemoryFile file;
    ASSERT_TRUE(file.Allocate(400));
    String text(std::string(static_cast<size_t>(length), 'q').c_str());
    ASSERT_TRUE(text.WriteTo(file));
    EXPECT_EQ(file.Tell(), 2 + length);
    ASSERT_TRUE(file.Seek(0, kSeekBegin));
    String back("old");
    ASSERT_TRUE(back.ReadFrom(file));
    EXPECT_TRUE(String::Equals(back, text)) << length;
  }
}

}  // namespace
