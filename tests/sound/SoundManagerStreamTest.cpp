/*
 * Streams are opened into numbered slots, started and stopped by slot, and listened to through the
 * captured output. Opening is keyed by file name, so a name already open gives back its slot
 * instead of a second stream. Whether a stream may start depends on the switch it is played under,
 * music or effects, which is chosen anew with each PlayStream call.
 */
#include "engine/sound/OggStream.h"
#include "engine/sound/SoundDevice.h"
#include "tests/sound/SoundFixture.h"

TEST_F(SoundTest, StreamsTakeSlotsByNameAndKind) {
  SoundManager& sound = OpenManager();
  const String solver = SoundPath("solver01.ogg").c_str();
  // An empty name, a file that is not Ogg and a missing file are all refused without using up a
  // slot, as the next open still gets 0.
  EXPECT_EQ(sound.OpenStream(String()), -1);
  EXPECT_EQ(sound.OpenStream(SoundPath("menu.s3m").c_str()), -1);
  EXPECT_EQ(sound.OpenStream(SoundPath("missing.ogg").c_str()), -1);
  ASSERT_EQ(sound.OpenStream(solver), 0);
  EXPECT_EQ(sound.OpenStream(solver), 0);  // the same name, the same stream
  ASSERT_EQ(sound.OpenStream(SoundPath("solver02.ogg").c_str()), 1);
  EXPECT_EQ(sound.PlayStream(2, false, false), -1);
  EXPECT_EQ(sound.StopStream(2), -1);

  ASSERT_EQ(sound.PlayStream(0, false, false), 0);
  EXPECT_TRUE(sound.GetStream(0)->IsPlaying());
  EXPECT_GT(PeakOf(Capture(200)), 1000);
  sound.CloseStream(0);
  EXPECT_EQ(sound.GetStream(0), nullptr);
  EXPECT_EQ(PeakOf(Capture(100)), 0);
  // Slot 1 is still taken, so getting 0 shows that the closed slot is used again rather than a new
  // one added at the end.
  EXPECT_EQ(sound.OpenStream(solver), 0);
}

TEST_F(SoundTest, StreamsFollowTheirSwitch) {
  SoundManager& sound = OpenManager();
  ASSERT_EQ(sound.OpenStream(SoundPath("solver00.ogg").c_str()), 0);
  sound.EnableMusic(false);
  EXPECT_EQ(sound.PlayStream(0, false, true), -1);
  // The second argument picks the switch: false follows the music, true the effects. The same
  // stream is therefore refused one way and started the other.
  EXPECT_EQ(sound.PlayStream(0, true, true), 0);  // on the effect switch
  EXPECT_GT(PeakOf(Capture(200)), 500);
  sound.EnableEffects(false);
  EXPECT_EQ(sound.PlayStream(0, true, true), -1);
  sound.EnableMusic(true);
  ASSERT_EQ(sound.PlayStream(0, false, true), 0);
  // Music off rewinds every stream and stops it.
  sound.EnableMusic(false);
  EXPECT_FALSE(sound.GetStream(0)->IsPlaying());
  EXPECT_EQ(PeakOf(Capture(200)), 0);
}
