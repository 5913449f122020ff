/*
 * Checks which module follows from a game mode, and what happens when that choice is played. The
 * first test runs the choice alone through a sequence of modes. The others pass it to
 * PlayChosenMusic with the fixture's application, then look at the sound manager's music name, its
 * player and the captured output. The choice carries state from call to call, so the order of
 * calls within a test matters.
 */
#include "engine/sound/MusicPlayer.h"
#include "engine/sound/SoundDevice.h"
#include "game/core/MusicChoice.h"
#include "tests/sound/SoundFixture.h"

TEST(MusicChoice, LevelsAlternateThemesAndTheMenuKeepsTheOrder) {
  MusicChoice choice;
  struct Step {
    int mode;
    const char* module;
  };
  // Level steps alternate across everything between them: the menu step after theme02 does not
  // disturb the turn, and neither do modes 2 and -1, which give no module. The six steps with mode
  // 1 make up the play count of 6.
  const Step steps[] = {{0, "menu.s3m"}, {1, "theme01.s3m"}, {1, "theme02.s3m"},
                        {0, "menu.s3m"}, {1, "theme01.s3m"}, {0, "menu.s3m"},
                        {0, "menu.s3m"}, {1, "theme02.s3m"}, {1, "theme01.s3m"},
                        {2, ""},         {-1, ""},           {1, "theme02.s3m"}};
  for (const Step& step : steps) {
    String module = choice.NextModule(step.mode);
    EXPECT_STREQ(module.IsEmpty() ? "" : module.CStr(), step.module) << step.mode;
  }
  EXPECT_EQ(choice.PlayCount(), 6);
}

TEST_F(SoundTest, PlayChosenMusicLoadsAndLoopsTheModule) {
  SoundManager& sound = OpenManager();
  MusicChoice choice;
  ASSERT_TRUE(PlayChosenMusic(app_.get(), choice, MusicChoice::kMenu));
  EXPECT_EQ(sound.GetMusicName(), String(SoundPath("menu.s3m").c_str()));
  ASSERT_NE(sound.GetMusicPlayer(), nullptr);
  EXPECT_TRUE(sound.GetMusicPlayer()->IsPlaying());
  EXPECT_TRUE(sound.GetMusicPlayer()->GetLoop());
  EXPECT_GT(PeakOf(Capture(300)), 1000);

  ASSERT_TRUE(PlayChosenMusic(app_.get(), choice, MusicChoice::kLevel));
  EXPECT_EQ(sound.GetMusicName(), String(SoundPath("theme01.s3m").c_str()));
  EXPECT_TRUE(sound.GetMusicPlayer()->IsPlaying());
  ASSERT_TRUE(PlayChosenMusic(app_.get(), choice, MusicChoice::kLevel));
  EXPECT_EQ(sound.GetMusicName(), String(SoundPath("theme02.s3m").c_str()));
}

TEST_F(SoundTest, PlayChosenMusicStopsEverySoundFirst) {
  SoundManager& sound = OpenManager();
  ASSERT_EQ(sound.LoadOggEffect(SoundPath("explosion05.ogg").c_str()), 0);
  sound.PlayEffect(0, true);
  MusicChoice choice;
  // The call still answers true: having no module is not a failure, and the looping effect has
  // been stopped all the same.
  ASSERT_TRUE(PlayChosenMusic(app_.get(), choice, 7));  // no module for this mode
  EXPECT_EQ(sound.GetDevice()->PlayingCount(), 0);
  EXPECT_EQ(sound.GetMusicPlayer(), nullptr);
}

TEST_F(SoundTest, PlayChosenMusicWithMusicOffOrMissingPlaysNothing) {
  SoundManager& sound = OpenManager();
  MusicChoice choice;
  sound.EnableMusic(false);
  ASSERT_TRUE(PlayChosenMusic(app_.get(), choice, MusicChoice::kMenu));
  // With music off the module is still loaded, so a player exists but stands still.
  EXPECT_FALSE(sound.GetMusicPlayer()->IsPlaying());
  EXPECT_EQ(PeakOf(Capture(200)), 0);
  sound.EnableMusic(true);
  // Removed after the menu music was loaded: the failed load must leave no player, not even the
  // earlier one, and the call still answers true.
  std::filesystem::remove(soundsDir_ / "theme01.s3m");
  ASSERT_TRUE(PlayChosenMusic(app_.get(), choice, MusicChoice::kLevel));
  EXPECT_EQ(sound.GetMusicPlayer(), nullptr);
  EXPECT_EQ(PeakOf(Capture(200)), 0);
}

TEST_F(SoundTest, PlayChosenMusicWithoutASoundManagerAnswersFalse) {
  MusicChoice choice;
  // The application has no sound manager until OpenManager is called.
  EXPECT_FALSE(PlayChosenMusic(app_.get(), choice, MusicChoice::kMenu));
  EXPECT_FALSE(PlayChosenMusic(nullptr, choice, MusicChoice::kMenu));
}
