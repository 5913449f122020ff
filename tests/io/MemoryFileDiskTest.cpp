// Memory files that read from or save to disk files, and the archive look-up
// of MemoryFile::Open.
#include <gtest/gtest.h>

#include <string>

#include "engine/io/MemoryFile.h"
#include "engine/io/PakArchive.h"
#include "tests/io/ArchiveFixtures.h"
#include "tests/io/HostFixture.h"
#include "tests/io/TestApp.h"
#include "tools/pakgen/ZipWriter.h"

namespace {

// Takes the whole buffer whatever the cursor says, with an explicit length, so zero bytes do not
// cut it short.
std::string Contents(MemoryFile& file) {
  return std::string(static_cast<const char*>(file.GetBuffer()),
                     static_cast<size_t>(file.GetSize()));
}

using MemoryFileDiskTest = HostFixture;

// An empty file opens with size 0, so IsOpen and not the size tells success. A failed open also
// drops the earlier contents: the last check starts with an open file and ends with a closed one.
TEST_F(MemoryFileDiskTest, OpenFromDiskReadsTheWholeFile) {
  WriteHostFile("level.pzm", "PZL level bytes");
  MemoryFile file;
  ASSERT_TRUE(file.OpenFromDisk(nullptr, EnginePath("level.pzm"), kFileRead));
  EXPECT_EQ(Contents(file), "PZL level bytes");
  EXPECT_EQ(file.Tell(), 0);

  WriteHostFile("empty.txt", "");
  ASSERT_TRUE(file.OpenFromDisk(nullptr, EnginePath("empty.txt"), kFileRead));
  EXPECT_TRUE(file.IsOpen());
  EXPECT_EQ(file.GetSize(), 0);

  EXPECT_FALSE(file.OpenFromDisk(nullptr, EnginePath("missing.txt"), kFileRead));
  EXPECT_FALSE(file.IsOpen());
}

// Six failures outlast the recovery of a disk file, which is five attempts and one read on the
// reopened handle. The memory file must then be closed with size 0, not hold a buffer that was
// never filled.
TEST_F(MemoryFileDiskTest, OpenFromDiskFailsOnAShortRead) {
  WriteHostFile("level.pzm", "PZL level bytes");
  host_.FailNext(host::FileOp::Read, 6);
  host_.FailNext(host::FileOp::Open, 0);
  MemoryFile file;
  EXPECT_FALSE(file.OpenFromDisk(nullptr, EnginePath("level.pzm"), kFileRead));
  EXPECT_FALSE(file.IsOpen());
  EXPECT_EQ(file.GetSize(), 0);
}

// The cursor stands at 11 in a buffer of 64, so a save that went by the size instead of the cursor
// would write 53 bytes too many.
class SaveToDiskTest : public HostFixture {
 protected:
  void SetUp() override {
    HostFixture::SetUp();
    WriteHostFile("global.opt", "old options");
    ASSERT_TRUE(file_.Allocate(64));
    ASSERT_EQ(file_.Write("new options", 11), 11);
  }
  MemoryFile file_;
};

// The bytes go to global.opt.tmp first and a single rename puts them in place, so the old file
// stays whole until the new one is complete.
TEST_F(SaveToDiskTest, WritesTheBytesUpToTheCursorThroughATemporaryFile) {
  ASSERT_TRUE(file_.SaveToDisk(nullptr, EnginePath("global.opt")));
  EXPECT_EQ(ReadHostFile("global.opt"), "new options");
  EXPECT_FALSE(HostFileExists("global.opt.tmp"));
  EXPECT_EQ(host_.FileCallCount(host::FileOp::Rename), 1);
  // The memory file is left as it was.
  EXPECT_EQ(file_.Tell(), 11);
  EXPECT_EQ(file_.GetSize(), 64);
}

TEST_F(SaveToDiskTest, RenameGoesFromTheTemporaryName) {
  std::string renamedFrom;
  // The predicate is here to look, not to fail: it notes the path handed to the rename and returns
  // false, which lets the save succeed.
  host_.SetFilePredicate([&](host::FileOp op, const std::string& path) {
    if (op == host::FileOp::Rename) renamedFrom = path;
    return false;
  });
  ASSERT_TRUE(file_.SaveToDisk(nullptr, EnginePath("global.opt")));
  EXPECT_EQ(renamedFrom, EngineText("global.opt.tmp"));
}

struct SaveFault {
  const char* title;
  host::FileOp op;
};

// Each row breaks a different step of the save. The rows share file_, so they rely on a failed
// save leaving its cursor at 11; at 0 the later rows would fail for want of data and not because
// of their own fault.
TEST_F(SaveToDiskTest, AFailedSaveKeepsTheOldFile) {
  const SaveFault faults[] = {
      {"the temporary file cannot be created", host::FileOp::Open},
      {"the write fails", host::FileOp::Write},
      {"the rename fails", host::FileOp::Rename},
  };
  for (const SaveFault& fault : faults) {
    SCOPED_TRACE(fault.title);
    host_.ClearFileFaults();
    host_.FailNext(fault.op, 1);
    EXPECT_FALSE(file_.SaveToDisk(nullptr, EnginePath("global.opt")));
    EXPECT_EQ(ReadHostFile("global.opt"), "old options");
    EXPECT_FALSE(HostFileExists("global.opt.tmp"));
  }
}

// A new buffer has its cursor at 0, so there is nothing to save and the call fails before it opens
// a file. WriteHostFile goes through std::ofstream, not the host, so it adds nothing to the count
// of opens.
TEST_F(SaveToDiskTest, NothingWrittenWritesNothing) {
  MemoryFile fresh;
  ASSERT_TRUE(fresh.Allocate(15000));
  EXPECT_FALSE(fresh.SaveToDisk(nullptr, EnginePath("global.opt")));
  EXPECT_EQ(ReadHostFile("global.opt"), "old options");
  EXPECT_EQ(host_.FileCallCount(host::FileOp::Open), 0);
}

// A host whose writes stop one byte short, as a full card does.
class ShortWriteHost : public host::HeadlessHost {
 public:
  // Asked for 11 bytes it passes on 10 and returns the base answer, so the call can succeed while
  // written falls short; the caller has to compare the two counts. The test for 0 keeps the
  // unsigned n - 1 from wrapping.
  bool WriteFile(host::FileHandle* file, const void* buffer, uint32_t n,
                 uint32_t& written) override {
    return HeadlessHost::WriteFile(file, buffer, n > 0 ? n - 1 : 0, written);
  }
};

TEST_F(SaveToDiskTest, AShortWriteIsAFailure) {
  ShortWriteHost shortHost;
  host::Install(&shortHost);
  // A fatal assertion here would skip the line that puts host_ back, while shortHost goes out of
  // scope.
  EXPECT_FALSE(file_.SaveToDisk(nullptr, EnginePath("global.opt")));
  host::Install(&host_);
  EXPECT_EQ(ReadHostFile("global.opt"), "old options");
  EXPECT_FALSE(HostFileExists("global.opt.tmp"));
}

// MemoryFile::Open against the application's archives.
class ArchiveLookupTest : public HostFixture {
 protected:
  static constexpr const char* kFolder = "\\game\\";

