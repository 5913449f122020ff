// Tutorial hints over the gameplay screen: where the bubble goes, how input
// closes it, what closing records and what follows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "engine/framework/WidgetCodes.h"
#include "engine/graphics/BitmapFont.h"
#include "game/core/HintKinds.h"
#include "game/core/Localization.h"
#include "game/core/LayoutMetrics.h"
#include "game/frontend/TutorialHint.h"
#include "tests/battlefield/DrawnArea.h"
#include "tests/gamescreen/GameScreenFixture.h"

namespace {

// Shows tutorial hints over a running gameplay screen and observes them from outside: the bubble's
// kind, target and placement, the seen bits in the settings, the tank's log and the drawn pixels.
// A hint goes up through ShowHint or by itself during an update, stops the tank, types its text
// out over the frames and closes on a press and release, which sets its bit. Most tests therefore
// run many frames before a closing pair, to get past the typing and the guard frames. The wrapping
// and text fit tests place bubbles of their own, without showing them on the screen.
constexpr uint16_t kRed = 0xF800;

class HintTest : public GameScreenTest {
 protected:
  // The base setup marks the start hint as seen. Clearing all bits lets every kind open again,
  // including the start hint on the first update. StartAt marks it again, so a test that restarts
  // the game has to clear the bits itself.
  void SetUp() override {
    GameScreenTest::SetUp();
    Settings().hintFlags = 0;
  }
  // The hint up on the screen, as the front end made it.
  TutorialHint* Bubble() { return static_cast<TutorialHint*>(screen_->hint); }
  // One frame of the running game: update, then draw.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      screen_->Update();
      screen_->Draw();
    }
  }
  void PressAndRelease() {
    screen_->OnKey(KeyAction, 1);
    screen_->OnKey(KeyAction, 0);
  }
  // Play rows run from 0 to this value minus 1; the value itself is the first row of the bottom
  // bar. It is computed on each call because StartAt can change the screen size.
  int PlayHeight() { return Game().backBuffer->Height() - Game().metrics.Entry(Metric::kBottomBar); }
};

// ------------------------------------------------------------ placement

struct PlacementRow {
  const char* name;
  int width, height;
  int x, y;  // or one of the edges below
  // 0 puts the bubble at the top, 1 at the bottom, and 2 splits it into two parts.
  int placement;  // -1: not shown
};

// Edges of the play area, resolved for the screen of the row.
constexpr int kLastColumn = -20001, kPastRight = -20000;
// These markers lie far below -900, the lowest real coordinate in the table, so a row can still
// use a negative position that means what it says.
constexpr int kLastPlayRow = -10001, kFirstBarRow = -10000;

class HintPlacementTest : public HintTest, public ::testing::WithParamInterface<PlacementRow> {};

TEST_P(HintPlacementTest, Table) {
  const PlacementRow& row = GetParam();
  StartAt(row.width, row.height);
  Settings().hintFlags = 0;
  auto& screen = MakeScreen();
  // Resolved only now, after StartAt, since the edges belong to the new screen. At width 240
  // kLastColumn becomes 239, still a legal target, and kPastRight becomes 240, the first refused
  // column.
  int x = row.x == kLastColumn ? row.width - 1 : row.x == kPastRight ? row.width : row.x;
  int y = row.y == kLastPlayRow ? PlayHeight() - 1 : row.y == kFirstBarRow ? PlayHeight() : row.y;
  screen.ShowHint(static_cast<int>(Hint::kBonus), x, y);
  if (row.placement < 0) {
    // Nothing holds the game, nothing is recorded and the tank drives on.
    EXPECT_FALSE(screen.IsHintShowing());
    EXPECT_TRUE(tank_->events.empty());
    // A hint that was up without reporting itself would take this pair and could record its bit.
    // The frames afterwards give a late one time to appear.
    screen.OnKey(KeyAction, 1);
    screen.OnKey(KeyAction, 0);
    Frames(40);
    EXPECT_EQ(Settings().hintFlags & Hint::kBonus, 0u);
    return;
  }
  ASSERT_TRUE(screen.IsHintShowing());
  EXPECT_EQ(Bubble()->Placement(), row.placement);
  EXPECT_EQ(Bubble()->TargetX(), x);
  EXPECT_EQ(Bubble()->TargetY(), y);
  EXPECT_GT(Bubble()->LineCount(), 0);
  EXPECT_TRUE(Bubble()->HasMarker());
  // The exact log shows that opening a hint halts the tank once, driving first and then firing.
  EXPECT_EQ(tank_->events, (Log{"stop", "fire off"}));
}

