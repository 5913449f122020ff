/*
 * Runs PakArchive over zip images built in memory and compares result codes, entry order, sizes
 * and extracted bytes with expected values. Many of the checks are rows of one table: a row builds
 * its bytes, ArchiveTable opens them, then looks up and extracts names through the opened archive.
 * Many of the broken rows start from one good two-member archive and overwrite a single field at
 * an offset taken from the writer's layout, so the outcome can be tied to that field. The later
 * tests cover what a row cannot express: the bound on deflated sizes, argument checks, folder
 * handling, closing and reopening.
 */
#include "engine/io/PakArchive.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "engine/io/LittleEndian.h"
#include "tests/io/ArchiveFixtures.h"
#include "tools/pakgen/ZipWriter.h"

namespace {

// 36 bytes long, line breaks included. The size cases below count from this length, for example 37
// for a claim one byte too large.
const std::string kText = "Settings for the demo\r\nsecond line\r\n";

// Each byte depends on its index alone, so a shorter pattern is a prefix of a longer one; the case
// that cuts 4000 bytes to 1000 relies on that. The shifted index keeps the 256-byte cycle of i * 7
// from simply repeating: byte 40 is 280 ^ 1 = 281, stored as 25, while byte 296 is 2072 ^ 9 =
// 2065, stored as 17.
std::vector<uint8_t> Pattern(size_t n) {
  std::vector<uint8_t> out(n);
  for (size_t i = 0; i < n; ++i) out[i] = static_cast<uint8_t>((i * 7) ^ (i >> 5));
  return out;
}

// One name to look up and what should come of it. Rows that expect kPakNotFound put 0 and an empty
// vector in the last two fields as fillers, because ArchiveTable moves on before it reads them.
struct Lookup {
  std::string name;
  PakResult find;
  PakResult extract;                // checked when find is 1
  std::vector<uint8_t> bytes;       // checked when extract is 1
};

// One row of the table. The archive is made by a function, so its bytes exist only while its row
// runs. Rows whose open must fail leave lookups empty, since there is nothing to search.
struct ArchiveCase {
  const char* title;
  std::function<std::vector<uint8_t>()> build;
  PakResult open;
  std::vector<Lookup> lookups;
};

// A two-member archive (stored, deflated) that the corruption cases break.
std::vector<uint8_t> TwoMembers(ZipWriter::Layout* layout = nullptr) {
  // The order of the two Add calls fixes the indexes used by the patches: headers [0] belong to
  // the stored text, headers [1] to the deflated pattern. The layout is read after Finish, when
  // the directory and the end record have their places.
  ZipWriter zip;
  zip.AddStored("Settings\\readme.txt", kText);
  zip.AddDeflated("Data\\pattern.bin", Pattern(5000));
  std::vector<uint8_t> bytes = zip.Finish();
  if (layout) *layout = zip.GetLayout();
  return bytes;
}

// Offsets inside the central header, local header and end record.
constexpr size_t kCentralCompressed = 20;
// These offsets count from the first signature byte of their record. The tests in
// PakLayoutTest.cpp read the same positions from the writer's output, so a patch here hits the
// field it names.
constexpr size_t kCentralUncompressed = 24;
constexpr size_t kCentralNameLength = 28;
constexpr size_t kCentralExtraLength = 30;
constexpr size_t kCentralLocalOffset = 42;
constexpr size_t kLocalCompressedSize = 18;
constexpr size_t kEndCount = 8;
constexpr size_t kEndDirectorySize = 12;

// Hands a good archive and its layout to the patch, which overwrites bytes in place. The layout
// stays valid during the patch because nothing is inserted or removed.
std::vector<uint8_t> Patched(const std::function<void(std::vector<uint8_t>&,
                                                      const ZipWriter::Layout&)>& patch) {
  ZipWriter::Layout layout;
  std::vector<uint8_t> bytes = TwoMembers(&layout);
  patch(bytes, layout);
  return bytes;
}

// The table is built once, on the first call, and returned by reference. The expected bytes are
// made at that moment, the archives later, when ArchiveTable calls build.
const std::vector<ArchiveCase>& Cases() {
  static const std::vector<ArchiveCase> cases = {
      {"stored and deflated members come back byte-exact", [] { return TwoMembers(); },
       kPakDone,
       {{"Settings\\readme.txt", kPakDone, kPakDone, BytesOf(kText)},
        {"Data\\pattern.bin", kPakDone, kPakDone, Pattern(5000)},
        {"Data\\missing.bin", kPakNotFound, 0, {}}}},
      {"slashes become backslashes; case matters",
       [] {
         ZipWriter zip;
         // The name goes into the file with a slash and is found only with a backslash, so the
         // conversion is done on the stored name. A query is compared as it is given, which is why
         // the slash spelling is not found.
         zip.AddDeflated("Maps/Level001.pzm", Pattern(300));
         return zip.Finish();
       },
       kPakDone,
       {{"Maps\\Level001.pzm", kPakDone, kPakDone, Pattern(300)},
        {"Maps/Level001.pzm", kPakNotFound, 0, {}},
        {"maps\\Level001.pzm", kPakNotFound, 0, {}},
        {"Maps\\level001.pzm", kPakNotFound, 0, {}},
        {"Maps\\Level001.pz", kPakNotFound, 0, {}}}},
      {"an archive comment hides the end record",
       [] {
         ZipWriter zip;
         zip.AddStored("a.txt", kText);
         // The comment stands behind the 22-byte end record. With these 12 characters the record
         // begins 34 bytes before the end of the file, and a reader looking at the last 22 bytes
         // finds no signature there.
         zip.SetComment("made by hand");
         return zip.Finish();
       },
       kPakOpenFailed, {}},
      {"a gap before the end record misplaces the directory",
       [] {
         ZipWriter zip;
         zip.AddStored("a.txt", kText);
         // The directory's start is worked out backwards, as the end record's position less the
         // directory size. Four extra bytes in between shift that start four bytes too far, so the
         // end record is accepted but the first central header is not: bad data, not a failed
         // open.
         zip.SetGapBeforeEnd(4);
         return zip.Finish();
       },
       kPakBadData, {}},
      {"an unknown method opens but does not extract",
       [] {
         ZipWriter zip;
         // The packed bytes and the claimed size are both 10, so the sizes agree and the method
         // number alone stops the extraction. The lookup still succeeds, and the stored neighbour
         // is unaffected.
         zip.AddRaw("packed.bz2", 12, BytesOf("BZh91AY&SY"), 10, 0);
         zip.AddStored("plain.txt", kText);
         return zip.Finish();
       },
       kPakDone,
       {{"packed.bz2", kPakDone, kPakBadMethod, {}},
        {"plain.txt", kPakDone, kPakDone, BytesOf(kText)}}},
      {"empty members", [] {
         ZipWriter zip;
         // A stored empty member has no packed bytes, but a deflate stream has some even for no
         // data. Both must extract as done with zero bytes, so a zero size may not be taken for an
         // error.
         zip.AddStored("empty.txt", std::vector<uint8_t>());
         zip.AddDeflated("empty.bin", std::vector<uint8_t>());
         return zip.Finish();
       },
       kPakDone,
       {{"empty.txt", kPakDone, kPakDone, {}}, {"empty.bin", kPakDone, kPakDone, {}}}},
      {"names of 128 bytes and more keep their full length",
       [] {
         ZipWriter zip;
         // The lengths are 128, 200, 300 and 305. The first two do not fit a signed byte and the
         // last two do not fit any byte: 300 kept in eight bits would become 44. The lookup of 44
         // letters must therefore find nothing.
         zip.AddStored(std::string(127, 'n') + "x", BytesOf("one"));
         zip.AddStored(std::string(200, 'n'), BytesOf("two"));
         zip.AddStored(std::string(300, 'n'), BytesOf("three"));
         zip.AddStored(std::string(300, 'n') + "\\tail", BytesOf("four"));
         return zip.Finish();
       },
       kPakDone,
       {{std::string(127, 'n') + "x", kPakDone, kPakDone, BytesOf("one")},
        {std::string(200, 'n'), kPakDone, kPakDone, BytesOf("two")},
        {std::string(300, 'n'), kPakDone, kPakDone, BytesOf("three")},
        {std::string(300, 'n') + "\\tail", kPakDone, kPakDone, BytesOf("four")},
        {std::string(44, 'n'), kPakNotFound, 0, {}}}},
      {"equal hashes are told apart; the first of equal names wins",
       [] {
         ZipWriter zip;
         // Both names hash to 0x672: 97 * 16 + 98 and 98 * 16 + 82 are each 1650. The second "ab"
         // still gets its directory entry, but a lookup by name reaches the earlier one.
         zip.AddStored("ab", BytesOf("first"));
         zip.AddStored("bR", BytesOf("second"));
         zip.AddStored("ab", BytesOf("shadowed"));
         return zip.Finish();
       },
       kPakDone,
       {{"ab", kPakDone, kPakDone, BytesOf("first")},
        {"bR", kPakDone, kPakDone, BytesOf("second")}}},
      {"a deflated member that fills its size before its stream ends",
       [] {
         ZipWriter zip;
         zip.AddDeflated("long.bin", Pattern(4000));
         std::vector<uint8_t> bytes = zip.Finish();
         // The directory now says 1000 while the stream and the local header still stand for 4000
         // bytes. Extraction stops when the claimed size is full and counts as done, without
         // asking that the stream has ended. The opposite case, a stream that ends too early, is
         // the 5001 row further down.
         Put32At(bytes, zip.GetLayout().centralHeaders[0] + kCentralUncompressed, 1000);
         return bytes;
       },
       kPakDone,
       {{"long.bin", kPakDone, kPakDone, Pattern(1000)}}},

      // Broken files.
      {"an empty file", [] { return std::vector<uint8_t>(); }, kPakOpenFailed, {}},
      {"a file shorter than the end record", [] { return BytesOf("PK\x05\x06 short"); },
       kPakOpenFailed, {}},
      {"a truncated archive",
       [] {
         std::vector<uint8_t> bytes = TwoMembers();
         // Thirty bytes remove the whole 22-byte end record and the last 8 bytes of the directory,
         // so the new last 22 bytes lie inside a central header.
         bytes.resize(bytes.size() - 30);
         return bytes;
       },
       kPakOpenFailed, {}},
      {"a bad end-record signature",
       [] { return Patched([](auto& b, auto& l) { b[l.endRecord] = 'X'; }); }, kPakOpenFailed,
       {}},
      {"a directory larger than the file before the end record",
       [] {
         return Patched([](auto& b, auto& l) {
           // The directory's start is the end record's position less this size. One more than the
           // position would put the start at -1, before the file, so the open fails before a
           // header is read.
           Put32At(b, l.endRecord + kEndDirectorySize, l.endRecord + 1);
         });
       },
       kPakOpenFailed, {}},
      {"a bad central-header signature",
       [] { return Patched([](auto& b, auto& l) { b[l.centralHeaders[1] + 1] = 'Q'; }); },
       kPakBadData, {}},
      {"more entries than the directory holds",
       [] { return Patched([](auto& b, auto& l) { Put16At(b, l.endRecord + kEndCount, 3); }); },
       kPakBadData, {}},
      {"a name running past the directory",
       [] {
         return Patched([](auto& b, auto& l) {
           // The last header is patched, so no later header could stand in for the missing name
           // bytes. The fixed part still lies in the directory; only the length it gives leads out
           // of it.
           Put16At(b, l.centralHeaders[1] + kCentralNameLength, 0xFFFF);
         });
       },
       kPakBadData, {}},
      {"an extra field running past the directory",
       [] {
         return Patched([](auto& b, auto& l) {
           // The second header and its name end exactly where the directory ends. Any extra length
           // here leads past it, though the name itself is still whole.
           Put16At(b, l.centralHeaders[1] + kCentralExtraLength, 100);
         });
       },
       kPakBadData, {}},
      // Implausible member claims fail their member only.
      {"a local-header offset inside the directory",
       [] {
         return Patched([](auto& b, auto& l) {
           // A local header has to begin before the directory. This is the first offset that is
           // too large, and it is noticed on extraction, not on opening.
           Put32At(b, l.centralHeaders[0] + kCentralLocalOffset, l.centralStart);
         });
       },
       kPakDone,
       {{"Settings\\readme.txt", kPakDone, kPakBadData, {}},
        {"Data\\pattern.bin", kPakDone, kPakDone, Pattern(5000)}}},
      {"a local-header offset far beyond the file",
       [] {
         return Patched([](auto& b, auto& l) {
           // Close enough to the top of 32 bits that adding the 30 bytes of a local header wraps
           // round to 14. A range check done in 32 bits would accept the offset, so the sum or
           // comparison must not wrap.
           Put32At(b, l.centralHeaders[0] + kCentralLocalOffset, 0xFFFFFFF0u);
         });
       },
       kPakDone,
       {{"Settings\\readme.txt", kPakDone, kPakBadData, {}},
        {"Data\\pattern.bin", kPakDone, kPakDone, Pattern(5000)}}},
      {"a local header too close to the directory for its packed size",
       [] {
         return Patched([](auto& b, auto& l) {
           // Thirty bytes are just the fixed part of a local header. It would fit, but with no
           // room left for the packed bytes the directory promises.
           Put32At(b, l.centralHeaders[1] + kCentralLocalOffset, l.centralStart - 30);
         });
       },
       kPakDone,
       {{"Data\\pattern.bin", kPakDone, kPakBadData, {}},
        {"Settings\\readme.txt", kPakDone, kPakDone, BytesOf(kText)}}},
      {"a member size no buffer can hold",
       [] {
         return Patched([](auto& b, auto& l) {
           // The first value above the int32_t range in which sizes are handed out; read as signed
           // it would be negative.
           Put32At(b, l.centralHeaders[1] + kCentralUncompressed, 0x80000000u);
         });
       },
       kPakDone,
       {{"Data\\pattern.bin", kPakDone, kPakBadData, {}},
        {"Settings\\readme.txt", kPakDone, kPakDone, BytesOf(kText)}}},
      {"a deflated member claiming 2 GB from a few packed bytes",
       [] {
         ZipWriter zip;
         // 0x7FFFFF00 is 2147483392 and still a positive int32_t, so the sign does not rule it
         // out. It falls to the bound of 1032 times the packed size, before that much output could
         // be asked for.
         zip.AddRaw("big.bin", ZipWriter::kDeflated, ZipWriter::Deflate(BytesOf("x")),
                    0x7FFFFF00u, 0);
         zip.AddStored("plain.txt", kText);
         return zip.Finish();
       },
       kPakDone,
       {{"big.bin", kPakDone, kPakBadData, {}},
        {"plain.txt", kPakDone, kPakDone, BytesOf(kText)}}},
      {"a stored member claiming more than its packed bytes",
       [] {
         return Patched([](auto& b, auto& l) {
           // A stored member's two sizes must be equal. Here the directory says 36 packed bytes
           // and 37 unpacked ones.
           Put32At(b, l.centralHeaders[0] + kCentralUncompressed, kText.size() + 1);
         });
       },
       kPakDone, {{"Settings\\readme.txt", kPakDone, kPakBadData, {}}}},
      {"a packed size running into the directory",
       [] {
         return Patched([](auto& b, auto& l) {
           // The packed size is set to the whole distance from the local header to the directory.
           // That leaves no space for the header's own 30 bytes, so the data would overrun.
           Put32At(b, l.centralHeaders[1] + kCentralCompressed,
                   l.centralStart - l.localHeaders[1]);
         });
       },
       kPakDone,
       {{"Data\\pattern.bin", kPakDone, kPakBadData, {}},
        {"Settings\\readme.txt", kPakDone, kPakDone, BytesOf(kText)}}},
      {"a bad local-header signature",
       [] { return Patched([](auto& b, auto& l) { b[l.localHeaders[0] + 2] = 0; }); }, kPakDone,
       {{"Settings\\readme.txt", kPakDone, kPakBadData, {}},
        {"Data\\pattern.bin", kPakDone, kPakDone, Pattern(5000)}}},
      {"a stored member whose local size is larger than the directory's",
       [] {
         return Patched([](auto& b, auto& l) {
           // The local header says 44 and the directory 36. For a stored member any difference is
           // refused; the next row tries the other direction with 35.
           Put32At(b, l.localHeaders[0] + kLocalCompressedSize, kText.size() + 8);
         });
       },
       kPakDone, {{"Settings\\readme.txt", kPakDone, kPakBadData, {}}}},
      {"a stored member whose local size is smaller than the directory's",
       [] {
         return Patched([](auto& b, auto& l) {
           Put32At(b, l.localHeaders[0] + kLocalCompressedSize, kText.size() - 1);
         });
       },
       kPakDone, {{"Settings\\readme.txt", kPakDone, kPakBadData, {}}}},
      {"member data running into the directory",
       [] {
         return Patched([](auto& b, auto& l) {
           // The directory's sizes are left intact, so this row shows that the local header's
           // packed size is held against the directory's start for deflated members too.
           Put32At(b, l.localHeaders[1] + kLocalCompressedSize, 0x7FFFFFFF);
         });
       },
       kPakDone, {{"Data\\pattern.bin", kPakDone, kPakBadData, {}}}},
      {"stored data running into the directory, both sizes agreeing",
       [] {
         ZipWriter zip;
         zip.AddStored("last.txt", kText);
         std::vector<uint8_t> bytes = zip.Finish();
         // All three sizes agree and the directory's fit before it (the local
         // name is counted as room); the data cannot.
         const uint32_t size = static_cast<uint32_t>(kText.size() + std::strlen("last.txt"));
         Put32At(bytes, zip.GetLayout().localHeaders[0] + kLocalCompressedSize, size);
         Put32At(bytes, zip.GetLayout().centralHeaders[0] + kCentralCompressed, size);
         Put32At(bytes, zip.GetLayout().centralHeaders[0] + kCentralUncompressed, size);
         return bytes;
       },
       kPakDone, {{"last.txt", kPakDone, kPakBadData, {}}}},
      {"a deflated member that does not fill its size",
       [] {
         return Patched([](auto& b, auto& l) {
           // The stream gives 5000 bytes, one short of the claim. A member that comes out short is
           // an error, not a shorter result.
           Put32At(b, l.centralHeaders[1] + kCentralUncompressed, 5001);
         });
       },
       kPakDone, {{"Data\\pattern.bin", kPakDone, kPakBadData, {}}}},
      {"deflated data that is not deflate",
       [] {
         ZipWriter zip;
         // The first byte 0xFF has its two block-type bits set to 11, which deflate reserves. The
         // claim of 100 is far below 64 * 1032, so the size bound lets it through and the decoder
         // has to refuse it.
         zip.AddRaw("bad.bin", ZipWriter::kDeflated, std::vector<uint8_t>(64, 0xFF), 100, 0);
         return zip.Finish();
       },
       kPakDone, {{"bad.bin", kPakDone, kPakBadData, {}}}},
  };
  return cases;
}

// Runs the rows in order. An ASSERT that fails leaves the whole test, so the rows after it are not
// tried; the traces name the row and the member at fault.
TEST(PakArchive, ArchiveTable) {
  for (const ArchiveCase& c : Cases()) {
    SCOPED_TRACE(c.title);
    OpenedArchive opened = OpenArchiveBytes(c.build());
    ASSERT_EQ(opened.result, c.open);
    for (const Lookup& lookup : c.lookups) {
      // Cut to 60 characters so that the names of 300 letters do not flood a failure message.
      SCOPED_TRACE(lookup.name.substr(0, 60));
      Extracted got = ExtractByName(*opened.archive, lookup.name.c_str());
      ASSERT_EQ(got.find, lookup.find);
      if (lookup.find != kPakDone) continue;
      EXPECT_EQ(got.extract, lookup.extract);
      if (lookup.extract == kPakDone) {
        EXPECT_EQ(got.bytes, lookup.bytes);
      }
    }
    if (c.open != kPakDone) {
      // A failed open leaves nothing behind.
      int32_t count = -1;
      EXPECT_EQ(opened.archive->GetCount(&count), kPakNoCount);
    }
  }
}

// A deflated member's claim may reach 1032 times its packed size, the most
// deflate can give; the best real compression comes close to it.
TEST(PakArchive, DeflatedClaimsAreBoundedByWhatDeflateCanGive) {
  // Four MiB of one value is about the best case for deflate. The check below demands a real ratio
  // above 1000, so the bound is tried near its edge.
  const std::vector<uint8_t> zeros(4 << 20, 0);
  ZipWriter zip;
  zip.AddDeflated("zeros.bin", zeros);
  std::vector<uint8_t> bytes = zip.Finish();
  const size_t claim = zip.GetLayout().centralHeaders[0] + kCentralUncompressed;
  const uint32_t packed = LoadLe32(bytes.data() + zip.GetLayout().centralHeaders[0] + kCentralCompressed);
  // Also caps packed at 4194, which keeps packed * 1032 well inside 32 bits.
  ASSERT_GT(zeros.size(), packed * 1000u);

  OpenedArchive opened = OpenArchiveBytes(bytes);
  ASSERT_EQ(opened.result, kPakDone);
  Extracted got = ExtractByName(*opened.archive, "zeros.bin");
  EXPECT_EQ(got.extract, kPakDone);
  EXPECT_EQ(got.bytes, zeros);

  const struct {
    uint32_t claim;
    // Despite its name this is the result expected from GetEntrySize, not a size.
    PakResult size;
  } rows[] = {{packed * 1032, kPakDone}, {packed * 1032 + 1, kPakBadData}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.claim);
    // Each row overwrites the same field, so the rows do not build on one another.
    Put32At(bytes, claim, row.claim);
    OpenedArchive patched = OpenArchiveBytes(bytes);
    int32_t size = 0;
    // Only the size is asked for. The largest permitted claim is above the 4 MiB the stream holds,
    // so an extraction could not fill it.
    EXPECT_EQ(patched.archive->GetEntrySize(0, &size), row.size);
    if (row.size == kPakDone) {
      EXPECT_EQ(size, static_cast<int32_t>(row.claim));
    }
  }
}