  // An archive whose members hold their own archive's tag.
  PakArchive* MakeArchive(const std::string& tag, const std::vector<std::string>& names) {
    // Each member's text names its archive, such as "main:both.txt", so a look-up shows which
    // archive answered. The path given to OpenFromFile supplies the folder that names are matched
    // behind.
    ZipWriter zip;
    for (const std::string& name : names) zip.AddDeflated(name, tag + ":" + name);
    auto* archive = new PakArchive(&app_);
    EXPECT_EQ(archive->OpenFromFile(NewMemoryFileWith(zip.Finish()),
                                    (std::string(kFolder) + tag + ".pak").c_str()),
              kPakDone);
    return archive;
  }

  // What Open gave, or "-" when it failed.
  std::string OpenMember(const std::string& name) {
    MemoryFile file;
    if (!file.Open(&app_, (std::string(kFolder) + name).c_str(), kFileRead)) {
      EXPECT_FALSE(file.IsOpen());
      return "-";
    }
    return Contents(file);
  }

  TestApp app_;
};

TEST_F(ArchiveLookupTest, SingleArchiveModeSearchesMainThenExtra) {
  app_.mainArchive = MakeArchive("main", {"a.txt", "both.txt"});
  app_.secondArchive = MakeArchive("second", {"b.txt"});
  app_.extraArchive = MakeArchive("extra", {"c.txt", "both.txt"});
  app_.singleArchive = 1;
  EXPECT_EQ(OpenMember("a.txt"), "main:a.txt");
  EXPECT_EQ(OpenMember("both.txt"), "main:both.txt");
  EXPECT_EQ(OpenMember("c.txt"), "extra:c.txt");
  EXPECT_EQ(OpenMember("b.txt"), "-");  // the second archive is not asked
  EXPECT_EQ(OpenMember("A.txt"), "-");
}

// c.txt is in both the second and the extra archive; the second is asked first and answers.
TEST_F(ArchiveLookupTest, TwoArchiveModeSearchesMainSecondExtra) {
  app_.mainArchive = MakeArchive("main", {"a.txt"});
  app_.secondArchive = MakeArchive("second", {"b.txt", "c.txt"});
  app_.extraArchive = MakeArchive("extra", {"c.txt", "d.txt"});
  app_.singleArchive = 0;
  EXPECT_EQ(OpenMember("a.txt"), "main:a.txt");
  EXPECT_EQ(OpenMember("b.txt"), "second:b.txt");
  EXPECT_EQ(OpenMember("c.txt"), "second:c.txt");
  EXPECT_EQ(OpenMember("d.txt"), "extra:d.txt");
  EXPECT_EQ(OpenMember("e.txt"), "-");
}

TEST_F(ArchiveLookupTest, MissingArchivesEndTheSearch) {
  app_.mainArchive = MakeArchive("main", {"a.txt"});
  app_.extraArchive = MakeArchive("extra", {"c.txt"});
  app_.singleArchive = 0;  // no second archive: the extra one is never reached
  EXPECT_EQ(OpenMember("c.txt"), "-");
  app_.singleArchive = 1;
  EXPECT_EQ(OpenMember("c.txt"), "extra:c.txt");
  delete app_.extraArchive;
  // Cleared right after the delete, so that the next look-up does not follow a dead pointer.
  app_.extraArchive = nullptr;
  EXPECT_EQ(OpenMember("c.txt"), "-");
  delete app_.mainArchive;
  app_.mainArchive = nullptr;
  EXPECT_EQ(OpenMember("a.txt"), "-");
}

// A backslash in the asked name matches a slash in the archive, but a difference in case is no
// match.
TEST_F(ArchiveLookupTest, NamesAreMatchedBehindTheArchiveFolder) {
  app_.mainArchive = MakeArchive("main", {"Sounds/WAV/menu.s3m"});
  EXPECT_EQ(OpenMember("Sounds\\WAV\\menu.s3m"), "main:Sounds/WAV/menu.s3m");
  EXPECT_EQ(OpenMember("sounds\\WAV\\menu.s3m"), "-");
  MemoryFile file;
  // A name no longer than the folder is looked up as "no_file_found".
  EXPECT_FALSE(file.Open(&app_, "\\game\\", kFileRead));
  EXPECT_FALSE(file.Open(&app_, "\\gam", kFileRead));
}

// While archives are on, a name they lack fails even if the path exists on disk. With archivesOn
// at 0 the same path is read from disk.
TEST_F(ArchiveLookupTest, APlainFileIsNeverAFallback) {
  WriteHostFile("plain.txt", "on disk");
  app_.mainArchive = MakeArchive("main", {"a.txt"});
  MemoryFile file;
  EXPECT_FALSE(file.Open(&app_, EnginePath("plain.txt"), kFileRead));
  app_.archivesOn = 0;
  ASSERT_TRUE(file.Open(&app_, EnginePath("plain.txt"), kFileRead));
  EXPECT_EQ(Contents(file), "on disk");
}

// The name is found in main but its member cannot be unpacked. The search ends there, and the good
// x.txt in the extra archive is not tried.
TEST_F(ArchiveLookupTest, ABrokenMemberInTheMainArchiveIsNotLookedUpFurther) {
  ZipWriter zip;
  zip.AddRaw("x.txt", 12, BytesOf("????"), 4, 0);
  auto* main = new PakArchive(&app_);
  ASSERT_EQ(main->OpenFromFile(NewMemoryFileWith(zip.Finish()), "\\game\\main.pak"), kPakDone);
  app_.mainArchive = main;
  app_.extraArchive = MakeArchive("extra", {"x.txt"});
  MemoryFile file;
  ASSERT_TRUE(file.Allocate(8));
  EXPECT_FALSE(file.Open(&app_, "\\game\\x.txt", kFileRead));
  EXPECT_FALSE(file.IsOpen());  // the old buffer is gone as well
}

TEST_F(ArchiveLookupTest, AClaimTheArchiveCannotBackIsNeverAllocated) {
  // About 120 bytes, one member claiming nearly 2 GB from three packed bytes.
  ZipWriter zip;
  zip.AddRaw("big.bin", ZipWriter::kDeflated, ZipWriter::Deflate(BytesOf("x")), 0x7FFFFF00u, 0);
  zip.AddDeflated("small.txt", std::string("main:small.txt"));
  auto* main = new PakArchive(&app_);
  ASSERT_EQ(main->OpenFromFile(NewMemoryFileWith(zip.Finish()), "\\game\\main.pak"), kPakDone);
  app_.mainArchive = main;
  // Records the sizes asked of the engine's allocator during the open. The claim must be refused
  // before a buffer of that size is requested; no request at all passes too.
  const std::vector<long> sizes = EngineAllocSizesOf([&] { OpenMember("big.bin"); });
  for (long size : sizes) EXPECT_LT(size, 4096) << "asked for a claim the archive cannot back";
  EXPECT_EQ(OpenMember("big.bin"), "-");
  // One bad member does not spoil the archive: its neighbour still reads.
  EXPECT_EQ(OpenMember("small.txt"), "main:small.txt");
  MemoryFile file;
  EXPECT_EQ(file.OpenMember(main, 0), kPakBadData);
  EXPECT_FALSE(file.IsOpen());
}

// The cursor is moved to 3 first, to show that a second open starts at 0 and does not keep the old
// place.
TEST_F(ArchiveLookupTest, ReopeningReplacesTheBuffer) {
  app_.mainArchive = MakeArchive("main", {"a.txt", "bb.txt"});
  MemoryFile file;
  ASSERT_TRUE(file.Open(&app_, "\\game\\a.txt", kFileRead));
  ASSERT_TRUE(file.Seek(3, kSeekBegin));
  ASSERT_TRUE(file.Open(&app_, "\\game\\bb.txt", kFileRead));
  EXPECT_EQ(file.Tell(), 0);
  EXPECT_EQ(Contents(file), "main:bb.txt");
}

// Archives on disk, opened by path as the application does.
using DiskArchiveTest = HostFixture;

// GetDirectory gives the archive's path without the file name but with the last backslash, the
// form EngineFolder builds. One member is stored and one deflated, so both ways of unpacking run
// over a disk file.
TEST_F(DiskArchiveTest, OpensAndExtractsThroughADiskFile) {
  ZipWriter zip;
  zip.AddStored("Settings\\readme.txt", "stored text");
  zip.AddDeflated("Data\\big.bin", std::string(20000, 'q'));
  WriteHostFile("_game_wmsp.pak", zip.Finish());
  TestApp app;
  PakArchive archive(&app);
  ASSERT_EQ(archive.Open(EnginePath("_game_wmsp.pak")), kPakDone);
  EXPECT_STREQ(archive.GetDirectory().CStr(), EngineFolder().c_str());
  EXPECT_EQ(ExtractByName(archive, "Settings\\readme.txt").bytes, BytesOf("stored text"));
  EXPECT_EQ(ExtractByName(archive, "Data\\big.bin").bytes, BytesOf(std::string(20000, 'q')));
}

// short.pak has just 4 bytes, too few for a zip end record. The clock still at 0 shows that no
// retry wait took place.
TEST_F(DiskArchiveTest, FilesThatAreNoArchive) {
  WriteHostFile("short.pak", "PK\x05\x06");
  WriteHostFile("empty.pak", "");
  PakArchive archive(nullptr);
  EXPECT_EQ(archive.Open(EnginePath("missing.pak")), kPakOpenFailed);
  EXPECT_EQ(archive.Open(EnginePath("short.pak")), kPakOpenFailed);
  EXPECT_EQ(archive.Open(EnginePath("empty.pak")), kPakOpenFailed);
  EXPECT_EQ(archive.Open(String()), kPakOpenFailed);
  // None of them tried to recover: a refused place is no read error.
  EXPECT_TRUE(host_.MessageTexts().empty());
  EXPECT_EQ(host_.Now(), 0u);
}

}  // namespace
