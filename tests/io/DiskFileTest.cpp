/*
 * Drives a DiskFile over a host whose file calls can be made to fail on demand, then checks the
 * answers, the cursor, the message boxes and the host clock. The tables fix the recovery policy: a
 * read or seek gets five attempts and then one more on a reopened handle, while a failed write is
 * reported at once. The recovery tests open the file and place it first and arm FailNext
 * afterwards, because opening and seeking would use up armed failures too.
 */
#include "engine/io/DiskFile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/io/HostFixture.h"

namespace {

const char kRestoreFailed[] = "Pelmora: File Handle Restore failed.";
const char kRestoreOk[] = "Restoring 2.2 OK";
const char kSeekFailed[] = "Pelmora: File Handle Seek failed.";
// Twenty different characters, so a piece of text shows which offset it was read from: offset 7 is
// '7' and offset 13 is 'd'.
const std::string kContent = "0123456789abcdefghij";

class DiskFileTest : public HostFixture {
 protected:
  void SetUp() override {
    HostFixture::SetUp();
    WriteHostFile("data.bin", kContent);
  }

  // Opens data.bin for reading and moves to start.
  void OpenAt(DiskFile& file, int32_t start) {
    // A fatal assertion here only leaves this helper; the calling test runs on with a file that
    // may be closed.
    ASSERT_TRUE(file.Open(nullptr, EnginePath("data.bin"), kFileRead));
    ASSERT_TRUE(file.Seek(start, kSeekBegin));
  }

  // Returns just the bytes that arrived, with the raw answer in got. The end of the file (0) and a
  // failure (-1) both give an empty string, so callers check got to tell them apart. n sizes the
  // string and must not be negative.
  std::string ReadText(DiskFile& file, int32_t n, int32_t& got) {
    std::string out(static_cast<size_t>(n), '?');
    got = file.Read(&out[0], n);
    out.resize(got > 0 ? static_cast<size_t>(got) : 0);
    return out;
  }

