/*
 * Music is followed from loading to the rendered output, where the peak of a captured stretch
 * tells sound from silence. LoadMusic only prepares a player; it becomes audible after a PlayMusic
 * call that finds the music switch on and an open device. The later tests take the output away
 * step by step: paused, missing, not yet initialised, and finally as seen by the application's own
 * start. Return codes matter throughout, since PlayEffect answers 1 for a request taken while the
 * music and stream calls answer 0 for success and -1 for refusal.
 */
#include "engine/framework/EngineApp.h"
#include "engine/sound/MusicPlayer.h"
#include "engine/sound/SoundDevice.h"
#include "tests/sound/SoundFixture.h"
#include "tools/pakgen/DemoSounds.h"

TEST_F(SoundTest, MusicIsHeardWhileOnAndSilentWhenOff) {
  SoundManager& sound = OpenManager();
  ASSERT_EQ(sound.LoadMusic(SoundPath("menu.s3m").c_str()), 0);
  sound.SetMusicVolume(100);
  ASSERT_EQ(sound.PlayMusic(0, true), 0);
  EXPECT_TRUE(sound.GetMusicPlayer()->IsPlaying());
  EXPECT_GT(PeakOf(Capture(500)), 1000);

  // Switching off stops the player itself, so the output is exactly 0 and not just quiet, and
  // PlayMusic is refused until the switch is on again.
  sound.EnableMusic(false);
  EXPECT_FALSE(sound.GetMusicPlayer()->IsPlaying());
  EXPECT_EQ(PeakOf(Capture(500)), 0);
  EXPECT_EQ(sound.PlayMusic(0, true), -1);
  // Switching on again plays nothing until the music is played.
  sound.EnableMusic(true);
  EXPECT_EQ(PeakOf(Capture(300)), 0);
  ASSERT_EQ(sound.PlayMusic(0, true), 0);
  EXPECT_GT(PeakOf(Capture(500)), 1000);
}

TEST_F(SoundTest, TheModuleAlreadyLoadedIsNotLoadedAgain) {
  SoundManager& sound = OpenManager();
  const String menu = SoundPath("menu.s3m").c_str();
  ASSERT_EQ(sound.LoadMusic(menu), 0);
  ASSERT_EQ(sound.PlayMusic(0, true), 0);
  MusicPlayer* player = sound.GetMusicPlayer();
  Capture(100);
  // Even when the file changed meanwhile: the name decides.
  WriteSound("menu.s3m", {1, 2, 3});
  // The file now holds three bytes, so a real reload could not leave the same player running. The
  // unchanged pointer also shows that the device was not handed a new player.
  EXPECT_EQ(sound.LoadMusic(menu), 0);
  EXPECT_EQ(sound.GetMusicPlayer(), player);
  EXPECT_TRUE(player->IsPlaying());
  EXPECT_EQ(sound.GetDevice()->CurrentMusic(), player);
  EXPECT_GT(PeakOf(Capture(300)), 1000);

  ASSERT_EQ(sound.LoadMusic(SoundPath("theme01.s3m").c_str()), 0);
  // Replacing the module takes the old player off the device, so the mixer is left with no music
  // until the next PlayMusic.
  EXPECT_EQ(sound.GetDevice()->CurrentMusic(), nullptr);
  EXPECT_EQ(sound.GetMusicName(), String(SoundPath("theme01.s3m").c_str()));
  // A new module is silent until played.
  EXPECT_EQ(PeakOf(Capture(200)), 0);
}

TEST_F(SoundTest, ABrokenModuleLeavesOnlyTheMusicSilent) {
  // Four ways to fail: a real module cut off after 60 bytes, 3000 equal bytes, an empty file, and
  // a name for which no file is written.
  std::vector<uint8_t> module = MakeThemeModule(2);
  WriteSound("short.s3m", std::vector<uint8_t>(module.begin(), module.begin() + 60));
  WriteSound("noise.s3m", std::vector<uint8_t>(3000, 0x5A));
  WriteSound("empty.s3m", {});
  SoundManager& sound = OpenManager();
  ASSERT_EQ(sound.LoadOggEffect(SoundPath("explosion05.ogg").c_str()), 0);
  for (const char* name : {"missing.s3m", "short.s3m", "noise.s3m", "empty.s3m"}) {
    EXPECT_EQ(sound.LoadMusic(SoundPath(name).c_str()), -1) << name;
    // A failed load leaves no half-built player behind, so PlayMusic has nothing to start and
    // answers -1.
    EXPECT_EQ(sound.GetMusicPlayer(), nullptr) << name;
    EXPECT_EQ(sound.PlayMusic(0, true), -1) << name;
  }
  EXPECT_EQ(PeakOf(Capture(100)), 0);
  // The effect loaded before the failures still sits in slot 0 and still plays.
  EXPECT_EQ(sound.PlayEffect(0, false), 1);
  EXPECT_GT(PeakOf(Capture(200)), 1000);
  // A failed name is tried again on the next request.
  WriteSound("noise.s3m", MakeMenuModule());
  EXPECT_EQ(sound.LoadMusic(SoundPath("noise.s3m").c_str()), 0);
}

