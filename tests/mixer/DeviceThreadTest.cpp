// The mixer on its own thread, as the host's audio thread runs it, while the
// main thread changes channels, volumes and music. Meant for the thread
// sanitizer build as much as for the plain one.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "engine/sound/MusicPlayer.h"
#include "tests/mixer/DeviceFixture.h"
#include "tests/mixer/ModuleBytes.h"

using DeviceThreads = DeviceFixture;

TEST_F(DeviceThreads, MainThreadChangesWhileTheMixerRunsThenCloseWhileSuspended) {
  std::vector<uint8_t> module = modulebytes::SquareWaveMod();
  MusicPlayer player;
  ASSERT_TRUE(player.Create());
  player.SetRate(22050);
  ASSERT_TRUE(player.LoadFromMemory(module.data(), static_cast<int32_t>(module.size())));
  SoundSample& shortOne = Constant(3000, 300);
  SoundSample& longOne = Constant(-2000, 30000);
  longOne.SetLoop(true);

  std::atomic<bool> run{true};
  std::atomic<size_t> played{0};
  std::thread audio([&] {
    while (run.load()) {
      played += host_.PlayAudioFrames(496);
      std::this_thread::yield();
    }
  });

  for (int round = 0; round < 300; ++round) {
    int32_t index = device_.PlaySample(round % 3 ? &shortOne : &longOne);
    if (ChannelBase* channel = device_.Channel(index)) {
      channel->SetPitch(round % 256);
      channel->SetVolume(round % 80);
      channel->SetPan(round);
    }
    device_.SetSampleVolume(round % 65);
    if (round % 50 == 0) device_.PlayMusic(&player, 0, 150, true);
    if (round % 50 == 25) device_.StopMusic();
    device_.SetMusicVolume(&player, round);
    if (round % 40 == 0) device_.StopAllSamples();
    if (round % 60 == 30) {
      device_.PauseOutput();
      device_.ResumeOutput();
    }
    device_.PlayingCount();
    std::this_thread::yield();
  }
  device_.PauseOutput();
  // The mixer thread is still pulling: the close must neither hang nor race it.
  EXPECT_TRUE(device_.Close());
  run.store(false);
  audio.join();
  EXPECT_FALSE(device_.IsOpen());
  EXPECT_EQ(host_.OpenWaveOuts(), 0);
}