// Opening succeeds, yet the archive then answers like one that holds nothing: GetCount reports
// kPakNoCount instead of writing 0, and Close reports kPakBadData. Index 0 gives kPakNoEntries,
// not kPakBadIndex, so emptiness is decided before the index.
TEST(PakArchive, EmptyArchiveOpensWithoutEntries) {
  OpenedArchive opened = OpenArchiveBytes(ZipWriter().Finish());
  ASSERT_EQ(opened.result, kPakDone);
  int32_t index = 0, count = 0, size = 0;
  char buffer[4];
  String name;
  EXPECT_EQ(opened.archive->Find("a", &index), kPakNoEntries);
  EXPECT_EQ(opened.archive->GetCount(&count), kPakNoCount);
  EXPECT_EQ(opened.archive->GetEntrySize(0, &size), kPakNoEntries);
  EXPECT_EQ(opened.archive->GetEntryName(0, &name), kPakNoEntries);
  EXPECT_EQ(opened.archive->Extract(0, buffer), kPakNoEntries);
  EXPECT_EQ(opened.archive->Close(), kPakBadData);
}

TEST(PakArchive, QueriesCheckTheirArguments) {
  OpenedArchive opened = OpenArchiveBytes(TwoMembers());
  ASSERT_EQ(opened.result, kPakDone);
  PakArchive& archive = *opened.archive;
  int32_t value = 0;
  String name;
  char buffer[8];
  EXPECT_EQ(archive.Find(nullptr, &value), kPakNullPointer);
  // "a" is not in the archive, so this result shows that the pointer is checked before the search.
  EXPECT_EQ(archive.Find("a", nullptr), kPakNullPointer);
  EXPECT_EQ(archive.GetCount(nullptr), kPakNullPointer);
  EXPECT_EQ(archive.GetEntrySize(0, nullptr), kPakNullPointer);
  EXPECT_EQ(archive.GetEntryName(0, nullptr), kPakNullPointer);
  EXPECT_EQ(archive.Extract(0, nullptr), kPakNullPointer);
  // With two entries, 2 is the first index past the end. 1 << 30 would wrap to 0 in 32 bits if
  // multiplied by a 4-byte element size.
  for (int32_t bad : {-1, 2, 1 << 30}) {
    EXPECT_EQ(archive.GetEntrySize(bad, &value), kPakBadIndex);
    EXPECT_EQ(archive.GetEntryName(bad, &name), kPakBadIndex);
    EXPECT_EQ(archive.Extract(bad, buffer), kPakBadIndex);
  }
  // Pins the numeric values of the codes. The literals have their top bit set, so as int32_t they
  // are negative: 0x8007000E is -2147024882.
  EXPECT_EQ(kPakOutOfMemory, static_cast<int32_t>(0x8007000E));
  EXPECT_EQ(kPakNullPointer, static_cast<int32_t>(0x80004003));
  EXPECT_EQ(kPakBadIndex, static_cast<int32_t>(0x80070057));
}

