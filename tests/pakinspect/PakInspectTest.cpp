// pakinspect's archive commands on archives written by the test into its own
// scratch folder, opened by path as the tool opens them.
#include "tools/pakinspect/ArchiveCommands.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/io/PakArchive.h"
#include "tests/io/ArchiveFixtures.h"
#include "tests/io/HostFixture.h"
#include "tools/pakgen/ZipWriter.h"

namespace {

namespace fs = std::filesystem;

// Keeps the exit status apart from the two texts, because a command can print a useful listing and
// still return 1.
struct Output {
  int status = -1;
  std::string out;
  std::string err;
};

class PakInspectTest : public HostFixture {
 protected:
  // The archive's disk file goes before the host does.
  void TearDown() override {
    archive_.Close();
    HostFixture::TearDown();
  }

  // Writes the archive and opens it as the tool does.
  void OpenArchive(ZipWriter& zip) {
    WriteHostFile("test.pak", zip.Finish());
    ASSERT_EQ(archive_.Open(EnginePath("test.pak")), kPakDone);
  }

  // Redirects both streams for one command. Messages printed while a test prepares its archive
  // stay out of the captured text.
  Output Run(const std::function<int()>& command) {
    Output output;
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    output.status = command();
    output.out = testing::internal::GetCapturedStdout();
    output.err = testing::internal::GetCapturedStderr();
    return output;
  }

  // Every file and folder below root, relative to it, with "/" after folders.
  static std::set<std::string> Tree(const fs::path& root) {
    // A set makes the result independent of the order in which the file system lists its entries.
    std::set<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
      // generic_string uses forward slashes on every platform, so the expected names can be
      // written one way.
      std::string name = fs::relative(entry.path(), root).generic_string();
      if (entry.is_directory()) name += "/";
      names.insert(name);
    }
    return names;
  }

  PakArchive archive_{nullptr};
};

TEST_F(PakInspectTest, FolderEntriesBecomeFolders) {
  // As zip -r stores a tree: each folder has an entry of its own.
  ZipWriter zip;
  zip.AddStored("Levels/", std::vector<uint8_t>());
  // No file lies below this folder, so only its own entry can bring it into being. An extractor
  // that creates just the parents of files would miss it.
  zip.AddStored("Levels/Empty/", std::vector<uint8_t>());
  zip.AddDeflated("Levels/one.txt", std::string("level one"));
  zip.AddStored("Top.txt", std::string("top"));
  OpenArchive(zip);
  const fs::path out = folder_ / "out";
  const Output got = Run([&] { return ExtractAllMembers(archive_, out); });
  EXPECT_EQ(got.status, 0) << got.err;
  EXPECT_EQ(got.err, "");
  EXPECT_EQ(Tree(out), (std::set<std::string>{"Levels/", "Levels/Empty/", "Levels/one.txt",
                                                "Top.txt"}));
  EXPECT_EQ(ReadHostFile("out/Levels/one.txt"), "level one");
}

TEST_F(PakInspectTest, ExtractedPathsStayInsideTheFolder) {
  // Leads into the scratch folder, so a file written to the absolute path would show up in the
  // tree compared below.
  const std::string absolute = "/" + fs::relative(folder_ / "absolute.txt", "/").generic_string();
  ZipWriter zip;
  zip.AddStored("../up.txt", std::string("x"));
  zip.AddStored("..\\up-backslash.txt", std::string("x"));
  // The first ".." only cancels "a"; the second leaves the folder. Looking at the start of the
  // name is not enough to catch it.
  zip.AddStored("a/../../up-normalised.txt", std::string("x"));
  zip.AddStored("..", std::string("x"));
  zip.AddStored(absolute, std::string("x"));  // the scratch folder itself, by absolute path
  zip.AddStored("\\rooted.txt", std::string("x"));
  // This name also contains "..", but it resolves to inside.txt within the folder and must be
  // kept. No folder "a" may appear for it.
  zip.AddStored("a/../inside.txt", std::string("kept"));
  OpenArchive(zip);
  const fs::path out = folder_ / "out";
  fs::create_directories(out);
  const Output got = Run([&] { return ExtractAllMembers(archive_, out); });
  // One member was extracted, but skipping others still makes the command return 1.
  EXPECT_EQ(got.status, 1);
  EXPECT_EQ(Tree(out), std::set<std::string>{"inside.txt"});
  EXPECT_EQ(ReadHostFile("out/inside.txt"), "kept");
  // Nothing landed beside or above the extraction folder.
  EXPECT_EQ(Tree(folder_), (std::set<std::string>{"out/", "out/inside.txt", "test.pak"}));
  // A file of this name may already exist at the root. Only one of size 1, the length of the
  // member's "x", counts as written by the test.
  EXPECT_FALSE(fs::exists("/rooted.txt") && fs::file_size("/rooted.txt") == 1);
  const size_t skipped = static_cast<size_t>(std::count(got.err.begin(), got.err.end(), '\n'));
  // Each of the six refused names gets exactly one line on the error stream.
  EXPECT_EQ(skipped, 6u) << got.err;
}

