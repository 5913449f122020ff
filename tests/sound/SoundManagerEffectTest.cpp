/*
 * Tests the sound manager's effect slots: loading Ogg and WAV files, playing, stopping and
 * unloading. A load answers the index of a slot or -1, and that index is then used for the sample,
 * for the voice and for playing. Damaged, stereo and forged files are written to the sounds folder
 * first and must be refused or kept within bounds without disturbing other slots. Tests that play
 * check the device's channel count, the captured output or both.
 */
#include <cstring>
#include <string>

#include "engine/sound/SoundDevice.h"
#include "engine/sound/SoundManagerOggEffect.h"
#include "engine/sound/SoundSample.h"
#include "tests/sound/SoundFixture.h"
#include "tools/oggmake/EffectTable.h"

namespace {

// Overwrites bytes in place, lowest first; the vector must already reach to at + 4.
void PutLe32(std::vector<uint8_t>& bytes, size_t at, uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

void PutLe64(std::vector<uint8_t>& bytes, size_t at, uint64_t value) {
  for (int i = 0; i < 8; ++i) bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

}  // namespace

TEST_F(SoundTest, EveryDemoEffectDecodesToItsLength) {
  SoundManager& sound = OpenManager();
  for (const EffectEntry& entry : kEffectTable) {
    int32_t index = sound.LoadOggEffect(SoundPath(std::string(entry.name) + ".ogg").c_str());
    ASSERT_GE(index, 0) << entry.name;
    const SoundSample* sample = sound.GetEffectSample(index);
    ASSERT_NE(sample, nullptr);
    EXPECT_EQ(sample->GetLength(), entry.samples) << entry.name;
    EXPECT_EQ(sample->GetRate(), entry.rate) << entry.name;
    EXPECT_FALSE(sample->Is8Bit());
    // A loaded effect has no voice until a looping play records one.
    EXPECT_EQ(sound.GetEffectVoice(index), -1);
  }
}

TEST_F(SoundTest, FullSlotsRefuseTheNextLoadAndAFreedSlotIsReused) {
  SoundManager& sound = OpenManager();
  const String name = SoundPath("goodtank00.ogg").c_str();
  // A fresh manager fills its slots in order from 0. The same file may be loaded many times, each
  // load taking a slot of its own.
  for (int i = 0; i < SoundManager::kEffectSlots; ++i) ASSERT_EQ(sound.LoadOggEffect(name), i);
  EXPECT_EQ(sound.LoadOggEffect(name), -1);
  sound.UnloadEffect(37);
  sound.UnloadEffect(64);
  EXPECT_EQ(sound.GetEffectSample(37), nullptr);
  // Two slots were freed, so two loads fit and the third is refused again.
  EXPECT_EQ(sound.LoadOggEffect(name), 37);
  EXPECT_EQ(sound.LoadOggEffect(name), 64);
  EXPECT_EQ(sound.LoadOggEffect(name), -1);
}

TEST_F(SoundTest, ABadEffectFailsAloneAndLeavesItsSlotFree) {
  std::vector<uint8_t> good = ReadEffect("bonus00");
  std::vector<uint8_t> truncated(good.begin(), good.begin() + good.size() / 3);
  std::vector<uint8_t> garbage(4000);
  // A fixed pattern, 11, 48, 85 and so on, so that each run sees the same bytes.
  for (size_t i = 0; i < garbage.size(); ++i) garbage[i] = static_cast<uint8_t>(i * 37 + 11);
  WriteSound("truncated.ogg", truncated);
  WriteSound("garbage.ogg", garbage);
  WriteSound("empty.ogg", {});
  WriteSound("stereo.ogg", ReadFixture("stereo.ogg"));

  SoundManager& sound = OpenManager();
  // Takes slot 0, so slot 1 is the next free one: each failed load must leave it empty, and the
  // good load after the loop must get it.
  ASSERT_EQ(sound.LoadOggEffect(SoundPath("base00.ogg").c_str()), 0);
  for (const char* name :
       {"missing.ogg", "truncated.ogg", "garbage.ogg", "empty.ogg", "stereo.ogg"}) {
    EXPECT_EQ(sound.LoadOggEffect(SoundPath(name).c_str()), -1) << name;
    EXPECT_EQ(sound.GetEffectSample(1), nullptr) << name;
  }
  // The sounds that did load play on.
  EXPECT_EQ(sound.LoadOggEffect(SoundPath("bonus00.ogg").c_str()), 1);
  EXPECT_EQ(sound.PlayEffect(0, false), 1);
  EXPECT_GT(PeakOf(Capture(100)), 1000);
}

// Header values an Ogg file may lie about: the sample rate of the
// identification header and the length the last page's granule position
// gives. A total past 2^31 samples would wrap a 32-bit size computation; the
// loader keeps exactly what decodes, or refuses the file.
TEST_F(SoundTest, ForgedRatesAndLengthsAreRefusedOrBounded) {
  const std::vector<uint8_t> good = ReadEffect("goodtank00");
  const std::vector<size_t> pages = OggPages(good);
  // The first page holds the identification header and the other headers end before the audio
  // pages begin, so with three pages the last one is an audio page.
  ASSERT_GE(pages.size(), 3u);
  // The identification packet: 27 + 1 header bytes, "\x01vorbis", version,
  // channels, then the rate.
  const size_t rateAt = pages[0] + 28 + 7 + 4 + 1;
  ASSERT_EQ(std::memcmp(good.data() + pages[0] + 28, "\x01vorbis", 7), 0);
  // Changes one field in a copy of the good file. The page checksum has to be renewed, or the
  // decoder would drop the page and never see the forged value.
  auto forge = [&](const char* name, size_t page, size_t at, uint64_t value, int width) {
    std::vector<uint8_t> bytes = good;
    if (width == 4) {
      PutLe32(bytes, at, static_cast<uint32_t>(value));
    } else {
      PutLe64(bytes, at, value);
    }
    FixOggPageCrc(bytes, page);
    WriteSound(name, bytes);
  };
  forge("rate0.ogg", pages[0], rateAt, 0, 4);
  forge("rate96001.ogg", pages[0], rateAt, 96001, 4);
  forge("rate96000.ogg", pages[0], rateAt, 96000, 4);
  // Totals chosen around integer limits. 0x80000010 samples of two bytes make 2^32 + 32 bytes,
  // which 32 bits would cut to 32; 0x100001000 itself would be cut to 4096. One value lies just
  // past the loader's own limit, and 4000 is small.
  const uint64_t granules[] = {0x80000010ull, 0x100001000ull, 0x7FFFFFFFFFFFull,
                               kMaxOggEffectSamples + 1, 4000};
  for (uint64_t granule : granules) {
    // The granule position is the eight bytes from offset 6 of the page header, after "OggS", the
    // version and the flags.
    forge(("granule" + std::to_string(granule) + ".ogg").c_str(), pages.back(), pages.back() + 6,
          granule, 8);
  }

  SoundManager& sound = OpenManager();
  EXPECT_EQ(sound.LoadOggEffect(SoundPath("rate0.ogg").c_str()), -1);
  EXPECT_EQ(sound.LoadOggEffect(SoundPath("rate96001.ogg").c_str()), -1);
  EXPECT_EQ(sound.GetEffectSample(0), nullptr);
  // The highest rate taken still loads.
  ASSERT_EQ(sound.LoadOggEffect(SoundPath("rate96000.ogg").c_str()), 0);
  EXPECT_EQ(sound.GetEffectSample(0)->GetRate(), 96000);
  sound.UnloadEffect(0);

  for (uint64_t granule : granules) {
    const std::string name = "granule" + std::to_string(granule) + ".ogg";
    int32_t index = sound.LoadOggEffect(SoundPath(name).c_str());
    // Refusing the file is an accepted outcome; the checks below apply only to a file that was
    // taken.
    if (index < 0) continue;
    // The block holds what decoded, never the forged length.
    const SoundSample* sample = sound.GetEffectSample(index);
    EXPECT_GT(sample->GetLength(), 0) << name;
    EXPECT_LE(sample->GetLength(), 8192) << name;
    // Playing makes the mixer read the block, so a length greater than the data would show as a
    // read past its end under ASan.
    sound.PlayEffect(index, false);
    Capture(50);
    sound.UnloadEffect(index);
  }
}

TEST_F(SoundTest, PlayEffectAnswersZeroWhenNothingCanPlay) {
  SoundManager& sound = OpenManager();
  ASSERT_EQ(sound.LoadOggEffect(SoundPath("bonus00.ogg").c_str()), 0);
  EXPECT_EQ(sound.PlayEffect(-1, false), 0);
  EXPECT_EQ(sound.PlayEffect(100, false), 0);
  EXPECT_EQ(sound.PlayEffect(1, false), 0);  // empty slot
  sound.EnableEffects(false);
  EXPECT_EQ(sound.PlayEffect(0, false), 0);
  EXPECT_EQ(sound.GetDevice()->PlayingCount(), 0);
  EXPECT_EQ(PeakOf(Capture(100)), 0);
  sound.EnableEffects(true);
  // Switching effects off and on again keeps the loaded sample, so the same index plays.
  EXPECT_EQ(sound.PlayEffect(0, false), 1);
  EXPECT_EQ(sound.GetDevice()->PlayingCount(), 1);
}

TEST_F(SoundTest, ALoopingEffectStartsOnceUntilStopped) {
  SoundManager& sound = OpenManager();
  ASSERT_EQ(sound.LoadOggEffect(SoundPath("explosion04.ogg").c_str()), 0);
  SoundDevice* device = sound.GetDevice();
  EXPECT_EQ(sound.PlayEffect(0, true), 1);
  // A looping play records its voice with the effect. While that voice runs, a second looping play
  // answers 1 without starting another channel.
  const int32_t voice = sound.GetEffectVoice(0);
  ASSERT_NE(voice, -1);
  EXPECT_TRUE(device->Channel(voice)->GetLoop());
  EXPECT_EQ(sound.PlayEffect(0, true), 1);
  EXPECT_EQ(device->PlayingCount(), 1);
  // The sample's own flag is back as it was after the start.
  EXPECT_FALSE(sound.GetEffectSample(0)->GetLoop());

  sound.StopEffect(0);
  // Stopping clears the recorded voice, which is what lets the next looping play start.
  EXPECT_EQ(sound.GetEffectVoice(0), -1);
  EXPECT_EQ(device->PlayingCount(), 0);
  EXPECT_EQ(sound.PlayEffect(0, true), 1);
  EXPECT_EQ(device->PlayingCount(), 1);
  // One-shot plays are not held back by a recorded voice.
  EXPECT_EQ(sound.PlayEffect(0, false), 1);
  EXPECT_EQ(device->PlayingCount(), 2);
}

TEST_F(SoundTest, UnloadStopsEveryEffectBeforeTheDataGo) {
  SoundManager& sound = OpenManager();
  ASSERT_EQ(sound.LoadOggEffect(SoundPath("explosion05.ogg").c_str()), 0);
  ASSERT_EQ(sound.LoadOggEffect(SoundPath("explosion04.ogg").c_str()), 1);
  sound.PlayEffect(0, true);
  sound.PlayEffect(1, true);
  // Lets the mixer read both samples before one of them is freed.
  Capture(50);
  sound.UnloadEffect(0);
  // Unloading slot 0 silences effect 1 too, but only slot 0 loses its data: effect 1 plays again
  // below.
  EXPECT_EQ(sound.GetDevice()->PlayingCount(), 0);
  EXPECT_EQ(sound.GetEffectSample(0), nullptr);
  // The mixer goes on without touching the freed block (ASan watches).
  EXPECT_EQ(PeakOf(Capture(100)), 0);
  EXPECT_EQ(sound.PlayEffect(1, false), 1);
  EXPECT_GT(PeakOf(Capture(100)), 1000);
}

TEST_F(SoundTest, WavEffectsLoadWithoutDecoding) {
  // A 44-byte WAV header and 200 bytes of data. The fields set are format 1 (PCM) at 20, channels
  // at 22, rate at 24, bits per sample at 34 and the data size at 40.
  std::vector<uint8_t> wav(44 + 200, 0);
  std::memcpy(wav.data(), "RIFF", 4);
  std::memcpy(wav.data() + 8, "WAVE", 4);
  std::memcpy(wav.data() + 12, "fmt ", 4);
  PutLe32(wav, 16, 16);
  wav[20] = 1;
  wav[22] = 1;
  PutLe32(wav, 24, 11025);
  wav[34] = 16;
  std::memcpy(wav.data() + 36, "data", 4);
  PutLe32(wav, 40, 200);
  // Sets the high byte of each little-endian sample, giving a constant 0x2000, or 8192.
  for (size_t i = 44; i < wav.size(); i += 2) wav[i + 1] = 0x20;
  WriteSound("click.wav", wav);
  std::vector<uint8_t> stereo = wav;
  stereo[22] = 2;
  WriteSound("stereo.wav", stereo);

  SoundManager sound(app_.get());  // no device needed
  ASSERT_EQ(sound.LoadEffect(SoundPath("click.wav").c_str()), 0);
  // 200 bytes at two bytes a sample.
  EXPECT_EQ(sound.GetEffectSample(0)->GetLength(), 100);
  EXPECT_EQ(sound.GetEffectSample(0)->GetRate(), 11025);
  EXPECT_EQ(sound.LoadEffect(SoundPath("stereo.wav").c_str()), -1);
  EXPECT_EQ(sound.LoadEffect(SoundPath("missing.wav").c_str()), -1);
  // The two refused files took no slot, so the next good one gets index 1.
  EXPECT_EQ(sound.LoadEffect(SoundPath("click.wav").c_str()), 1);
}
