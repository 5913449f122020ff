/*
 * Renders small in-memory modules through the music player and judges the result by the peak of
 * the 16-bit samples, by a filled buffer left as it was, and by the player's state. The first
 * tests drive a player directly on the test's own thread: load, set volume and loop, start, then
 * pull samples block by block. The next group hands a player to the sound device, which mixes it,
 * and reads the output back from the headless host. The last two build S3M modules with the writer
 * and play them directly. Module bytes stay alive for as long as a player has them loaded.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "engine/sound/MusicPlayer.h"
#include "tests/mixer/DeviceFixture.h"
#include "tests/mixer/ModuleBytes.h"
#include "tools/pakgen/S3mWriter.h"

namespace {

// Widens each sample to int before taking its absolute value, so -32768 counts as 32768, which
// int16_t cannot hold. An empty vector gives 0, the same as silence.
int PeakOf(const std::vector<int16_t>& values) {
  int peak = 0;
  for (int16_t v : values) peak = std::max(peak, std::abs(static_cast<int>(v)));
  return peak;
}

class MusicPlayerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(player_.Create());
    player_.SetRate(22050);
  }
  // Start comes before SetPosition because a player that is not started refuses a position. A
  // failed ASSERT_TRUE returns from this helper alone; the calling test runs on.
  void LoadAndStart(int speed, bool loop) {
    module_ = modulebytes::SquareWaveMod(speed);
    ASSERT_TRUE(player_.LoadFromMemory(module_.data(), static_cast<int32_t>(module_.size())));
    player_.SetVolume(255);
    player_.SetLoop(loop);
    player_.Start();
    player_.SetPosition(0);
  }
  // The buffer starts as zeros, so a player that writes nothing looks like one that writes
  // silence. Tests that must tell the two apart fill their own buffer with another value. At 22050
  // Hz, 22050 samples are one second and 496 about 22 ms.
  std::vector<int16_t> Render(size_t count) {
    std::vector<int16_t> out(count, 0);
    player_.Render(out.data(), static_cast<int32_t>(count));
    return out;
  }

  // Declared before player_ and so destroyed after it: the bytes outlive the player that loaded
  // them.
  std::vector<uint8_t> module_;
  MusicPlayer player_;
};

}  // namespace

TEST_F(MusicPlayerTest, RatesOutsideTheOfferedOnesChangeNothing) {
  MusicPlayer fresh;
  ASSERT_TRUE(fresh.Create());
  EXPECT_EQ(fresh.GetRate(), 16000);
  // 12000 lies between two offered rates, 11025 and 16000, and is ignored, not rounded to either.
  fresh.SetRate(12000);
  EXPECT_EQ(fresh.GetRate(), 16000);
  // 16000 comes last because the player already has it: in this order each call has to change the
  // rate.
  for (int32_t rate : {8000, 11025, 22050, 44100, 16000}) {
    fresh.SetRate(rate);
    EXPECT_EQ(fresh.GetRate(), rate);
  }
  EXPECT_EQ(fresh.GetPan(), 255);
  // 0x1C0 is 448; dropping bit 8 leaves 192, where a clamp would have given 255.
  fresh.SetVolume(0x1C0);
  EXPECT_EQ(fresh.GetVolume(), 0xC0) << "the low 8 bits";
}

TEST_F(MusicPlayerTest, ModuleRendersSoundAndLoops) {
  LoadAndStart(6, true);
  EXPECT_TRUE(player_.IsPlaying());
  std::vector<int16_t> first = Render(22050);
  EXPECT_GT(PeakOf(first), 1000);
  // The pattern lasts 64 rows x 6 ticks x 20 ms = 7.7 s; looping goes on.
  for (int second = 0; second < 10; ++second) Render(22050);
  // Eleven seconds are rendered by now, so the pattern has wrapped once and the next second falls
  // inside the second pass.
  EXPECT_TRUE(player_.IsPlaying());
  EXPECT_GT(PeakOf(Render(22050)), 1000);
}

TEST_F(MusicPlayerTest, WithoutLoopItStopsAtTheEndOfTheOrderList) {
  LoadAndStart(1, false);  // 64 rows at one tick: about 1.3 s
  int blocks = 0;
  // The cap keeps a player that never stops from hanging the test. 64 ticks of 20 ms are 28224
  // samples, about 57 blocks, which lies between the lower bound of 40 and the cap of 200.
  while (player_.IsPlaying() && blocks < 200) {
    Render(496);
    ++blocks;
  }
  EXPECT_FALSE(player_.IsPlaying());
  EXPECT_GT(blocks, 40);
  std::vector<int16_t> after(496, 77);
  player_.Render(after.data(), 496);
  EXPECT_EQ(after, std::vector<int16_t>(496, 77)) << "a stopped player leaves the buffer";
  // A new start plays from the beginning.
  player_.Start();
  EXPECT_TRUE(player_.IsPlaying());
  EXPECT_GT(PeakOf(Render(4410)), 1000);
}

TEST_F(MusicPlayerTest, HoldAndStopLeaveTheBufferUntouched) {
  LoadAndStart(6, true);
  player_.SetHold(true);
  std::vector<int16_t> held(496, 5);
  player_.Render(held.data(), 496);
  EXPECT_EQ(held, std::vector<int16_t>(496, 5));
  // The hold is lifted first, so the second check depends on Stop alone.
  player_.SetHold(false);
  player_.Stop();
  EXPECT_FALSE(player_.IsPlaying());
  player_.Render(held.data(), 496);
  EXPECT_EQ(held, std::vector<int16_t>(496, 5));
}

TEST_F(MusicPlayerTest, VolumeScalesTheOutput) {
  LoadAndStart(6, true);
  int full = PeakOf(Render(11025));
  // Stopping and starting again puts each render at the beginning of the module, so the three
  // peaks come from the same stretch of music.
  player_.Stop();
  player_.SetVolume(0);
  player_.Start();
  EXPECT_EQ(PeakOf(Render(11025)), 0);
  player_.Stop();
  player_.SetVolume(128);
  player_.Start();
  int half = PeakOf(Render(11025));
  // 128 of 255 is about half. The bounds are wide: a full peak of 8000 would accept anything from
  // 2001 to 5999.
  EXPECT_GT(half, full / 4);
  EXPECT_LT(half, full * 3 / 4);
}

TEST_F(MusicPlayerTest, ReloadingStopsTheOldModuleAndKeepsTheFormat) {
  LoadAndStart(6, true);
  Render(4410);
  std::vector<uint8_t> other = modulebytes::SquareWaveMod(1);
  ASSERT_TRUE(player_.LoadFromMemory(other.data(), static_cast<int32_t>(other.size())));
  EXPECT_FALSE(player_.IsPlaying()) << "a new module waits for its start";
  EXPECT_EQ(player_.GetRate(), 22050);
  player_.SetVolume(255);
  player_.Start();
  EXPECT_GT(PeakOf(Render(4410)), 1000);
  // The local bytes are destroyed when the test body ends, while player_ lives on until the
  // fixture goes.
  player_.Unload();  // before the bytes go
}

TEST_F(MusicPlayerTest, BrokenModulesAreRefused) {
  // Longer than the 2172 bytes of the square-wave module, so length is no reason to refuse it.
  std::vector<uint8_t> junk(3000, 0x5A);
  EXPECT_FALSE(player_.LoadFromMemory(junk.data(), static_cast<int32_t>(junk.size())));
  EXPECT_FALSE(player_.IsLoaded());
  EXPECT_FALSE(player_.LoadFromMemory(nullptr, 10));
  std::vector<uint8_t> module = modulebytes::SquareWaveMod();
  // 600 bytes end inside the 1084-byte header, ahead of the "M.K." mark at 1080.
  EXPECT_FALSE(player_.LoadFromMemory(module.data(), 600)) << "cut short";
  player_.Start();
  EXPECT_FALSE(player_.IsPlaying()) << "nothing loaded, nothing plays";
  MusicPlayer uncreated;
  EXPECT_FALSE(uncreated.LoadFromMemory(module.data(), static_cast<int32_t>(module.size())));
}

TEST_F(MusicPlayerTest, ModuleWithoutChannelsOrTempoIsNotPlayed) {
  // The module fuzzer's find, played as the fuzz target plays it.
  std::vector<uint8_t> module = modulebytes::ChannellessXm();
  ASSERT_TRUE(player_.LoadFromMemory(module.data(), static_cast<int32_t>(module.size())))
      << "libxmp takes it";
  player_.SetVolume(200);
  player_.SetLoop(false);
  player_.Start();
  // Loading succeeded, so the refusal happens at the start; from here the player behaves like a
  // stopped one.
  EXPECT_FALSE(player_.IsPlaying());
  EXPECT_FALSE(player_.SetPosition(2));
  std::vector<int16_t> buffer(496, 9);
  for (int i = 0; i < 8; ++i) player_.Render(buffer.data(), 496);
  EXPECT_EQ(buffer, std::vector<int16_t>(496, 9));
  player_.Unload();
}

TEST_F(MusicPlayerTest, PositionsOutsideTheOrderListAreRefused) {
  LoadAndStart(6, true);  // one order
  EXPECT_TRUE(player_.SetPosition(0));
  EXPECT_FALSE(player_.SetPosition(1)) << "past the end";
  EXPECT_FALSE(player_.SetPosition(255));
  EXPECT_FALSE(player_.SetPosition(-1));
  EXPECT_TRUE(player_.IsPlaying());
  EXPECT_GT(PeakOf(Render(4410)), 1000) << "plays on from where it was";
  player_.Stop();
  // Position 0 was accepted above, so the stop is the sole reason for this refusal.
  EXPECT_FALSE(player_.SetPosition(0)) << "not started";
}

// ---------------------------------------------------------------- through the device

using DeviceMusic = DeviceFixture;

TEST_F(DeviceMusic, MusicReachesTheCaptureAndStopMusicSilencesIt) {
  std::vector<uint8_t> module = modulebytes::SquareWaveMod();
  MusicPlayer player;
  ASSERT_TRUE(player.Create());
  player.SetRate(22050);
  ASSERT_TRUE(player.LoadFromMemory(module.data(), static_cast<int32_t>(module.size())));
  EXPECT_EQ(device_.PlayMusic(&player, 0, 191, true), 1);
  EXPECT_EQ(device_.CurrentMusic(), &player);
  EXPECT_EQ(player.GetVolume(), 191);
  EXPECT_TRUE(player.GetLoop());
  EXPECT_GT(PeakOf(PlayAfterLeadIn(22050)), 1000);

  device_.SetMusicVolume(&player, 0);
  EXPECT_EQ(player.GetVolume(), 0);
  device_.StopMusic();
  EXPECT_EQ(device_.CurrentMusic(), nullptr);
  EXPECT_FALSE(player.IsPlaying());
  // Six buffers of 496 samples were queued before the stop and still hold music; they must drain
  // before silence can be expected.
  Play(6 * 496);  // what was mixed before the stop
  EXPECT_EQ(PeakOf(Play(4 * 496)), 0);
}

TEST_F(DeviceMusic, PlayMusicWithNoMusicStopsTheCurrentOne) {
  std::vector<uint8_t> module = modulebytes::SquareWaveMod();
  MusicPlayer player;
  ASSERT_TRUE(player.Create());
  // No rate is set here, as this test checks states and not sound.
  ASSERT_TRUE(player.LoadFromMemory(module.data(), static_cast<int32_t>(module.size())));
  device_.PlayMusic(&player, 0, 100, true);
  EXPECT_EQ(device_.PlayMusic(nullptr, 0, 100, true), -1);
  EXPECT_EQ(device_.CurrentMusic(), nullptr);
  EXPECT_FALSE(player.IsPlaying());
}

TEST_F(DeviceMusic, ChannelsAddOnTopOfTheMusic) {
  std::vector<uint8_t> module = modulebytes::SquareWaveMod();
  MusicPlayer alonePlayer;
  MusicPlayer bothPlayer;
  for (MusicPlayer* player : {&alonePlayer, &bothPlayer}) {
    ASSERT_TRUE(player->Create());
    player->SetRate(22050);
    ASSERT_TRUE(player->LoadFromMemory(module.data(), static_cast<int32_t>(module.size())));
  }
  // The music alone, then the same start with a constant channel on top.
  device_.PlayMusic(&alonePlayer, 0, 255, true);
  std::vector<int16_t> alone = PlayAfterLeadIn(2000);
  EXPECT_GT(PeakOf(alone), 1000);
  // Reopening gives the second run the same lead-in and buffer boundaries as the first, so the two
  // captures line up sample by sample.
  device_.Close();
  ASSERT_TRUE(device_.Open(22050, 16, false, 1, 8));
  device_.PlayMusic(&bothPlayer, 0, 255, true);
  device_.PlaySample(&Constant(1000, 5000));
  std::vector<int16_t> both = PlayAfterLeadIn(2000);
  for (size_t i = 0; i < alone.size(); ++i) {
    // The sum is made in int and then limited: -500 becomes 500, and 32000 becomes 32767, not
    // 33000.
    ASSERT_EQ(both[i], std::clamp(alone[i] + 1000, -32768, 32767)) << i;
  }
}

// ---------------------------------------------------------------- S3M, the game's format


TEST(MusicPlayerS3m, WrittenModuleLoadsAndIsNotSilent) {
  S3mWriter writer("mixer test", 2);
  S3mInstrument saw;
  saw.name = "saw";
  // The ramp wraps every 32 samples: i = 31 gives 248 and i = 32 gives 0 again.
  for (int i = 0; i < 200; ++i) saw.data.push_back(static_cast<uint8_t>((i * 8) & 0xFF));
  saw.loop = true;
  saw.loopStart = 0;
  saw.loopEnd = 200;
  int instrument = writer.AddInstrument(saw);
  S3mPattern pattern(2);
  for (int row = 0; row < S3mPattern::kRows; row += 8) {
    // Notes alternate between the two channels while the second Note argument climbs by one: row
    // 24 goes to channel 1 with 3.
    S3mCell& cell = pattern.At(row, row / 8 % 2);
    cell.note = S3mWriter::Note(4, row / 8 % 12);
    cell.instrument = static_cast<uint8_t>(instrument);
  }
  // The order entry takes the index AddPattern returns, and the pattern is filled before it is
  // handed over.
  writer.AddOrder(static_cast<uint8_t>(writer.AddPattern(pattern)));
  std::vector<uint8_t> module = writer.Finish();

  MusicPlayer player;
  ASSERT_TRUE(player.Create());
  player.SetRate(22050);
  ASSERT_TRUE(player.LoadFromMemory(module.data(), static_cast<int32_t>(module.size())));
  player.SetVolume(255);
  player.SetLoop(true);
  player.Start();
  player.SetPosition(0);
  std::vector<int16_t> out(22050, 0);
  player.Render(out.data(), static_cast<int32_t>(out.size()));
  EXPECT_GT(PeakOf(out), 1000);
}

TEST(MusicPlayerS3m, StartPositionPicksTheOrderAndANewPlayerDoesNotLoop) {
  // Order 0 is a silent pattern, order 1 sounds from its first row.
  S3mWriter writer("positions", 1);
  S3mInstrument square;
  square.name = "square";
  for (int i = 0; i < 64; ++i) square.data.push_back(i < 32 ? 0x20 : 0xE0);
  square.loop = true;
  square.loopEnd = 64;
  int instrument = writer.AddInstrument(square);
  S3mPattern silent(1);
  S3mPattern sounding(1);
  // A reference into the pattern, so the note has to be written before AddPattern below.
  S3mCell& cell = sounding.At(0, 0);
  cell.note = S3mWriter::Note(4, 0);
  cell.instrument = static_cast<uint8_t>(instrument);
  writer.AddOrder(static_cast<uint8_t>(writer.AddPattern(silent)));
  writer.AddOrder(static_cast<uint8_t>(writer.AddPattern(sounding)));
  std::vector<uint8_t> module = writer.Finish();

  // Each position gets a new player, so nothing carries over from the run before.
  for (int32_t position : {0, 1}) {
    SCOPED_TRACE(position);
    MusicPlayer player;
    ASSERT_TRUE(player.Create());
    EXPECT_FALSE(player.GetLoop()) << "the player state starts cleared";
    player.SetRate(22050);
    ASSERT_TRUE(player.LoadFromMemory(module.data(), static_cast<int32_t>(module.size())));
    player.SetVolume(255);
    player.Start();
    player.SetPosition(position);
    // A tenth of a second is too short to leave the first pattern: even at one 20 ms tick per row,
    // 64 rows last 1.28 s. Silence at position 0 thus shows that order 0 was playing.
    std::vector<int16_t> out(2205, 0);
    player.Render(out.data(), static_cast<int32_t>(out.size()));
    if (position == 0) {
      EXPECT_EQ(PeakOf(out), 0);
    } else {
      EXPECT_GT(PeakOf(out), 1000);
    }
  }
}
