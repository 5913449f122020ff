/*
 * Runs WinMain from start to exit on a headless host and checks the exit code and what the run
 * left on the host, in the platform state and in the save folder. Run returns only when the
 * program ends, so input and power changes come from a driver callback installed beforehand, which
 * acts when the virtual clock reaches a given time. Tests that need to get past loading call
 * WriteArchive first.
 */
#include "engine/platform/WinMain.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/platform/PlatformState.h"
#include "engine/platform/PowerWatch.h"
#include "host/headless/HeadlessHost.h"
#include "host/keys.h"
#include "tests/support/GameAppSupport.h"
#include "tests/support/TestFolder.h"
#include "tools/pakgen/ZipWriter.h"

namespace {

namespace fs = std::filesystem;

// The whole program on the headless host, from a program folder of its own
// holding a small data archive.
class WinMainTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(folder_.empty());
    fs::create_directories(folder_ / "save");
    host_ = std::make_unique<host::HeadlessHost>();
    host_->SetProgramPath((folder_ / "brastle").string());
    std::u16string save;
    // The save folder is handed over with backslashes, so /tmp/a/save becomes \tmp\a\save.
    for (char c : (folder_ / "save").string()) save.push_back(c == '/' ? u'\\' : char16_t(c));
    host_->SetRegistryValue("SOFTWARE\\Apps\\Quillory Brastle", "SaveDir", save);
    host::Install(host_.get());
    ResetPlatformState();
  }
  void TearDown() override {
    // State is reset while the host is still installed, and the host is uninstalled before host_
    // destroys it, so no installed pointer outlives its object.
    ResetPlatformState();
    host::Install(nullptr);
  }

  void WriteArchive() { ASSERT_TRUE(CopyDemoArchive(folder_)); }

  // Presses Back once the virtual clock has reached the time.
  void BackAt(uint32_t time) {
    // The captured flag belongs to the callback and survives between calls, hence mutable: the key
    // goes out once, at the first call at or after the time. True reports that something was
    // queued, false that there was nothing to do.
    host_->SetDriver([time, sent = false](host::HeadlessHost& h) mutable {
      if (sent || h.Now() < time) return false;
      sent = true;
      h.QueueChar(0x1B);
      return true;
    });
  }

  int Run() { return WinMain(nullptr, nullptr, "", 1); }

  TestFolder scratch_{"brastle_winmain"};
  // Members are initialised in order of declaration, so this must stay below scratch_, whose path
  // it reads.
  fs::path folder_ = scratch_.Path();
  std::unique_ptr<host::HeadlessHost> host_;
};

TEST_F(WinMainTest, RunsFramesUntilBackEndsTheProgram) {
  WriteArchive();
  BackAt(3000);
  EXPECT_EQ(Run(), 0);
  EXPECT_TRUE(host_->WindowCreated());
  EXPECT_EQ(host_->WindowClass(), "Brastle");
  EXPECT_EQ(host_->WindowTitle(), "Brastle");
  EXPECT_GE(host_->Now(), 3000u);
  // About one frame every 30 ms reached the screen.
  EXPECT_GE(host_->FlushCount(), 90);
  // 3000 ms at 30 ms a frame makes 100 frames; the range of 90 to 101 leaves room for start-up and
  // one frame at the end.
  EXPECT_LE(host_->FlushCount(), 101);
  EXPECT_FALSE(IsPowerWatchRunning());
  EXPECT_EQ(g_platform.application, nullptr);
  EXPECT_TRUE(fs::exists(folder_ / "save" / "global.opt")) << "options are written at exit";
}

TEST_F(WinMainTest, SecondInstanceRaisesTheFirstAndExits) {
  WriteArchive();
  host_->SetExistingInstance(true);
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(host_->RaiseCount(), 1);
  EXPECT_FALSE(host_->WindowCreated());
  EXPECT_EQ(host_->TimerEventCount(), 0u);
}

TEST_F(WinMainTest, MissingArchiveEndsStartUpWithAnErrorLine) {
  // WriteArchive is left out here, so the program folder holds only the save folder.
  EXPECT_EQ(Run(), 1);
  ASSERT_EQ(host_->Problems().size(), 1u);
  const std::string& error = host_->Problems()[0];
  EXPECT_NE(error.find("start-up failed: the data archive"), std::string::npos) << error;
  EXPECT_NE(error.find("_game_wmsp.pak"), std::string::npos) << error;
  EXPECT_EQ(host_->FlushCount(), 0);
  EXPECT_FALSE(host_->TimerActive(1));
  EXPECT_TRUE(host_->MessageTexts().empty()) << "a failed start-up shows no box of its own";
}