TEST(PakArchive, EntriesKeepDirectoryOrder) {
  ZipWriter zip;
  zip.AddStored("Sounds/WAV/menu.s3m", Pattern(10));
  zip.AddDeflated("a", Pattern(7000));
  std::string longName(280, 'L');
  zip.AddStored(longName, Pattern(3));
  OpenedArchive opened = OpenArchiveBytes(zip.Finish());
  ASSERT_EQ(opened.result, kPakDone);
  int32_t count = 0;
  ASSERT_EQ(opened.archive->GetCount(&count), kPakDone);
  EXPECT_EQ(count, 3);
  // The last pointer refers to longName's own storage, so that string must stay unchanged until
  // the loop ends.
  const char* names[] = {"Sounds\\WAV\\menu.s3m", "a", longName.c_str()};
  const int32_t sizes[] = {10, 7000, 3};
  for (int32_t i = 0; i < 3; ++i) {
    String name;
    int32_t size = -1, index = -1;
    ASSERT_EQ(opened.archive->GetEntryName(i, &name), kPakDone);
    EXPECT_STREQ(name.CStr(), names[i]);
    ASSERT_EQ(opened.archive->GetEntrySize(i, &size), kPakDone);
    EXPECT_EQ(size, sizes[i]);
    ASSERT_EQ(opened.archive->Find(names[i], &index), kPakDone);
    EXPECT_EQ(index, i);
  }
  // With entries present Close reports success, and the count is gone afterwards.
  EXPECT_EQ(opened.archive->Close(), kPakDone);
  EXPECT_EQ(opened.archive->GetCount(&count), kPakNoCount);
}

