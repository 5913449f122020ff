// The stand-in application is heard: the menu music starts with it, a tap
// fires a shot and the action key an explosion.
#include <memory>

#include "engine/sound/MusicPlayer.h"
#include "engine/sound/SoundDevice.h"
#include "engine/sound/SoundManager.h"
#include "game/core/GameApp.h"
#include "game/core/SoundList.h"
#include "game/core/StandInScreen.h"
#include "tests/sound/SoundFixture.h"
#include "tools/oggmake/EffectTable.h"
#include "tools/pakgen/DemoSounds.h"
#include "tests/support/GameAppSupport.h"

namespace {

class StandInSoundTest : public SoundTest {
 protected:
  // The archive has to be in place before Initialise, which already loads the sounds and starts
  // the menu music. EXPECT is used because ASSERT returns without a value and so cannot stand in a
  // function that returns one. A failure here therefore does not stop the start.
  std::unique_ptr<GameApp> StartGame() {
    EXPECT_TRUE(CopyDemoArchive(dir_));
    auto game = MakeGameApp();
    EXPECT_TRUE(game->LoadOptions());
    EXPECT_TRUE(game->Initialise(240, 320));
    return game;
  }
};

}  // namespace

TEST_F(StandInSoundTest, TheMenuMusicPlaysFromTheArchive) {
  std::unique_ptr<GameApp> game = StartGame();
  SoundManager* sound = game->soundManager;
  ASSERT_NE(sound, nullptr);
  ASSERT_NE(sound->GetMusicPlayer(), nullptr);
  EXPECT_EQ(sound->GetMusicName(), game->GetSoundsFolder() + String("menu.s3m"));
  EXPECT_TRUE(sound->GetMusicPlayer()->IsPlaying());
  EXPECT_GT(PeakOf(Capture(400)), 500);
  // A sample of slots from the sound list; -1 would mean that the slot has no sound loaded.
  for (int slot : {0, 10, 20, 25, 30, 31, 40, 42}) {
    EXPECT_NE(game->GetSoundList()->GetSoundId(slot), -1) << slot;
  }
}

TEST_F(StandInSoundTest, ATapAndTheActionKeyPlayEffects) {
  std::unique_ptr<GameApp> game = StartGame();
  SoundManager* sound = game->soundManager;
  ASSERT_NE(sound, nullptr);
  // The menu music is already running after the start. It has to go first, or the peaks below
  // would prove nothing about the effects.
  sound->EnableMusic(false);
  EXPECT_EQ(PeakOf(Capture(200)), 0);
  StandInScreen* screen = game->GetScreen();
  ASSERT_NE(screen, nullptr);

  screen->OnPointer(100, 100, PointerDown);
  EXPECT_EQ(screen->LastShotSlot(), 30);
  EXPECT_EQ(sound->GetDevice()->PlayingCount(), 1);
  EXPECT_GT(PeakOf(Capture(100)), 1000);
  screen->OnPointer(100, 100, PointerDown);
  // A second tap moves on to the next shot slot, from 30 to 31.
  EXPECT_EQ(screen->LastShotSlot(), 31);

  // Clears the shots, so the count of one below belongs to the explosion alone.
  sound->StopAll();
  EXPECT_TRUE(screen->OnKey(KeyAction, 1));
  EXPECT_EQ(screen->LastExplosionSlot(), 20);
  EXPECT_EQ(sound->GetDevice()->PlayingCount(), 1);
  EXPECT_GT(PeakOf(Capture(100)), 1000);
  // The explosions go round four slots. The action key used 20, so the fire key continues with 21
  // to 23 and wraps back to 20.
  for (int expected : {21, 22, 23, 20}) {
    screen->OnKey(KeyFire, 1);
    EXPECT_EQ(screen->LastExplosionSlot(), expected);
  }
}

TEST_F(StandInSoundTest, TheGameRunsSilentWithoutAnAudioDevice) {
  host_->SetWaveOutDeviceCount(0);
  std::unique_ptr<GameApp> game = StartGame();
  EXPECT_EQ(game->soundManager, nullptr);
  // PlayMusic answers false rather than needing a manager, and the input below runs through the
  // same effect paths with none there.
  EXPECT_FALSE(game->PlayMusic(0));
  ASSERT_NE(game->GetScreen(), nullptr);
  game->GetScreen()->OnPointer(10, 10, PointerDown);
  game->GetScreen()->OnKey(KeyAction, 1);
  EXPECT_EQ(host_->OpenWaveOuts(), 0);
}
