/*
 * Checks where an app puts its saves. A test writes a folder into the faked registry, makes a
 * TestApp and asks it with LookUpSaveFolder, which answers a cleaned path ending in a backslash
 * and creates the folder if it is missing. A value that cannot serve leads to the program folder
 * and one reported problem. An app keeps its first answer, so a test that needs a fresh lookup
 * needs a fresh app.
 */
#include <cstdio>
#include <filesystem>
#include <ostream>
#include <string>

#include "tests/app/AppFixture.h"

namespace {

namespace fs = std::filesystem;

class SaveFolderTest : public AppTest {
 protected:
  std::string LookUp(TestApp& app) {
    String out;
    app.LookUpSaveFolder(out, String(kTestRegistryKey), String(kTestRegistryValue));
    return out.IsEmpty() ? std::string() : std::string(out.CStr());
  }
  // Gives the path in the engine's form, without a backslash at the end, so the tests add it to
  // what they expect.
  std::string Folder(const std::string& relative) { return EnginePath(dir_ / relative); }
};

TEST_F(SaveFolderTest, ProgramFolderIsThePathUpToItsLastBackslash) {
  TestApp app;
  EXPECT_EQ(std::string(app.GetProgramFolder().CStr()), ProgramFolder());
}

TEST_F(SaveFolderTest, LongProgramPathIsKeptWhole) {
  // Three names of 120 characters exceed the usual Windows path limit of 260. The folders are not
  // created, as the program folder is worked out from the path alone.
  fs::path deep = dir_ / std::string(120, 'a') / std::string(120, 'b') / std::string(120, 'c');
  host_->SetProgramPath((deep / "brastle").string());
  TestApp app;
  std::string folder = EnginePath(deep) + "\\";
  ASSERT_GT(folder.size(), 360u);
  EXPECT_EQ(std::string(app.GetProgramFolder().CStr()), folder);
  EXPECT_EQ(LookUp(app), folder);  // no save folder value: the program folder
}

TEST_F(SaveFolderTest, CreatesTwoMissingLevels) {
  // Neither a nor b exists yet, and the lookup has to make both.
  SetSaveDir(Folder("a/b"));
  TestApp app;
  EXPECT_EQ(LookUp(app), Folder("a/b") + "\\");
  EXPECT_TRUE(fs::is_directory(dir_ / "a" / "b"));
}

TEST_F(SaveFolderTest, ExistingFolderIsTakenAsIs) {
  fs::create_directories(dir_ / "save");
  SetSaveDir(Folder("save"));
  TestApp app;
  EXPECT_EQ(LookUp(app), Folder("save") + "\\");
}

struct ValueCase {
  const char* name;
  const char* value;     // relative to the test folder, '/' written for '\'
  bool absolute;         // the test folder is put in front
  const char* expected;  // relative to the test folder; null: the program folder
};

// GoogleTest prints a parameter through this function instead of dumping its bytes. The name also
// becomes part of the test's name, so it has to be unique and made of letters, digits and
// underscores.
void PrintTo(const ValueCase& c, std::ostream* os) { *os << c.name; }

class SaveFolderValues : public SaveFolderTest, public ::testing::WithParamInterface<ValueCase> {};

// Separators are joined, forward slashes turned and dot parts resolved: in x\.\y\..\z the single
// dot vanishes and y is cancelled by the two dots, which leaves x\z. Relative values, the bare
// root and paths that climb above it are refused.
TEST_P(SaveFolderValues, AnswersOneCleanFolder) {
  const ValueCase& c = GetParam();
  std::string value = c.value;
  if (c.absolute) value = EnginePath(dir_) + "\\" + value;
  SetSaveDir(value);
  TestApp app;
  std::string expected = c.expected ? Folder(c.expected) + "\\" : ProgramFolder();
  EXPECT_EQ(LookUp(app), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Values, SaveFolderValues,
    ::testing::Values(
        ValueCase{"TrailingBackslashNotDoubled", "saves\\", true, "saves"},
        ValueCase{"SeparatorsRunTogether", "x\\\\y\\\\\\", true, "x/y"},
        ValueCase{"ForwardSlashes", "x/y/", true, "x/y"},
        ValueCase{"DotParts", "x\\.\\y\\..\\z", true, "x/z"},
        ValueCase{"RelativeRefused", "saves\\here", false, nullptr},
        ValueCase{"DotRelativeRefused", ".\\saves", false, nullptr},
        ValueCase{"EmptyRefused", "", false, nullptr},
        ValueCase{"RootRefused", "\\", false, nullptr},
        ValueCase{"AboveRootRefused", "\\..\\x", false, nullptr}),
    [](const ::testing::TestParamInfo<ValueCase>& info) { return info.param.name; });

TEST_F(SaveFolderTest, ValueLongerThanTheLimitFallsBack) {
  // 260 bytes hold 129 UTF-16 units and the terminator.
  std::string base = EnginePath(dir_) + "\\";
  // Keeps the subtractions below from going under zero, which would wrap to a huge length.
  ASSERT_LT(base.size(), 120u);
  // Filled up to exactly 129 characters, the longest value that fits; the next one has 130.
  std::string fits = base + std::string(129 - base.size(), 'f');
  std::string tooLong = base + std::string(130 - base.size(), 'g');
  {
    SetSaveDir(fits);
    TestApp app;
    EXPECT_EQ(LookUp(app), fits + "\\");
  }
  {
    SetSaveDir(tooLong);
    TestApp app;
    EXPECT_EQ(LookUp(app), ProgramFolder());
  }
}

TEST_F(SaveFolderTest, MissingValueFallsBack) {
  TestApp app;
  EXPECT_EQ(LookUp(app), ProgramFolder());
}

TEST_F(SaveFolderTest, UncreatableFolderFallsBack) {
  {
    std::FILE* file = std::fopen((dir_ / "file.txt").string().c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fclose(file);
  }
  // A folder cannot be created below a regular file.
  SetSaveDir(Folder("file.txt/sub"));
  TestApp app;
  EXPECT_EQ(LookUp(app), ProgramFolder());
}

TEST_F(SaveFolderTest, UnmappableCharacterFallsBack) {
  std::string folder = EnginePath(dir_);
  // Each byte becomes one UTF-16 unit, which is right for a plain ASCII path. The wide value goes
  // straight to the registry because SetSaveDir takes narrow text.
  std::u16string value(folder.begin(), folder.end());
  value += u"\\\u4e2d";
  host_->SetRegistryValue(kTestRegistryKey, kTestRegistryValue, value);
  TestApp app;
  EXPECT_EQ(LookUp(app), ProgramFolder());
}

// Each way the save folder can fail to serve is said once, with its reason,
// and the program folder takes the saves.
class UnusableSaveFolders;

// Pairs a way to spoil the setting with the reason expected in the report. The function gets the
// fixture because the cases are built before a test object exists, and as a plain pointer it takes
// lambdas without captures.
struct UnusableCase {
  const char* name;
  void (*set)(UnusableSaveFolders& test);
  const char* reason;
};
void PrintTo(const UnusableCase& c, std::ostream* out) { *out << c.name; }

// The lambdas of the cases stand outside the class and cannot reach the protected members of the
// bases, so these public functions pass their calls on.
class UnusableSaveFolders : public SaveFolderTest,
                            public ::testing::WithParamInterface<UnusableCase> {
 public:
  void MakeFile(const char* name) {
    std::FILE* file = std::fopen((dir_ / name).string().c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fclose(file);
  }
  void SetValue(const std::string& value) { SetSaveDir(value); }
  void SetWideValue(const std::u16string& value) {
    host_->SetRegistryValue(kTestRegistryKey, kTestRegistryValue, value);
  }
  std::string Under(const std::string& relative) { return Folder(relative); }
};

TEST_P(UnusableSaveFolders, AreReportedOnceAndTheProgramFolderServes) {
  const UnusableCase& c = GetParam();
  c.set(*this);
  TestApp app;
  EXPECT_EQ(LookUp(app), ProgramFolder());
  // The second lookup must give the same answer without adding a second problem.
  EXPECT_EQ(LookUp(app), ProgramFolder());
  ASSERT_EQ(host_->Problems().size(), 1u);
  const std::string& line = host_->Problems()[0];
  EXPECT_NE(line.find(std::string("no usable save folder (") + c.reason + ")"), std::string::npos)
      << line;
  EXPECT_NE(line.find("the program folder is used instead"), std::string::npos) << line;
}

INSTANTIATE_TEST_SUITE_P(
    Values, UnusableSaveFolders,
    ::testing::Values(
        UnusableCase{"NoValue", [](UnusableSaveFolders&) {}, "none is set"},
        UnusableCase{"ARegularFile",
                     [](UnusableSaveFolders& t) {
                       // The file takes the very name of the folder, so the path exists but is of
                       // the wrong kind.
                       t.MakeFile("opts");
                       t.SetValue(t.Under("opts"));
                     },
                     "not a folder"},
        UnusableCase{"BelowARegularFile",
                     [](UnusableSaveFolders& t) {
                       // Here the file is the parent, so the path does not exist and making it
                       // fails, which gives another reason than the case above.
                       t.MakeFile("opts");
                       t.SetValue(t.Under("opts/sub"));
                     },
                     "it cannot be created"},
        UnusableCase{"Relative", [](UnusableSaveFolders& t) { t.SetValue("saves"); },
                     "not an absolute folder path"},
        UnusableCase{"Unmappable",
                     [](UnusableSaveFolders& t) { t.SetWideValue(u"\\saves\\\u4e2d"); },
                     "the path has characters outside Windows-1252"},
        UnusableCase{"TooLong",
                     [](UnusableSaveFolders& t) { t.SetValue("\\" + std::string(200, 'x')); },
                     "the path is too long"}),
    [](const ::testing::TestParamInfo<UnusableCase>& info) { return info.param.name; });

// Having to create the folder first does not count as a problem.
TEST_F(SaveFolderTest, AUsableFolderIsNoProblem) {
  SetSaveDir(Folder("saves"));
  TestApp app;
  EXPECT_EQ(LookUp(app), Folder("saves") + "\\");
  EXPECT_TRUE(host_->Problems().empty());
}

TEST_F(SaveFolderTest, ARegularFileNamedAsTheFolderLeavesItAlone) {
  {
    std::FILE* file = std::fopen((dir_ / "opts").string().c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fputs("keep", file);
    std::fclose(file);
  }
  SetSaveDir(Folder("opts"));
  TestApp app;
  // Loading and saving both need the folder, yet just one problem is expected below.
  ASSERT_TRUE(app.LoadOptions());
  ASSERT_TRUE(app.SaveOptions());
  EXPECT_TRUE(fs::is_regular_file(dir_ / "global.opt"));  // saved in the program folder
  // Still the four bytes of "keep".
  EXPECT_EQ(fs::file_size(dir_ / "opts"), 4u);
  ASSERT_EQ(host_->Problems().size(), 1u);
  // The report names the refused path in the host's form, not in the engine's.
  EXPECT_NE(host_->Problems()[0].find((dir_ / "opts").string() + ": "), std::string::npos)
      << host_->Problems()[0];
}

TEST_F(SaveFolderTest, FirstAnswerIsKeptForTheRun) {
  SetSaveDir(Folder("first"));
  TestApp app;
  EXPECT_EQ(LookUp(app), Folder("first") + "\\");
  SetSaveDir(Folder("second"));
  EXPECT_EQ(LookUp(app), Folder("first") + "\\");
  // The later value was not even looked at, or its folder would have been created.
  EXPECT_FALSE(fs::exists(dir_ / "second"));

  // The lookup happens on the first request and not when the app is made, so the value can still
  // be removed here. Falling back is an answer that is kept as well, even once a usable folder is
  // set.
  TestApp fallback;
  host_->RemoveRegistryValue(kTestRegistryKey, kTestRegistryValue);
  EXPECT_EQ(LookUp(fallback), ProgramFolder());
  SetSaveDir(Folder("later"));
  EXPECT_EQ(LookUp(fallback), ProgramFolder());
}

TEST_F(SaveFolderTest, MakeFolderPathCreatesEveryLevel) {
  TestApp app;
  app.MakeFolderPath(String(Folder("p/q/r").c_str()));
  EXPECT_TRUE(fs::is_directory(dir_ / "p" / "q" / "r"));
  app.MakeFolderPath(String(Folder("p/q/r").c_str()));  // already there: nothing happens
  EXPECT_TRUE(fs::is_directory(dir_ / "p" / "q" / "r"));
}

}  // namespace
