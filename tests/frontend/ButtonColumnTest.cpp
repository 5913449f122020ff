/*
 * Drives a column of menu buttons with keys, taps and frame updates, and checks the focus, the
 * layout and the commands sent to its parent. MakeColumn stacks game, CommandLog and column, so
 * whatever the column sends upward lands in log_->entries. A choice takes two stages: the release
 * of the action key fixes ChosenId and starts the fade, and Update calls then carry the fade to
 * the point where CommandChosen is sent. The tests delete their column themselves, before TearDown
 * deletes the log and then the game.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/graphics/BitmapFont.h"
#include "engine/graphics/Surface.h"
#include "game/frontend/Button.h"
#include "game/frontend/ButtonColumn.h"
#include "tests/frontend/FrontendFixture.h"

namespace {

class ButtonColumnTest : public FrontendTest {
 protected:
  // The pause menu's shape: resume, options, quit.
  ButtonColumn* MakeColumn(bool middleDisabled = false) {
    GameApp* game = StartGame(240, 320);
    log_ = new CommandLog(game);
    auto* column = new ButtonColumn(log_);
    // EXPECT rather than ASSERT, because the ASSERT macros return void and this function returns a
    // pointer.
    EXPECT_NE(column->AddButton(1003, "Resume", false), nullptr);
    EXPECT_NE(column->AddButton(1018, "Controls", middleDisabled), nullptr);
    EXPECT_NE(column->AddButton(1008, "Quit", false), nullptr);
    // The rectangle is empty on purpose: rows are placed from the screen size, as
    // RowsAreCentredAsOneBlock checks, but the call is still needed to run the layout.
    column->SetRect(0, 0, 0, 0);
    return column;
  }

  void TearDown() override {
    // The log's parent is the game, which the base class destroys, so the log goes first. It is
    // null in a test that never calls MakeColumn, and deleting null does nothing.
    delete log_;
    FrontendTest::TearDown();
  }

  // Updates until a command arrives or the frames run out; the frames it took.
  int UpdateUntilCommand(ButtonColumn* column, int limit = 40) {
    // Frames count from 1, and -1 means the limit passed in silence. The log must be empty on
    // entry, or an old entry ends the loop at frame 1.
    for (int frame = 1; frame <= limit; ++frame) {
      column->Update();
      if (!log_->entries.empty()) return frame;
    }
    return -1;
  }

  CommandLog* log_ = nullptr;
};

TEST_F(ButtonColumnTest, UpAndDownWrapOnTheRelease) {
  ButtonColumn* column = MakeColumn();
  ASSERT_EQ(column->GetFocus(), column->ButtonAt(0));
  EXPECT_TRUE(column->OnKey(KeyUp, 1));
  EXPECT_EQ(column->GetFocus(), column->ButtonAt(0)) << "a press does not move";
  EXPECT_TRUE(column->OnKey(KeyUp, 0));
  EXPECT_EQ(column->GetFocus(), column->ButtonAt(2)) << "up from the first is the last";
  EXPECT_TRUE(column->OnKey(KeyDown, 0));
  EXPECT_EQ(column->GetFocus(), column->ButtonAt(0)) << "down from the last is the first";
  EXPECT_TRUE(column->OnKey(KeyDown, 0));
  EXPECT_EQ(column->GetFocus(), column->ButtonAt(1));
  EXPECT_TRUE(log_->entries.empty());
  delete column;
}

TEST_F(ButtonColumnTest, OneChoiceFadesOutThenIsReportedEveryFrame) {
  ButtonColumn* column = MakeColumn();
  column->OnKey(KeyDown, 0);
  column->OnKey(KeyAction, 1);
  ASSERT_EQ(log_->Codes(), (std::vector<int>{CommandPressed})) << "presses pass through";
  // Cleared so that later checks see only what follows the choice.
  log_->entries.clear();
  column->OnKey(KeyAction, 0);
  EXPECT_EQ(column->ChosenId(), 1018);
  EXPECT_TRUE(log_->entries.empty());
  for (int i = 0; i < 3; ++i) EXPECT_EQ(column->ButtonAt(i)->GetFadeState(), FadeOut);

  // Nothing changes the choice now: keys, taps, another entry's click.
  column->OnKey(KeyDown, 0);
  EXPECT_EQ(column->GetFocus(), column->ButtonAt(1));
  int x, y, w, h;
  column->ButtonAt(2)->GetRect(x, y, w, h);
  column->OnPointer(x + 1, y + 1, PointerDown);
  column->OnPointer(x + 1, y + 1, PointerUp);
  EXPECT_EQ(column->GetFocus(), column->ButtonAt(1));
  EXPECT_EQ(column->ChosenId(), 1018);
  EXPECT_TRUE(log_->entries.empty()) << "the press and click of the tap are dropped";

  // The small layout fades by 25 a frame from 0 to -255: ten updates reach -250 and the eleventh
  // is cut off at -255, when the command goes out.
  EXPECT_EQ(UpdateUntilCommand(column), 11) << "the fade-out of the small layout";
  EXPECT_EQ(log_->entries, (std::vector<CommandLog::Entry>{{CommandChosen, 1018, 0}}));
  column->Update();
  EXPECT_EQ(log_->entries.size(), 2u) << "until the owner removes the column";
  delete column;
}

TEST_F(ButtonColumnTest, ADisabledEntryShowsButCannotBeChosen) {
  ButtonColumn* column = MakeColumn(true);
  column->OnKey(KeyDown, 0);
  ASSERT_EQ(column->GetFocus(), column->ButtonAt(1));
  column->OnKey(KeyAction, 1);
  column->OnKey(KeyAction, 0);
  int x, y, w, h;
  column->ButtonAt(1)->GetRect(x, y, w, h);
  column->OnPointer(x + 1, y + 1, PointerDown);
  column->OnPointer(x + 1, y + 1, PointerUp);
  EXPECT_EQ(column->ChosenId(), -1);
  EXPECT_TRUE(log_->entries.empty());
  EXPECT_GT(w, 0) << "it is laid out like the others";
  delete column;
}

TEST_F(ButtonColumnTest, MenuKeySendsMenuBackWithTheColumn) {
  ButtonColumn* column = MakeColumn();
  EXPECT_TRUE(column->OnKey(KeyMenu, 1));
  EXPECT_TRUE(log_->entries.empty());
  EXPECT_TRUE(column->OnKey(KeyMenu, 0));
  // The id slot carries the column's own address here, not a button id.
  EXPECT_EQ(log_->entries, (std::vector<CommandLog::Entry>{
                               {CommandMenuBack, reinterpret_cast<intptr_t>(column), 0}}));
  delete column;
}

TEST_F(ButtonColumnTest, AFullColumnTakesNoEleventhEntry) {
  GameApp* game = StartGame(240, 320);
  // This column sits directly under the game, so log_ stays null.
  auto* column = new ButtonColumn(game);
  for (int i = 0; i < ButtonColumn::kMaxButtons; ++i) {
    ASSERT_NE(column->AddButton(2000 + i, "Entry", false), nullptr);
  }
  EXPECT_EQ(column->AddButton(2010, "One too many", false), nullptr);
  EXPECT_EQ(column->Count(), ButtonColumn::kMaxButtons);
  // The refused entry must not linger as a child either.
  EXPECT_EQ(column->GetChildCount(), ButtonColumn::kMaxButtons);
  delete column;
}

TEST_F(ButtonColumnTest, RowsAreCentredAsOneBlock) {
  ButtonColumn* column = MakeColumn();
  BitmapFont* font = game_->bigFont;
  const int rowH = font->LineHeight() + 2;
  // With a row height of 20, for example, top is (320 - 60) >> 1 = 130 and the rows start at 130,
  // 150 and 170.
  const int top = (320 - 3 * rowH) >> 1;
  const char* texts[] = {"Resume", "Controls", "Quit"};
  for (int i = 0; i < 3; ++i) {
    int x, y, w, h;
    column->ButtonAt(i)->GetRect(x, y, w, h);
    EXPECT_EQ(w, font->TextWidth(texts[i]));
    EXPECT_EQ(x, (240 - w) >> 1);
    EXPECT_EQ(y, top + i * rowH);
    EXPECT_EQ(h, rowH);
  }
  int x, y, w, h;
  column->GetRect(x, y, w, h);
  int widest = 0;
  for (const char* text : texts) widest = std::max(widest, font->TextWidth(text));
  // The column's own rectangle shrinks to the widest caption, whereas each row is centred by its
  // own width.
  EXPECT_EQ(w, widest);
  EXPECT_EQ(x, (240 - widest) >> 1);
  EXPECT_EQ(y, top);
  EXPECT_EQ(h, 3 * rowH);
  delete column;
}

}  // namespace
