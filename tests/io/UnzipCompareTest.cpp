// Our reader against Info-ZIP's unzip on the same files: the member list, the
// sizes and every member's bytes must agree.
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "engine/io/PakArchive.h"
#include "tests/io/ArchiveFixtures.h"
#include "tests/io/HostFixture.h"
#include "tools/pakgen/DemoArchive.h"
#include "tools/pakgen/ZipWriter.h"

namespace {

#ifdef BRASTLE_UNZIP

// Returns what the command writes to standard output, byte for byte, so binary members survive. If
// the command cannot be started the result is empty, and the exit status is not looked at; callers
// judge by the output.
std::string RunCommand(const std::string& command) {
  std::string out;
  std::FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return out;
  char chunk[4096];
  size_t n;
  while ((n = std::fread(chunk, 1, sizeof chunk, pipe)) > 0) out.append(chunk, n);
  pclose(pipe);
  return out;
}

// Keeps the shell from interpreting backslashes and blanks. The text must not contain a single
// quote.
std::string Quote(const std::string& text) { return "'" + text + "'"; }

// unzip reads member names as patterns: a backslash must be doubled.
std::string Pattern(const std::string& name) {
  std::string out;
  for (char c : name) {
    if (c == '\\') out += '\\';
    out += c;
  }
  return out;
}

struct Listed {
  std::string name;
  long size;
};

// "unzip -l": length, date, time, name per member between two dashed lines.
std::vector<Listed> UnzipList(const std::string& path) {
  std::istringstream lines(RunCommand(std::string(BRASTLE_UNZIP) + " -l " + Quote(path)));
  std::vector<Listed> members;
  std::string line;
  int dashes = 0;
  while (std::getline(lines, line)) {
    if (line.rfind("---------", 0) == 0) {
      ++dashes;
      continue;
    }
    // Before the first dashed line stand the headings, after the second the totals; neither is a
    // member.
    if (dashes != 1) continue;
    std::istringstream fields(line);
    Listed member;
    std::string date, time;
    fields >> member.size >> date >> time;
    // Reads the rest of the line, so a name with blanks stays whole.
    std::getline(fields >> std::ws, member.name);
    members.push_back(member);
  }
  return members;
}

class UnzipCompareTest : public HostFixture {
 protected:
  // Members are paired by position, so both sides must list them in directory order.
  void Compare(const std::string& file, const std::vector<uint8_t>& bytes) {
    WriteHostFile(file, bytes);
    const std::string path = HostPath(file);
    std::vector<Listed> listed = UnzipList(path);
    ASSERT_FALSE(listed.empty());

    PakArchive archive(nullptr);
    ASSERT_EQ(archive.Open(EnginePath(file)), kPakDone);
    int32_t count = 0;
    ASSERT_EQ(archive.GetCount(&count), kPakDone);
    ASSERT_EQ(static_cast<size_t>(count), listed.size());
    for (int32_t i = 0; i < count; ++i) {
      String name;
      int32_t size = 0;
      ASSERT_EQ(archive.GetEntryName(i, &name), kPakDone);
      ASSERT_EQ(archive.GetEntrySize(i, &size), kPakDone);
      std::string expected = listed[i].name;
      // unzip shows the name as stored, the engine with backslashes. The stored spelling is still
      // the one passed back to unzip below.
      for (char& c : expected) {
        if (c == '/') c = '\\';
      }
      EXPECT_EQ(name.CStr(), expected);
      EXPECT_EQ(size, listed[i].size) << expected;

      const std::string unzipped = RunCommand(std::string(BRASTLE_UNZIP) + " -p " + Quote(path) +
                                              " " + Quote(Pattern(listed[i].name)));
      Extracted ours = ExtractByName(archive, name.CStr());
      ASSERT_EQ(ours.extract, kPakDone) << expected;
      EXPECT_EQ(std::string(ours.bytes.begin(), ours.bytes.end()), unzipped) << expected;
    }
  }
};

TEST_F(UnzipCompareTest, DemoArchive) { Compare(kDemoArchiveName, BuildDemoArchive()); }

TEST_F(UnzipCompareTest, SlashNamesAndEdgeMembers) {
  ZipWriter zip;
  zip.AddDeflated("Maps/Level001.pzm", std::string(3000, 'm'));
  zip.AddStored("Empty.txt", std::string());
  zip.AddDeflated("Levels/tiny.bin", std::string("x"), 1);
  // The name has 154 bytes, too many for a signed byte length.
  zip.AddStored(std::string(150, 'L') + ".txt", std::string("long name"));
  Compare("fixture.pak", zip.Finish());
}

// Here unzip checks the archive by itself. Its error output is merged in, so a failure message
// shows the reason.
TEST_F(UnzipCompareTest, UnzipAcceptsTheDemoArchive) {
  WriteHostFile(kDemoArchiveName, BuildDemoArchive());
  const std::string out =
      RunCommand(std::string(BRASTLE_UNZIP) + " -t " + Quote(HostPath(kDemoArchiveName)) + " 2>&1");
  EXPECT_NE(out.find("No errors detected"), std::string::npos) << out;
}

#else

// Leaves a visible skipped test when the tool's path is not defined, so the missing comparison
// does not pass unnoticed.
TEST(UnzipCompareTest, NeedsUnzip) { GTEST_SKIP() << "unzip was not found at configure time"; }

#endif

}  // namespace
