// What runs under the mixer's lock: the Ogg decode must not (music would
// stutter while effects load), stopping the music must (the mixer may be
// rendering it).
#include <chrono>
#include <future>
#include <mutex>

#include "engine/sound/MusicPlayer.h"
#include "engine/sound/SoundDevice.h"
#include "tests/sound/SoundFixture.h"

TEST_F(SoundTest, OggEffectsDecodeWhileTheMixerHoldsItsLock) {
  SoundManager& sound = OpenManager();
  // The path is built before the lock is taken, and the lambda only reads it.
  const String name = SoundPath("explosion05.ogg").c_str();
  // The mutex is recursive, so taking it again on this thread would succeed at once. Only a call
  // from another thread can show whether it needs the lock, hence std::async.
  std::unique_lock<std::recursive_mutex> mixing(sound.GetDevice()->Mutex());
  auto load = std::async(std::launch::async, [&] { return sound.LoadOggEffect(name); });
  const bool finished = load.wait_for(std::chrono::seconds(20)) == std::future_status::ready;
  // The lock goes before the result is fetched: if the load did need the mutex, load.get() would
  // otherwise wait forever instead of letting the test fail.
  mixing.unlock();
  EXPECT_TRUE(finished);
  EXPECT_EQ(load.get(), 0);
}

TEST_F(SoundTest, SwitchingMusicOffWaitsForTheMixer) {
  SoundManager& sound = OpenManager();
  ASSERT_EQ(sound.LoadMusic(SoundPath("menu.s3m").c_str()), 0);
  ASSERT_EQ(sound.PlayMusic(0, true), 0);
  std::unique_lock<std::recursive_mutex> mixing(sound.GetDevice()->Mutex());
  auto off = std::async(std::launch::async, [&] { sound.EnableMusic(false); });
  // A timeout is the passing result here: the call is still blocked after 200 ms, and the player
  // is untouched while the lock is held.
  EXPECT_EQ(off.wait_for(std::chrono::milliseconds(200)), std::future_status::timeout);
  EXPECT_TRUE(sound.GetMusicPlayer()->IsPlaying());
  mixing.unlock();
  off.get();
  EXPECT_FALSE(sound.GetMusicPlayer()->IsPlaying());
}

TEST_F(SoundTest, MusicVolumeChangesWaitForTheMixer) {
  SoundManager& sound = OpenManager();
  ASSERT_EQ(sound.LoadMusic(SoundPath("menu.s3m").c_str()), 0);
  sound.SetMusicVolume(100);
  std::unique_lock<std::recursive_mutex> mixing(sound.GetDevice()->Mutex());
  auto change = std::async(std::launch::async, [&] { sound.SetMusicVolume(10); });
  EXPECT_EQ(change.wait_for(std::chrono::milliseconds(200)), std::future_status::timeout);
  // Still the value for 100, which is 191 on the player's scale. After the unlock the waiting call
  // stores 10 * 191 / 100 = 19.
  EXPECT_EQ(sound.GetMusicPlayer()->GetVolume(), 191);
  mixing.unlock();
  change.get();
  EXPECT_EQ(sound.GetMusicPlayer()->GetVolume(), 19);
}
