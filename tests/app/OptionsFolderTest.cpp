// The options file in save folders the engine cannot name itself: a folder
// outside Windows-1252 (a Cyrillic home folder) or longer than the registry
// value the engine reads it from.
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>

#include "host/common/HostSettings.h"
#include "tests/app/AppFixture.h"

namespace {

namespace fs = std::filesystem;

struct FolderCase {
  const char* name;
  std::string relative;  // below the test folder
};
void PrintTo(const FolderCase& c, std::ostream* out) { *out << c.name; }

class OptionsInAnySaveFolder : public AppTest, public ::testing::WithParamInterface<FolderCase> {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    save_ = dir_ / GetParam().relative;
    host::HostSettings settings;
    settings.saveDir = save_.string();
    host::Install(nullptr);
    host_ = std::make_unique<host::HeadlessHost>(settings);
    host_->SetProgramPath((dir_ / "brastle").string());
    host::Install(host_.get());
  }
  fs::path save_;
};

TEST_P(OptionsInAnySaveFolder, AreWrittenThereAndReadBack) {
  {
    TestApp app;
    ASSERT_TRUE(app.LoadOptions());
    EXPECT_EQ(app.optionsLoadFailed, 1);
    app.options->effectsVolume = 23;
    app.options->keyCodes[7] = 'Z';
    ASSERT_TRUE(app.SaveOptions());
  }
  EXPECT_TRUE(fs::is_regular_file(save_ / "global.opt"));
  EXPECT_FALSE(fs::exists(dir_ / "global.opt"));  // not the program folder
  EXPECT_TRUE(host_->Problems().empty());

  TestApp app;
  ASSERT_TRUE(app.LoadOptions());
  EXPECT_EQ(app.optionsLoadFailed, 0);
  EXPECT_EQ(app.options->effectsVolume, 23);
  EXPECT_EQ(app.options->keyCodes[7], 'Z');
}

INSTANTIATE_TEST_SUITE_P(
    Folders, OptionsInAnySaveFolder,
    ::testing::Values(
        // "Сохранения/brastle": neither level exists yet.
        FolderCase{"Cyrillic",
                   "\xD0\xA1\xD0\xBE\xD1\x85\xD1\x80\xD0\xB0\xD0\xBD\xD0\xB5\xD0\xBD\xD0\xB8\xD1"
                   "\x8F/brastle"},
        FolderCase{"TwoHundredCharacters", std::string(99, 'p') + "/" + std::string(100, 'q')}),
    [](const ::testing::TestParamInfo<FolderCase>& info) { return info.param.name; });

}  // namespace