// On 240 x 320 the side flips between y 140 and y 150, so the bubble keeps away from its target.
// On 240 x 240 a target at y 100 leaves neither side enough room and the bubble splits, while 60
// and 150 still get a whole one.
INSTANTIATE_TEST_SUITE_P(
    Rows, HintPlacementTest,
    ::testing::Values(PlacementRow{"HighTargetGetsTheBottom", 240, 320, 120, 40, 1},
                      PlacementRow{"LowTargetGetsTheTop", 240, 320, 120, 250, 0},
                      PlacementRow{"MiddleAboveHalfGoesBottom", 240, 320, 120, 140, 1},
                      PlacementRow{"MiddleBelowHalfGoesTop", 240, 320, 120, 150, 0},
                      PlacementRow{"ShortScreenSplits", 240, 240, 120, 100, 2},
                      PlacementRow{"ShortScreenHighTarget", 240, 240, 120, 60, 1},
                      PlacementRow{"ShortScreenLowTarget", 240, 240, 120, 150, 0},
                      PlacementRow{"TallScreenMiddle", 480, 800, 240, 300, 1},
                      PlacementRow{"TallScreenLowerMiddle", 480, 800, 240, 500, 0},
                      PlacementRow{"CornerOfThePlayArea", 240, 320, 0, 0, 1},
                      PlacementRow{"LastRowOfThePlayArea", 240, 320, kLastColumn, kLastPlayRow, 0},
                      PlacementRow{"OnTheBottomBar", 240, 320, 120, kFirstBarRow, -1},
                      PlacementRow{"BelowTheScreen", 240, 320, 120, 400, -1},
                      PlacementRow{"LeftOfTheScreen", 240, 320, -300, 100, -1},
                      PlacementRow{"RightOfTheScreen", 240, 320, kPastRight, 100, -1},
                      PlacementRow{"AboveTheScreen", 480, 800, 100, -900, -1}),
    [](const auto& info) { return std::string(info.param.name); });

// ------------------------------------------------------------ opening

TEST_F(HintTest, TheLevelOpensWithTheStartHintOnThePlayersTankAndTheWorldWaits) {
  Log drawn;
  auto* object = new DrawnObject(&Game(), &drawn, "object", FlagTank | FlagAlive);
  Game().levelObjects.Add(object);
  auto& screen = MakeScreen(1000, 1000, 500, 500);
  Updates(1);
  ASSERT_TRUE(screen.IsHintShowing());
  EXPECT_EQ(Bubble()->Kind(), Hint::kStart);
  // Targets are screen positions, so the camera offset is taken off the tank's world position of
  // 500, 500.
  EXPECT_EQ(Bubble()->TargetX(), 500 - screen.CameraX());
  EXPECT_EQ(Bubble()->TargetY(), 500 - screen.CameraY());
  EXPECT_EQ(tank_->events, (Log{"stop", "fire off"}));
  // Counted after the update that opened the hint, because that update may itself have reached the
  // object. Only the 20 that follow must add nothing.
  int updates = object->updates;
  Updates(20);
  EXPECT_EQ(object->updates, updates);
}

TEST_F(HintTest, WithHintsOffNothingOpensAndTheTankDrivesOn) {
  // SetUp cleared the seen bits, so this switch alone holds back both the start hint and the
  // direct request below.
  Settings().hintsOn = 0;
  auto& screen = MakeScreen();
  Updates(2);
  screen.ShowHint(static_cast<int>(Hint::kBonus), 120, 100);
  EXPECT_FALSE(screen.IsHintShowing());
  EXPECT_TRUE(tank_->events.empty());
}

