// The game is heard: the menu music starts with it, and the effects that the
// start-up screen loads play through the sound list's slots.
#include <memory>

#include "engine/sound/MusicPlayer.h"
#include "engine/sound/SoundDevice.h"
#include "engine/sound/SoundManager.h"
#include "game/core/GameApp.h"
#include "game/core/SoundList.h"
#include "game/frontend/StartupScreen.h"
#include "tests/sound/SoundFixture.h"
#include "tests/support/GameAppSupport.h"

namespace {

class GameSoundTest : public SoundTest {
 protected:
  // A method that returns a value cannot use the ASSERT macros, so failures here are recorded and
  // the test goes on. The archive is copied into the program folder before the game is made and
  // initialised.
  std::unique_ptr<GameApp> StartGame() {
    EXPECT_TRUE(CopyDemoArchive(dir_));
    auto game = MakeGameApp();
    EXPECT_TRUE(game->LoadOptions());
    EXPECT_TRUE(game->Initialise(240, 320));
    return game;
  }

  // Frames until the start-up screen has loaded everything.
  static void RunStartUp(GameApp& game) {
    auto* startup = dynamic_cast<StartupScreen*>(game.GetScreen(ScreenStartup));
    ASSERT_NE(startup, nullptr);
    // The frame limit ends the loop if loading stalls; the comparison after it then reports how
    // far the screen got.
    for (int frame = 0; frame < 2000 && startup->ItemsDone() < startup->ItemCount(); ++frame) {
      game.Update();
    }
    EXPECT_EQ(startup->ItemsDone(), startup->ItemCount());
    EXPECT_EQ(game.exitMode, ExitNormal);
  }
};

}  // namespace

TEST_F(GameSoundTest, TheMenuMusicPlaysFromTheArchive) {
  std::unique_ptr<GameApp> game = StartGame();
  SoundManager* sound = game->soundManager;
  ASSERT_NE(sound, nullptr);
  ASSERT_NE(sound->GetMusicPlayer(), nullptr);
  EXPECT_EQ(sound->GetMusicName(), game->GetSoundsFolder() + String("menu.s3m"));
  EXPECT_TRUE(sound->GetMusicPlayer()->IsPlaying());
  // Heard before the start-up screen has run, so the music does not wait for the effects to load.
  EXPECT_GT(PeakOf(Capture(400)), 500);
  RunStartUp(*game);
  // A selection from each group of slots; -1 would mean that the slot has no loaded effect.
  for (int slot : {0, 10, 20, 25, 30, 31, 40, 42}) {
    EXPECT_NE(game->GetSoundList()->GetSoundId(slot), -1) << slot;
  }
}

TEST_F(GameSoundTest, TheLoadedShotAndExplosionArePlayed) {
  std::unique_ptr<GameApp> game = StartGame();
  SoundManager* sound = game->soundManager;
  ASSERT_NE(sound, nullptr);
  RunStartUp(*game);
  // With the music off the output must be fully silent, so that the peaks measured below can come
  // only from the effect just played.
  sound->EnableMusic(false);
  EXPECT_EQ(PeakOf(Capture(200)), 0);
  for (int slot : {30, 20}) {
    // Ends the effect of the previous round, otherwise the count of playing channels could be 2.
    sound->StopAll();
    sound->PlayEffect(game->GetSoundList()->GetSoundId(slot), false);
    EXPECT_EQ(sound->GetDevice()->PlayingCount(), 1) << slot;
    EXPECT_GT(PeakOf(Capture(100)), 1000) << slot;
  }
}

TEST_F(GameSoundTest, TheGameStartsSilentWithoutAnAudioDevice) {
  // Must come before StartGame, since initialising the game is what opens the sound.
  host_->SetWaveOutDeviceCount(0);
  std::unique_ptr<GameApp> game = StartGame();
  EXPECT_EQ(game->soundManager, nullptr);
  EXPECT_FALSE(game->PlayMusic(0));
  // Loading still has to reach its last item without a sound manager, although slot 30 then keeps
  // -1.
  RunStartUp(*game);
  EXPECT_EQ(game->GetSoundList()->GetSoundId(30), -1);
  EXPECT_EQ(host_->OpenWaveOuts(), 0);
}
