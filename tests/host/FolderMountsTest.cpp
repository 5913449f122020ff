/*
 * Checks how host folders that the engine cannot name are shown to it under a mount point in the
 * root. Present takes a role name and a host folder and returns the engine path to use; HostPath
 * later turns engine paths back, replacing a mount point by its folder. The first tests drive
 * FolderMounts alone. The MountedHostTest ones go through HeadlessHost, where the folders come
 * from the settings, reach the engine as a registry value or program path, and are then used in
 * file calls.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>

#include "host/common/FolderMounts.h"
#include "host/common/HostSettings.h"
#include "host/common/Windows1252.h"
#include "host/headless/HeadlessHost.h"
#include "TempFolder.h"

namespace {

namespace fs = std::filesystem;
using host::FolderMounts;

// None of these letters exists in Windows-1252, so a path holding them has no engine form and
// needs a mount.
const std::string kCyrillic = "\xD0\xA1\xD0\xBE\xD1\x85\xD1\x80\xD0\xB0\xD0\xBD";  // "Сохран"

// Roles of the tests' own: no entry of the host's root has these names.
constexpr char kSave[] = "BrastleTestSave";
constexpr char kProgram[] = "BrastleTestProgram";

std::string ReadWhole(const std::string& hostPath) {
  std::ifstream in(hostPath, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

struct PresentCase {
  const char* name;
  std::string folder;  // below the test folder
  // Longest path the engine can take, as passed to Present; npos stands for no limit.
  size_t limit;
  bool mounted;
};
// GoogleTest finds this by argument lookup and prints the name in its messages instead of the raw
// bytes of the struct.
void PrintTo(const PresentCase& c, std::ostream* out) { *out << c.name; }

class FolderMountsPresent : public ::testing::TestWithParam<PresentCase> {
 protected:
  TempFolder folder_;
};

TEST_P(FolderMountsPresent, MountsOnlyWhatTheEngineCannotName) {
  const PresentCase& c = GetParam();
  std::string hostFolder = folder_.Host() + "/" + c.folder;
  FolderMounts mounts;
  // A mounted folder appears as a backslash and the role name. Any other keeps its plain
  // translated path and takes no mount point.
  std::string shown = mounts.Present(kSave, hostFolder, c.limit);
  if (c.mounted) {
    EXPECT_EQ(shown, "\\BrastleTestSave");
  } else {
    EXPECT_EQ(shown, host::EnginePathFromHost(hostFolder));
  }
  // Either way the engine path leads back to the folder.
  EXPECT_EQ(mounts.HostPath(shown + "\\global.opt"), hostFolder + "/global.opt");
}

// Müll fits the code page and needs no mount. A backslash inside a host name does, since the
// engine would read it as a separator, and so does broken UTF-8, which has no translation. The 200
// letters are too long for 129 but fine without a limit. The unmounted rows with a limit rely on
// the temporary folder's own path being short. Case names become test names, so they hold letters
// and digits only.
INSTANTIATE_TEST_SUITE_P(
    Folders, FolderMountsPresent,
    ::testing::Values(PresentCase{"Ascii", "saves", 129, false},
                      PresentCase{"CodePageCharacters", "M\xC3\xBCll", 129, false},
                      PresentCase{"Cyrillic", kCyrillic, 129, true},
                      PresentCase{"Chinese", "\xE4\xB8\xAD", 129, true},
                      PresentCase{"BackslashInAName", "a\\b", 129, true},
                      PresentCase{"BrokenUtf8", "\xFF" "x", 129, true},
                      PresentCase{"LongerThanTheLimit", std::string(200, 'l'), 129, true},
                      PresentCase{"LongWithoutALimit", std::string(200, 'l'), std::string::npos,
                                  false}),
    [](const ::testing::TestParamInfo<PresentCase>& info) { return info.param.name; });

TEST(FolderMountsTest, OnlyPathsBelowTheMountPointAreMapped) {
  FolderMounts mounts;
  ASSERT_EQ(mounts.Present(kSave, "/data/" + kCyrillic), "\\BrastleTestSave");
  EXPECT_EQ(mounts.HostPath("\\BrastleTestSave"), "/data/" + kCyrillic);
  EXPECT_EQ(mounts.HostPath("\\BrastleTestSave\\"), "/data/" + kCyrillic + "/");
  EXPECT_EQ(mounts.HostPath("\\BrastleTestSave\\a\\b.txt"), "/data/" + kCyrillic + "/a/b.txt");
  // The point must match as a whole path part: BrastleTestSaves begins with the same letters but
  // is another folder. Below, the same name deeper in a path is left alone too.
  EXPECT_EQ(mounts.HostPath("\\BrastleTestSaves\\a"), "/BrastleTestSaves/a");
  EXPECT_EQ(mounts.HostPath("\\home\\BrastleTestSave\\a"), "/home/BrastleTestSave/a");
  EXPECT_TRUE(mounts.IsMountPoint("\\BrastleTestSave"));
  EXPECT_TRUE(mounts.IsMountPoint("\\BrastleTestSave\\"));
  EXPECT_FALSE(mounts.IsMountPoint("\\BrastleTestSave\\a"));
  EXPECT_FALSE(mounts.IsMountPoint("\\BrastleTestSaves"));
}

TEST(FolderMountsTest, APointNeverHidesAnEntryOfTheRoot) {
  ASSERT_TRUE(fs::exists("/usr"));
  FolderMounts mounts;
  EXPECT_EQ(mounts.Present("usr", "/data/" + kCyrillic), "\\usr2");
  EXPECT_EQ(mounts.HostPath("\\usr\\x"), "/usr/x");
  EXPECT_EQ(mounts.HostPath("\\usr2\\x"), "/data/" + kCyrillic + "/x");
}

TEST(FolderMountsTest, ANewFolderForARoleReplacesTheOld) {
  FolderMounts mounts;
  ASSERT_EQ(mounts.Present(kProgram, "/a/" + kCyrillic), "\\BrastleTestProgram");
  ASSERT_EQ(mounts.Present(kSave, "/b/" + kCyrillic), "\\BrastleTestSave");
  // The role keeps its point and only the folder behind it changes.
  EXPECT_EQ(mounts.Present(kProgram, "/c/" + kCyrillic), "\\BrastleTestProgram");
  EXPECT_EQ(mounts.HostPath("\\BrastleTestProgram\\x"), "/c/" + kCyrillic + "/x");
  // This folder can be named directly, so the role gives up its point. The old point path is then
  // translated like any other, and the mount of the save role is untouched.
  EXPECT_EQ(mounts.Present(kProgram, "/plain"), "\\plain");
  EXPECT_EQ(mounts.HostPath("\\BrastleTestProgram\\x"), "/BrastleTestProgram/x");
  EXPECT_EQ(mounts.HostPath("\\BrastleTestSave\\x"), "/b/" + kCyrillic + "/x");
}

// ---------------------------------------------------------------- the host's answers

class MountedHostTest : public ::testing::Test {
 protected:
  host::HostSettings Settings(const std::string& saveDir, const std::string& programDir) {
    host::HostSettings settings;
    settings.saveDir = saveDir;
    settings.programDir = programDir;
    return settings;
  }
  TempFolder folder_;
};

TEST_F(MountedHostTest, SaveFolderOutsideTheCodePageIsAnsweredUnderItsOwnPath) {
  // Two levels are missing: the host makes the ones above the mount point.
  std::string save = folder_.Host() + "/" + kCyrillic + "/brastle";
  // The setting ends with a slash, but the point answered below has none.
  host::HeadlessHost h(Settings(save + "/", ""));
  std::u16string value;
  ASSERT_TRUE(h.ReadRegistryString("SOFTWARE\\Apps\\Quillory Brastle", "SaveDir", value));
  const std::string point = host::Cp1252FromUtf16(value);
  // The name depends on the machine: if its root already has a Save, the numbered name is used.
  EXPECT_EQ(point, fs::exists("/Save") ? "\\Save2" : "\\Save");
  // Answering the registry value does not create the folder; the engine has to call CreateFolder
  // itself. That call also makes the missing Cyrillic parent, which PosixFileSystem alone would
  // refuse with ENOENT.
  EXPECT_FALSE(h.PathExists(point));
  EXPECT_TRUE(h.CreateFolder(point));
  EXPECT_TRUE(h.FolderExists(point));
  EXPECT_TRUE(fs::is_directory(save));

  host::FileHandle* f = h.OpenFile(point + "\\global.opt", host::FileMode::CreateAlways, true);
  ASSERT_NE(f, nullptr);
  uint32_t n = 0;
  ASSERT_TRUE(h.WriteFile(f, "opts", 4, n));
  h.CloseFile(f);
  EXPECT_EQ(ReadWhole(save + "/global.opt"), "opts");
  // Both paths of a rename are mapped, and the listing gives bare names with no trace of the
  // mount.
  EXPECT_TRUE(h.RenameFile(point + "\\global.opt", point + "\\moved"));
  EXPECT_EQ(h.ListFolder(point), std::vector<std::string>{"moved"});
}

// A folder the engine can name is answered as its own translated path, with no point in between.
TEST_F(MountedHostTest, PlainSaveFolderKeepsItsOwnName) {
  host::HeadlessHost h(Settings(folder_.Host() + "/saves", ""));
  std::u16string value;
  ASSERT_TRUE(h.ReadRegistryString("SOFTWARE\\Apps\\Quillory Brastle", "SaveDir", value));
  EXPECT_EQ(host::Cp1252FromUtf16(value), folder_.Engine("saves"));
}

TEST_F(MountedHostTest, ProgramFolderOutsideTheCodePageIsAnsweredUnderItsOwnPath) {
  std::string program = folder_.Host() + "/" + kCyrillic;
  fs::create_directories(program);
  std::ofstream(program + "/level.txt") << "level";
  host::HeadlessHost h(Settings("", program));
  const std::string point = fs::exists("/Program") ? "\\Program2" : "\\Program";
  std::string path = h.GetProgramPath();
  // Searching backwards from position 0 can match only at the start, so this checks that the path
  // begins with the point and a separator.
  ASSERT_EQ(path.rfind(point + "\\", 0), 0u) << path;
  EXPECT_EQ(path.find('\\', point.size() + 1), std::string::npos);  // then only the name
  host::FileHandle* f = h.OpenFile(point + "\\level.txt", host::FileMode::OpenExisting, false);
  ASSERT_NE(f, nullptr);
  h.CloseFile(f);

  // On the host a\b is one file name. The backslash becomes an underscore, or the engine would
  // take a for a folder.
  h.SetProgramPath(program + "/a\\b");
  EXPECT_EQ(h.GetProgramPath(), point + "\\a_b");
}

TEST_F(MountedHostTest, ProblemsNameTheHostsOwnPath) {
  std::string save = folder_.Host() + "/" + kCyrillic;
  host::HeadlessHost h(Settings(save, ""));
  std::u16string value;
  ASSERT_TRUE(h.ReadRegistryString("SOFTWARE\\Apps\\Quillory Brastle", "SaveDir", value));
  // The engine passes the path it knows, the mount point, and the message shows the host folder
  // behind it. With an empty path, as in the next call, the path and its colon are left out.
  h.ReportProblem("not a folder", host::Cp1252FromUtf16(value));
  h.ReportProblem("none is set", "");
  ASSERT_EQ(h.Problems().size(), 2u);
  EXPECT_EQ(h.Problems()[0], "brastle: " + save + ": not a folder");
  EXPECT_EQ(h.Problems()[1], "brastle: none is set");
}

}  // namespace