// The folder keeps its closing backslash, which lets an entry name be joined to it or cut from it
// by length alone. A path with no backslash is cut down to its first character.
TEST(PakArchive, FolderIsThePathUpToItsLastBackslash) {
  struct FolderCase {
    const char* path;
    const char* folder;
  } cases[] = {
      {"\\opt\\brastle\\_game_wmsp.pak", "\\opt\\brastle\\"},
      {"\\x.pak", "\\"},
      {"game.pak", "g"},  // the first character is never cut
      {"\\opt\\", "\\opt\\"},
  };
  for (const FolderCase& c : cases) {
    OpenedArchive opened = OpenArchiveBytes(TwoMembers(), c.path);
    ASSERT_EQ(opened.result, kPakDone);
    EXPECT_STREQ(opened.archive->GetDirectory().CStr(), c.folder) << c.path;
  }
}

TEST(PakArchive, ArchiveEntryNameCutsTheFolderLength) {
  OpenedArchive opened = OpenArchiveBytes(TwoMembers(), "\\opt\\brastle\\_game_wmsp.pak");
  ASSERT_EQ(opened.result, kPakDone);
  PakArchive& archive = *opened.archive;
  // The folder has 13 characters, and that many are dropped from the front of the path.
  EXPECT_STREQ(ArchiveEntryName(archive, "\\opt\\brastle\\Settings\\readme.txt").CStr(),
               "Settings\\readme.txt");
  // The cut characters are not compared with the folder.
  EXPECT_STREQ(ArchiveEntryName(archive, "\\others\\path\\x.txt").CStr(), "x.txt");
  // Exactly 13 characters leave nothing over. That is treated like the shorter and the empty path
  // below: the result is a fixed name, not an empty string.
  EXPECT_STREQ(ArchiveEntryName(archive, "\\opt\\brastle\\").CStr(), "no_file_found");
  EXPECT_STREQ(ArchiveEntryName(archive, "\\opt").CStr(), "no_file_found");
  EXPECT_STREQ(ArchiveEntryName(archive, String()).CStr(), "no_file_found");
}

// Close after a failed open gives the same result as Close on an archive without entries.
TEST(PakArchive, EmptyPathFailsToOpen) {
  PakArchive archive(nullptr);
  EXPECT_EQ(archive.Open(String()), kPakOpenFailed);
  EXPECT_EQ(archive.Close(), kPakBadData);
}

TEST(PakArchive, ReopeningReplacesTheEntries) {
  OpenedArchive opened = OpenArchiveBytes(TwoMembers());
  ASSERT_EQ(opened.result, kPakDone);
  ZipWriter zip;
  zip.AddStored("only.txt", BytesOf("x"));
  // Opened again without a Close in between. The count must be 1 and not 3, and the old names must
  // be gone.
  ASSERT_EQ(opened.archive->OpenFromFile(NewMemoryFileWith(zip.Finish()), "\\b\\c.pak"),
            kPakDone);
  int32_t count = 0, index = 0;
  ASSERT_EQ(opened.archive->GetCount(&count), kPakDone);
  EXPECT_EQ(count, 1);
  EXPECT_EQ(opened.archive->Find("Settings\\readme.txt", &index), kPakNotFound);
  EXPECT_EQ(ExtractByName(*opened.archive, "only.txt").bytes, BytesOf("x"));
}

}  // namespace
