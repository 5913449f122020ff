/*
 * Checks how an app turns a raw pointer event into the one its widgets receive. Each test sets the
 * app's size, placement or orientation fields, sends events through OnPointer and compares what a
 * recording widget noted down. The table covers the shift, scale and clamp steps on an upright
 * display. The later tests cover turned displays, pointer capture and the close corner, which
 * takes its events before a widget sees them.
 */
#include "engine/graphics/Surface.h"
#include "tests/app/AppFixture.h"

namespace {

using Pointer = RecordingWidget::Pointer;

struct PointerCase {
  const char* name;
  DisplayPlacement placement;
  bool backBuffer;  // a 240x320 back buffer exists
  int x, y, kind;
  Pointer expected;
};

void PrintTo(const PointerCase& c, std::ostream* os) { *os << c.name; }

class EngineAppPointerTable : public AppTest,
                              public ::testing::WithParamInterface<PointerCase> {};

TEST_P(EngineAppPointerTable, MapsIntoTheBackBuffer) {
  const PointerCase& c = GetParam();
  TestApp app;
  if (c.backBuffer) {
    ASSERT_TRUE(app.CreateBackBuffer(240, 320, 0, 0));
  }
  app.logicalWidth = 240;
  app.logicalHeight = 320;
  app.placement = c.placement;
  RecordingWidget screen(&app);
  // The huge rectangle catches every mapped point in the table, even (500, 900), so a mismatch
  // comes from the mapping and not from a missed hit test.
  screen.SetRect(-10000, -10000, 20000, 20000);
  EXPECT_TRUE(app.OnPointer(c.x, c.y, c.kind));
  ASSERT_EQ(screen.pointers.size(), 1u);
  EXPECT_EQ(screen.pointers[0], c.expected);
}

constexpr DisplayPlacement kScreen{240, 320, 0, 0, 240, 320, 0};
constexpr DisplayPlacement kLeft10{240, 320, 10, 0, 240, 320, 0};
constexpr DisplayPlacement kTop80{480, 640, 0, 80, 480, 640, 0};
constexpr DisplayPlacement kDoubled{240, 320, 0, 0, 480, 640, 1};
// Shift comes before scale: x = 437 gives 437 - 62 = 375, then 375 * 240 / 375 = 240, and y = 250
// gives 250 * 320 / 500 = 160. Column 240 is one past the last, so the same input ends at 239 once
// a 240-wide back buffer exists.
constexpr DisplayPlacement kCentredScaled{240, 320, 62, 0, 375, 500, 1};

INSTANTIATE_TEST_SUITE_P(
    Pointer, EngineAppPointerTable,
    ::testing::Values(
        PointerCase{"Unchanged", kScreen, true, 17, 33, 1, {17, 33, 1}},
        PointerCase{"LeftShift", kLeft10, false, 25, 40, 3, {15, 40, 3}},
        PointerCase{"LeftClampedAtZero", kLeft10, false, 0, 0, 1, {0, 0, 1}},
        PointerCase{"TopShift", kTop80, false, 100, 100, 2, {100, 20, 2}},
        PointerCase{"TopClampedAtZero", kTop80, false, 100, 30, 1, {100, 0, 1}},
        PointerCase{"Scaled", kDoubled, false, 101, 201, 1, {50, 100, 1}},
        PointerCase{"ShiftedThenScaled", kCentredScaled, false, 62 + 375, 250, 1, {240, 160, 1}},
        PointerCase{"BackBufferClampHigh", kScreen, true, 500, 900, 1, {239, 319, 1}},
        PointerCase{"BackBufferClampLow", kScreen, true, -5, -7, 1, {0, 0, 1}},
        PointerCase{"ScaledThenClamped", kCentredScaled, true, 62 + 375, 250, 1, {239, 160, 1}},
        PointerCase{"NoClampWithoutBuffer", kScreen, false, 500, 900, 3, {500, 900, 3}}),
    [](const ::testing::TestParamInfo<PointerCase>& info) { return info.param.name; });

TEST_F(AppTest, PointerKindFourIsIgnored) {
  TestApp app;
  RecordingWidget screen(&app);
  screen.SetRect(0, 0, 240, 320);
  // The point lies inside the widget, so only the event's kind can keep it out. The call still
  // reports the event as handled.
  EXPECT_TRUE(app.OnPointer(5, 5, PointerIgnored));
  EXPECT_TRUE(screen.pointers.empty());
}

TEST_F(AppTest, StylusDownFollowsDownAndUp) {
  TestApp app;
  app.OnPointer(5, 5, PointerDown);
  EXPECT_EQ(app.stylusDown, 1);
  app.OnPointer(5, 5, PointerMove);
  EXPECT_EQ(app.stylusDown, 1);
  app.OnPointer(5, 5, PointerUp);
  EXPECT_EQ(app.stylusDown, 0);
}

TEST_F(AppTest, CaptureTakesEveryEventUntilReleased) {
  TestApp app;
  ASSERT_TRUE(app.CreateBackBuffer(240, 320, 0, 0));
  auto* lower = new RecordingWidget(&app);
  lower->SetRect(0, 0, 100, 100);
  auto* upper = new RecordingWidget(&app);
  upper->SetRect(150, 150, 50, 50);

  app.SetPointerCapture(lower);
  app.OnPointer(170, 170, PointerMove);
  // The first event lies inside the upper widget and this one outside both, yet the captured
  // widget gets them. Clamping still applies: (400, 400) arrives as (239, 319).
  app.OnPointer(400, 400, PointerUp);
  EXPECT_EQ(lower->pointers, (std::vector<Pointer>{{170, 170, 3}, {239, 319, 2}}));
  EXPECT_TRUE(upper->pointers.empty());

  app.ReleasePointerCapture();
  app.OnPointer(170, 170, PointerDown);
  EXPECT_EQ(upper->pointers, (std::vector<Pointer>{{170, 170, 1}}));
  EXPECT_EQ(lower->pointers.size(), 2u);

  // A captured widget that goes away releases the capture itself.
  app.SetPointerCapture(lower);
  lower->Destroy();
  EXPECT_EQ(app.GetPointerCapture(), nullptr);
  upper->Destroy();
}

TEST_F(AppTest, TurnedOrientationsMapThePoint) {
  TestApp app;
  app.logicalWidth = 240;
  app.logicalHeight = 320;
  RecordingWidget screen(&app);
  screen.SetRect(-1000, -1000, 2000, 2000);
  app.orientationMode = OrientationTurned90;
  app.OnPointer(10, 20, PointerDown);
  app.orientationMode = OrientationTurned270;
  app.OnPointer(10, 20, PointerDown);
  // With 240x320 logical pixels, (10, 20) becomes (299, 10) at 90 degrees and (20, 229) at 270.
  // The - 1 keeps the mirrored axis within 0..319 or 0..239.
  EXPECT_EQ(screen.pointers, (std::vector<Pointer>{{320 - 20 - 1, 10, 1}, {20, 240 - 10 - 1, 1}}));
}

// The 20x20 images put the corner at x 220..239 and y 0..19. A down inside starts a press, and the
// place of the up decides whether the app quits.
TEST_F(AppTest, CloseCornerEndsTheRunOnlyOnAnUpInside) {
  TestApp app;
  ASSERT_TRUE(app.CreateBackBuffer(240, 320, 0, 0));
  app.logicalWidth = 240;
  app.logicalHeight = 320;
  for (Surface** image : {&app.closeCornerImage, &app.closeCornerPressedImage}) {
    *image = app.NewSurface();
    ASSERT_TRUE((*image)->Create(20, 20));
    (*image)->FreeAlpha();
  }
  app.closeCornerImage->Clear(255, 255, 255);
  app.closeCornerPressedImage->Clear(255, 0, 0);
  RecordingWidget screen(&app);
  screen.SetRect(0, 0, 240, 320);

  // Cleared first, so that the 1 seen below must come from the press.
  app.fullRedraw = 0;
  EXPECT_TRUE(app.OnPointer(230, 10, PointerDown));
  EXPECT_EQ(app.closeCornerPressed, 1);
  EXPECT_EQ(app.fullRedraw, 1);
  app.DrawCloseCorner();
  const auto* pixels = static_cast<const uint16_t*>(app.backBuffer->Pixels());
  // The back buffer holds 16-bit 5-6-5 pixels, where pure red is 0xF800. Column 235 lies inside
  // the corner; column 215 lies left of it and stays black.
  EXPECT_EQ(pixels[5 * 240 + 235], 0xF800);  // the pressed image at the top right
  EXPECT_EQ(pixels[5 * 240 + 215], 0);

  // Leaving the corner cancels: everything is swallowed until the up.
  app.OnPointer(100, 100, PointerMove);
  EXPECT_TRUE(app.OnPointer(100, 100, PointerUp));
  EXPECT_EQ(app.closeCornerPressed, 0);
  EXPECT_EQ(app.quitRequest, 0);
  EXPECT_TRUE(screen.pointers.empty());

  app.OnPointer(230, 10, PointerDown);
  // The up need not hit the point of the down; being inside the corner is enough.
  EXPECT_TRUE(app.OnPointer(235, 15, PointerUp));
  EXPECT_EQ(app.quitRequest, 1);
  EXPECT_EQ(app.exitMode, ExitCloseCorner);
  EXPECT_TRUE(screen.pointers.empty());
}

}  // namespace
