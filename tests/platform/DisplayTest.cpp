/*
 * Runs display set-up and frame presentation against a headless host, then compares the frame
 * buffer, window picture, paint records and message boxes with values worked out by hand. Screen
 * size, layout and failure switches go to the host before set-up, because set-up derives its
 * strides, mode and bitmaps from them. A test then paints the back buffer, presents it and reads
 * the screen back. The globals g_platform, g_display and g_power carry state between the steps, so
 * the fixture resets them around every test.
 */
#include "engine/platform/Display.h"

#include <gtest/gtest.h>

#include <memory>
#include <new>

#include "engine/framework/EngineApp.h"
#include "engine/framework/EngineOptions.h"
#include "engine/graphics/Surface.h"
#include "engine/platform/PlatformState.h"
#include "host/headless/HeadlessHost.h"
#include "tests/support/StubApp.h"

namespace {

using DisplayApp = DisplayStubApp;

// Builds a 5-6-5 pixel by dropping the low bits of channels in the range 0 to 255. Pack(255, 0, 0)
// is 31 << 11, or 0xF800, and white is 0xFFFF.
uint16_t Pack(int r, int g, int b) { return static_cast<uint16_t>((r >> 3) << 11 | (g >> 2) << 5 | (b >> 3)); }

class DisplayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    host_ = std::make_unique<host::HeadlessHost>();
    host::Install(host_.get());
    ResetPlatformState();
    g_display = DisplayState();
  }
  // CloseDisplay runs while the application and the host still exist. The global pointer is
  // cleared before the delete so that it never refers to a dead application, and the host is
  // uninstalled before host_ frees it. A test that made no application deletes null, which does
  // nothing.
  void TearDown() override {
    CloseDisplay();
    g_platform.application = nullptr;
    delete app_;
    ResetPlatformState();
    host::Install(nullptr);
  }

  // Sets only the screen size. A test that needs its own frame-buffer layout calls SetScreenSize,
  // SetFrameBufferLayout and then Start instead.
  bool SetUp(int screenW, int screenH) {
    host_->SetScreenSize(screenW, screenH);
    return Start();
  }
  // The application and window flag go into g_platform before SetUpDisplay, whose result is passed
  // on so that tests can also expect a failure.
  bool Start() {
    app_ = new DisplayApp();
    g_platform.application = app_;
    g_platform.mainWindow = true;
    LoadDisplaySettingsApi();
    return SetUpDisplay();
  }

  // A picture whose every pixel differs from its neighbours.
  void PaintPattern() {
    // Rows are packed without padding, so the index uses the buffer width alone. Values wrap at 16
    // bits and repeat further away: (64, 0) and (0, 64) both give 448.
    Surface* bb = app_->backBuffer;
    auto* pixels = static_cast<uint16_t*>(bb->Pixels());
    for (int y = 0; y < bb->BufferHeight(); ++y)
      for (int x = 0; x < bb->BufferWidth(); ++x)
        pixels[y * bb->BufferWidth() + x] = static_cast<uint16_t>(x * 7 + y * 1031);
  }
  // Must stay the same formula as in PaintPattern. It takes source coordinates, so a test of a
  // turned picture passes the position before the turn.
  uint16_t PatternAt(int x, int y) { return static_cast<uint16_t>(x * 7 + y * 1031); }

  std::unique_ptr<host::HeadlessHost> host_;
  // Owned by the fixture and deleted in TearDown. Tests may store a subclass here instead of
  // calling Start.
  DisplayApp* app_ = nullptr;
};

TEST_F(DisplayTest, MatchingFrameBufferGetsOneBlockCopy) {
  ASSERT_TRUE(SetUp(480, 640));
  EXPECT_EQ(app_->displayMode, DisplayModeRawFrameBuffer);
  EXPECT_EQ(g_platform.pointerShift, 0);
  EXPECT_TRUE(g_display.stridesMatch);
  EXPECT_TRUE(g_platform.displayReady);
  EXPECT_TRUE(g_platform.timerRunning);
  PaintPattern();
  PresentFrame();
  host::Picture screen = host_->ReadFrameBuffer();
  ASSERT_EQ(screen.width, 480);
  // The first, second, middle and last rows and columns are enough to show a shifted start, a
  // wrong pitch or a copy that ends early.
  for (int y : {0, 1, 320, 639})
    for (int x : {0, 1, 240, 479}) EXPECT_EQ(screen.At(x, y), PatternAt(x, y)) << x << "," << y;
  EXPECT_GE(host_->FlushCount(), 1);
}