TEST_F(SoundTest, StopAllSilencesEffectsAndMusic) {
  SoundManager& sound = OpenManager();
  ASSERT_EQ(sound.LoadOggEffect(SoundPath("explosion05.ogg").c_str()), 0);
  ASSERT_EQ(sound.LoadMusic(SoundPath("theme02.s3m").c_str()), 0);
  sound.PlayMusic(0, true);
  sound.PlayEffect(0, true);
  EXPECT_GT(PeakOf(Capture(200)), 1000);
  // Both checks below are needed: the count shows that no voice is left, the capture that the
  // music is silent too.
  EXPECT_EQ(sound.StopAll(), 0);
  EXPECT_EQ(sound.GetDevice()->PlayingCount(), 0);
  EXPECT_EQ(PeakOf(Capture(200)), 0);
}

TEST_F(SoundTest, PauseOutputPausesTheHostDeviceOnce) {
  SoundManager& sound = OpenManager();
  EXPECT_FALSE(host_->AudioPaused());
  sound.PauseOutput(true);
  EXPECT_TRUE(host_->AudioPaused());
  EXPECT_TRUE(sound.GetDevice()->IsOutputPaused());
  // Pausing does not nest. After two pauses a single resume must bring the host device back.
  sound.PauseOutput(true);
  sound.PauseOutput(false);
  EXPECT_FALSE(host_->AudioPaused());
  // Shutting down a paused device returns.
  sound.PauseOutput(true);
  sound.Shutdown();
  // Shutdown leaves no device behind, unlike a failed Init, which keeps a closed one.
  EXPECT_EQ(sound.GetDevice(), nullptr);
}

// Without an audio device the manager keeps its closed device: requests are
// taken, effects still decode, and nothing reaches an output.
TEST_F(SoundTest, WithoutAnAudioDeviceTheGameIsSilent) {
  host_->SetWaveOutDeviceCount(0);
  // The manager is built by hand because Init is expected to fail here.
  SoundManager sound(app_.get());
  EXPECT_FALSE(sound.Init());
  ASSERT_NE(sound.GetDevice(), nullptr);
  EXPECT_FALSE(sound.GetDevice()->IsOpen());
  sound.EnableEffects(true);
  sound.EnableMusic(true);
  ASSERT_EQ(sound.LoadOggEffect(SoundPath("bonus00.ogg").c_str()), 0);
  // The request counts as taken although no voice was given to it; the voice of -1 is what tells
  // that nothing plays.
  EXPECT_EQ(sound.PlayEffect(0, false), 1);
  EXPECT_EQ(sound.GetEffectVoice(0), -1);
  EXPECT_EQ(sound.PlayEffect(0, true), 1);
  EXPECT_EQ(sound.GetEffectVoice(0), -1);
  EXPECT_EQ(sound.LoadMusic(SoundPath("menu.s3m").c_str()), 0);
  // PlayMusic also answers 0 without handing the player to the device, whereas PlayStream below
  // answers -1 on the closed device. Callers cannot read audibility from the music result.
  EXPECT_EQ(sound.PlayMusic(0, true), 0);
  EXPECT_EQ(sound.GetDevice()->CurrentMusic(), nullptr);
  EXPECT_EQ(sound.OpenStream(SoundPath("solver00.ogg").c_str()), 0);
  EXPECT_EQ(sound.PlayStream(0, false, false), -1);
  EXPECT_EQ(sound.StopAll(), 0);
  sound.PauseOutput(true);
  sound.PauseOutput(false);
  sound.UnloadEffect(0);
  EXPECT_EQ(sound.GetEffectSample(0), nullptr);
  EXPECT_EQ(host_->OpenWaveOuts(), 0);
}

// Before Init there is no device at all: nothing loads that needs one.
TEST_F(SoundTest, BeforeInitNothingNeedingTheDeviceIsTaken) {
  SoundManager sound(app_.get());
  sound.EnableEffects(true);
  sound.EnableMusic(true);
  EXPECT_EQ(sound.GetDevice(), nullptr);
  EXPECT_EQ(sound.LoadOggEffect(SoundPath("bonus00.ogg").c_str()), -1);
  EXPECT_EQ(sound.GetEffectSample(0), nullptr);
  // 0 means the effect was not taken, as slot 0 is empty. With the closed device of the test above
  // the same call answers 1.
  EXPECT_EQ(sound.PlayEffect(0, false), 0);
  EXPECT_EQ(sound.OpenStream(SoundPath("solver00.ogg").c_str()), -1);
  // Loading a module works without a device; only playing it needs one.
  EXPECT_EQ(sound.LoadMusic(SoundPath("menu.s3m").c_str()), 0);
  EXPECT_EQ(sound.PlayMusic(0, true), -1);
  EXPECT_EQ(sound.StopAll(), 0);
  sound.PauseOutput(true);
  EXPECT_EQ(host_->OpenWaveOuts(), 0);
}

// The application's own start: a sound manager that cannot open is dropped
// and the program runs on without one.
TEST_F(SoundTest, TheApplicationDropsASoundManagerWithoutOutput) {
  // The overrides stand in for the metrics and options steps, so Initialise can run on to the
  // sound manager.
  struct DisplayApp : SoundApp {
    bool SetUpMetrics(int, int) override { return true; }
    bool CreateOptions() override {
      options = new EngineOptions();
      return true;
    }
  };
  for (int devices : {0, 1}) {
    host_->SetWaveOutDeviceCount(devices);
    DisplayApp app;
    ASSERT_TRUE(app.LoadOptions());
    ASSERT_TRUE(app.Initialise(240, 320));
    // The manager must exist exactly when there is a device: null for 0, set for 1. Initialise
    // succeeds both times.
    EXPECT_EQ(app.soundManager != nullptr, devices == 1) << devices;
    if (app.soundManager) {
      EXPECT_NE(app.soundManager->GetDevice(), nullptr);
    }
  }
}
