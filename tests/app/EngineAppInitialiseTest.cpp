/*
 * Checks the start-up of the application and what it leaves behind. A table breaks one step at a
 * time and expects Initialise to report exactly that step. The other tests look at the back
 * buffer, borders, rotation, archives, frames and sound settings. Tests that call Initialise first
 * write the archives it needs and call LoadOptions, since start-up reads the options object.
 */
#include <functional>

#include "engine/graphics/Surface.h"
#include "engine/io/PakArchive.h"
#include "tests/app/AppFixture.h"

namespace {

struct InitCase {
  const char* name;
  bool mainArchive;    // the main archive exists in the program folder
  bool secondArchive;
  // With 1 the main archive alone is enough; with 0 both archives must open, and a missing one has
  // its own error code.
  uint8_t singleArchive;
  // Changes the application just before Initialise; null leaves it as it is.
  std::function<void(TestApp&)> configure;
  InitError expected;
};

void PrintTo(const InitCase& c, std::ostream* os) { *os << c.name; }

class InitialiseTable : public AppTest, public ::testing::WithParamInterface<InitCase> {};

TEST_P(InitialiseTable, ReportsTheFailedStep) {
  const InitCase& c = GetParam();
  if (c.mainArchive) WriteArchive(kTestArchiveName);
  if (c.secondArchive) WriteArchive(kTestSecondArchiveName);
  TestApp app;
  app.singleArchive = c.singleArchive;
  ASSERT_TRUE(app.LoadOptions());
  // Runs after LoadOptions because a case may write through app.options, and after singleArchive
  // is set so that it has the last word.
  if (c.configure) c.configure(app);
  // The return value and initError must agree: true goes with InitOk and false with any other
  // code.
  EXPECT_EQ(app.Initialise(240, 320), c.expected == InitOk);
  EXPECT_EQ(app.initError, c.expected);
}

// The archive cases tell three failures apart: the main archive missing on its own, the main one
// missing from a pair, and the second one missing from a pair. ArchivesOffNeedNone has no files at
// all and still succeeds, because archivesOn is 0.
INSTANTIATE_TEST_SUITE_P(
    Init, InitialiseTable,
    ::testing::Values(
        InitCase{"Success", true, false, 1, nullptr, InitOk},
        InitCase{"MetricsFail", true, false, 1, [](TestApp& a) { a.metricsOk = false; },
                 InitErrorMetrics},
        InitCase{"UnknownOrientation", true, false, 1,
                 [](TestApp& a) {
                   // Rotation must be allowed and the load must count as good, otherwise the
                   // stored choice 3 would be ignored or replaced and the bad value never reached.
                   a.rotationAllowed = 1;
                   a.optionsLoadFailed = 0;
                   a.options->orientationChoice = 3;
                 },
                 InitErrorMetrics},
        InitCase{"ArchiveMissing", false, false, 1, nullptr, InitErrorMainArchiveOpen},
        InitCase{"PairMainMissing", false, true, 0, nullptr, InitErrorPairedMainOpen},
        InitCase{"PairSecondMissing", true, false, 0, nullptr, InitErrorSecondArchiveOpen},
        InitCase{"PairSuccess", true, true, 0, nullptr, InitOk},
        InitCase{"ArchivesOffNeedNone", false, false, 1, [](TestApp& a) { a.archivesOn = 0; },
                 InitOk},
        InitCase{"AfterSoundFails", true, false, 1, [](TestApp& a) { a.afterSoundOk = false; },
                 InitErrorAfterSound},
        InitCase{"BeforeFontsFails", true, false, 1,
                 [](TestApp& a) { a.beforeFontsOk = false; }, InitErrorBeforeFonts},
        InitCase{"FontsFail", true, false, 1, [](TestApp& a) { a.fontsOk = false; },
                 InitErrorFonts},
        InitCase{"FinishFails", true, false, 1, [](TestApp& a) { a.finishOk = false; },
                 InitErrorFinish}),
    [](const ::testing::TestParamInfo<InitCase>& info) { return info.param.name; });

TEST_F(AppTest, SuccessfulInitialiseBuildsTheBackBufferAndArchive) {
  WriteArchive(kTestArchiveName);
  TestApp app;
  ASSERT_TRUE(app.LoadOptions());
  // Blocked on purpose before start-up, so the last check can show that Initialise clears it.
  app.BlockKey(KeyAction);
  ASSERT_TRUE(app.Initialise(240, 320));
  ASSERT_NE(app.backBuffer, nullptr);
  EXPECT_EQ(app.drawTarget, app.backBuffer);
  EXPECT_EQ(app.GetDrawTarget(), app.backBuffer);
  EXPECT_EQ(app.backBuffer->Width(), 240);
  EXPECT_EQ(app.backBuffer->Height(), 320);
  EXPECT_EQ(app.backBuffer->Alpha(), nullptr);
  // Index 76799 is the last of the 240 * 320 pixels; zero there shows that the buffer was cleared
  // to its end.
  EXPECT_EQ(static_cast<uint16_t*>(app.backBuffer->Pixels())[240 * 320 - 1], 0);
  ASSERT_NE(app.mainArchive, nullptr);
  int32_t index = -1;
  EXPECT_EQ(app.mainArchive->Find("readme.txt", &index), kPakDone);
  // TestApp has singleArchive at its default here, and no second archive is opened.
  EXPECT_EQ(app.secondArchive, nullptr);
  EXPECT_EQ(app.logicalWidth, 240);
  EXPECT_EQ(app.logicalHeight, 320);
  EXPECT_EQ(app.metricsCalls, (std::vector<std::pair<int, int>>{{240, 320}}));
  // The headless host has one wave-out device, so the sound output opens.
  EXPECT_NE(app.soundManager, nullptr);
  // Initialise drops the input state of the start-up.
  EXPECT_FALSE(app.IsKeyBlocked(KeyAction));
}

// Both strips come off the width: 240 - 2 * 20 = 200, while the height stays 320.
TEST_F(AppTest, BordersShrinkTheBackBuffer) {
  struct BorderApp : TestApp {
    int GetBorderWidth() override { return 20; }
  };
  WriteArchive(kTestArchiveName);
  BorderApp app;
  ASSERT_TRUE(app.LoadOptions());
  ASSERT_TRUE(app.Initialise(240, 320));
  EXPECT_EQ(app.backBuffer->Width(), 200);
  EXPECT_EQ(app.backBuffer->Height(), 320);
  ASSERT_NE(app.borderSurfaceA, nullptr);
  ASSERT_NE(app.borderSurfaceB, nullptr);
  EXPECT_EQ(app.borderSurfaceA->Width(), 20);
  EXPECT_EQ(app.borderSurfaceA->Height(), 320);
}

// Each row gives the switches, the stored choice, the request and the screen size, then the
// expected mode, the choice left in the options and the size given to SetUpMetrics. A turn swaps
// that size, so 240 x 320 becomes 320 x 240. A stored 0 becomes -2, which follows the request,
// while a failed load replaces the choice with the request itself. The 320 x 240 row stays
// unturned although its choice is 2.
TEST_F(AppTest, RotationFollowsTheOptionsOnlyWhenAllowed) {
  struct Case {
    uint8_t allowed, forced, loadFailed;
    int choice, request, width, height;
    int mode, storedChoice;
    std::pair<int, int> metrics;
  } cases[] = {
      {0, 0, 0, 2, 1, 240, 320, 0, 2, {240, 320}},     // the game: never turned
      {1, 0, 0, 0, 1, 240, 320, 1, -2, {320, 240}},    // nothing stored: the request
      {1, 0, 0, -2, 2, 480, 640, 2, -2, {640, 480}},   // automatic
      {1, 0, 0, 2, 1, 240, 320, 2, 2, {320, 240}},     // the stored choice
      {1, 0, 1, 2, 1, 240, 320, 1, 1, {320, 240}},     // a failed load takes the request
      {1, 1, 0, 0, 0, 240, 320, 1, 1, {320, 240}},     // forced turn
      {1, 0, 0, 2, 1, 320, 240, 0, 2, {320, 240}},     // other sizes never turn
  };
  WriteArchive(kTestArchiveName);
  for (const Case& c : cases) {
    // A new application for each row, so neither metricsCalls nor the options carry over.
    TestApp app;
    ASSERT_TRUE(app.LoadOptions());
    // Set after LoadOptions, so the values of the row are the ones Initialise sees.
    app.rotationAllowed = c.allowed;
    app.rotationForced = c.forced;
    app.optionsLoadFailed = c.loadFailed;
    app.options->orientationChoice = c.choice;
    app.orientationRequest = c.request;
    app.Initialise(c.width, c.height);
    EXPECT_EQ(app.orientationMode, c.mode) << c.choice << " " << c.request;
    EXPECT_EQ(app.options->orientationChoice, c.storedChoice) << c.choice;
    // Guards the index below and shows that the metrics are set up once, with the size already
    // turned.
    ASSERT_EQ(app.metricsCalls.size(), 1u);
    EXPECT_EQ(app.metricsCalls[0], c.metrics) << c.choice;
  }
}

TEST_F(AppTest, ExtraArchiveOpensAndFails) {
  WriteArchive("extra.pak");
  TestApp app;
  EXPECT_TRUE(app.OpenExtraArchive(String((ProgramFolder() + "extra.pak").c_str())));
  EXPECT_NE(app.extraArchive, nullptr);
  // A failed open also drops the archive opened before it, so extraArchive does not keep pointing
  // at the old one.
  EXPECT_FALSE(app.OpenExtraArchive(String((ProgramFolder() + "missing.pak").c_str())));
  EXPECT_EQ(app.extraArchive, nullptr);
}

TEST_F(AppTest, RunFrameUpdatesAndDrawsTheTree) {
  struct FrameWidget : Widget {
    using Widget::Widget;
    void Update() override { ++updates; }
    void Draw() override { ++draws; }
    int updates = 0, draws = 0;
  };
  WriteArchive(kTestArchiveName);
  TestApp app;
  ASSERT_TRUE(app.LoadOptions());
  ASSERT_TRUE(app.Initialise(240, 320));
  // The parent argument puts the widget in the application's tree, which is how RunFrame reaches
  // it.
  FrameWidget screen(&app);
  EXPECT_TRUE(app.RunFrame());
  EXPECT_TRUE(app.RunFrame());
  EXPECT_EQ(screen.updates, 2);
  EXPECT_EQ(screen.draws, 2);
  // The request for a full redraw is used up by the frames drawn.
  EXPECT_EQ(app.fullRedraw, 0);
}

TEST_F(AppTest, OptionsDriveTheSoundQueries) {
  TestApp app;
  ASSERT_TRUE(app.LoadOptions());
  EXPECT_TRUE(app.AreEffectsEnabled());
  EXPECT_TRUE(app.IsMusicEnabled());
  EXPECT_EQ(app.GetEffectVolume(), 50);
  // The setters write through to the options, so the stored values change as well.
  app.SetEffectVolume(80);
  app.SetMusicVolume(20);
  EXPECT_EQ(app.options->effectsVolume, 80);
  EXPECT_EQ(app.GetMusicVolume(), 20);
  // Mute turns off effects and music without touching the volumes. It is cleared again before
  // soundOff is tried, so that the last check depends on soundOff alone.
  app.options->mute = 1;
  EXPECT_FALSE(app.AreEffectsEnabled());
  EXPECT_FALSE(app.IsMusicEnabled());
  app.options->mute = 0;
  app.soundOff = 1;
  EXPECT_FALSE(app.AreEffectsEnabled());
}

// The values hang together: 16 bits are 2 bytes per pixel, and 240 pixels of 2 bytes make a row of
// 480.
TEST_F(AppTest, DisplayPropertiesAreFixed) {
  TestApp app;
  DisplayProperties p;
  EXPECT_EQ(app.GetDisplayProperties(p), 2);
  EXPECT_EQ(p.width, 240);
  EXPECT_EQ(p.height, 320);
  EXPECT_EQ(p.bytesPerPixel, 2);
  EXPECT_EQ(p.bytesPerRow, 480);
  EXPECT_EQ(p.bitsPerPixel, 16);
  EXPECT_EQ(p.pixelFormat, 2);
}

}  // namespace
