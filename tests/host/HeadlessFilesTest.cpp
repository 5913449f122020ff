/*
 * Checks the fault injection and call recording that the headless host puts around real file
 * operations. A test plans failures with FailNext, for a number of calls of one operation, or with
 * SetFilePredicate, by operation and path, then makes the calls and looks at results, LastError
 * and the disk. Calls are counted per operation at all times, but listed in order only after
 * RecordFileCalls(true). Paths come from one TempFolder in two forms: Host() for the standard
 * streams and Engine() for calls on the host.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>

#include "host/headless/HeadlessHost.h"
#include "TempFolder.h"

namespace {

using host::FileMode;
using host::FileOp;
using host::HeadlessHost;

class HeadlessFilesTest : public ::testing::Test {
 protected:
  // The stream is a temporary, so it is flushed and closed at the end of the statement and the ten
  // bytes are in the file before a test body starts.
  void SetUp() override { std::ofstream(folder_.Host() + "/data.bin") << "0123456789"; }
  // Members are destroyed in reverse order, so the host goes away before the folder it works in.
  TempFolder folder_;
  HeadlessHost host_;
};

TEST_F(HeadlessFilesTest, FailNextFailsExactlyThatManyCalls) {
  host::FileHandle* f = host_.OpenFile(folder_.Engine("data.bin"), FileMode::OpenExisting, false);
  ASSERT_NE(f, nullptr);
  host_.FailNext(FileOp::Read, 2, EIO);
  char buffer[4];
  // A non-zero start value shows that a failed read sets the count to 0 itself.
  uint32_t got = 7;
  EXPECT_FALSE(host_.ReadFile(f, buffer, 4, got));
  EXPECT_EQ(got, 0u);
  EXPECT_EQ(host_.LastError(), EIO);
  EXPECT_FALSE(host_.ReadFile(f, buffer, 4, got));
  ASSERT_TRUE(host_.ReadFile(f, buffer, 4, got));
  EXPECT_EQ(got, 4u);
  EXPECT_EQ(std::string(buffer, 4), "0123");  // failed reads moved nothing
  // Failed calls are counted too: two planned failures and one success.
  EXPECT_EQ(host_.FileCallCount(FileOp::Read), 3);
  host_.CloseFile(f);
}

TEST_F(HeadlessFilesTest, EveryOperationCanFail) {
  struct Case {
    FileOp op;
    const char* what;
  } cases[] = {{FileOp::Open, "open"},     {FileOp::Read, "read"},   {FileOp::Write, "write"},
               {FileOp::Seek, "seek"},     {FileOp::Size, "size"},   {FileOp::Delete, "delete"},
               {FileOp::Rename, "rename"}, {FileOp::CreateFolder, "folder"},
               {FileOp::Flush, "flush"},   {FileOp::FlushFolder, "flush folder"}};
  for (const Case& c : cases) {
    // A new host per case keeps planned faults, open handles and LastError from leaking into the
    // next operation.
    HeadlessHost h;
    h.FailNext(c.op, 1, EACCES);
    bool failed = false;
    // This open succeeds in all cases but Open itself, since the planned fault applies to c.op
    // alone.
    host::FileHandle* f = h.OpenFile(folder_.Engine("data.bin"), FileMode::OpenExisting, true);
    if (c.op == FileOp::Open) {
      failed = f == nullptr;
    } else {
      ASSERT_NE(f, nullptr) << c.what;
      char b[2] = {'x', 'y'};
      uint32_t n = 0;
      // Failure looks different per call: SeekFile and GetFileSize return -1, the others here
      // return false, and the Open case above gives a null handle.
      switch (c.op) {
        case FileOp::Read: failed = !h.ReadFile(f, b, 2, n); break;
        case FileOp::Write: failed = !h.WriteFile(f, b, 2, n); break;
        case FileOp::Seek: failed = h.SeekFile(f, 1, host::SeekOrigin::Begin) == -1; break;
        case FileOp::Size: failed = h.GetFileSize(f) == -1; break;
        case FileOp::Delete: failed = !h.DeleteFile(folder_.Engine("data.bin")); break;
        case FileOp::Rename:
          failed = !h.RenameFile(folder_.Engine("data.bin"), folder_.Engine("moved"));
          break;
        case FileOp::CreateFolder: failed = !h.CreateFolder(folder_.Engine("sub")); break;
        case FileOp::Flush: failed = !h.FlushFile(f); break;
        case FileOp::FlushFolder: failed = !h.FlushFolder(folder_.Engine()); break;
        default: break;
      }
      h.CloseFile(f);
    }
    EXPECT_TRUE(failed) << c.what;
    EXPECT_EQ(h.LastError(), EACCES) << c.what;
  }
  // Nothing was touched on disk.
  EXPECT_TRUE(host_.PathExists(folder_.Engine("data.bin")));
  // These checks use host_, which has no faults planned, so they see the real folder: a planned
  // failure must stop the operation before it has any effect.
  EXPECT_FALSE(host_.PathExists(folder_.Engine("moved")));
  EXPECT_FALSE(host_.PathExists(folder_.Engine("sub")));
}

TEST_F(HeadlessFilesTest, PredicateSeesTheOpenedPath) {
  std::ofstream(folder_.Host() + "/other.bin") << "abc";
  host_.SetFilePredicate(
      [](FileOp op, const std::string& path) {
        // ReadFile is given a handle and no path, so the host has to remember the path the handle
        // was opened with for this test to match.
        return op == FileOp::Read && path.find("data.bin") != std::string::npos;
      },
      EIO);
  host::FileHandle* data =
      host_.OpenFile(folder_.Engine("data.bin"), FileMode::OpenExisting, false);
  host::FileHandle* other =
      host_.OpenFile(folder_.Engine("other.bin"), FileMode::OpenExisting, false);
  ASSERT_NE(data, nullptr);
  ASSERT_NE(other, nullptr);
  char b[3];
  uint32_t n = 0;
  EXPECT_FALSE(host_.ReadFile(data, b, 3, n));
  EXPECT_TRUE(host_.ReadFile(other, b, 3, n));
  host_.ClearFileFaults();
  // The handle stays usable after its failed read; once the faults are cleared the same call
  // succeeds.
  EXPECT_TRUE(host_.ReadFile(data, b, 3, n));
  host_.CloseFile(data);
  host_.CloseFile(other);
}

TEST_F(HeadlessFilesTest, RecordsFileCallsInOrderOnlyWhenAsked) {
  // Writes a new file, flushes it, closes it, renames it onto data.bin and flushes the folder. The
  // lambda returns nothing because ASSERT_NE needs a void function, and a failed assertion leaves
  // the lambda, not the test.
  auto touch = [&] {
    host::FileHandle* f = host_.OpenFile(folder_.Engine("new"), FileMode::CreateAlways, true);
    ASSERT_NE(f, nullptr);
    uint32_t n = 0;
    host_.WriteFile(f, "ab", 2, n);
    host_.FlushFile(f);
    host_.CloseFile(f);
    host_.RenameFile(folder_.Engine("new"), folder_.Engine("data.bin"));
    host_.FlushFolder(folder_.Engine());
  };
  touch();
  EXPECT_TRUE(host_.FileCalls().empty());
  EXPECT_EQ(host_.FileCallCount(FileOp::Flush), 1);
  EXPECT_EQ(host_.FileCallCount(FileOp::Close), 1);

  host_.RecordFileCalls(true);
  // The second round has a failing flush, to show that the list holds attempted calls and not just
  // successful ones.
  host_.FailNext(FileOp::Flush, 1);
  touch();
  const std::vector<HeadlessHost::FileCall>& calls = host_.FileCalls();
  std::vector<FileOp> ops;
  for (const auto& call : calls) ops.push_back(call.op);
  EXPECT_EQ(ops, (std::vector<FileOp>{FileOp::Open, FileOp::Write, FileOp::Flush, FileOp::Close,
                                      FileOp::Rename, FileOp::FlushFolder}));
  ASSERT_EQ(calls.size(), 6u);
  EXPECT_EQ(calls[2].path, folder_.Engine("new"));  // the failed flush is recorded too
  EXPECT_EQ(calls[3].path, folder_.Engine("new"));
  EXPECT_EQ(calls[5].path, folder_.Engine());
}

}  // namespace
