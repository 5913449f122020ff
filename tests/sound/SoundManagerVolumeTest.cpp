/*
 * Volumes set on a 0..100 scale are followed through three stages: the stored value on the device
 * scale (0..64 for effects, 0..191 for music), the value answered back to the caller, and the
 * value handed to the device or player. A special device adds a further factor, (volume * scale)
 * >> 8, which applies only to what is handed on and never to what is stored. Init decides which
 * stages are active, so the tests also cover managers before Init and after a failed one. The last
 * tests check the scaling by ear, comparing peaks of the captured output.
 */
#include <utility>

#include "engine/sound/MusicPlayer.h"
#include "engine/sound/SoundDevice.h"
#include "tests/sound/SoundFixture.h"
#include "tests/support/RowNames.h"

namespace {

struct VolumeCase {
  int32_t set;
  int32_t storedEffect;  // 0..64
  int32_t answeredEffect;
  int32_t storedMusic;  // 0..191
  int32_t answeredMusic;
};

// GoogleTest finds this overload by argument lookup and prints the case with it when a test fails.
void PrintTo(const VolumeCase& c, std::ostream* os) { *os << "set " << c.set; }

class VolumeTableTest : public SoundTest, public ::testing::WithParamInterface<VolumeCase> {};

}  // namespace

// Options files may hold any number: outside 0..100 is taken as the nearest end.
TEST_P(VolumeTableTest, VolumesMapOntoTheDeviceScales) {
  const VolumeCase& c = GetParam();
  SoundManager& sound = OpenManager();
  // The module is loaded first because the last check reads the volume from the player, which
  // exists only after a load.
  ASSERT_EQ(sound.LoadMusic(SoundPath("menu.s3m").c_str()), 0);
  sound.SetEffectVolume(c.set);
  sound.SetMusicVolume(c.set);
  EXPECT_EQ(sound.StoredEffectVolume(), c.storedEffect);
  EXPECT_EQ(sound.GetEffectVolume(), c.answeredEffect);
  EXPECT_EQ(sound.GetDevice()->GetSampleVolume(), c.storedEffect);
  EXPECT_EQ(sound.StoredMusicVolume(), c.storedMusic);
  EXPECT_EQ(sound.GetMusicVolume(), c.answeredMusic);
  EXPECT_EQ(sound.GetMusicPlayer()->GetVolume(), c.storedMusic);
}

// Both directions divide as integers, so reading back can lose a step. 50 gives 50 * 191 / 100 =
// 95, and 95 * 100 / 191 = 49; 99 gives 99 * 64 / 100 = 63, and 63 * 100 / 64 = 98. The INT32 rows
// require the clamp to come before the multiplication, which would overflow otherwise.
// NumberAsName is needed since test names may not contain a minus sign.
INSTANTIATE_TEST_SUITE_P(
    Table, VolumeTableTest,
    ::testing::Values(VolumeCase{0, 0, 0, 0, 0}, VolumeCase{1, 0, 0, 1, 0},
                      VolumeCase{50, 32, 50, 95, 49}, VolumeCase{99, 63, 98, 189, 98},
                      VolumeCase{100, 64, 100, 191, 100}, VolumeCase{-20, 0, 0, 0, 0},
                      VolumeCase{250, 64, 100, 191, 100}, VolumeCase{INT32_MIN, 0, 0, 0, 0},
                      VolumeCase{INT32_MAX, 64, 100, 191, 100}),
    [](const auto& info) { return "Set" + NumberAsName(info.param.set); });

TEST_F(SoundTest, VolumesBeforeAnyDeviceAnswerTheDefaults) {
  SoundManager sound(app_.get());
  sound.SetEffectVolume(10);
  sound.SetMusicVolume(10);
  // Without a device the setters change nothing and the getters skip the conversion, so the
  // construction value of 100 comes back as it is.
  EXPECT_EQ(sound.GetEffectVolume(), 100);
  EXPECT_EQ(sound.GetMusicVolume(), 100);
  EXPECT_EQ(sound.StoredEffectVolume(), 100);
  EXPECT_EQ(sound.StoredMusicVolume(), 100);
}

// A device that failed to open is still there, closed: the volumes are kept
// on their scales, only the device hears none of them.
TEST_F(SoundTest, VolumesAfterAFailedOpenAreKept) {
  host_->SetWaveOutDeviceCount(0);
  SoundManager sound(app_.get());
  EXPECT_FALSE(sound.Init());
  // The construction values, read back on the 0..64 and 0..191 scales.
  EXPECT_EQ(sound.GetEffectVolume(), 100 * 100 / 64);
  EXPECT_EQ(sound.GetMusicVolume(), 100 * 100 / 191);
  sound.SetEffectVolume(50);
  sound.SetMusicVolume(50);
  EXPECT_EQ(sound.StoredEffectVolume(), 32);
  EXPECT_EQ(sound.GetEffectVolume(), 50);
  EXPECT_EQ(sound.StoredMusicVolume(), 95);
  EXPECT_EQ(sound.GetMusicVolume(), 49);
}

