/*
 * Builds message boxes on a started game and checks their geometry, captions, wrapped text and the
 * commands their buttons send. A box is made with a parent, then created, given the screen as its
 * rectangle and filled with lines, and its position is read back only after that. Expected sizes
 * are worked out from the font's line height and the button's preferred height, so they follow a
 * change of font. Where commands matter, a command log is the parent and keeps what the buttons
 * send up. Each test deletes its box itself, before the log above it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/graphics/BitmapFont.h"
#include "game/core/GameParts.h"
#include "game/frontend/Button.h"
#include "game/frontend/FrontendParts.h"
#include "game/frontend/InfoBox.h"
#include "game/frontend/YesNoCancelBox.h"
#include "tests/frontend/FrontendFixture.h"

namespace {

struct LayoutRow {
  const char* name;
  int width, height;
  int lines;
  bool twoButtons;
};

const LayoutRow kLayoutRows[] = {
    {"OneButtonOnQvga", 240, 320, 3, false},   {"TwoButtonsOnQvga", 240, 320, 3, true},
    {"NoLinesIsButtonPlusTwenty", 240, 320, 0, true}, {"TwelveLinesShowTen", 240, 320, 12, true},
    {"OneButtonOnWvga", 480, 800, 2, false},   {"TwoButtonsOnWideScreen", 320, 240, 4, true},
};

class InfoBoxLayoutTest : public FrontendTest, public ::testing::WithParamInterface<LayoutRow> {};

TEST_P(InfoBoxLayoutTest, CentresTheBoxAndPlacesItsButtons) {
  const LayoutRow& row = GetParam();
  GameApp* game = StartGame(row.width, row.height);
  // The left id 0 with a null caption asks for the defaults checked below. In one-button rows the
  // right id is 0 too, and the caption "No" alone must not make a button.
  auto* box = new InfoBox(game, 0, nullptr, row.twoButtons ? ButtonId::kCancel : 0, "No");
  ASSERT_TRUE(box->Create());
  box->SetRect(0, 0, row.width, row.height);
  for (int i = 0; i < row.lines; ++i) box->AddLine(("Line " + std::to_string(i)).c_str());
  const int shown = std::min(row.lines, InfoBox::kMaxLines);
  EXPECT_EQ(box->LineCount(), shown);
  if (shown > 0) { EXPECT_STREQ(box->Line(shown - 1).CStr(), ("Line " + std::to_string(shown - 1)).c_str()); }

  Button* left = box->LeftSoftKey();
  ASSERT_NE(left, nullptr);
  EXPECT_EQ(left->id, ButtonId::kPlay) << "a left id of 0 is Play";
  EXPECT_STREQ(left->GetText().CStr(), "OK");
  const int lineH = game->smallFont->LineHeight();
  // Lines are 4 pixels apart with no gap after the last, so three lines take 3 * lineH + 8. Zero
  // lines need their own case, because the formula would give -4.
  const int textH = shown == 0 ? 0 : shown * lineH + 4 * (shown - 1);
  const int buttonH = left->GetPreferredHeight();
  const int boxH = buttonH + textH + 20;
  const int top = (row.height - boxH) >> 1;
  int x, y, w, h;
  box->GetRect(x, y, w, h);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, top);
  // The box is one pixel narrower than the screen, 239 on a 240-wide one.
  EXPECT_EQ(w, row.width - 1);
  EXPECT_EQ(h, boxH);

  int bx, by, bw, bh;
  left->GetRect(bx, by, bw, bh);
  // The button's lower edge ends 5 pixels above the lower edge of the box.
  EXPECT_EQ(by, top + boxH - buttonH - 5);
  if (row.twoButtons) {
    EXPECT_EQ(bx, 5);
    int rx, ry, rw, rh;
    box->RightSoftKey()->GetRect(rx, ry, rw, rh);
    // The right button ends 6 pixels before the screen edge. As the box is one pixel narrower than
    // the screen, this leaves 5 inside it, the same margin as on the left.
    EXPECT_EQ(rx, row.width - rw - 6);
    EXPECT_EQ(ry, by);
    EXPECT_EQ(rh, buttonH);
  } else {
    EXPECT_EQ(box->RightSoftKey(), nullptr);
    // A lone button is centred as if it were 151 wide: (240 - 151) >> 1 is 44, and on a 480-wide
    // screen it is 164.
    EXPECT_EQ(bx, (row.width - 151) >> 1) << "a fixed slot, whatever the caption";
  }
  EXPECT_EQ(box->GetFocus(), left);
  delete box;
}

INSTANTIATE_TEST_SUITE_P(Rows, InfoBoxLayoutTest, ::testing::ValuesIn(kLayoutRows),
                         RowName<LayoutRow>);

TEST_F(FrontendTest, InfoBoxButtonsReachTheOwnerByKeySoftKeyAndTap) {
  GameApp* game = StartGame(240, 320);
  auto* owner = new CommandLog(game);
  owner->SetRect(0, 0, 240, 320);
  auto* box = new InfoBox(owner, ButtonId::kConfirm, "Yes", ButtonId::kCancel, "No");
  box->Create();
  box->AddLine("Really?");
  ASSERT_EQ(box->GetFocus(), box->LeftSoftKey());

  // The right soft key presses the right button although the left has the focus.
  game->lastVirtualKey = kVirtualKeySoftKey2;
  // A click takes a press and a release. Soft keys and Enter both arrive as KeyAction, and
  // lastVirtualKey tells which one it was.
  box->OnKey(KeyAction, 1);
  box->OnKey(KeyAction, 0);
  EXPECT_EQ(owner->entries.back(), (CommandLog::Entry{CommandClicked, ButtonId::kCancel, KeyAction}));

  // Arrows move between the two buttons; Enter clicks the focused one.
  game->lastVirtualKey = 13;
  box->OnKey(KeyLeft, 1);
  EXPECT_EQ(box->GetFocus(), box->LeftSoftKey());
  box->OnKey(KeyAction, 1);
  box->OnKey(KeyAction, 0);
  EXPECT_EQ(owner->entries.back(), (CommandLog::Entry{CommandClicked, ButtonId::kConfirm, KeyAction}));

  // A tap goes to the button under it.
  int x, y, w, h;
  box->RightSoftKey()->GetRect(x, y, w, h);
  game->OnPointer(x + 1, y + 1, PointerDown);
  game->OnPointer(x + 1, y + 1, PointerUp);
  // A click by key carries KeyAction as its last value, a tap carries 0.
  EXPECT_EQ(owner->entries.back(), (CommandLog::Entry{CommandClicked, ButtonId::kCancel, 0}));
  delete box;
  delete owner;
}

TEST_F(FrontendTest, TheRestartNoticeHasItsButtonsAndSixLines) {
  GameApp* game = StartGame(240, 320);
  GameParts parts;
  AddFrontendParts(parts);
  ASSERT_NE(parts.newScreen[ScreenMessageBox], nullptr);
  // The table's function only constructs the box. Create and SetRect are still the caller's work,
  // and the game passed in becomes the parent.
  auto* box = dynamic_cast<InfoBox*>(parts.newScreen[ScreenMessageBox](game));
  ASSERT_NE(box, nullptr);
  ASSERT_TRUE(box->Create());
  box->SetRect(0, 0, 240, 320);
  EXPECT_EQ(box->LeftSoftKey()->id, ButtonId::kRestart);
  EXPECT_STREQ(box->LeftSoftKey()->GetText().CStr(), "Restart");
  EXPECT_EQ(box->RightSoftKey()->id, ButtonId::kCancel);
  EXPECT_STREQ(box->RightSoftKey()->GetText().CStr(), "Exit");
  const std::vector<std::string> lines = {"The game was interrupted.", "Your progress is kept up",
                                          "to the last level you won.", "Choose Restart to start",
                                          "again from the title screen,",
                                          "or Exit to leave the game."};
  // Stops the test on a wrong count, so that the loop below doesn't ask for lines that aren't
  // there.
  ASSERT_EQ(box->LineCount(), 6);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(std::string(box->Line(i).CStr()), lines[i]);
  EXPECT_EQ(box->GetParent(), game);
  delete box;
}

TEST_F(FrontendTest, AParagraphIsWrappedToTheBoxWidth) {
  GameApp* game = StartGame(240, 320);
  auto* box = new InfoBox(game, 0, nullptr, 0, nullptr);
  box->Create();
  box->SetRect(0, 0, 240, 320);
  // The line break starts a second paragraph, which must get its own indent of three blanks.
  box->AddParagraph("The quick brown fox jumps over the lazy dog and keeps running far away\nEnd");
  ASSERT_GE(box->LineCount(), 3);
  std::string joined;
  for (int i = 0; i < box->LineCount(); ++i) {
    // The box is 240 - 1 = 239 wide, and a wrapped line has to be narrower than that.
    EXPECT_LT(game->smallFont->TextWidth(box->Line(i)), 239) << box->Line(i).CStr();
    joined += std::string(box->Line(i).CStr()) + "|";
  }
  EXPECT_EQ(joined.substr(0, 6), "   The") << "each paragraph starts indented";
  EXPECT_NE(joined.find("|   End|"), std::string::npos) << joined;
  delete box;
}

TEST_F(FrontendTest, YesNoCancelMakesOnlyTheButtonsWithCommands) {
  GameApp* game = StartGame(240, 320);
  auto* owner = new CommandLog(game);
  // The null caption for command 91 falls back to "Yes", while command 92 brings its own. The
  // third command is 0, which leaves its button out.
  YesNoCancelBox* box = ShowYesNoCancel(owner, "Save?\nNow", nullptr, 91, "Later", 92, nullptr, 0);
  ASSERT_NE(box, nullptr);
  ASSERT_EQ(box->GetChildCount(), 2) << "no cancel command, no cancel button";
  auto* yes = dynamic_cast<Button*>(box->GetChild(0));
  auto* no = dynamic_cast<Button*>(box->GetChild(1));
  ASSERT_TRUE(yes && no);
  EXPECT_STREQ(yes->GetText().CStr(), "Yes");
  EXPECT_STREQ(no->GetText().CStr(), "Later");
  EXPECT_EQ(CountTextLines("Save?\nNow"), 2);
  EXPECT_EQ(CountTextLines(""), 0);
  const int lineH = game->bigFont->LineHeight();
  int x, y, w, h;
  box->GetRect(x, y, w, h);
  EXPECT_EQ(w, 240 - 30);
  // Two lines of text give a box six line heights high, and its lower edge stays two line heights
  // above the bottom of the screen.
  EXPECT_EQ(h, 6 * lineH);
  EXPECT_EQ(y, 320 - 2 * lineH - h);

  no->OnKey(KeyAction, 1);
  no->OnKey(KeyAction, 0);
  // This box sends the button's command itself, 92, where InfoBox sends CommandClicked with the
  // button's id.
  EXPECT_EQ(owner->entries, (std::vector<CommandLog::Entry>{{92, 0, 0}}));
  delete box;
  delete owner;
}

}  // namespace
