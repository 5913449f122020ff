// The end of a game with a table score on the gameplay screen: the name
// entry opens over the level, takes the typed characters the application
// passes on, takes every key and tap while it is open, and its name goes
// into the table.
#include <gtest/gtest.h>

#include <string>

#include "game/core/GameCommands.h"
#include "game/core/HighScoreTable.h"
#include "game/frontend/Button.h"
#include "game/frontend/NameEntryDialog.h"
#include "tests/gamescreen/GameScreenFixture.h"

namespace {

class NameEntryFlowTest : public GameScreenTest {
 protected:
  // A level whose game ends with 3000 points: place 4 of the default table.
  GameScreen& GameEnded() {
    GameScreen& screen = MakeScreen();
    screen.StartLevel();
    Settings().score = 3000;
    EXPECT_TRUE(Game().SaveResume(1));
    screen.GameOver();
    return screen;
  }
  NameEntryDialog* Entry(GameScreen& screen) {
    return dynamic_cast<NameEntryDialog*>(screen.nameDialog);
  }
};

TEST_F(NameEntryFlowTest, OpensOverTheScreenWithTheFocusAndTheResumeFileGone) {
  Settings().highScores->rememberedName = "Ed";
  GameScreen& screen = GameEnded();
  NameEntryDialog* entry = Entry(screen);
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(screen.GetFocus(), entry);
  EXPECT_EQ(entry->Position(), 4);
  EXPECT_STREQ(entry->Name().CStr(), "Ed");
  int x, y, w, h;
  entry->GetRect(x, y, w, h);
  EXPECT_EQ(w, 240);
  EXPECT_EQ(h, 320);
  EXPECT_FALSE(Game().ResumeExists());
  EXPECT_TRUE(parent_->commands.empty()) << "the table waits for the name";
}

TEST_F(NameEntryFlowTest, TheApplicationPassesTypedCharactersToIt) {
  EXPECT_FALSE(Game().OnChar('a')) << "no screen takes them: Back ends the program";
  GameScreen& screen = MakeScreen();
  screen.StartLevel();
  EXPECT_FALSE(Game().OnChar(8)) << "a level without the name entry takes none";
  Settings().score = 3000;
  screen.GameOver();
  ASSERT_NE(Entry(screen), nullptr);
  EXPECT_TRUE(Game().OnChar('B'));
  EXPECT_TRUE(Game().OnChar('o'));
  EXPECT_TRUE(Game().OnChar('x'));
  EXPECT_TRUE(Game().OnChar(8)) << "the Back key erases";
  EXPECT_STREQ(Entry(screen)->Name().CStr(), "Bo");
}

TEST_F(NameEntryFlowTest, ItsNameGoesIntoTheTableAndIsRemembered) {
  GameScreen& screen = GameEnded();
  NameEntryDialog* entry = Entry(screen);
  ASSERT_NE(entry, nullptr);
  Game().OnChar('B');
  Game().OnChar('o');
  entry->OnCommand(entry->LeftSoftKey(), CommandClicked, ButtonId::kPlay, 0);
  ASSERT_EQ(parent_->commands.size(), 1u);
  EXPECT_EQ(parent_->commands[0].code, CommandHighScores);
  EXPECT_EQ(parent_->commands[0].pointed, 4) << "the table marks the new entry";
  EXPECT_STREQ(Settings().highScores->names[4].CStr(), "Bo");
  EXPECT_EQ(Settings().highScores->scores[4], 3000u);
  EXPECT_STREQ(Settings().highScores->rememberedName.CStr(), "Bo");
  EXPECT_EQ(Settings().score, 0u);
}

struct InputRow {
  const char* name;
  bool pointer;
  int a, b;  // key and down, or a tap's point
};

class NameEntryInputTest : public NameEntryFlowTest,
                           public ::testing::WithParamInterface<InputRow> {};

// The game is over under the name entry: nothing may pause it, which would
// write the resume file again and bring the game back on Continue.
TEST_P(NameEntryInputTest, NothingReachesTheGameBelow) {
  const InputRow& row = GetParam();
  GameScreen& screen = GameEnded();
  ASSERT_NE(Entry(screen), nullptr);
  tank_->events.clear();
  if (row.pointer) {
    screen.OnPointer(row.a, row.b, PointerDown);
    screen.OnPointer(row.a, row.b, PointerUp);
  } else {
    screen.OnKey(row.a, row.b);
  }
  EXPECT_FALSE(Game().ResumeExists());
  EXPECT_EQ(screen.pauseMenu, nullptr);
  EXPECT_TRUE(tank_->events.empty());
  EXPECT_NE(Entry(screen), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, NameEntryInputTest,
    ::testing::Values(InputRow{"TapBesideTheKeys", true, 3, 3},
                      InputRow{"MenuKeyRelease", false, KeyMenu, 0},
                      InputRow{"FireKeyPress", false, KeyFire, 1},
                      InputRow{"FireKeyRelease", false, KeyFire, 0}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