TEST_F(WinMainTest, AScreenWithoutALayoutEndsStartUpWithAnErrorLine) {
  WriteArchive();
  for (auto size : {std::pair<int, int>{176, 220}, {300, 300}}) {
    host_->SetScreenSize(size.first, size.second);
    // The host is shared by both sizes, so its earlier problems are dropped; otherwise the count
    // of one below would fail on the second pass.
    host_->ClearProblems();
    EXPECT_EQ(Run(), 1);
    ASSERT_EQ(host_->Problems().size(), 1u);
    const std::string& error = host_->Problems()[0];
    std::string wanted = std::to_string(size.first) + "x" + std::to_string(size.second);
    EXPECT_NE(error.find(wanted), std::string::npos) << error;
    // The next pass starts WinMain again in the same process and needs the fresh state that SetUp
    // gave the first.
    ResetPlatformState();
  }
}

TEST_F(WinMainTest, ASecondInstanceEndsQuietly) {
  WriteArchive();
  host_->SetExistingInstance(true);
  EXPECT_EQ(Run(), 0);
  EXPECT_TRUE(host_->Problems().empty());
}

TEST_F(WinMainTest, KeyClickIsSwitchedOffAndPutBack) {
  WriteArchive();
  // Only the GSM parameter exists, so the CDMA query finds nothing and the search goes on to the
  // second name.
  host_->ConfigXml().Set("ModeGSM", "1");
  BackAt(300);
  EXPECT_EQ(Run(), 0);
  std::string value;
  ASSERT_TRUE(host_->ConfigXml().Get("ModeGSM", value));
  EXPECT_EQ(value, "1");
  // Queried CDMA first, then GSM, set it to 0, and at exit the stored answer.
  const auto& docs = host_->ConfigXmlDocuments();
  // Two queries, one set and one restore make four. The search stops at GSM; with no parameter
  // present, as in the next test, a third query follows.
  ASSERT_EQ(docs.size(), 4u);
  EXPECT_NE(docs[0].find(u"ModeCDMA"), std::u16string::npos);
  EXPECT_NE(docs[1].find(u"ModeGSM"), std::u16string::npos);
  EXPECT_NE(docs[2].find(u"value=\"0\""), std::u16string::npos);
  EXPECT_NE(docs[3].find(u"value=\"1\""), std::u16string::npos);
}

TEST_F(WinMainTest, WithoutKeyClickParametersNothingIsChanged) {
  WriteArchive();
  BackAt(300);
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(host_->ConfigXmlDocuments().size(), 3u) << "three queries, no set, no restore";
}

TEST_F(WinMainTest, SuspendHoldsFramesUntilTheResumeCountdownEnds) {
  WriteArchive();
  enum { Start, Suspended, Resumed, Done } phase = Start;
  uint32_t resumedAt = 0;
  int flushesAtResume = 0;
  // The driver moves through the phases on the virtual clock. Its checks sit inside the callback
  // because suspend and sound state must be seen while the program is running.
  host_->SetDriver([&](host::HeadlessHost& h) {
    if (phase == Start && h.Now() >= 300) {
      h.QueuePowerNotice({1, host::kPowerStateSuspend});
      h.WaitPowerNoticesTaken(2000);
      phase = Suspended;
      return true;
    }
    if (phase == Suspended && h.Now() >= 1000) {
      EXPECT_TRUE(g_power.suspended.load());
      EXPECT_TRUE(h.AudioPaused()) << "the watcher pauses the sound output";
      h.QueuePowerNotice({1, host::kPowerStateOn});
      h.WaitPowerNoticesTaken(2000);
      // Wait until the watcher has cleared the flag, so that the time and flush count taken next
      // belong to the resumed state.
      for (int i = 0; i < 200 && g_power.suspended; ++i) h.Sleep(0);
      resumedAt = h.Now();
      flushesAtResume = h.FlushCount();
      phase = Resumed;
      return true;
    }
    // Two seconds of virtual time leave the countdown room to run out before Back ends the
    // program.
    if (phase == Resumed && h.Now() >= resumedAt + 2000) {
      EXPECT_LE(g_power.resumeCountdown.load(), 0);
      EXPECT_FALSE(h.AudioPaused()) << "the sound resumes when the countdown ends";
      phase = Done;
      h.QueueChar(0x1B);
      return true;
    }
    return false;
  });
  EXPECT_EQ(Run(), 0);
  // Without this, a run that ended early would pass with the driver's later checks never made.
  EXPECT_EQ(phase, Done);
  // After the resume, repaint mode shows frames through the window instead.
  EXPECT_GT(host_->InvalidateCount(), 0);
  EXPECT_EQ(host_->FlushCount(), flushesAtResume) << "no frame reached the frame buffer";
}

}  // namespace
