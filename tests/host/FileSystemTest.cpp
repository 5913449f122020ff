/*
 * Checks the translation between engine paths (backslashes, Windows-1252) and host paths (slashes,
 * UTF-8), then runs PosixFileSystem on real files. The fixture's temporary folder gives its path
 * in both forms: the file system is called with the engine form, while ReadWhole and WriteWhole go
 * straight to the host form, so that results are checked without the code under test. Failures
 * show in the return value, and LastError then gives the errno code. It is read right after the
 * failing call, before another call can change it.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <fstream>

#include "host/common/EnginePath.h"
#include "host/common/PosixFileSystem.h"
#include "TempFolder.h"

namespace {

using host::FileHandle;
using host::FileMode;
using host::PosixFileSystem;
using host::SeekOrigin;

// A file that cannot be opened gives an empty string, the same as an empty file, so only a
// comparison with non-empty text proves that the file is there.
std::string ReadWhole(const std::string& hostPath) {
  std::ifstream in(hostPath, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The stream is a temporary that closes at the end of the statement, so the bytes are in the file
// before the next line runs. Existing contents are replaced.
void WriteWhole(const std::string& hostPath, const std::string& bytes) {
  std::ofstream(hostPath, std::ios::binary) << bytes;
}

TEST(EnginePathTest, MapsSeparatorsBothWays) {
  struct Case {
    const char* engine;
    const char* host;
  } cases[] = {
      {"\\home\\me\\x", "/home/me/x"},
      {"\\home\\me\\Brastle\\", "/home/me/Brastle/"},
      {"Levels\\level001.pzm", "Levels/level001.pzm"},
      {"plain", "plain"},
      {"", ""},
  };
  // Each row is run in both directions, so the mapping has to be reversible: a trailing separator
  // survives, and an empty path stays empty.
  for (const Case& c : cases) {
    EXPECT_EQ(host::HostPathFromEngine(c.engine), c.host) << c.engine;
    EXPECT_EQ(host::EnginePathFromHost(c.host), c.engine) << c.host;
  }
}

// The single byte FC turns into the pair C3 BC and back, so a path can change its length in bytes
// when it is translated.
TEST(EnginePathTest, CodePageBytesBecomeUtf8) {
  // "\Spiele\Müll" in Windows-1252 names the UTF-8 folder on the host.
  EXPECT_EQ(host::HostPathFromEngine("\\Spiele\\M\xFCll"), "/Spiele/M\xC3\xBCll");
  EXPECT_EQ(host::EnginePathFromHost("/Spiele/M\xC3\xBCll"), "\\Spiele\\M\xFCll");
}

// GoogleTest builds a new fixture for each test, so each starts with its own folder and no files
// left by another.
class PosixFileSystemTest : public ::testing::Test {
 protected:
  TempFolder folder_;
  PosixFileSystem files_;
};

TEST_F(PosixFileSystemTest, CreateWriteSeekReadRoundTrip) {
  FileHandle* f = files_.OpenFile(folder_.Engine("a.bin"), FileMode::CreateAlways, true);
  ASSERT_NE(f, nullptr);
  uint32_t n = 0;
  ASSERT_TRUE(files_.WriteFile(f, "hello world", 11, n));
  EXPECT_EQ(n, 11u);
  EXPECT_EQ(files_.GetFileSize(f), 11);
  EXPECT_EQ(files_.SeekFile(f, 6, SeekOrigin::Begin), 6);
  char buffer[16] = {};
  // Eleven bytes were written and the position is 6, so asking for 16 delivers 5. A short read
  // counts as success, and n tells how much came. The zeroed buffer ends the string for the
  // comparison.
  ASSERT_TRUE(files_.ReadFile(f, buffer, 16, n));
  EXPECT_EQ(n, 5u);
  EXPECT_STREQ(buffer, "world");
  // At the end a read succeeds with nothing.
  ASSERT_TRUE(files_.ReadFile(f, buffer, 4, n));
  EXPECT_EQ(n, 0u);
  // Five back from the end of 11 is 6, and two on from there is 8. Seeks return the new absolute
  // position.
  EXPECT_EQ(files_.SeekFile(f, -5, SeekOrigin::End), 6);
  EXPECT_EQ(files_.SeekFile(f, 2, SeekOrigin::Current), 8);
  files_.CloseFile(f);
  EXPECT_EQ(ReadWhole(folder_.Host() + "/a.bin"), "hello world");
}

// The size is read before anything is written, so it is the opening itself that empties the file.
TEST_F(PosixFileSystemTest, CreateAlwaysEmptiesAnExistingFile) {
  WriteWhole(folder_.Host() + "/old.txt", "previous contents");
  FileHandle* f = files_.OpenFile(folder_.Engine("old.txt"), FileMode::CreateAlways, true);
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(files_.GetFileSize(f), 0);
  files_.CloseFile(f);
}

TEST_F(PosixFileSystemTest, ReadOnlyHandleRefusesWrites) {
  WriteWhole(folder_.Host() + "/r.txt", "abc");
  FileHandle* f = files_.OpenFile(folder_.Engine("r.txt"), FileMode::OpenExisting, false);
  ASSERT_NE(f, nullptr);
  // Starts at 99 so that the 0 below must have been stored by the failing call.
  uint32_t n = 99;
  EXPECT_FALSE(files_.WriteFile(f, "x", 1, n));
  EXPECT_EQ(n, 0u);
  EXPECT_NE(PosixFileSystem::LastError(), 0);
  files_.CloseFile(f);
  EXPECT_EQ(ReadWhole(folder_.Host() + "/r.txt"), "abc");
}

TEST_F(PosixFileSystemTest, FailuresSetErrnoLikeCodes) {
  EXPECT_EQ(files_.OpenFile(folder_.Engine("missing"), FileMode::OpenExisting, false), nullptr);
  EXPECT_EQ(PosixFileSystem::LastError(), ENOENT);
  // An empty path is reported like a missing file.
  EXPECT_EQ(files_.OpenFile("", FileMode::OpenExisting, false), nullptr);
  EXPECT_EQ(PosixFileSystem::LastError(), ENOENT);
  // A folder is not a file.
  EXPECT_EQ(files_.OpenFile(folder_.Engine(), FileMode::OpenExisting, false), nullptr);
  EXPECT_EQ(PosixFileSystem::LastError(), EISDIR);
  EXPECT_FALSE(files_.DeleteFile(folder_.Engine("missing")));
  EXPECT_EQ(PosixFileSystem::LastError(), ENOENT);
  EXPECT_TRUE(files_.CreateFolder(folder_.Engine("sub")));
  // A second attempt at the same folder is an error, so a caller that only wants the folder to be
  // there has to accept EEXIST.
  EXPECT_FALSE(files_.CreateFolder(folder_.Engine("sub")));
  EXPECT_EQ(PosixFileSystem::LastError(), EEXIST);
  // Just the last part of a path is created; missing parents are an error here.
  EXPECT_FALSE(files_.CreateFolder(folder_.Engine("no\\such\\parent")));
  EXPECT_EQ(PosixFileSystem::LastError(), ENOENT);
}

TEST_F(PosixFileSystemTest, SeekBeforeTheStartFails) {
  FileHandle* f = files_.OpenFile(folder_.Engine("s"), FileMode::CreateAlways, true);
  ASSERT_NE(f, nullptr);
  // The -1 returned marks the failure. It cannot be mistaken for a position, since a position
  // before the start is refused.
  EXPECT_EQ(files_.SeekFile(f, -1, SeekOrigin::Begin), -1);
  EXPECT_EQ(PosixFileSystem::LastError(), EINVAL);
  files_.CloseFile(f);
}

// An existing target is overwritten without having to be deleted first. The first rename used up
// new.tmp, which is why repeating it finds no source and gives ENOENT.
TEST_F(PosixFileSystemTest, RenameReplacesTheTarget) {
  WriteWhole(folder_.Host() + "/new.tmp", "fresh");
  WriteWhole(folder_.Host() + "/global.opt", "stale");
  EXPECT_TRUE(files_.RenameFile(folder_.Engine("new.tmp"), folder_.Engine("global.opt")));
  EXPECT_EQ(ReadWhole(folder_.Host() + "/global.opt"), "fresh");
  EXPECT_FALSE(files_.PathExists(folder_.Engine("new.tmp")));
  EXPECT_FALSE(files_.RenameFile(folder_.Engine("new.tmp"), folder_.Engine("x")));
  EXPECT_EQ(PosixFileSystem::LastError(), ENOENT);
}

TEST_F(PosixFileSystemTest, FoldersExistListAndDelete) {
  EXPECT_TRUE(files_.PathExists(folder_.Engine()));
  EXPECT_TRUE(files_.PathExists(folder_.Engine() + "\\"));  // engine folders end with one
  EXPECT_TRUE(files_.CreateFolder(folder_.Engine("Levels\\")));
  WriteWhole(folder_.Host() + "/b.txt", "");
  WriteWhole(folder_.Host() + "/a.txt", "");
  // The list holds bare names, folders and files together, in byte order: b.txt was written before
  // a.txt but comes after it, and the capital L sorts before the small letters.
  EXPECT_EQ(files_.ListFolder(folder_.Engine()),
            (std::vector<std::string>{"Levels", "a.txt", "b.txt"}));
  // A missing folder gives the same empty list as an empty one; FolderExists tells the two apart.
  EXPECT_TRUE(files_.ListFolder(folder_.Engine("none")).empty());
  EXPECT_TRUE(files_.DeleteFile(folder_.Engine("a.txt")));
  EXPECT_FALSE(files_.PathExists(folder_.Engine("a.txt")));
  EXPECT_FALSE(files_.DeleteFile(folder_.Engine("Levels")));  // not a file
  EXPECT_TRUE(files_.PathExists(folder_.Engine("Levels")));
}

// PathExists accepts files and folders alike, while FolderExists also looks at the kind. A
// trailing backslash makes no difference, and an empty path is no folder.
TEST_F(PosixFileSystemTest, FolderExistsOnlyForFolders) {
  WriteWhole(folder_.Host() + "/file", "x");
  EXPECT_TRUE(files_.FolderExists(folder_.Engine()));
  EXPECT_TRUE(files_.FolderExists(folder_.Engine() + "\\"));
  EXPECT_TRUE(files_.PathExists(folder_.Engine("file")));
  EXPECT_FALSE(files_.FolderExists(folder_.Engine("file")));
  EXPECT_FALSE(files_.FolderExists(folder_.Engine("missing")));
  EXPECT_FALSE(files_.FolderExists(""));
}

// FlushFile needs the handle while it is still open, whereas FlushFolder takes a path. The three
// refusals have different codes: ENOENT for a missing folder, ENOTDIR for a file, EBADF for a null
// handle.
TEST_F(PosixFileSystemTest, FlushesFilesAndFolders) {
  FileHandle* f = files_.OpenFile(folder_.Engine("f"), FileMode::CreateAlways, true);
  ASSERT_NE(f, nullptr);
  uint32_t n = 0;
  ASSERT_TRUE(files_.WriteFile(f, "data", 4, n));
  EXPECT_TRUE(files_.FlushFile(f));
  files_.CloseFile(f);
  EXPECT_TRUE(files_.FlushFolder(folder_.Engine()));
  EXPECT_FALSE(files_.FlushFolder(folder_.Engine("missing")));
  EXPECT_EQ(PosixFileSystem::LastError(), ENOENT);
  EXPECT_FALSE(files_.FlushFolder(folder_.Engine("f")));  // a file is no folder
  EXPECT_EQ(PosixFileSystem::LastError(), ENOTDIR);
  EXPECT_FALSE(files_.FlushFile(nullptr));
  EXPECT_EQ(PosixFileSystem::LastError(), EBADF);
}

// A null handle is an ordinary failure: reading gives false with EBADF, seeking and asking the
// size give -1. CloseFile accepts null, so a caller need not check before closing.
TEST_F(PosixFileSystemTest, ClosedOrNullHandlesFail) {
  uint32_t n = 0;
  char b[4];
  EXPECT_FALSE(files_.ReadFile(nullptr, b, 4, n));
  EXPECT_EQ(PosixFileSystem::LastError(), EBADF);
  EXPECT_EQ(files_.SeekFile(nullptr, 0, SeekOrigin::Begin), -1);
  EXPECT_EQ(files_.GetFileSize(nullptr), -1);
  files_.CloseFile(nullptr);
}

}  // namespace