TEST_F(HintTest, ASeenKindAndAValueOfNoKindShowNothing) {
  auto& screen = MakeScreen();
  Settings().hintFlags = Hint::kStart | Hint::kWall1;
  // A kind is one bit among the lowest twelve. Besides the seen kWall1, the values are no bit at
  // all, two bits at once, bit 12 just past the range, and all bits set.
  for (int kind : {static_cast<int>(Hint::kWall1), 0, 3, 0x1000, -1}) {
    screen.ShowHint(kind, 120, 100);
    EXPECT_FALSE(screen.IsHintShowing()) << kind;
  }
}

TEST_F(HintTest, TheTargetHintFindsAnIndicatedTargetWellInsideTheView) {
  // With the start hint marked seen, the screen is free for the target hint.
  Settings().hintFlags = Hint::kStart;
  Game().goalFlags = 0x10;
  Log drawn;
  auto* far = new DrawnObject(&Game(), &drawn, "far", FlagTank | FlagAlive);
  auto* near = new DrawnObject(&Game(), &drawn, "near", FlagTank | FlagAlive);
  // The far tank joins the list first, so a search that took the first visible object and ignored
  // the margin would pick it and fail the test.
  for (DrawnObject* object : {far, near}) {
    object->rect.w = object->rect.h = 20 << 16;
    object->levelByte = 1;
    Game().levelObjects.Add(object);
  }
  auto& screen = MakeScreen(1000, 1000, 500, 500);
  Updates(1);  // the camera settles
  // Positions are set from the settled camera, which puts the two centres at screen columns 20 and
  // 100. Before the first update the camera offsets could still change.
  PlaceCentre(*far, screen.CameraX() + 20, screen.CameraY() + 100);  // in the side margin
  PlaceCentre(*near, screen.CameraX() + 100, screen.CameraY() + 100);
  Updates(1);
  ASSERT_TRUE(screen.IsHintShowing());
  EXPECT_EQ(Bubble()->Kind(), Hint::kTarget);
  EXPECT_EQ(Bubble()->TargetX(), 100);
  EXPECT_EQ(Bubble()->TargetY(), 100);
}

// ------------------------------------------------------------ closing

struct CloseRow {
  const char* name;
  int framesFirst;   // frames before the first press
  int pairsRefused;  // press-release pairs that leave the hint up
  bool pointer;      // taps in a touch control mode instead of the action key
};

class HintCloseTest : public HintTest, public ::testing::WithParamInterface<CloseRow> {};

TEST_P(HintCloseTest, Table) {
  const CloseRow& row = GetParam();
  auto& screen = MakeScreen();
  screen.ShowHint(static_cast<int>(Hint::kBonus), 120, 100);
  ASSERT_TRUE(screen.IsHintShowing());
  if (row.pointer) Settings().controlMode = 1;
  auto pair = [&] {
    if (row.pointer) {
      EXPECT_TRUE(screen.OnPointer(100, 100, PointerDown));
      EXPECT_TRUE(screen.OnPointer(100, 100, PointerUp));
    } else {
      EXPECT_TRUE(screen.OnKey(KeyAction, 1));
      EXPECT_TRUE(screen.OnKey(KeyAction, 0));
    }
  };
  Frames(row.framesFirst);
  for (int i = 0; i < row.pairsRefused; ++i) {
    pair();
    // Stops at once if the hint has closed, since later pairs would then reach the game instead of
    // the bubble.
    ASSERT_TRUE(screen.IsHintShowing()) << "pair " << i;
    Frames(1);
  }
  // Past the guard frames, with the whole text out, one more pair closes.
  if (row.framesFirst + row.pairsRefused < HintBubble::kCloseGuardFrames) {
    // Each refused pair is followed by one frame, so the sum is the number of frames run so far: 1
    // + 2 = 3 for the early presses row.
    Frames(HintBubble::kCloseGuardFrames);
  }
  pair();
  EXPECT_FALSE(screen.IsHintShowing());
  EXPECT_EQ(Settings().hintFlags & Hint::kBonus, Hint::kBonus);
  // The closing input must end with the hint and not go on to open the menu.
  EXPECT_FALSE(screen.IsPauseMenuOpen());
}