TEST_F(SoundTest, TheMotoQScalesEveryVolumeHandedToTheDevice) {
  // Set before OpenManager, because the text is looked at while the device is opened.
  host_->SetOemInfo(u"Motorola MotoQ 9h");
  SoundManager& sound = OpenManager();
  EXPECT_TRUE(sound.IsSpecialDevice());
  EXPECT_EQ(sound.GetVolumeScale(), 38);
  ASSERT_EQ(sound.LoadMusic(SoundPath("menu.s3m").c_str()), 0);
  sound.SetEffectVolume(100);
  sound.SetMusicVolume(100);
  // In numbers: 64 * 38 = 2432 gives 9, and 191 * 38 = 7258 gives 28.
  EXPECT_EQ(sound.GetDevice()->GetSampleVolume(), (64 * 38) >> 8);
  EXPECT_EQ(sound.GetMusicPlayer()->GetVolume(), (191 * 38) >> 8);
  // What the player set stays unscaled.
  EXPECT_EQ(sound.StoredEffectVolume(), 64);
  EXPECT_EQ(sound.GetEffectVolume(), 100);
  EXPECT_EQ(sound.GetMusicVolume(), 100);
  ASSERT_EQ(sound.PlayMusic(0, true), 0);
  // Starting the music hands the volume over again. It must be worked out from the stored 191;
  // scaling the player's 28 once more would give 4.
  EXPECT_EQ(sound.GetMusicPlayer()->GetVolume(), (191 * 38) >> 8);
}

TEST_F(SoundTest, OtherDevicesKeepTheFullScale) {
  host_->SetOemInfo(u"Brastle Desktop");
  SoundManager& sound = OpenManager();
  EXPECT_FALSE(sound.IsSpecialDevice());
  // 256 is the neutral factor, as (64 * 256) >> 8 is 64 again.
  EXPECT_EQ(sound.GetVolumeScale(), 256);
  sound.SetEffectVolume(100);
  EXPECT_EQ(sound.GetDevice()->GetSampleVolume(), 64);
}

// The OEM text only counts once the device opened.
TEST_F(SoundTest, AFailedOpenLeavesNoSpecialDevice) {
  host_->SetOemInfo(u"MotoQ");
  host_->SetWaveOutDeviceCount(0);
  SoundManager sound(app_.get());
  EXPECT_FALSE(sound.Init());
  EXPECT_FALSE(sound.IsSpecialDevice());
  EXPECT_EQ(sound.GetVolumeScale(), 256);
}

TEST_F(SoundTest, QuieterEffectsMixQuieter) {
  SoundManager& sound = OpenManager();
  ASSERT_EQ(sound.LoadOggEffect(SoundPath("explosion04.ogg").c_str()), 0);
  sound.SetEffectVolume(100);
  sound.PlayEffect(0, false);
  const int loud = PeakOf(Capture(200));
  // Without this the louder voice could still be sounding in the second capture.
  sound.StopAll();
  sound.SetEffectVolume(25);
  sound.PlayEffect(0, false);
  const int quiet = PeakOf(Capture(200));
  EXPECT_GT(loud, 4000);
  // 25 is stored as 16, a quarter of the full 64, so the peak should fall to about a quarter.
  EXPECT_NEAR(quiet, loud / 4, loud / 10);
}

// Streams on the music volume get it scaled once for the special device, when
// they start and when the volume changes while they play.
TEST_F(SoundTest, TheMotoQScalesStreamVolumesOnce) {
  // Each call opens a manager for one device text and measures the same stream twice: as started,
  // and after the volume went to 100 and back while it played. The detour makes sure that the
  // volume is really set anew.
  auto peaks = [&](const char16_t* oem) {
    host_->SetOemInfo(oem);
    SoundManager& sound = OpenManager();
    EXPECT_EQ(sound.OpenStream(SoundPath("solver01.ogg").c_str()), 0);
    sound.SetMusicVolume(50);
    EXPECT_EQ(sound.PlayStream(0, false, true), 0);
    const int started = PeakOf(Capture(200));
    sound.SetMusicVolume(100);
    sound.SetMusicVolume(50);
    const int changed = PeakOf(Capture(200));
    return std::pair<int, int>(started, changed);
  };
  const auto full = peaks(u"Brastle Desktop");
  const auto special = peaks(u"MotoQ");
  ASSERT_GT(full.first, 4000);
  ASSERT_GT(full.second, 4000);
  // 50 -> 95 on the music scale, and (95 x 38) >> 8 = 14 on the MotoQ.
  const double once = 14.0 / 95.0;
  // Comparing with the unscaled device cancels the loudness of the recording. One scaling gives
  // about 0.147; a second would give (14 * 38) >> 8 = 2, or about 0.02, and none would give 1,
  // both well outside the tolerance.
  EXPECT_NEAR(static_cast<double>(special.first) / full.first, once, 0.03);
  EXPECT_NEAR(static_cast<double>(special.second) / full.second, once, 0.03);
}
