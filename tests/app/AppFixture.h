// A headless host with a program folder of its own, and an application whose
// game hooks a test can steer.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/framework/EngineApp.h"
#include "engine/framework/EngineOptions.h"
#include "engine/framework/Widget.h"
#include "host/headless/HeadlessHost.h"
#include "tests/support/TestFolder.h"

inline constexpr char kTestRegistryKey[] = "SOFTWARE\\Apps\\Quillory Brastle";
inline constexpr char kTestRegistryValue[] = "SaveDir";
inline constexpr char kTestArchiveName[] = "_test_main.pak";
inline constexpr char kTestSecondArchiveName[] = "_test_second.pak";

class TestApp : public EngineApp {
 public:
  // Registers the object as the current application while it is being built, before a test can
  // touch it.
  TestApp() { SetApp(this); }

  // Each flag is the answer of one start-up hook. All start true, so a test clears a single flag
  // to make Initialise fail at that step.
  bool metricsOk = true;
  bool afterSoundOk = true;
  bool beforeFontsOk = true;
  bool fontsOk = true;
  bool finishOk = true;
  // Sizes passed to SetUpMetrics in call order, recorded even when the hook is set to fail.
  std::vector<std::pair<int, int>> metricsCalls;

  bool Pause() override { return true; }
  bool SetUpMetrics(int width, int height) override {
    metricsCalls.emplace_back(width, height);
    return metricsOk;
  }
  bool InitAfterSound() override { return afterSoundOk; }
  bool InitBeforeFonts() override { return beforeFontsOk; }
  bool LoadFonts() override { return fontsOk; }
  bool InitFinish() override { return finishOk; }
  bool CreateOptions() override {
    options = new EngineOptions();
    return true;
  }
  String GetImagesFolder() override { return GetProgramFolder() + String("Images\\"); }
  String GetSoundsFolder() override { return GetProgramFolder() + String("Sounds\\"); }
  String GetSaveFolder() override {
    String folder;
    // The lookup fills folder from the registry value that SetSaveDir writes.
    LookUpSaveFolder(folder, String(kTestRegistryKey), String(kTestRegistryValue));
    return folder;
  }
  String GetMainArchiveName() override { return String(kTestArchiveName); }
  String GetSecondArchiveName() override { return String(kTestSecondArchiveName); }
};

// A child that records what reaches it.
class RecordingWidget : public Widget {
 public:
  struct Pointer {
    int x, y, kind;
    // Lets tests compare whole pointer lists with EXPECT_EQ.
    bool operator==(const Pointer& o) const { return x == o.x && y == o.y && kind == o.kind; }
  };

  explicit RecordingWidget(Widget* parent) : Widget(parent) {}

  bool OnKey(int key, int down) override {
    keys.emplace_back(key, down);
    // Answering true reports the key as handled.
    return true;
  }
  bool OnPointer(int px, int py, int kind) override {
    pointers.push_back({px, py, kind});
    return true;
  }

  std::vector<std::pair<int, int>> keys;
  std::vector<Pointer> pointers;
};

// Gives each test its own folder and installed host. An application declared inside a test body is
// destroyed before TearDown, so its destructor still finds the host.
class AppTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(dir_.empty());
    host_ = std::make_unique<host::HeadlessHost>();
    // The program path has to be set before a test creates its application, because the archive,
    // image and sound folders derive from it.
    host_->SetProgramPath((dir_ / "brastle").string());
    host::Install(host_.get());
  }

  void TearDown() override {
    // Uninstall first, then free: the installed pointer does not own the host and would dangle.
    host::Install(nullptr);
    host_.reset();
  }

  // The program folder in engine form, with its trailing backslash.
  std::string ProgramFolder() const { return EnginePath(dir_) + "\\"; }

  // Turns slashes into backslashes, so /tmp/a becomes \tmp\a.
  static std::string EnginePath(const std::filesystem::path& path) {
    std::string text = path.string();
    for (char& c : text) {
      if (c == '/') c = '\\';
    }
    return text;
  }

  void SetSaveDir(const std::string& enginePath) {
    host_->SetRegistryValue(kTestRegistryKey, kTestRegistryValue,
                            std::u16string(enginePath.begin(), enginePath.end()));
  }

  // A small valid archive in the program folder.
  void WriteArchive(const std::string& name);

  TestFolder folder_{"brastle_app"};
  // Must stay below folder_: members are initialised in declaration order and this one reads
  // folder_.
  std::filesystem::path dir_ = folder_.Path();
  std::unique_ptr<host::HeadlessHost> host_;
};
