/*
 * Drives the main menu one update at a time and checks its buttons, focus, fades and the command
 * it ends with. The background fades in first and the buttons follow; a choice is then held as the
 * pending command while the buttons fade out, and is sent to the parent at the end. A saved
 * mission puts Continue in front and makes New game ask for confirmation. Most tests hang the menu
 * under a command log, which shows both what was sent and that nothing was sent too early. The
 * last test takes the menu from the screen table and lets the game itself drive it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/graphics/BitmapFont.h"
#include "game/core/GameParts.h"
#include "game/frontend/Button.h"
#include "game/frontend/FrontendParts.h"
#include "game/frontend/InfoBox.h"
#include "game/frontend/MainMenu.h"
#include "tests/frontend/FrontendFixture.h"

namespace {

// The resume file's answer, chosen by the test.
class TestMenu : public MainMenu {
 public:
  TestMenu(Widget* parent, bool saved) : MainMenu(parent), saved_(saved) {}
  bool HasSavedMission() const override { return saved_; }

 private:
  bool saved_;
};

class MainMenuTest : public FrontendTest {
 protected:
  // The log is the menu's parent, so whatever the menu sends ends up in log_->entries. The caller
  // owns the menu and deletes it before the test ends, since TearDown deletes only the log.
  TestMenu* MakeMenu(bool saved, int width = 240, int height = 320) {
    GameApp* game = StartGame(width, height);
    log_ = new CommandLog(game);
    log_->SetRect(0, 0, width, height);
    auto* menu = new TestMenu(log_, saved);
    EXPECT_TRUE(menu->Create());
    menu->SetRect(0, 0, width, height);
    return menu;
  }

  // Past the background fade and the buttons' fade-in.
  void Settle(MainMenu* menu) {
    // The background needs 17 updates, and the buttons take their first step in the last of them.
    // 40 leaves 23 more for the buttons.
    for (int i = 0; i < 40; ++i) menu->Update();
    ASSERT_EQ(menu->ButtonAt(0)->GetFadeState(), FadeShown);
  }

  void Click(MainMenu* menu) {
    // With lastVirtualKey naming a soft key, this same click presses that soft key's button
    // instead of the focused one.
    menu->OnKey(KeyAction, 1);
    menu->OnKey(KeyAction, 0);
  }

  // The log goes before the fixture's own teardown, because it was made as a child of the game.
  void TearDown() override {
    delete log_;
    FrontendTest::TearDown();
  }

  CommandLog* log_ = nullptr;
};

// The ids and texts are parallel: entry i of both describes button i, so they must have the same
// length.
struct ButtonSetRow {
  const char* name;
  bool saved;
  std::vector<int> ids;
  std::vector<std::string> texts;
};

// Continue takes index 0 when a mission is saved and moves the others up by one. New game is then
// button 1, which the confirmation tests rely on.
const ButtonSetRow kButtonSets[] = {
    {"WithoutASavedMission", false, {1046, 1053, 1005, 1006, 1008},
     {"New game", "High scores", "Options", "Help", "Exit"}},
    {"WithASavedMission", true, {1001, 1046, 1053, 1005, 1006, 1008},
     {"Continue", "New game", "High scores", "Options", "Help", "Exit"}},
};

class MainMenuButtonsTest : public MainMenuTest,
                            public ::testing::WithParamInterface<ButtonSetRow> {};

TEST_P(MainMenuButtonsTest, MakesTheButtonsOfItsSetInOrder) {
  const ButtonSetRow& row = GetParam();
  TestMenu* menu = MakeMenu(row.saved);
  ASSERT_EQ(menu->ButtonCount(), static_cast<int>(row.ids.size()));
  const int rowH = menu->MenuButtonHeight();
  EXPECT_EQ(rowH, game_->bigFont->LineHeight()) << "a 320-high screen uses the line height";
  // The block of rows is centred and then moved down by two rows. With five rows of 20 pixels that
  // is ((320 - 100) >> 1) + 40 = 150.
  const int top = ((320 - menu->ButtonCount() * rowH) >> 1) + 2 * rowH;
  for (int i = 0; i < menu->ButtonCount(); ++i) {
    Button* button = menu->ButtonAt(i);
    EXPECT_EQ(button->id, row.ids[i]);
    EXPECT_EQ(std::string(button->GetText().CStr()), row.texts[i]);
    // The buttons are already in the fade-in state before the first update, although their values
    // start to move only after the background is done.
    EXPECT_EQ(button->GetFadeState(), FadeIn);
    int x, y, w, h;
    button->GetRect(x, y, w, h);
    EXPECT_EQ(y, top + i * rowH);
    EXPECT_EQ(h, rowH);
    // Each button is centred by its own width on column 120, the middle of the 240-wide screen.
    EXPECT_EQ(x, 120 - (w >> 1));
  }
  EXPECT_EQ(menu->GetFocus(), menu->ButtonAt(0));
  delete menu;
}

INSTANTIATE_TEST_SUITE_P(Sets, MainMenuButtonsTest, ::testing::ValuesIn(kButtonSets),
                         RowName<ButtonSetRow>);

TEST_F(MainMenuTest, NewGameFadesOutAndSendsTheCampaignMapOnce) {
  TestMenu* menu = MakeMenu(false);
  Settle(menu);
  Click(menu);
  EXPECT_EQ(menu->ConfirmBox(), nullptr);
  // The click only stores the command. The log stays empty until the fade-out is over.
  EXPECT_EQ(menu->PendingCommand(), MenuCommand::kCampaignMap);
  for (int i = 0; i < menu->ButtonCount(); ++i) {
    EXPECT_EQ(menu->ButtonAt(i)->GetFadeState(), FadeOut);
  }
  // Keys during the fade-out do nothing.
  menu->OnKey(KeyDown, 1);
  menu->OnKey(KeyDown, 0);
  EXPECT_EQ(menu->FocusIndex(), 0);
  int frames = 0;
  // The limit of 40 frames ends the loop even if no command comes, so a failure shows in the count
  // instead of hanging the test.
  while (log_->entries.empty() && frames < 40) {
    menu->Update();
    ++frames;
  }
  EXPECT_EQ(frames, 11) << "the command goes on the frame the first button is gone";
  EXPECT_EQ(log_->entries, (std::vector<CommandLog::Entry>{{MenuCommand::kCampaignMap, 0, 0}}));
  delete menu;
}

TEST_F(MainMenuTest, NewGameOverASavedMissionAsksFirstAndNoGoesBackToContinue) {
  TestMenu* menu = MakeMenu(true);
  Settle(menu);
  menu->OnKey(KeyDown, 1);
  ASSERT_EQ(menu->FocusIndex(), 1);
  Click(menu);
  InfoBox* box = menu->ConfirmBox();
  ASSERT_NE(box, nullptr);
  // A pending command of 0 means that nothing has been chosen yet.
  EXPECT_EQ(menu->PendingCommand(), 0);
  EXPECT_EQ(menu->ButtonAt(0)->GetFadeState(), FadeShown) << "nothing fades yet";
  EXPECT_EQ(box->LineCount(), 3);
  EXPECT_STREQ(box->LeftSoftKey()->GetText().CStr(), "Yes");
  EXPECT_EQ(box->LeftSoftKey()->id, ButtonId::kConfirm);
  EXPECT_EQ(box->RightSoftKey()->id, ButtonId::kCancel);

  // The box takes the arrows: Right moves its focus to No, Enter chooses it.
  menu->OnKey(KeyRight, 1);
  Click(menu);
  EXPECT_EQ(menu->ConfirmBox(), nullptr);
  EXPECT_EQ(menu->FocusIndex(), 0);
  EXPECT_EQ(menu->GetFocus(), menu->ButtonAt(0));
  EXPECT_EQ(menu->PendingCommand(), 0);
  // A fade-out sends its command after 11 frames, so 30 quiet ones show that No left nothing
  // waiting.
  for (int i = 0; i < 30; ++i) menu->Update();
  EXPECT_TRUE(log_->entries.empty());
  delete menu;
}

TEST_F(MainMenuTest, YesStartsTheNewGameFromTheNewGameButton) {
  TestMenu* menu = MakeMenu(true);
  Settle(menu);
  menu->OnKey(KeyDown, 1);
  Click(menu);
  ASSERT_NE(menu->ConfirmBox(), nullptr);
  // Makes the next click press the left soft key, which is Yes, without using the arrows.
  game_->lastVirtualKey = kVirtualKeySoftKey1;
  Click(menu);
  game_->lastVirtualKey = 0;
  EXPECT_EQ(menu->ConfirmBox(), nullptr);
  // After Yes the focus returns to New game, whereas No puts it on Continue.
  EXPECT_EQ(menu->GetFocus(), menu->ButtonAt(1));
  EXPECT_EQ(menu->PendingCommand(), MenuCommand::kCampaignMap);
  for (int i = 0; i < 30 && log_->entries.empty(); ++i) menu->Update();
  EXPECT_EQ(log_->entries, (std::vector<CommandLog::Entry>{{MenuCommand::kCampaignMap, 0, 0}}));
  delete menu;
}

struct ChoiceRow {
  const char* name;
  int index;  // in the set without a saved mission
  int command;
};

// New game is left out of these rows because the test uses it as the second click.
const ChoiceRow kChoices[] = {
    {"HighScores", 1, MenuCommand::kHighScores}, {"Options", 2, MenuCommand::kCloseDialog},
    {"Help", 3, MenuCommand::kHelp},                 {"Exit", 4, MenuCommand::kQuit},
};

class MainMenuChoiceTest : public MainMenuTest, public ::testing::WithParamInterface<ChoiceRow> {};

TEST_P(MainMenuChoiceTest, ATapChoosesAndASecondClickChangesNothing) {
  const ChoiceRow& row = GetParam();
  TestMenu* menu = MakeMenu(false);
  Settle(menu);
  int x, y, w, h;
  menu->ButtonAt(row.index)->GetRect(x, y, w, h);
  game_->OnPointer(x + w / 2, y + h / 2, PointerDown);
  // The press alone moves the focus; the choice is made on the release.
  EXPECT_EQ(menu->FocusIndex(), row.index);
  game_->OnPointer(x + w / 2, y + h / 2, PointerUp);
  EXPECT_EQ(menu->PendingCommand(), row.command);
  // Another entry clicked during the fade-out keeps the first choice.
  menu->OnCommand(menu->ButtonAt(0), CommandClicked, menu->ButtonAt(0)->id, 0);
  // Button 0 is New game in this set, so a replaced choice would show as kCampaignMap.
  EXPECT_EQ(menu->PendingCommand(), row.command);
  for (int i = 0; i < 30 && log_->entries.empty(); ++i) menu->Update();
  EXPECT_EQ(log_->entries, (std::vector<CommandLog::Entry>{{row.command, 0, 0}}));
  delete menu;
}

INSTANTIATE_TEST_SUITE_P(Entries, MainMenuChoiceTest, ::testing::ValuesIn(kChoices),
                         RowName<ChoiceRow>);

TEST_F(MainMenuTest, ContinueIsSentAsContinueGame) {
  TestMenu* menu = MakeMenu(true);
  Settle(menu);
  Click(menu);
  for (int i = 0; i < 30 && log_->entries.empty(); ++i) menu->Update();
  EXPECT_EQ(log_->entries, (std::vector<CommandLog::Entry>{{MenuCommand::kContinueGame, 0, 0}}));
  delete menu;
}

TEST_F(MainMenuTest, ArrowsWrapAroundTheButtons) {
  TestMenu* menu = MakeMenu(true);
  // The arrows work without settling the menu first: the focus moves while the buttons are still
  // hidden.
  menu->OnKey(KeyUp, 1);
  EXPECT_EQ(menu->FocusIndex(), 5) << "up from the first is the last";
  EXPECT_EQ(menu->GetFocus(), menu->ButtonAt(5));
  menu->OnKey(KeyRight, 1);
  EXPECT_EQ(menu->FocusIndex(), 0) << "and on from the last is the first";
  // The first Left wraps from 0 to 5 and the second goes on to 4.
  menu->OnKey(KeyLeft, 1);
  menu->OnKey(KeyLeft, 1);
  EXPECT_EQ(menu->FocusIndex(), 4);
  delete menu;
}

TEST_F(MainMenuTest, TheBackgroundFadesInBeforeTheButtons) {
  TestMenu* menu = MakeMenu(false);
  std::vector<int> fades;
  for (int i = 0; i < 16; ++i) {
    menu->Update();
    fades.push_back(menu->BackgroundFade());
    EXPECT_EQ(menu->ButtonAt(0)->GetFadeValue(), -255) << "buttons wait, frame " << i;
  }
  // The fade starts at -255 and grows by 16 an update: -239 after one, -15 after fifteen and 1
  // after sixteen. The seventeenth sets it to 0 and moves the buttons by their first step of 25,
  // from -255 to -230.
  EXPECT_EQ(fades.front(), -239);
  EXPECT_EQ(fades[14], -15);
  EXPECT_EQ(fades.back(), 1);
  menu->Update();
  EXPECT_EQ(menu->BackgroundFade(), 0);
  EXPECT_EQ(menu->ButtonAt(0)->GetFadeValue(), -230) << "the buttons start in that frame";
  delete menu;
}

struct TopRow {
  const char* name;
  int width, height;
  bool saved;
};

const TopRow kSmallScreens[] = {
    {"Wide320x240Five", 320, 240, false}, {"Wide320x240Six", 320, 240, true},
    {"Small240x240Six", 240, 240, true},
};

class MainMenuTopTest : public MainMenuTest, public ::testing::WithParamInterface<TopRow> {};

TEST_P(MainMenuTopTest, SmallScreensStartAtNinetyWithShorterRows) {
  const TopRow& row = GetParam();
  TestMenu* menu = MakeMenu(row.saved, row.width, row.height);
  int x, y, w, h;
  menu->ButtonAt(0)->GetRect(x, y, w, h);
  // The first row stays at 90 for both five and six buttons, so the top doesn't depend on the
  // number of rows here.
  EXPECT_EQ(y, 90);
  EXPECT_EQ(h, game_->bigFont->LineHeight() - 3);
  delete menu;
}

INSTANTIATE_TEST_SUITE_P(Sizes, MainMenuTopTest, ::testing::ValuesIn(kSmallScreens),
                         RowName<TopRow>);

TEST_F(FrontendTest, TheMenuMadeThroughTheScreenTableWorksOnItsOwn) {
  GameApp* game = StartGame(480, 800);
  GameParts parts;
  AddFrontendParts(parts);
  ASSERT_NE(parts.newScreen[ScreenMainMenu], nullptr);
  auto* menu = dynamic_cast<MainMenu*>(parts.newScreen[ScreenMainMenu](game));
  ASSERT_NE(menu, nullptr);
  ASSERT_TRUE(menu->Create());
  menu->SetRect(0, 0, 480, 800);
  // This is the real menu, without the test's override, so it looks for a saved mission itself.
  EXPECT_EQ(menu->ButtonCount(), 5) << "no resume file in a fresh save folder";
  EXPECT_EQ(game->GetFocus(), menu);
  // The row height is the line height plus 3 on this tall screen, the plain line height at 320
  // high and 3 less at 240.
  EXPECT_EQ(menu->MenuButtonHeight(), game->bigFont->LineHeight() + 3);
  // The updates go through the game here, which shows that the menu gets them as one of its
  // children.
  for (int i = 0; i < 40; ++i) game->Update();
  EXPECT_EQ(menu->ButtonAt(4)->GetFadeState(), FadeShown);
  // The picture isn't compared; drawing the settled menu only has to run through.
  game->Draw();
  delete menu;
}

}  // namespace