TEST_F(PakInspectTest, ControlCharactersInNamesArePrintedEscaped) {
  ZipWriter zip;
  // Holds an escape, a line feed, a carriage return and a delete character. Each must be listed as
  // \x and two hex digits, so that one member stays on one line and cannot control the terminal.
  zip.AddStored("evil\x1b[2J\nsecond line\r\x7f.txt", std::string("x"));
  zip.AddStored("plain\\name.txt", std::string("y"));
  OpenArchive(zip);
  const Output listed = Run([&] { return ListMembers(archive_); });
  EXPECT_EQ(listed.status, 0);
  EXPECT_EQ(listed.out,
            "         1          1 stored   evil\\x1b[2J\\x0asecond line\\x0d\\x7f.txt\n"
            "         1          1 stored   plain\\name.txt\n");
  const Output missing = Run([&] { return ExtractNamedMember(archive_, "\x1b[2J", nullptr); });
  // The name given by the caller is escaped in the message as well. For a lookup, result 0 means
  // not found and is a failure.
  EXPECT_EQ(missing.err, "pakinspect: find \\x1b[2J: PakResult 0 (0x00000000, not found)\n");
}

TEST_F(PakInspectTest, FailuresNameTheirMeaning) {
  const Output got = Run([] { return ReportPakFailure("open", kPakOpenFailed); });
  EXPECT_EQ(got.status, 1);
  // The code is printed both signed and as its 32-bit pattern: -4 is 0xFFFFFFFC.
  EXPECT_EQ(got.err,
            "pakinspect: open: PakResult -4 (0xFFFFFFFC, the archive cannot be opened or read)\n");
}

// The member claims nearly 2 GB from three packed bytes; listing shows the
// claim, extraction refuses it without asking the heap for it.
TEST_F(PakInspectTest, AClaimTheArchiveCannotBackIsRefusedBeforeAllocation) {
  ZipWriter zip;
  // 0x7FFFFF00 is 2147483392, the size that the listing prints beside the 3 packed bytes.
  zip.AddRaw("big.bin", ZipWriter::kDeflated, ZipWriter::Deflate(BytesOf("x")), 0x7FFFFF00u, 0);
  // A good member behind the bad one shows that extracting everything goes on after a refusal.
  zip.AddStored("ok.txt", std::string("hi"));
  OpenArchive(zip);
  const std::string refusal =
      "PakResult -5 (0xFFFFFFFB, bad signature, short read or implausible sizes)\n";

  const Output listed = Run([&] { return ListMembers(archive_); });
  // The listing still prints the line but returns 1, because one member's sizes are implausible.
  EXPECT_EQ(listed.status, 1);
  EXPECT_NE(listed.out.find("2147483392          3 deflated big.bin\n"), std::string::npos);
  EXPECT_EQ(listed.err, "pakinspect: big.bin: " + refusal);

  const fs::path out = folder_ / "out";
  const std::vector<std::function<int()>> commands = {
      [&] { return ExtractNamedMember(archive_, "big.bin", HostPath("big.out").c_str()); },
      [&] { return ExtractAllMembers(archive_, out); },
  };
  for (const auto& command : commands) {
    const Output got = Run(command);
    EXPECT_EQ(got.status, 1);
    EXPECT_EQ(got.err, "pakinspect: extract big.bin: " + refusal);
    // Runs the command a second time, now recording the sizes it asks the engine's allocator for.
    // The limit of 4096 leaves room for small working buffers but none for the claimed size.
    const std::vector<long> sizes = EngineAllocSizesOf([&] { Run(command); });
    for (long size : sizes) EXPECT_LT(size, 4096);
  }
  // The refusal must come without leaving an empty or partial output file behind.
  EXPECT_FALSE(HostFileExists("big.out"));
  EXPECT_EQ(Tree(out), std::set<std::string>{"ok.txt"});
}

}  // namespace
