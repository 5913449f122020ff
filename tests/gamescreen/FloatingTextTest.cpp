// Floating texts: where the lines stand, how they move and when they are done.
#include <gtest/gtest.h>

#include <string>

#include "engine/graphics/BitmapFont.h"
#include "game/battlefield/FloatingText.h"
#include "tests/battlefield/DrawnArea.h"
#include "tests/gamescreen/GameScreenFixture.h"

namespace {

class FloatingTextTest : public GameScreenTest {
 protected:
  FloatingText Make(int mode) {
    return FloatingText(&Game(), Game().backBuffer, Game().smallFont, mode);
  }
  int Play() { return 320 - Game().metrics.Entry(Metric::kBottomBar); }
  int Step() { return Game().metrics.Entry(Metric::kTextScrollStep); }
  // Updates until finished; the frames it took, or -1 past the limit.
  static int FramesToFinish(FloatingText& text, int limit = 2000) {
    for (int frame = 1; frame <= limit; ++frame) {
      text.Update();
      if (text.Finished()) return frame;
    }
    return -1;
  }
};

TEST_F(FloatingTextTest, SixteenthLineIsIgnored) {
  FloatingText text = Make(FloatingText::ScrollAndHold);
  for (int i = 0; i < 16; ++i) text.AddLine(std::to_string(i).c_str(), 255, 255, 255, 0);
  EXPECT_EQ(text.LineCount(), 15);
  EXPECT_STREQ(text.LineAt(14).text.CStr(), "14");
}

TEST_F(FloatingTextTest, ScrollLinesQueueUpCentredBelowThePlayArea) {
  FloatingText text = Make(FloatingText::ScrollAndHold);
  text.AddLine("A", 1, 2, 3, 2);
  text.AddLine("Wider line", 1, 2, 3, 2);
  int h = text.LineHeight();
  EXPECT_EQ(h, Game().smallFont->LineHeight() + 4);
  EXPECT_EQ(text.LineAt(0).y, Play() + Step());
  EXPECT_EQ(text.LineAt(1).y, h + Play() + Step());
  EXPECT_EQ(text.LineAt(1).x, (240 - Game().smallFont->TextWidth("Wider line")) / 2);
  EXPECT_EQ(text.stopY, (h + Play()) / 2);
  EXPECT_EQ(text.centreY, Play() / 2);
}

TEST_F(FloatingTextTest, HoldStartsWhenTheLastLineReachesTheStopLine) {
  FloatingText text = Make(FloatingText::ScrollAndHold);
  for (int i = 0; i < 5; ++i) text.AddLine("line", 255, 255, 255, 0);
  int frames = 0;
  while (text.hold == 0 && frames < 500) {
    text.Update();
    ++frames;
  }
  ASSERT_EQ(text.hold, FloatingText::kHoldFrames);
  const int h = text.LineHeight();
  // The last line stands just above the stop line, the earlier ones above
  // the middle.
  int last = text.LineAt(4).y;
  EXPECT_LT(last, text.stopY);
  EXPECT_GE(last, text.stopY - Step() - 1);
  EXPECT_LT(text.LineAt(0).y, text.centreY);
  EXPECT_EQ(text.LineAt(3).y, last - h);
  // It stands still through the hold, then scrolls away.
  for (int i = 0; i < FloatingText::kHoldFrames; ++i) text.Update();
  EXPECT_EQ(text.LineAt(4).y, last);
  EXPECT_FALSE(text.Finished());
  int away = FramesToFinish(text);
  EXPECT_EQ(away, (last + h) / Step() + 1);
}

struct HoldRow {
  const char* name;
  bool forever;
  bool release;
  bool finishes;
};

class HoldTest : public FloatingTextTest, public ::testing::WithParamInterface<HoldRow> {};

TEST_P(HoldTest, ReleaseAndForever) {
  const HoldRow& row = GetParam();
  FloatingText text = Make(FloatingText::ScrollAndHold);
  text.AddLine("Result", 255, 255, 255, 1);
  if (row.forever) text.HoldForever();
  while (text.hold == 0) text.Update();
  for (int i = 0; i < 500; ++i) text.Update();  // far past the 60 frames
  if (!row.forever) {
    EXPECT_TRUE(text.Finished());
    return;
  }
  EXPECT_EQ(text.hold, 1);
  EXPECT_FALSE(text.Finished());
  if (row.release) text.ReleaseHold();
  int frames = FramesToFinish(text, 200);
  EXPECT_EQ(frames > 0, row.finishes);
  if (row.finishes) { EXPECT_LE(frames, 320 / Step()); }
}

INSTANTIATE_TEST_SUITE_P(Rows, HoldTest,
                         ::testing::Values(HoldRow{"TimedHold", false, false, true},
                                           HoldRow{"ForeverStays", true, false, false},
                                           HoldRow{"ForeverReleased", true, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FloatingTextTest, PlainScrollRunsAtHalfStepToTheTop) {
  FloatingText text = Make(FloatingText::Scroll);
  text.AddLine("x", 255, 255, 255, 0);
  int start = text.LineAt(0).y;
  text.Update();
  EXPECT_EQ(text.LineAt(0).y, start - Step() / 2);
  // Done on the frame the line reaches one line height above the top.
  while (!text.Finished() && text.LineAt(0).y > -500) {
    int before = text.LineAt(0).y;
    text.Update();
    EXPECT_EQ(text.LineAt(0).y, before - Step() / 2);
    EXPECT_EQ(text.Finished(), text.LineAt(0).y <= -text.LineHeight());
  }
  EXPECT_TRUE(text.Finished());
}

struct AnchorRow {
  const char* name;
  int lines;
  std::vector<int> offsets;  // line y - anchor y, in half line heights
};

class AnchorTest : public FloatingTextTest, public ::testing::WithParamInterface<AnchorRow> {};

TEST_P(AnchorTest, LinesStandAroundTheAnchor) {
  const AnchorRow& row = GetParam();
  FloatingText text = Make(FloatingText::RiseAndFade);
  text.SetAnchor(700, 400);
  for (int i = 0; i < row.lines; ++i) text.AddLine("+100", 255, 255, 96, 1);
  int half = text.LineHeight() / 2;
  ASSERT_EQ(text.LineHeight() % 2, 0);
  for (int i = 0; i < row.lines; ++i) {
    EXPECT_EQ(text.LineAt(i).y - 400, row.offsets[i] * half) << "line " << i;
    EXPECT_EQ(text.LineAt(i).x, 700 - Game().smallFont->TextWidth("+100") / 2);
    EXPECT_EQ(text.LineAt(i).alpha, 0);
  }
}

// Line tops in half line heights from the anchor: a single line is centred
// on it, each further line goes below and shifts the earlier ones up by half
// a line. Even line heights here, so half a line is exact.
INSTANTIATE_TEST_SUITE_P(Rows, AnchorTest,
                         ::testing::Values(AnchorRow{"One", 1, {-1}},
                                           AnchorRow{"Two", 2, {-2, 1}},
                                           AnchorRow{"Three", 3, {-3, 0, 3}}),
                         [](const auto& info) { return std::string(info.param.name); });

struct FadeRow {
  const char* name;
  bool fast;
  int peakFrame;     // the frame that turns the fade
  int peakAlpha;     // alpha after that frame
  int lastFrame;     // the frame that finishes
};

class FadeTest : public FloatingTextTest, public ::testing::WithParamInterface<FadeRow> {};

TEST_P(FadeTest, FadesInAndOutWhileRising) {
  const FadeRow& row = GetParam();
  FloatingText text = Make(FloatingText::RiseAndFade);
  if (row.fast) text.FastFade();
  text.SetAnchor(100, 300);
  text.AddLine("Shield", 255, 128, 0, 1);
  int y0 = text.LineAt(0).y;
  int maxAlpha = 0, peakAt = 0;
  int frames = 0;
  while (!text.Finished() && frames < 500) {
    text.Update();
    ++frames;
    if (text.LineAt(0).alpha > maxAlpha) {
      maxAlpha = text.LineAt(0).alpha;
      peakAt = frames;
    }
  }
  EXPECT_EQ(peakAt, row.peakFrame - 1);
  EXPECT_EQ(frames, row.lastFrame);
  EXPECT_EQ(maxAlpha, row.peakAlpha);
  // Two pixels up on every frame but the finishing one.
  EXPECT_EQ(y0 - text.LineAt(0).y, 2 * (frames - 1));
}

INSTANTIATE_TEST_SUITE_P(Rows, FadeTest,
                         ::testing::Values(FadeRow{"Normal", false, 11, 250, 73},
                                           FadeRow{"Fast", true, 26, 250, 46}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FloatingTextTest, ResetAfterFinishingStartsAFreshFade) {
  FloatingText text = Make(FloatingText::RiseAndFade);
  text.FastFade();
  text.AddLine("a", 255, 255, 255, 1);
  FramesToFinish(text);
  ASSERT_TRUE(text.Finished());
  text.Reset();
  EXPECT_FALSE(text.Finished());
  EXPECT_EQ(text.LineCount(), 0);
  EXPECT_EQ(text.fadeStep, FloatingText::kFadeInStep);
  EXPECT_EQ(text.anchorX, 120);
  EXPECT_EQ(text.anchorY, Play() / 4);
}

// ------------------------------------------------------------ drawing

TEST_F(FloatingTextTest, RisingTextDrawsAtItsMapPointLessTheCamera) {
  auto& screen = MakeScreen();
  FloatingText text = Make(FloatingText::RiseAndFade);
  text.SetAnchor(300, 260);
  text.AddLine("+50", 255, 255, 96, 0);
  for (int i = 0; i < 10; ++i) text.Update();  // fully faded in
  screen.cameraX = 200;
  screen.cameraY = 100;
  Surface& buffer = *Game().backBuffer;
  ClearForDrawing(buffer);
  text.Draw();
  DrawnArea area = AreaDrawn(buffer);
  ASSERT_FALSE(area.Empty());
  const FloatingText::Line& line = text.LineAt(0);
  EXPECT_GE(area.left, line.x - 200 - 1);
  EXPECT_LE(area.right, line.x - 200 + Game().smallFont->TextWidth("+50") + 1);
  EXPECT_GE(area.top, line.y - 100 - 1);
  EXPECT_LE(area.bottom, line.y - 100 + text.LineHeight());
  // Without a gameplay screen there is no camera and nothing is drawn.
  Game().gameScreen = nullptr;
  ClearForDrawing(buffer);
  text.Draw();
  EXPECT_TRUE(AreaDrawn(buffer).Empty());
  Game().gameScreen = &screen;
}

// A block line fades toward the edges: 255 less its distance from the middle.
TEST_F(FloatingTextTest, BlockLinesBrightenTowardTheMiddle) {
  MakeScreen();
  Surface& buffer = *Game().backBuffer;
  FloatingText text = Make(FloatingText::ScrollAndHold);
  text.AddLine("MIDDLE", 255, 255, 255, 0);
  auto brightestAt = [&](int y) {
    text.lines[0].y = static_cast<int16_t>(y);
    ClearForDrawing(buffer);
    text.Draw();
    int best = 0;
    const auto* pixels = static_cast<const uint16_t*>(buffer.Pixels());
    for (int i = 0; i < buffer.BufferWidth() * buffer.BufferHeight(); ++i) {
      best = std::max(best, pixels[i] >> 11);
    }
    return best;
  };
  int middle = brightestAt(text.centreY);
  int off = brightestAt(text.centreY - 100);  // alpha 155
  int gone = brightestAt(2 * text.centreY + 1);  // past twice the middle: not drawn
  EXPECT_GT(middle, off);
  EXPECT_GT(off, 1);
  EXPECT_EQ(gone, 1);  // the cleared red
}

}  // namespace