TEST_F(DisplayTest, BackBufferLivesInTheWindowBitmap) {
  ASSERT_TRUE(SetUp(240, 320));
  ASSERT_NE(g_display.dib, nullptr);
  // Drawing into the back buffer therefore draws straight into the window bitmap, with no copy
  // between them. The surface only borrows this memory and must not use it after the bitmap is
  // gone.
  EXPECT_EQ(app_->backBuffer->Pixels(), g_display.dib->picture->pixels);
  EXPECT_TRUE(app_->backBuffer->PixelsBorrowed());
}

struct StrideCase {
  const char* name;
  // Width, height, bytes from one pixel to the next in x, bytes from one row to the next in y,
  // then format and bits per pixel.
  host::FrameBufferLayout layout;
};

// GoogleTest finds this by argument-dependent lookup and prints the case name in place of raw
// bytes.
void PrintTo(const StrideCase& c, std::ostream* os) { *os << c.name; }

class StridedCopy : public DisplayTest, public ::testing::WithParamInterface<StrideCase> {};

TEST_P(StridedCopy, EveryPixelLandsWhereTheStridesSay) {
  host_->SetScreenSize(240, 320);
  // The layout has to be in place before Start, since stridesMatch is already settled when set-up
  // returns.
  host_->SetFrameBufferLayout(GetParam().layout);
  ASSERT_TRUE(Start());
  EXPECT_FALSE(g_display.stridesMatch);
  PaintPattern();
  PresentFrame();
  host::Picture screen = host_->ReadFrameBuffer();
  // Compares only the part that both picture and panel have. The 200 by 300 panel is checked up to
  // column 199 and row 299.
  int w = std::min(240, screen.width), h = std::min(320, screen.height);
  for (int y = 0; y < h; y += 7)
    for (int x = 0; x < w; x += 5) ASSERT_EQ(screen.At(x, y), PatternAt(x, y)) << x << "," << y;
}