  std::vector<std::string> Messages() const { return host_.MessageTexts(); }
};

// A read stops at the end and reports what it got: after 4 bytes, asking for 100 gives 20 - 4 =
// 16, and the next read gives 0. Closing sets position and size back to 0.
TEST_F(DiskFileTest, ReadsAndKeepsItsOwnPosition) {
  DiskFile file;
  EXPECT_FALSE(file.IsOpen());
  EXPECT_EQ(file.Tell(), 0);
  ASSERT_TRUE(file.Open(nullptr, EnginePath("data.bin"), kFileRead));
  EXPECT_EQ(file.GetSize(), 20);
  int32_t got = 0;
  EXPECT_EQ(ReadText(file, 4, got), "0123");
  EXPECT_EQ(file.Tell(), 4);
  EXPECT_EQ(ReadText(file, 100, got), kContent.substr(4));
  EXPECT_EQ(got, 16);
  EXPECT_EQ(ReadText(file, 5, got), "");
  EXPECT_EQ(got, 0);  // the end is not an error
  EXPECT_EQ(file.Tell(), 20);
  EXPECT_EQ(file.Read(&got, -1), -1);
  file.Close();
  EXPECT_FALSE(file.IsOpen());
  EXPECT_EQ(file.Tell(), 0);
  EXPECT_EQ(file.GetSize(), 0);
}

struct DiskSeekCase {
  int32_t start;
  int32_t offset;
  SeekOrigin origin;
  bool ok;
  int32_t tell;
};

// Targets below zero are refused and leave the cursor at 5, such as 20 - 21 = -1 from the end.
// INT32_MAX from position 5 does not fit in 32 bits and has to be refused too, not wrapped round.
// With both origin bits set, the start wins.
TEST_F(DiskFileTest, SeekTable) {
  const DiskSeekCase cases[] = {
      {5, 0, kSeekEnd, true, 20},
      {5, -4, kSeekEnd, true, 16},  // a disk file adds the offset to the size
      {5, 3, kSeekCurrent, true, 8},
      {5, -5, kSeekCurrent, true, 0},
      {5, 12, 0, true, 12},         // no origin bit: from the start
      {5, 7, kSeekEnd | kSeekBegin, true, 7},
      {5, 30, kSeekBegin, true, 30},  // past the end is allowed, as on the device
      {5, -1, kSeekBegin, false, 5},
      {5, -6, kSeekCurrent, false, 5},
      {5, -21, kSeekEnd, false, 5},
      {5, INT32_MAX, kSeekCurrent, false, 5},
  };
  for (const DiskSeekCase& c : cases) {
    DiskFile file;
    OpenAt(file, c.start);
    const uint32_t before = host_.Now();
    EXPECT_EQ(file.Seek(c.offset, c.origin), c.ok) << c.offset << " origin " << c.origin;
    EXPECT_EQ(file.Tell(), c.tell) << c.offset << " origin " << c.origin;
    // A place before the start is refused at once: no retries, no waits.
    EXPECT_EQ(host_.Now(), before);
    EXPECT_TRUE(file.IsOpen());
  }
  EXPECT_TRUE(Messages().empty());
}

TEST_F(DiskFileTest, NegativeSeekAsksTheSystemNothing) {
  DiskFile file;
  OpenAt(file, 2);
  // Taken after OpenAt, which seeks itself. The refusal has to come from the file's own numbers,
  // without a host call.
  const int seeks = host_.FileCallCount(host::FileOp::Seek);
  EXPECT_FALSE(file.Seek(-1, kSeekBegin));
  EXPECT_EQ(host_.FileCallCount(host::FileOp::Seek), seeks);
}

// The size is fetched once and kept. After 6 bytes are written GetSize still says 0 while Tell
// says 6, so code that writes must not take GetSize for the current length.
TEST_F(DiskFileTest, SizeIsAskedOnce) {
  DiskFile file;
  ASSERT_TRUE(file.Open(nullptr, EnginePath("new.bin"), kFileCreate | kFileWrite));
  EXPECT_EQ(file.GetSize(), 0);
  EXPECT_EQ(file.Write("abcdef", 6), 6);
  EXPECT_EQ(file.GetSize(), 0);
  EXPECT_EQ(file.Tell(), 6);
  EXPECT_EQ(host_.FileCallCount(host::FileOp::Size), 1);
}

// Read failures: how many calls fail, and what the caller and user see.
struct ReadFaultCase {
  const char* title;
  int readFailures;
  int openFailures;
  // Zero is a failed call with no error code, which skips the retries and their waits.
  int error;
  int32_t result;                       // the read's answer
  std::vector<std::string> messages;
  uint32_t waitedMs;
  bool openAfter;
};

// A 500 ms wait comes before each retry, so five failed attempts cost 4 * 500 = 2000. Each failed
// reopen adds 500, the last one included: three give 3500, and four give 4000 and end the
// recovery. The reopened handle gets a single read with no retries, so a sixth read failure ends
// at 2000.
TEST_F(DiskFileTest, ReadRecoveryTable) {
  const ReadFaultCase cases[] = {
      {"one failure: a retry reads", 1, 0, EIO, 6, {}, 500, true},
      {"four failures: the last retry reads", 4, 0, EIO, 6, {}, 2000, true},
      {"five failures: read again on a reopened handle", 5, 0, EIO, 6, {kRestoreOk}, 2000, true},
      {"no error code: straight to the reopen", 1, 0, 0, 6, {kRestoreOk}, 0, true},
      {"three reopens fail, the fourth works", 5, 3, EIO, 6, {kRestoreOk}, 3500, true},
      {"every reopen fails", 5, 4, EIO, -1, {kRestoreFailed}, 4000, false},
      {"the read on the reopened handle fails", 6, 0, EIO, -1, {kRestoreFailed}, 2000, false},
  };
  for (const ReadFaultCase& c : cases) {
    SCOPED_TRACE(c.title);
    // One host serves all rows, so messages and armed failures from the row before have to go
    // first.
    host_.ClearMessageBoxes();
    host_.ClearFileFaults();
    DiskFile file;
    OpenAt(file, 7);
    host_.FailNext(host::FileOp::Read, c.readFailures, c.error);
    host_.FailNext(host::FileOp::Open, c.openFailures, c.error);
    const uint32_t before = host_.Now();
    int32_t got = 0;
    std::string text = ReadText(file, 6, got);
    EXPECT_EQ(got, c.result);
    EXPECT_EQ(Messages(), c.messages);
    EXPECT_EQ(host_.Now() - before, c.waitedMs);
    EXPECT_EQ(file.IsOpen(), c.openAfter);
    if (c.result > 0) {
      // The data come from where the failed read started.
      EXPECT_EQ(text, kContent.substr(7, 6));
      EXPECT_EQ(file.Tell(), 13);
      // A second read shows that the handle really stands at 13, not just the file's own count.
      EXPECT_EQ(ReadText(file, 2, got), kContent.substr(13, 2));
    } else {
      EXPECT_EQ(file.Read(&got, 1), -1);  // closed from now on
      EXPECT_FALSE(file.Seek(0, kSeekBegin));
      EXPECT_EQ(file.GetSize(), 0);
    }
  }
}

struct SeekFaultCase {
  const char* title;
  int seekFailures;
  int openFailures;
  bool result;
  std::vector<std::string> messages;
  uint32_t waitedMs;
};

// Seeks follow the same attempts and waits as reads: two failed reopens give 2000 + 2 * 500 =
// 3000. The messages differ: a seek that recovers is silent, and just the final failure tells the
// user.
TEST_F(DiskFileTest, SeekRecoveryTable) {
  const SeekFaultCase cases[] = {
      {"the fifth attempt works", 4, 0, true, {}, 2000},
      {"five failures: repeated on a reopened handle", 5, 0, true, {}, 2000},
      {"two reopens fail", 5, 2, true, {}, 3000},
      {"every reopen fails", 5, 4, false, {kSeekFailed}, 4000},
      {"the seek on the reopened handle fails", 6, 0, false, {kSeekFailed}, 2000},
  };
  for (const SeekFaultCase& c : cases) {
    SCOPED_TRACE(c.title);
    host_.ClearMessageBoxes();
    host_.ClearFileFaults();
    DiskFile file;
    OpenAt(file, 3);
    host_.FailNext(host::FileOp::Seek, c.seekFailures);
    host_.FailNext(host::FileOp::Open, c.openFailures);
    const uint32_t before = host_.Now();
    EXPECT_EQ(file.Seek(4, kSeekCurrent), c.result);
    EXPECT_EQ(Messages(), c.messages);
    EXPECT_EQ(host_.Now() - before, c.waitedMs);
    EXPECT_EQ(file.IsOpen(), c.result);
    if (c.result) {
      int32_t got = 0;
      EXPECT_EQ(file.Tell(), 7);
      EXPECT_EQ(ReadText(file, 3, got), kContent.substr(7, 3));
    }
  }
}

// Five failed seeks force a reopen of a file that was opened with kFileCreate. Repeating that flag
// would empty the file and lose "hello", so the recovery has to open it without truncating. The
// second write then lands at 5.
TEST_F(DiskFileTest, ReopenKeepsWhatWasWritten) {
  DiskFile file;
  ASSERT_TRUE(file.Open(nullptr, EnginePath("out.bin"), kFileCreate | kFileWrite));
  ASSERT_EQ(file.Write("hello", 5), 5);
  host_.FailNext(host::FileOp::Seek, 5);
  ASSERT_TRUE(file.Seek(0, kSeekEnd));
  EXPECT_EQ(ReadHostFile("out.bin"), "hello");
  EXPECT_EQ(file.Tell(), 5);
  ASSERT_EQ(file.Write(" world", 6), 6);
  file.Close();
  EXPECT_EQ(ReadHostFile("out.bin"), "hello world");

  // The same file opened again with the create flag does start empty.
  ASSERT_TRUE(file.Open(nullptr, EnginePath("out.bin"), kFileCreate | kFileWrite));
  file.Close();
  EXPECT_EQ(ReadHostFile("out.bin"), "");
}

// A failed write returns -1 with no wait, leaves the position at 0 and keeps the handle open, so
// the caller can simply write again.
TEST_F(DiskFileTest, WritesAreNotRetried) {
  DiskFile file;
  ASSERT_TRUE(file.Open(nullptr, EnginePath("out.bin"), kFileCreate | kFileWrite));
  host_.FailNext(host::FileOp::Write, 1);
  const uint32_t before = host_.Now();
  EXPECT_EQ(file.Write("abc", 3), -1);
  EXPECT_EQ(host_.Now(), before);
  EXPECT_EQ(file.Tell(), 0);
  EXPECT_TRUE(file.IsOpen());
  EXPECT_EQ(file.Write("abc", 3), 3);
  EXPECT_EQ(file.Write("abc", -2), -1);
}

// Values wider than their field are cut to the low bytes: 0x12345 as 16 bits is stored as 45 23,
// and 0x1AB as a byte is AB.
TEST_F(DiskFileTest, TypedValuesAreLittleEndian) {
  DiskFile file;
  ASSERT_TRUE(file.Open(nullptr, EnginePath("typed.bin"), kFileCreate | kFileWrite));
  EXPECT_EQ(file.WriteInt32(-2), 4);
  EXPECT_EQ(file.WriteUInt32(0x11223344u), 4);
  EXPECT_EQ(file.WriteInt16(0x12345), 2);
  EXPECT_EQ(file.WriteByte(0x1AB), 1);
  file.Close();
  EXPECT_EQ(ReadHostFile("typed.bin"),
            std::string("\xFE\xFF\xFF\xFF\x44\x33\x22\x11\x45\x23\xAB", 11));

  ASSERT_TRUE(file.Open(nullptr, EnginePath("typed.bin"), kFileRead));
  int32_t i32 = 0;
  uint32_t u32 = 0;
  int16_t i16 = 0;
  uint16_t u16 = 0;
  uint8_t byte = 0;
  EXPECT_EQ(file.ReadInt32(&i32), 4);
  EXPECT_EQ(file.ReadUInt32(&u32), 4);
  EXPECT_EQ(file.ReadInt16(&i16), 2);
  EXPECT_EQ(file.ReadByte(&byte), 1);
  EXPECT_EQ(i32, -2);
  EXPECT_EQ(u32, 0x11223344u);
  EXPECT_EQ(i16, 0x2345);
  EXPECT_EQ(byte, 0xAB);
  EXPECT_EQ(file.ReadInt16(&u16), 0);
  file.Close();

  EXPECT_EQ(file.WriteInt32(1), -1);
  EXPECT_EQ(file.ReadInt32(&i32), -1);
  EXPECT_EQ(file.WriteByte(1), -1);
  EXPECT_EQ(file.ReadByte(&byte), -1);
  EXPECT_EQ(file.Write("x", 1), -1);
}

// The typed reads live in the file interface, yet on a disk file they must
// still take the disk file's own retries and recovery.
struct TypedReadFaultCase {
  const char* title;
  int readFailures;
  int32_t result;
  int32_t value;  // what the destination holds afterwards
  std::vector<std::string> messages;
  uint32_t waitedMs;
};

// From offset 3 the bytes are "3456", or 33 34 35 36, which read low byte first as 0x36353433. A
// typed read that went past the recovery would show up as a wrong wait or a missing message.
TEST_F(DiskFileTest, TypedReadsTakeTheRecovery) {
  const int32_t untouched = 0x5A5A5A5A;
  const TypedReadFaultCase cases[] = {
      {"no failure", 0, 4, 0x36353433, {}, 0},
      {"a retry reads", 2, 4, 0x36353433, {}, 1000},
      {"read again on a reopened handle", 5, 4, 0x36353433, {kRestoreOk}, 2000},
      {"the recovery fails", 6, -1, untouched, {kRestoreFailed}, 2000},
  };
  for (const TypedReadFaultCase& c : cases) {
    SCOPED_TRACE(c.title);
    host_.ClearMessageBoxes();
    host_.ClearFileFaults();
    DiskFile file;
    OpenAt(file, 3);
    host_.FailNext(host::FileOp::Read, c.readFailures);
    const uint32_t before = host_.Now();
    int32_t value = untouched;
    EXPECT_EQ(file.ReadInt32(&value), c.result);
    EXPECT_EQ(value, c.value);
    EXPECT_EQ(Messages(), c.messages);
    EXPECT_EQ(host_.Now() - before, c.waitedMs);
    if (c.result > 0) {
      EXPECT_EQ(file.Tell(), 7);
    }
  }
}

// A short typed read changes just the bytes it got, so the 7F on top stays. A caller must check
// the count before using the value.
TEST_F(DiskFileTest, TypedFormsAtTheEndAndWhenWritesFail) {
  DiskFile file;
  OpenAt(file, 18);
  // Two bytes left: they land in the low end of the value and are counted.
  int32_t value = 0x7F000000;
  EXPECT_EQ(file.ReadInt32(&value), 2);
  EXPECT_EQ(value, 0x7F006A69);  // "ij"
  int16_t half = 0;
  EXPECT_EQ(file.ReadInt16(&half), 0);
  file.Close();

  ASSERT_TRUE(file.Open(nullptr, EnginePath("typed.bin"), kFileCreate | kFileWrite));
  host_.FailNext(host::FileOp::Write, 1);
  const uint32_t before = host_.Now();
  EXPECT_EQ(file.WriteUInt32(7), -1);  // writes are never retried
  EXPECT_EQ(host_.Now(), before);
  EXPECT_EQ(file.Tell(), 0);
  EXPECT_EQ(file.WriteInt16(7), 2);
  EXPECT_TRUE(Messages().empty());
}

TEST_F(DiskFileTest, OpenModes) {
  DiskFile file;
  EXPECT_FALSE(file.Open(nullptr, EnginePath("missing.bin"), kFileRead));
  EXPECT_FALSE(file.IsOpen());
  EXPECT_FALSE(file.Open(nullptr, EnginePath("data.bin"), 0));
  EXPECT_FALSE(file.Open(nullptr, String(), kFileRead));
  // Reading an existing file leaves it as it is; creating empties it.
  ASSERT_TRUE(file.Open(nullptr, EnginePath("data.bin"), kFileRead));
  EXPECT_EQ(file.Write("x", 1), -1);  // not opened for writing
  file.Close();
  EXPECT_EQ(ReadHostFile("data.bin"), kContent);
  ASSERT_TRUE(file.Open(nullptr, EnginePath("data.bin"), kFileCreate | kFileWrite));
  file.Close();
  EXPECT_EQ(ReadHostFile("data.bin"), "");
}

TEST_F(DiskFileTest, DeleteNeedsNoHandle) {
  DiskFile file;
  file.DeleteFile(EnginePath("data.bin"));
  EXPECT_FALSE(HostFileExists("data.bin"));
}

// The check reads as many bytes as the size from the current position, then goes back to the
// start, which is why it can be repeated here. From offset 1 just 2 of 3 bytes are left, so even
// the right value fails.
TEST_F(DiskFileTest, VerifyChecksumReadsFromHereAndRewinds) {
  WriteHostFile("abc.bin", "abc");
  DiskFile file;
  ASSERT_TRUE(file.Open(nullptr, EnginePath("abc.bin"), kFileRead));
  EXPECT_TRUE(file.VerifyChecksum(0x259E));
  EXPECT_EQ(file.Tell(), 0);
  EXPECT_TRUE(file.VerifyChecksum(0x7FFF259E));  // only the low 16 bits count
  EXPECT_FALSE(file.VerifyChecksum(0x259F));
  EXPECT_EQ(file.Tell(), 0);
  // From the middle the read comes up short of the size.
  ASSERT_TRUE(file.Seek(1, kSeekBegin));
  EXPECT_FALSE(file.VerifyChecksum(0x259E));

  WriteHostFile("empty.bin", "");
  DiskFile empty;
  ASSERT_TRUE(empty.Open(nullptr, EnginePath("empty.bin"), kFileRead));
  EXPECT_TRUE(empty.VerifyChecksum(0));

  DiskFile closed;
  EXPECT_FALSE(closed.VerifyChecksum(0));
}

}  // namespace