// In EarlyPressesWaitForTheGuard the first pair reveals the text, the second is refused by the
// guard, and the third closes after the wait.
INSTANTIATE_TEST_SUITE_P(
    Rows, HintCloseTest,
    // While the text appears the first pair shows it all; once it is out one
    // pair closes; within the guard frames a close is refused.
    ::testing::Values(CloseRow{"TextCompleteOnePair", 400, 0, false},
                      CloseRow{"TextAppearingTwoPairs", 40, 1, false},
                      CloseRow{"EarlyPressesWaitForTheGuard", 1, 2, false},
                      CloseRow{"TapsTextComplete", 400, 0, true},
                      CloseRow{"TapsTextAppearing", 40, 1, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HintTest, TheFirstPressRevealsTheWholeText) {
  auto& screen = MakeScreen();
  screen.ShowHint(static_cast<int>(Hint::kBonus), 120, 100);
  Frames(3);
  // Each compared picture starts from a freshly cleared buffer, so differences come from the
  // bubble's text and not from earlier draws.
  ClearForDrawing(*Game().backBuffer);
  screen.Draw();
  auto partly = PixelsOf(*Game().backBuffer);
  screen.OnKey(KeyAction, 1);
  ClearForDrawing(*Game().backBuffer);
  screen.Draw();
  auto whole = PixelsOf(*Game().backBuffer);
  screen.OnKey(KeyAction, 0);
  // More frames than the text has characters, so typing would have finished by itself. Bubble()
  // must still find a hint here, which means that releasing the revealing key did not close it.
  Frames(Bubble()->TextLength() + 2);
  ClearForDrawing(*Game().backBuffer);
  screen.Draw();
  EXPECT_NE(partly, whole);
  EXPECT_EQ(PixelsOf(*Game().backBuffer), whole);
}

TEST_F(HintTest, MenuKeyAndSoftKeysPauseOverAHintAndOtherKeysAreSwallowed) {
  auto& screen = MakeScreen();
  screen.ShowHint(static_cast<int>(Hint::kBonus), 120, 100);
  // Opening the hint logged a stop and a fire off; they are removed so that the left key alone is
  // judged.
  tank_->events.clear();
  EXPECT_TRUE(screen.OnKey(KeyLeft, 1));
  EXPECT_TRUE(screen.OnKey(KeyLeft, 0));
  EXPECT_TRUE(tank_->events.empty());
  EXPECT_FALSE(screen.IsPauseMenuOpen());
  Game().lastVirtualKey = kVirtualKeySoftKey1;
  EXPECT_TRUE(screen.OnKey(KeyAction, 0));  // the fire key arrives as the action key
  EXPECT_FALSE(screen.IsPauseMenuOpen());
  // The code of the last key is reset so that the menu key is judged by itself. It acts on its
  // release, which is why no press is sent.
  Game().lastVirtualKey = 0;
  EXPECT_TRUE(screen.OnKey(KeyMenu, 0));
  EXPECT_TRUE(screen.IsPauseMenuOpen());
  EXPECT_TRUE(screen.IsHintShowing());
}

TEST_F(HintTest, ATapInTheDefaultControlModePausesAndLeavesTheHint) {
  auto& screen = MakeScreen();
  screen.ShowHint(static_cast<int>(Hint::kBonus), 120, 100);
  // The text is out and the guard has passed, so a closing tap would be accepted. That the hint
  // stays is due to the control mode alone.
  Frames(400);
  Settings().controlMode = 0;
  EXPECT_TRUE(screen.OnPointer(120, 150, PointerDown));
  EXPECT_TRUE(screen.IsPauseMenuOpen());
  EXPECT_TRUE(screen.IsHintShowing());
}

TEST_F(HintTest, DeletingTheScreenDropsTheHintUnrecorded) {
  auto& screen = MakeScreen();
  screen.ShowHint(static_cast<int>(Hint::kBonus), 120, 100);
  Frames(400);
  screen_.reset();
  EXPECT_EQ(Settings().hintFlags & Hint::kBonus, 0u);
}

TEST_F(HintTest, ClosedKindsStayInTheOptionsFile) {
  auto& screen = MakeScreen();
  screen.ShowHint(static_cast<int>(Hint::kWall2), 120, 100);
  Frames(400);
  PressAndRelease();
  ASSERT_FALSE(screen.IsHintShowing());
  // Ends the life of the object behind screen; from here on only the new reference may be used.
  screen_.reset();
  ASSERT_TRUE(Game().SaveOptions());
  StartAt(240, 320);  // the fixture marks the start hint seen; the rest comes from the file
  EXPECT_EQ(Settings().hintFlags & Hint::kWall2, Hint::kWall2);
  auto& again = MakeScreen();
  again.ShowHint(static_cast<int>(Hint::kWall2), 120, 100);
  EXPECT_FALSE(again.IsHintShowing());
}

// ------------------------------------------------------------ chaining

TEST_F(HintTest, ClosingTheEnemyTankHintPointsAtTheEnemyCounter) {
  auto& screen = MakeScreen();
  screen.ShowHint(static_cast<int>(Hint::kEnemyTank), 120, 100);
  Frames(400);
  PressAndRelease();
  ASSERT_TRUE(screen.IsHintShowing());
  EXPECT_EQ(Bubble()->Kind(), Hint::kEnemyTankNext);
  // The chained hint points at the panel in screen coordinates, not at anything in the world.
  EXPECT_EQ(Bubble()->TargetX(), Game().metrics.Entry(Metric::kEnemyPanelX) + 20);
  EXPECT_EQ(Bubble()->TargetY(), 5);
  // The first kind is recorded as soon as it closes, without waiting for the hint chained to it.
  EXPECT_EQ(Settings().hintFlags & Hint::kEnemyTank, Hint::kEnemyTank);
  // The second bubble types its own text and has its own guard, so it needs the full wait again.
  Frames(400);
  PressAndRelease();
  EXPECT_FALSE(screen.IsHintShowing());
  EXPECT_EQ(Settings().hintFlags & Hint::kEnemyTankNext, Hint::kEnemyTankNext);
}

TEST_F(HintTest, ASeenEnemyCounterHintIsNotChained) {
  auto& screen = MakeScreen();
  Settings().hintFlags = Hint::kStart | Hint::kEnemyTankNext;
  screen.ShowHint(static_cast<int>(Hint::kEnemyTank), 120, 100);
  Frames(400);
  PressAndRelease();
  EXPECT_FALSE(screen.IsHintShowing());
}

TEST_F(HintTest, ANewHintReplacesTheOneUp) {
  auto& screen = MakeScreen();
  screen.ShowHint(static_cast<int>(Hint::kBonus), 120, 100);
  screen.ShowHint(static_cast<int>(Hint::kWall1), 60, 200);
  ASSERT_TRUE(screen.IsHintShowing());
  EXPECT_EQ(Bubble()->Kind(), Hint::kWall1);
  // A replaced hint counts as not seen and can be shown again later.
  EXPECT_EQ(Settings().hintFlags & Hint::kBonus, 0u);
}

// A hint refused for its target leaves the one up as it was: still shown,
// still to be closed and recorded.
TEST_F(HintTest, AHintRefusedForItsTargetLeavesTheOneUp) {
  auto& screen = MakeScreen();
  screen.ShowHint(static_cast<int>(Hint::kBonus), 120, 100);
  ASSERT_TRUE(screen.IsHintShowing());
  // PlayHeight() is the first row of the bar, one below the last legal target. The target has to
  // be judged before the current hint is given up.
  screen.ShowHint(static_cast<int>(Hint::kWall1), 120, PlayHeight());
  ASSERT_TRUE(screen.IsHintShowing());
  EXPECT_EQ(Bubble()->Kind(), Hint::kBonus);
  Frames(400);
  PressAndRelease();
  EXPECT_FALSE(screen.IsHintShowing());
  EXPECT_EQ(Settings().hintFlags & (Hint::kBonus | Hint::kWall1), Hint::kBonus);
}

// ------------------------------------------------------------ drawing

// The marker of the enemy counter's hint reaches above the screen; one on
// the left edge reaches past it. Only what lies on the screen is drawn.
TEST_F(HintTest, TheMarkerDrawClipsAtTheScreenEdges) {
  auto& screen = MakeScreen();
  const int width = Game().backBuffer->Width();
  struct Target {
    int x, y;
  };
  for (Target t : {Target{5, 140}, Target{width - 3, 140}, Target{150, 2}}) {
    Settings().hintFlags = 0;
    screen.ShowHint(static_cast<int>(Hint::kBuilding), t.x, t.y);
    ASSERT_TRUE(screen.IsHintShowing());
    ClearForDrawing(*Game().backBuffer);
    screen.DrawHint();
    const auto* pixels = static_cast<const uint16_t*>(Game().backBuffer->Pixels());
    // Rows in memory are BufferWidth apart, which need not equal the visible width, so the pixel
    // index uses the stride.
    const int stride = Game().backBuffer->BufferWidth();
    int redNear = 0, redFar = 0;
    for (int y = 0; y < Game().backBuffer->Height(); ++y) {
      for (int x = 0; x < width; ++x) {
        if (pixels[y * stride + x] != kRed) continue;
        bool near = std::abs(x - t.x) <= 30 && std::abs(y - t.y) <= 30;
        (near ? redNear : redFar) += 1;
      }
    }
    EXPECT_GT(redNear, 0) << t.x << "," << t.y;
    // An unclipped write at x = -1 would land at the end of the row before, far from a target at x
    // 5, and be counted here.
    EXPECT_EQ(redFar, 0) << t.x << "," << t.y;
    screen.DeleteHint();
  }
}

TEST_F(HintTest, TheTargetHintDrawsNoMarker) {
  auto& screen = MakeScreen();
  screen.ShowHint(static_cast<int>(Hint::kTarget), 120, 140);
  ASSERT_TRUE(screen.IsHintShowing());
  ClearForDrawing(*Game().backBuffer);
  screen.DrawHint();
  const auto pixels = PixelsOf(*Game().backBuffer);
  // Zero also shows that this bubble's box and text contain no pure red, the colour by which the
  // marker is recognised.
  EXPECT_EQ(std::count(pixels.begin(), pixels.end(), kRed), 0);
}

// ------------------------------------------------------------ wrapping

TEST_F(HintTest, WrappedLinesFitTheBoxAndStartWithTheLeadingBlanks) {
  MakeScreen();
  TutorialHint bubble(&Game(), Hint::kBonus);
  ASSERT_TRUE(bubble.Place(120, 100,
                           "Drive with the arrow keys and fire with the left soft key.\n"
                           "Short\nAnd the last words of this text"));
  // The margin is taken off on both sides of the 240 pixel screen.
  const int limit = 240 - 2 * Game().metrics.Entry(Metric::kHintBoxMargin);
  ASSERT_GE(bubble.LineCount(), 4);
  std::string text;
  for (int i = 0; i < bubble.LineCount(); ++i) {
    std::string line = bubble.Line(i).CStr();
    EXPECT_LE(Game().GetSmallFont()->TextWidth(line.c_str()), limit) << line;
    // The bar after each line makes the breaks visible, so the search below can prove that "Short"
    // has a line to itself, with two blanks in front.
    text += line + "|";
  }
  EXPECT_EQ(text.substr(0, 3), "  D");
  EXPECT_NE(text.find("|  Short|"), std::string::npos) << text;
  EXPECT_EQ(bubble.TextHeight(), bubble.LineCount() * bubble.LineHeight());
}

TEST_F(HintTest, ATextOfMoreThanThirtyTwoLinesShowsItsFirstThirtyTwo) {
  MakeScreen();
  TutorialHint bubble(&Game(), Hint::kBonus);
  std::string text;
  for (int i = 0; i < 40; ++i) text += "Line" + std::to_string(i) + "\n";
  ASSERT_TRUE(bubble.Place(120, 100, text.c_str()));
  ASSERT_EQ(bubble.LineCount(), HintBubble::kMaxLines);
  EXPECT_STREQ(bubble.Line(0).CStr(), "  Line0");
  EXPECT_STREQ(bubble.Line(31).CStr(), "  Line31");
  EXPECT_EQ(bubble.TextHeight(), 32 * bubble.LineHeight());
  // The lines left out still count toward the text typed out.
  int stored = 0;
  // Adds up the characters of the 32 stored lines. TextLength must exceed this, as the eight
  // dropped lines are part of it.
  for (int i = 0; i < 32; ++i) stored += bubble.Line(i).Length();
  EXPECT_GT(bubble.TextLength(), stored);
  // Drawing stays inside the buffer however tall the boxes grow.
  Game().backBuffer->Clear(0, 0, 0);
  bubble.RevealAll();
  bubble.Draw(Game().backBuffer);
}

TEST_F(HintTest, BlankLinesAreNotStored) {
  MakeScreen();
  TutorialHint bubble(&Game(), Hint::kBonus);
  // Four source lines, the second empty and the third only blanks. Both vanish, which moves "Two"
  // to index 1.
  ASSERT_TRUE(bubble.Place(120, 100, "One\n\n   \nTwo"));
  ASSERT_EQ(bubble.LineCount(), 2);
  EXPECT_STREQ(bubble.Line(1).CStr(), "  Two");
}


// ------------------------------------------------------------ demo texts

struct FitRow {
  const char* name;
  int width, height, language;
};

class HintTextFitTest : public HintTest, public ::testing::WithParamInterface<FitRow> {};

// Every hint text of the demo languages fits its bubble on the smallest
// screens: a whole bubble above the bottom bar, the two halves of a split
// one without overlapping.
TEST_P(HintTextFitTest, EveryKindFits) {
  const FitRow& row = GetParam();
  StartAt(row.width, row.height);
  ASSERT_NE(Game().language, nullptr);
  ASSERT_TRUE(Game().language->SelectLanguage(row.language));
  MakeScreen();
  const int margin = Game().metrics.Entry(Metric::kHintBoxMargin);
  const int bar = Game().metrics.Entry(Metric::kBottomBar);
  const int height = row.height;
  for (int bit = 0; bit < 12; ++bit) {
    const uint32_t kind = 1u << bit;
    TutorialHint whole(&Game(), kind), split(&Game(), kind);
    String text = Game().language->GetString(Hint::TextOf(kind));
    // Row 10 is high enough to get a whole bubble at the bottom, while the middle of the play area
    // is where a short screen splits. Both wrap the same text, so the line count of the first
    // serves for the two.
    ASSERT_TRUE(whole.Place(120, 10, text));
    ASSERT_TRUE(split.Place(120, PlayHeight() / 2, text));
    const int n = whole.LineCount(), lineHeight = whole.LineHeight();
    ASSERT_GT(n, 0) << kind;
    // The second language's accents take two more rows a line.
    EXPECT_EQ(lineHeight, Game().GetSmallFont()->LineHeight() + (row.language == 1 ? 2 : 0));
    // Strictly below the limit, because a text that reaches it may have been cut.
    EXPECT_LT(n, HintBubble::kMaxLines) << kind;
    EXPECT_LT(margin / 2 + margin + lineHeight * n, height - bar) << kind;
    if (split.Placement() == HintBubble::kSplit) {
      // The upper half takes the odd line: 7 lines give 4 above and 3 below.
      const int top = (n + 1) / 2, rest = n - top;
      EXPECT_LT(margin / 2 + margin + lineHeight * top, height - lineHeight * rest - bar - margin)
          << kind;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Rows, HintTextFitTest,
                         ::testing::Values(FitRow{"Square240English", 240, 240, 0},
                                           FitRow{"Square240Accented", 240, 240, 1},
                                           FitRow{"Portrait240English", 240, 320, 0},
                                           FitRow{"Portrait240Accented", 240, 320, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