// A packed 240-pixel row has strides 2 and 480, and these cases depart from that. PaddedRows adds
// 32 bytes to each row, and ColumnMajor steps 640 bytes in x because a column holds 320 pixels of
// 2 bytes. The last case keeps strides 2 and 480 but is only 200 wide, so equal strides alone must
// not select the block copy.
INSTANTIATE_TEST_SUITE_P(
    Layouts, StridedCopy,
    ::testing::Values(StrideCase{"PaddedRows", {240, 320, 2, 512, 1, 16}},
                      StrideCase{"BottomUp", {240, 320, 2, -480, 1, 16}},
                      StrideCase{"RightToLeft", {240, 320, -2, 480, 1, 16}},
                      StrideCase{"ColumnMajor", {240, 320, 640, 2, 1, 16}},
                      StrideCase{"SmallerPanelIsClipped", {200, 300, 2, 400, 1, 16}},
                      StrideCase{"NarrowPanelWithTheSameRowPitch", {200, 320, 2, 480, 1, 16}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DisplayTest, LandscapePictureIsTurnedOntoAPortraitPanel) {
  host_->SetScreenSize(320, 240);
  // The panel is as wide as the picture is high, which is what calls for the turn.
  host_->SetFrameBufferLayout({240, 320, 2, 480, 1, 16});
  ASSERT_TRUE(Start());
  PaintPattern();
  PresentFrame();
  host::Picture screen = host_->ReadFrameBuffer();
  // Source (x, y) goes to column y, row 319 - x.
  EXPECT_EQ(screen.At(0, 319), PatternAt(0, 0));
  // These corners fix the direction of the turn. A turn the other way would put source (0, 0) at
  // column 239, row 0, where (319, 239) is expected.
  EXPECT_EQ(screen.At(0, 0), PatternAt(319, 0));
  EXPECT_EQ(screen.At(239, 0), PatternAt(319, 239));
  for (int y = 0; y < 240; y += 13)
    for (int x = 0; x < 320; x += 11) ASSERT_EQ(screen.At(y, 319 - x), PatternAt(x, y));
}

TEST_F(DisplayTest, RotatedCopyFollowsThePanelsOwnStride) {
  host_->SetScreenSize(320, 240);
  // Each row has 32 bytes of padding. A turned copy that worked out the pitch from the panel width
  // would slip by 16 pixels with every row.
  host_->SetFrameBufferLayout({240, 320, 2, 512, 1, 16});
  ASSERT_TRUE(Start());
  PaintPattern();
  PresentFrame();
  host::Picture screen = host_->ReadFrameBuffer();
  for (int y = 0; y < 240; y += 13)
    for (int x = 0; x < 320; x += 11) ASSERT_EQ(screen.At(y, 319 - x), PatternAt(x, y));
}

TEST_F(DisplayTest, RepaintModeWritesNoPixelAndInvalidatesTheWindow) {
  ASSERT_TRUE(SetUp(240, 320));
  // Taken after set-up and before the pattern is painted, so that the whole frame buffer can later
  // be shown to be unchanged.
  host::Picture before = host_->ReadFrameBuffer();
  PaintPattern();
  g_power.gdiRepaint = true;
  int invalidates = host_->InvalidateCount();
  PresentFrame();
  EXPECT_EQ(host_->InvalidateCount(), invalidates + 1);
  EXPECT_EQ(host_->ReadFrameBuffer().pixels, before.pixels);
  // In this mode PresentFrame only asks for a repaint. PaintDib is the step that brings the back
  // buffer to the window.
  PaintDib();
  host::Picture window = host_->ReadWindowPicture();
  EXPECT_EQ(window.At(17, 33), PatternAt(17, 33));
}

TEST_F(DisplayTest, LandscapeDeviceIsTurnedBackBeforeTheSizeIsRead) {
  host_->SetScreenSize(240, 320);
  host_->SetOrientation(1);  // the user turned it: metrics now 320x240
  ASSERT_TRUE(Start());
  // The host lists only orientation changes made by the code under test, not the SetOrientation
  // call above. The list must hold an entry before its first one is read.
  ASSERT_FALSE(host_->OrientationCalls().empty());
  EXPECT_EQ(host_->OrientationCalls()[0], 0);
  EXPECT_EQ(g_platform.screenWidth, 240);
  EXPECT_EQ(g_platform.screenHeight, 320);
  // The orientation the user had chosen is kept as a request, although the device itself was
  // turned back to 0.
  EXPECT_EQ(app_->orientationRequest, 1);
}

TEST_F(DisplayTest, WithoutARawFrameBufferStartUpEnds) {
  host_->SetRawFrameBufferAvailable(false);
  EXPECT_FALSE(SetUp(240, 320));
  EXPECT_EQ(app_->displayMode, DisplayModeGapi);
  // The size is the fixed 176 by 220 of this mode and not the 240 by 320 given to the host.
  EXPECT_EQ(g_platform.screenWidth, 176);
  EXPECT_EQ(g_platform.screenHeight, 220);
}

TEST_F(DisplayTest, MissingWindowBitmapIsReported) {
  host_->SetWindowBitmapsFail(true);
  EXPECT_FALSE(SetUp(240, 320));
  ASSERT_EQ(host_->MessageTexts().size(), 1u);
  EXPECT_EQ(host_->MessageTexts()[0], "Failed to create DIB buffer");
  EXPECT_EQ(g_display.dib, nullptr);
}

TEST_F(DisplayTest, ShiftedPlacementPaintsThroughTheWindowWithBlackBars) {
  ASSERT_TRUE(SetUp(240, 320));
  // A placement 10 pixels in from the left, as a mode list would choose it.
  app_->placement = {220, 320, 10, 0, 220, 320, 0};
  // Changed after set-up, which had chosen the raw frame buffer, so that PresentFrame paints
  // through the window.
  app_->displayMode = DisplayModeDib;
  // The whole buffer is white, so black at the sides can only come from the painting of the bars.
  app_->backBuffer->FillRect(0, 0, 240, 320, 255, 255, 255);
  PresentFrame();
  const host::PaintRecord* paint = host_->LastPaint();
  ASSERT_NE(paint, nullptr);
  EXPECT_EQ(paint->x, 10);
  EXPECT_EQ(paint->w, 220);
  host::Picture window = host_->ReadWindowPicture();
  // The picture covers columns 10 to 229, since 10 + 220 is 230. Columns 0 and 235 therefore lie
  // in the left and right bars, and column 100 lies in the picture.
  EXPECT_EQ(window.At(0, 100), 0);
  EXPECT_EQ(window.At(235, 100), 0);
  EXPECT_EQ(window.At(100, 100), Pack(255, 255, 255));
}

TEST_F(DisplayTest, ShorterPanelGetsTheRowsThatFit) {
  host_->SetScreenSize(240, 320);
  host_->SetFrameBufferLayout({240, 300, 2, 480, 1, 16});
  ASSERT_TRUE(Start());
  // Width and pitch agree, so the block copy is still chosen for a panel of another height. It has
  // to stop after 300 rows, because the remaining 20 rows of 480 bytes would run past the panel.
  EXPECT_TRUE(g_display.stridesMatch);
  PaintPattern();
  PresentFrame();
  host::Picture screen = host_->ReadFrameBuffer();
  for (int y : {0, 150, 299})
    for (int x : {0, 120, 239}) EXPECT_EQ(screen.At(x, y), PatternAt(x, y)) << x << "," << y;
}

TEST_F(DisplayTest, DirtyRectanglesStopAtThePanelsLastRow) {
  host_->SetScreenSize(240, 320);
  host_->SetFrameBufferLayout({240, 300, 2, 480, 1, 16});
  ASSERT_TRUE(Start());
  PaintPattern();
  // Left, top, right and bottom, with right and bottom exclusive. It covers columns 10 to 49 and
  // rows 290 to 319, of which the panel has only those up to 299.
  g_display.dirtyRects[0] = {10, 290, 50, 320};
  g_display.dirtyRectCount = 1;
  PresentFrame();
  host::Picture screen = host_->ReadFrameBuffer();
  EXPECT_EQ(screen.At(10, 290), PatternAt(10, 290));
  EXPECT_EQ(screen.At(49, 299), PatternAt(49, 299));
  // The pattern is not 0 at these three places, so reading 0 shows that nothing was copied there.
  EXPECT_EQ(screen.At(9, 295), 0) << "outside the rectangle";
  EXPECT_EQ(screen.At(50, 295), 0) << "outside the rectangle";
  EXPECT_EQ(screen.At(20, 289), 0) << "outside the rectangle";
}

// A landscape picture with border strips above and below it.
class BorderedApp : public DisplayStubApp {
 public:
  // Each of the two strips takes 10 rows from the picture: a 240-row screen leaves a back buffer
  // of 220 rows, and a 320-row screen leaves 300.
  int GetBorderHeight() override { return 10; }
};

TEST_F(DisplayTest, BordersAreTurnedOntoAPortraitPanelToo) {
  host_->SetScreenSize(320, 240);
  host_->SetFrameBufferLayout({240, 320, 2, 480, 1, 16});
  // Start would create a plain DisplayApp, so its steps are repeated here with the subclass.
  auto* app = new BorderedApp();
  app_ = app;
  g_platform.application = app_;
  g_platform.mainWindow = true;
  LoadDisplaySettingsApi();
  ASSERT_TRUE(SetUpDisplay());
  Surface* a = app_->borderSurfaceA;
  Surface* b = app_->borderSurfaceB;
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  ASSERT_EQ(a->BufferWidth(), 320);
  ASSERT_EQ(a->BufferHeight(), 10);
  ASSERT_EQ(g_display.backBufferHeight, 220);
  // The salt makes the two strips differ at every position, so exchanging them would fail the
  // comparison.
  auto fill = [](Surface* s, int salt) {
    auto* pixels = static_cast<uint16_t*>(s->Pixels());
    for (int y = 0; y < s->BufferHeight(); ++y)
      for (int x = 0; x < s->BufferWidth(); ++x)
        pixels[y * s->BufferWidth() + x] = static_cast<uint16_t>(x * 3 + y * 977 + salt);
  };
  fill(a, 1);
  fill(b, 2);
  PresentBorders();
  host::Picture screen = host_->ReadFrameBuffer();
  // Border (x, y) goes to column y and row 319 - x; B lies below the picture.
  for (int y = 0; y < 10; y += 3) {
    for (int x = 0; x < 320; x += 17) {
      ASSERT_EQ(screen.At(y, 319 - x), static_cast<uint16_t>(x * 3 + y * 977 + 1)) << x << "," << y;
      // B begins at row 10 + 220 = 230 of the upright picture. After the turn it fills columns 230
      // to 239, and its pixel (0, 0) lands at column 230, row 319.
      ASSERT_EQ(screen.At(230 + y, 319 - x), static_cast<uint16_t>(x * 3 + y * 977 + 2))
          << x << "," << y;
    }
  }
}

// The application draws its border strips and hands them to the screen
// through the output the platform installed beneath it.
TEST_F(DisplayTest, TheApplicationsBorderRedrawReachesThePanel) {
  host_->SetScreenSize(240, 320);
  host_->SetFrameBufferLayout({240, 320, 2, 480, 1, 16});
  app_ = new BorderedApp();
  g_platform.application = app_;
  g_platform.mainWindow = true;
  LoadDisplaySettingsApi();
  ASSERT_TRUE(SetUpDisplay());
  Surface* a = app_->borderSurfaceA;
  Surface* b = app_->borderSurfaceB;
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  ASSERT_EQ(g_display.backBufferHeight, 300);
  a->Clear(255, 0, 0);
  b->Clear(0, 0, 255);
  app_->fullRedraw = 1;
  app_->RedrawBorders();
  host::Picture screen = host_->ReadFrameBuffer();
  // Strip A fills rows 0 to 9, and strip B begins at 10 + 300 = 310. Opposite corners of each are
  // read.
  EXPECT_EQ(screen.At(0, 0), Pack(255, 0, 0));
  EXPECT_EQ(screen.At(239, 9), Pack(255, 0, 0));
  EXPECT_EQ(screen.At(0, 310), Pack(0, 0, 255));
  EXPECT_EQ(screen.At(239, 319), Pack(0, 0, 255));
}

TEST_F(DisplayTest, FrameRateCountsHundredFramesPerValue) {
  ASSERT_TRUE(SetUp(240, 320));
  app_->showFps = 1;
  // Moves the clock to exactly 1000 ms. The difference is unsigned, so set-up must not have taken
  // longer than that.
  host_->AdvanceTime(1000 - host_->Now());
  // The first frame stores the time; the hundredth ends the measurement.
  for (int i = 0; i < 99; ++i) {
    PresentFrame();
    host_->AdvanceTime(30);
  }
  EXPECT_STREQ(FrameRateText(), "");
  PresentFrame();  // 100 frames in 2970 ms
  // The rate is held in 1/256 frames per second: 25600000 / 2970 gives 8619. That is about 33.67,
  // but the text shows only the whole part, 33.
  EXPECT_EQ(g_display.fpsValue, 100 * 256 * 1000 / 2970);
  EXPECT_STREQ(FrameRateText(), "33.00 fps");
  EXPECT_EQ(g_display.fpsFrames, 0);
  // The next measurement starts at the frame that ended the last one.
  for (int i = 0; i < 100; ++i) {
    // Time moves before the frame here, because the measurement already began with the frame at
    // 2970 ms. A hundred steps of 60 ms make 6000 ms, which gives 4266, or 16 whole frames.
    host_->AdvanceTime(60);
    PresentFrame();
  }
  EXPECT_EQ(g_display.fpsValue, 100 * 256 * 1000 / 6000);
  EXPECT_STREQ(FrameRateText(), "16.00 fps");
}

TEST_F(DisplayTest, FrameRateMeasurementRestartingAtTimeZeroKeepsItsStart) {
  host_->SetWaveOutDeviceCount(0);  // opening the sound output would take virtual time
  ASSERT_TRUE(SetUp(240, 320));
  app_->showFps = 1;
  ASSERT_EQ(host_->Now(), 0u);
  // The hundredth frame ends a measurement that took 0 ms and starts the next one at time 0. That
  // start must count as a real time: taking 0 for "not started" would begin at 40 ms and measure
  // 3960 ms instead of 4000.
  for (int i = 0; i < 100; ++i) PresentFrame();  // all at time 0
  for (int i = 0; i < 100; ++i) {
    host_->AdvanceTime(40);
    PresentFrame();
  }
  EXPECT_EQ(g_display.fpsValue, 100 * 256 * 1000 / 4000);
}

TEST_F(DisplayTest, FrameRateIsNotCountedWhenNotShown) {
  ASSERT_TRUE(SetUp(240, 320));
  app_->showFps = 0;
  // More frames than one measurement takes, so a count running unnoticed would stand at 50
  // afterwards.
  for (int i = 0; i < 150; ++i) PresentFrame();
  EXPECT_EQ(g_display.fpsFrames, 0);
  EXPECT_FALSE(g_display.fpsStarted);
}

TEST_F(DisplayTest, FrameBufferInfoShowsTheLayoutAndSizes) {
  ASSERT_TRUE(SetUp(240, 320));
  host_->ClearMessageBoxes();
  FrameBufferInfo();
  ASSERT_EQ(host_->MessageTexts().size(), 1u);
  const std::string text = host_->MessageTexts()[0];
  // The value after FP= is not predictable, so the text is compared in two parts, before and after
  // it. Finding the first part at position 0 means that the message starts with it.
  EXPECT_EQ(text.rfind("FrameBufferInfo: Format=1, BPP=16, FP=", 0), 0u) << text;
  EXPECT_NE(text.find(", cxSt=2, cySt=480, fb_w=240, fb_h=320, OEM=Brastle Desktop, scr_w=240, "
                      "scr_h=320, db_w=240, db_h=320"),
            std::string::npos)
      << text;
}

}  // namespace

namespace {

// A host that makes window bitmaps but keeps their memory: set-up ends as
// without a bitmap, the back buffer keeps its own pixels, and no frame
// reaches the screen.
TEST_F(DisplayTest, WindowBitmapWithoutLentPixelsEndsSetUpAndWritesNoFrame) {
  host_->SetWindowBitmapPixelsWithheld(true);
  EXPECT_FALSE(SetUp(240, 320));
  ASSERT_EQ(host_->MessageTexts().size(), 1u);
  EXPECT_EQ(host_->MessageTexts()[0], "Failed to create DIB buffer");
  EXPECT_EQ(g_display.dib, nullptr);
  EXPECT_EQ(host_->LiveWindowBitmaps(), 0);
  EXPECT_FALSE(g_platform.displayReady);
  ASSERT_NE(app_->backBuffer, nullptr);
  EXPECT_NE(app_->backBuffer->Pixels(), nullptr);
  EXPECT_FALSE(app_->backBuffer->PixelsBorrowed());
  // With no bitmap both paint functions must return without painting, which the paint count of 0
  // confirms.
  PaintDib();
  PaintDibBorders();
  EXPECT_EQ(host_->PaintCount(), 0);
}

// A border surface whose alpha plane does not fit the border bitmap refuses
// to borrow it: set-up ends, and no surface is left pointing into the
// destroyed bitmaps (the sanitizer build reports any read of them).
class MisfitBorderApp : public BorderedApp {
 public:
  // The base class runs first because the strip must exist before it can be given the 3 by 2 size
  // that does not fit. A missing strip also ends in false.
  bool Initialise(int width, int height) override {
    if (!BorderedApp::Initialise(width, height)) return false;
    return borderSurfaceA && borderSurfaceA->Create(3, 2);
  }
};

TEST_F(DisplayTest, BorderSurfaceRefusingTheBitmapEndsSetUpWithoutDanglingPixels) {
  host_->SetScreenSize(240, 320);
  app_ = new MisfitBorderApp();
  g_platform.application = app_;
  g_platform.mainWindow = true;
  LoadDisplaySettingsApi();
  EXPECT_FALSE(SetUpDisplay());
  ASSERT_EQ(host_->MessageTexts().size(), 1u);
  EXPECT_EQ(host_->MessageTexts()[0], "Failed to create DIB borders");
  // The picture bitmap came before the borders and had succeeded, yet it is released too when the
  // borders fail.
  EXPECT_EQ(g_display.dib, nullptr);
  EXPECT_EQ(host_->LiveWindowBitmaps(), 0);
  // Each surface must be back on pixels of its own, as PresentFrame and PresentBorders still run
  // below.
  for (Surface* s : {app_->backBuffer, app_->borderSurfaceA, app_->borderSurfaceB}) {
    ASSERT_NE(s, nullptr);
    EXPECT_FALSE(s->PixelsBorrowed());
  }
  // Whatever still runs reads only live memory.
  PresentFrame();
  PresentBorders();
}

}  // namespace
