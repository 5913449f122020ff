/*
 * Checks one button at a time: the commands it sends for pointer and key input, its fade, its
 * preferred size and its hit area. Input tests hang the button under a CommandLog and compare the
 * recorded commands, while the fade, size and hit tests parent it to the game directly, as they
 * look at no commands. The pointer and fade cases come from tables whose rows each run as a
 * separate test with a fresh game. CreateButton does not enter the button in its parent's child
 * list, so the input tests call AddChild themselves.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/graphics/BitmapFont.h"
#include "engine/graphics/Surface.h"
#include "game/frontend/Button.h"
#include "tests/frontend/FrontendFixture.h"

namespace {

constexpr int kId = 77;

// The kind comes first here, whereas OnPointer takes it last, after x and y.
struct PointerStep {
  int kind, x, y;
};

// One gesture and its outcome. The name becomes part of the test's name, so it has to be unique
// and made of letters, digits or underscores.
struct PointerRow {
  const char* name;
  bool enabled;
  std::vector<PointerStep> steps;
  std::vector<int> codes;   // commands the parent receives, in order
  bool lastHandled;         // the answer to the last step
  bool pressedAfter;
};

// The button covers (20, 20) to (80, 40).
const PointerRow kPointerRows[] = {
    {"TapInsideClicks", true, {{PointerDown, 30, 30}, {PointerUp, 31, 30}},
     {CommandPressed, CommandClicked}, true, false},
    {"ReleaseOutsideCancels", true,
     {{PointerDown, 30, 30}, {PointerMove, 120, 30}, {PointerUp, 120, 30}},
     {CommandPressed, CommandPressCancelled}, false, false},
    {"DraggingOutShowsItReleased", true, {{PointerDown, 30, 30}, {PointerMove, 120, 30}},
     {CommandPressed}, true, false},
    {"DraggingBackShowsItPressed", true,
     {{PointerDown, 30, 30}, {PointerMove, 120, 30}, {PointerMove, 50, 25}}, {CommandPressed},
     true, true},
    {"ReleaseWithoutThePressCancels", true, {{PointerUp, 30, 30}}, {CommandPressCancelled}, false,
     false},
    {"DisabledIgnoresEverything", false, {{PointerDown, 30, 30}, {PointerUp, 30, 30}}, {}, false,
     false},
};

class ButtonPointerTest : public FrontendTest, public ::testing::WithParamInterface<PointerRow> {};

TEST_P(ButtonPointerTest, SendsTheCommandsOfTheTable) {
  const PointerRow& row = GetParam();
  GameApp* game = StartGame(240, 320);
  auto* log = new CommandLog(game);
  Button* button = CreateButton(kId, log, nullptr, nullptr, "Play", AlignCentre, 0);
  ASSERT_NE(button, nullptr);
  log->AddChild(button);
  button->SetRect(20, 20, 60, 20);
  button->enabled = row.enabled;
  bool handled = false;
  // Each step overwrites the answer, so only the last one is compared with lastHandled.
  for (const PointerStep& step : row.steps) handled = button->OnPointer(step.x, step.y, step.kind);
  // In ReleaseOutsideCancels the press at x 30 sends CommandPressed, the move to 120 passes the
  // right edge at 80 and sends nothing, and the release there sends CommandPressCancelled.
  EXPECT_EQ(log->Codes(), row.codes);
  for (const CommandLog::Entry& e : log->entries) {
    EXPECT_EQ(e.id, kId);
    EXPECT_EQ(e.arg, 0) << "pointer commands carry 0";
  }
  EXPECT_EQ(handled, row.lastHandled);
  EXPECT_EQ(button->pressed, row.pressedAfter);
  // The capture is held only between a press and its release.
  bool held = !row.steps.empty() && row.enabled && row.steps.back().kind != PointerUp &&
              row.steps.front().kind == PointerDown;
  // DraggingOutShowsItReleased ends on a move after a press, so held is true: leaving the
  // rectangle clears pressed but keeps the capture. TapInsideClicks ends on a release, so held is
  // false.
  EXPECT_EQ(game->GetPointerCapture() == button, held);
  delete button;
  delete log;
}

INSTANTIATE_TEST_SUITE_P(Rows, ButtonPointerTest, ::testing::ValuesIn(kPointerRows),
                         RowName<PointerRow>);

TEST_F(FrontendTest, ReleaseWhileAnotherWidgetHoldsTheCaptureCancels) {
  GameApp* game = StartGame(240, 320);
  auto* log = new CommandLog(game);
  Button* first = CreateButton(1, log, nullptr, nullptr, "A", AlignCentre, 0);
  Button* second = CreateButton(2, log, nullptr, nullptr, "B", AlignCentre, 0);
  log->AddChild(first);
  log->AddChild(second);
  first->SetRect(0, 0, 50, 20);
  second->SetRect(0, 30, 50, 20);
  first->OnPointer(10, 10, PointerDown);
  // The point lies inside the second button, which spans y 30 to 50, but without the capture a
  // release there cancels instead of clicking.
  EXPECT_FALSE(second->OnPointer(10, 40, PointerUp));
  EXPECT_EQ(log->entries, (std::vector<CommandLog::Entry>{{CommandPressed, 1, 0},
                                                           {CommandPressCancelled, 2, 0}}));
  // The first button has not seen its own release, so the other button's cancel must leave its
  // capture alone.
  EXPECT_EQ(game->GetPointerCapture(), first);
  delete first;
  delete second;
  delete log;
}

TEST_F(FrontendTest, ActionKeyPressesAndClicksAndOtherKeysPass) {
  GameApp* game = StartGame(240, 320);
  auto* log = new CommandLog(game);
  Button* button = CreateButton(kId, log, nullptr, nullptr, "Go", AlignCentre, 0);
  log->AddChild(button);
  // An unhandled key returns false, which leaves it to the caller to use for something else.
  EXPECT_FALSE(button->OnKey(KeyDown, 1));
  EXPECT_TRUE(button->OnKey(KeyAction, 1));
  EXPECT_TRUE(button->pressed);
  EXPECT_TRUE(button->OnKey(KeyAction, 0));
  EXPECT_FALSE(button->pressed);
  // Commands caused by a key carry the key code as their argument, while pointer commands carry 0.
  EXPECT_EQ(log->entries, (std::vector<CommandLog::Entry>{{CommandPressed, kId, KeyAction},
                                                           {CommandClicked, kId, KeyAction}}));
  button->enabled = false;
  EXPECT_FALSE(button->OnKey(KeyAction, 1));
  EXPECT_FALSE(button->OnKey(KeyAction, 0));
  // Still the two entries from before: a disabled button sends nothing for either half of the key
  // stroke.
  EXPECT_EQ(log->entries.size(), 2u);
  delete button;
  delete log;
}

struct FadeRow {
  const char* name;
  int width, height;
  std::vector<int> fadeOutValues;  // after each update, to the end
};

// The step is 25 on the small layout and 50 on the large one. Neither divides 255, so the last
// step is cut short: -250 goes to -255, not to -275 or -300. That makes 11 updates against 6.
const FadeRow kFadeRows[] = {
    {"Small240x320", 240, 320,
     {-25, -50, -75, -100, -125, -150, -175, -200, -225, -250, -255}},
    {"Large480x800", 480, 800, {-50, -100, -150, -200, -250, -255}},
    {"Large640x480", 640, 480, {-50, -100, -150, -200, -250, -255}},
};

class ButtonFadeTest : public FrontendTest, public ::testing::WithParamInterface<FadeRow> {};

TEST_P(ButtonFadeTest, FadesByTheStepOfTheLayout) {
  const FadeRow& row = GetParam();
  GameApp* game = StartGame(row.width, row.height);
  Button* button = CreateButton(1, game, nullptr, nullptr, "Fade", AlignCentre, 1);
  ASSERT_NE(button, nullptr);
  button->SetFadeState(FadeOut);
  std::vector<int> values;
  // The cap of 40 ends the loop if the fade never finishes, so the test fails instead of hanging.
  while (button->GetFadeState() == FadeOut && values.size() < 40) {
    button->Update();
    values.push_back(button->GetFadeValue());
  }
  EXPECT_EQ(values, row.fadeOutValues);
  EXPECT_EQ(button->GetFadeState(), FadeGone);
  button->Update();
  EXPECT_EQ(button->GetFadeValue(), -255) << "a gone button stays gone";

  // Fading in takes as many frames and ends shown at full strength.
  button->SetFadeState(FadeIn);
  // Changing the state leaves the value alone; the first Update moves it.
  EXPECT_EQ(button->GetFadeValue(), -255);
  size_t frames = 0;
  while (button->GetFadeState() == FadeIn && frames < 40) {
    button->Update();
    ++frames;
  }
  // The way back is cut short at 0 in the same manner: with a step of 25, ten updates lead from
  // -255 to -5 and the eleventh stops at 0.
  EXPECT_EQ(frames, row.fadeOutValues.size());
  EXPECT_EQ(button->GetFadeState(), FadeShown);
  EXPECT_EQ(button->GetFadeValue(), 0);
  delete button;
}

INSTANTIATE_TEST_SUITE_P(Rows, ButtonFadeTest, ::testing::ValuesIn(kFadeRows), RowName<FadeRow>);

TEST_F(FrontendTest, PreferredSizeIsTheLargerOfCaptionAndPicture) {
  GameApp* game = StartGame(240, 320);
  Button* caption = CreateButton(1, game, nullptr, nullptr, "Options", AlignCentre, 0);
  ASSERT_NE(caption, nullptr);
  EXPECT_EQ(caption->GetPreferredWidth(), game->smallFont->TextWidth("Options"));
  // The height is one text line plus 2 pixels. The last argument of CreateButton selects the font:
  // 0 gives the small one, 1 the big one.
  EXPECT_EQ(caption->GetPreferredHeight(), game->smallFont->LineHeight() + 2);
  Button* big = CreateButton(2, game, nullptr, nullptr, "Options", AlignCentre, 1);
  EXPECT_EQ(big->GetPreferredWidth(), game->bigFont->TextWidth("Options"));
  EXPECT_EQ(big->GetPreferredHeight(), game->bigFont->LineHeight() + 2);
  EXPECT_EQ(big->textColour[0], 50) << "the menu style's dark caption";

  Button* plate = CreateButton(3, game, "_pak_btn_normal.jpg", "_pak_btn_normal_a.jpg", "OK",
                               AlignCentre, 0);
  ASSERT_NE(plate, nullptr);
  ASSERT_NE(plate->GetImage(), nullptr);
  // Makes sure that the picture is wider than the caption; otherwise the width check below could
  // not tell which of the two was used.
  EXPECT_GT(plate->GetImage()->Width(), game->smallFont->TextWidth("OK"));
  EXPECT_EQ(plate->GetPreferredWidth(), plate->GetImage()->Width());
  EXPECT_EQ(plate->GetPreferredHeight(), plate->GetImage()->Height());

  // A picture that cannot be loaded fails the whole creation instead of leaving a button with only
  // its caption.
  EXPECT_EQ(CreateButton(4, game, "no_such_picture.jpg", nullptr, "X", AlignCentre, 0), nullptr);
  EXPECT_EQ(game->GetChildCount(), 0) << "made buttons are not children yet";
  delete caption;
  delete big;
  delete plate;
}

TEST_F(FrontendTest, GrownHitTestReachesFivePixelsOut) {
  GameApp* game = StartGame(240, 320);
  Button* button = CreateButton(1, game, nullptr, nullptr, "X", AlignCentre, 0);
  button->SetRect(50, 50, 20, 10);
  // The left edge is at 50, so 46 misses by 4 pixels while the area is not grown.
  EXPECT_FALSE(button->HitTest(46, 55));
  button->growHit = true;
  EXPECT_TRUE(button->HitTest(45, 55));
  // The rectangle ends at x 70 and y 60, and five pixels more give 75 and 65, both still hits. At
  // 76 the point is out.
  EXPECT_TRUE(button->HitTest(75, 65));
  EXPECT_FALSE(button->HitTest(76, 55));
  delete button;
}

}  // namespace
