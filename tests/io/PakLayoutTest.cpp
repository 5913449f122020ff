// The reader and the writer are checked against fixed bytes written out by
// hand, so that a misreading of the format shared by both cannot pass.
#include <gtest/gtest.h>

#include <vector>

#include "engine/io/LittleEndian.h"
#include "tests/io/ArchiveFixtures.h"
#include "tools/pakgen/ZipWriter.h"

namespace {

// One stored member "A/b" holding "hi"; local header at 0, central directory
// at 35 (49 bytes), end record at 84.
const std::vector<uint8_t> kHandMade = {
    // local header
    0x50, 0x4B, 0x03, 0x04, 0x0A, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0xAC, 0x2A, 0x93, 0xD8,  // crc-32 of "hi"
    0x02, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x03, 0x00, 0x00, 0x00,
    'A', '/', 'b', 'h', 'i',
    // central header
    0x50, 0x4B, 0x01, 0x02, 0x14, 0x00, 0x0A, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0xAC, 0x2A, 0x93, 0xD8, 0x02, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00,
    0x03, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 'A', '/', 'b',
    // end record
    0x50, 0x4B, 0x05, 0x06, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x01, 0x00,
    0x31, 0x00, 0x00, 0x00, 0x23, 0x00, 0x00, 0x00, 0x00, 0x00};

TEST(PakLayout, ReadsAHandMadeArchive) {
  ASSERT_EQ(kHandMade.size(), 106u);
  OpenedArchive opened = OpenArchiveBytes(kHandMade);
  ASSERT_EQ(opened.result, kPakDone);
  int32_t count = 0, size = 0;
  ASSERT_EQ(opened.archive->GetCount(&count), kPakDone);
  EXPECT_EQ(count, 1);
  ASSERT_EQ(opened.archive->GetEntrySize(0, &size), kPakDone);
  EXPECT_EQ(size, 2);
  Extracted got = ExtractByName(*opened.archive, "A\\b");
  ASSERT_EQ(got.find, kPakDone);
  ASSERT_EQ(got.extract, kPakDone);
  EXPECT_EQ(got.bytes, BytesOf("hi"));
}

TEST(PakLayout, IgnoresTheDirectoryOffsetField) {
  // The directory is where the end record says it ends, whatever the offset says.
  std::vector<uint8_t> bytes = kHandMade;
  Put32At(bytes, 84 + 16, 0x12345678);
  OpenedArchive opened = OpenArchiveBytes(bytes);
  ASSERT_EQ(opened.result, kPakDone);
  EXPECT_EQ(ExtractByName(*opened.archive, "A\\b").bytes, BytesOf("hi"));
}

TEST(PakLayout, WriterPutsEveryFieldWhereTheFormatSaysItIs) {
  ZipWriter zip;
  zip.AddStored("A/b", BytesOf("hi"));
  std::vector<uint8_t> bytes = zip.Finish();
  ASSERT_EQ(bytes.size(), kHandMade.size());
  const uint8_t* p = bytes.data();
  // local header
  EXPECT_EQ(LoadLe32(p + 0), 0x04034B50u);
  EXPECT_EQ(LoadLe16(p + 6), 0u);  // no data descriptor
  EXPECT_EQ(LoadLe16(p + 8), 0u);  // stored
  EXPECT_EQ(LoadLe32(p + 14), 0xD8932AACu);
  EXPECT_EQ(LoadLe32(p + 18), 2u);
  EXPECT_EQ(LoadLe32(p + 22), 2u);
  EXPECT_EQ(LoadLe16(p + 26), 3u);
  EXPECT_EQ(LoadLe16(p + 28), 0u);
  EXPECT_EQ(std::string(p + 30, p + 35), "A/bhi");
  // central header
  const uint8_t* c = p + 35;
  EXPECT_EQ(LoadLe32(c + 0), 0x02014B50u);
  EXPECT_EQ(LoadLe16(c + 10), 0u);
  EXPECT_EQ(LoadLe32(c + 16), 0xD8932AACu);
  EXPECT_EQ(LoadLe32(c + 20), 2u);
  EXPECT_EQ(LoadLe32(c + 24), 2u);
  EXPECT_EQ(LoadLe16(c + 28), 3u);
  EXPECT_EQ(LoadLe16(c + 30), 0u);
  EXPECT_EQ(LoadLe16(c + 32), 0u);
  EXPECT_EQ(LoadLe32(c + 42), 0u);
  EXPECT_EQ(std::string(c + 46, c + 49), "A/b");
  // end record: the file's last 22 bytes
  const uint8_t* e = p + 84;
  EXPECT_EQ(LoadLe32(e + 0), 0x06054B50u);
  EXPECT_EQ(LoadLe16(e + 8), 1u);
  EXPECT_EQ(LoadLe16(e + 10), 1u);
  EXPECT_EQ(LoadLe32(e + 12), 49u);
  EXPECT_EQ(LoadLe32(e + 16), 35u);
  EXPECT_EQ(LoadLe16(e + 20), 0u);
}

TEST(PakLayout, DeflatedMembersAreRawDeflate) {
  ZipWriter zip;
  std::vector<uint8_t> data(3000, 'z');
  zip.AddDeflated("z", data);
  std::vector<uint8_t> bytes = zip.Finish();
  EXPECT_EQ(LoadLe16(bytes.data() + 8), 8u);
  const uint32_t packed = LoadLe32(bytes.data() + 18);
  EXPECT_LT(packed, 100u);
  EXPECT_EQ(LoadLe32(bytes.data() + 22), 3000u);
  // A zlib header would start 0x78; raw deflate of one final block does not.
  EXPECT_NE(bytes[31], 0x78);
  OpenedArchive opened = OpenArchiveBytes(bytes);
  ASSERT_EQ(opened.result, kPakDone);
  EXPECT_EQ(ExtractByName(*opened.archive, "z").bytes, data);
}

}  // namespace
