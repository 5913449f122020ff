/*
 * Checks the WAV and Ogg sound streams by opening small files and comparing, value by value, what
 * Fill mixes into a 16-bit buffer. The usual order is Open, SetVolume(128) so that samples come
 * through unchanged, Play, then one or more Fill calls. Fill adds to the buffer and moves the
 * stream on, so the tests hand it zeroed buffers and read the playing position from the sample
 * values. The WAV files are built in memory and written to a scratch folder, while the Ogg
 * playback tests read ready-made files and exist only when BRASTLE_OGG_FOLDER is defined.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/sound/OggStream.h"
#include "engine/sound/WavStream.h"
#include "host/common/EnginePath.h"
#include "host/headless/HeadlessHost.h"
#include "tests/mixer/WavImages.h"
#include "tests/support/StubApp.h"
#include "tests/support/TestFolder.h"

using namespace wavimages;

namespace {

class StreamTest : public ::testing::Test {
 protected:
  void SetUp() override {
    host::Install(&host_);
    // A fatal failure in SetUp makes gtest skip the test body, so no test runs without a scratch
    // folder.
    ASSERT_FALSE(folder_.empty());
  }
  void TearDown() override {
    // The installed host is a member of this fixture, so the pointer has to be withdrawn before
    // the members are destroyed.
    host::Install(nullptr);
  }
  // Writes the bytes below the scratch folder and returns the engine's form of the path. The file
  // is closed, and so flushed, by the time the caller has the result and can open it. Writing the
  // same name again replaces the earlier content.
  String Write(const std::string& name, const std::vector<uint8_t>& bytes) {
    std::filesystem::path path = folder_ / name;
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return String(host::EnginePathFromHost(path.string()).c_str());
  }
  // Sample i has the value i * step, so a mixed value tells which frame it was read from. The cast
  // needs n * step to stay within 16 bits: Ramp(2000, 3) ends at 5997.
  static std::vector<int16_t> Ramp(int n, int step) {
    std::vector<int16_t> ramp;
    for (int i = 0; i < n; ++i) ramp.push_back(static_cast<int16_t>(i * step));
    return ramp;
  }

  host::HeadlessHost host_;
  StubApp app_;
  TestFolder scratch_{"brastle_mixer"};
  // Initialised from scratch_, so it must stay declared after it.
  std::filesystem::path folder_ = scratch_.Path();
};

}  // namespace

TEST_F(StreamTest, WavAt11025AdvancesHalfASamplePerValue) {
  String name = Write("half.wav", BuildWav(Mono16(Ramp(100, 100), 11025)));
  WavStream stream(&app_);
  ASSERT_TRUE(stream.Open(name));
  // A step of 256 is one source frame per output value at 22050 Hz, so 11025 Hz gives 128. Value i
  // reads frame i * 128 / 256: frames 0, 0, 1, 1 and so on, which is why each sample appears twice
  // below.
  EXPECT_EQ(stream.GetStep(), 128u);
  EXPECT_EQ(stream.GetLength(), 100);
  EXPECT_STREQ(stream.GetName().CStr(), name.CStr());
  stream.SetVolume(128);  // unchanged samples
  stream.Play(false);
  std::vector<int16_t> out(8, 0);
  stream.Fill(out.data(), 8);
  EXPECT_EQ(out, (std::vector<int16_t>{0, 0, 100, 100, 200, 200, 300, 300}));
  // Each fill starts at its own first frame and adds to what is there.
  stream.Fill(out.data(), 2);
  // The first fill used 8 x 128 / 256 = 4 frames, so this one begins at frame 4, whose sample is
  // 400. Both slots held 0 before, so the sum is the sample itself.
  EXPECT_EQ(out[0], 400);
  EXPECT_EQ(out[1], 400);
}

TEST_F(StreamTest, WavVolumeAndEightBitStereoTakeTheFirstValueOfAFrame) {
  // Six bytes become three stereo frames: (200, 10), (60, 10) and (128, 10). The channel count and
  // block size must change together for the header to describe them.
  WavSpec spec = Mono8({200, 10, 60, 10, 128, 10});
  spec.channels = 2;
  spec.blockAlign = 2;
  String name = Write("stereo8.wav", BuildWav(spec));
  WavStream stream(&app_);
  ASSERT_TRUE(stream.Open(name));
  EXPECT_TRUE(stream.Is8Bit());
  EXPECT_EQ(stream.GetChannels(), 2);
  stream.SetVolume(64 + 256);  // the low 8 bits: half
  stream.Play(false);
  std::vector<int16_t> out(3, 0);
  stream.Fill(out.data(), 3);
  // Eight-bit samples are unsigned around 128: 200 becomes 72, is widened by 256 and halved by the
  // volume, giving 72 * 128. A trace of the second channel's 10 would pull every value down.
  EXPECT_EQ(out, (std::vector<int16_t>{72 * 128, -68 * 128, 0}));
}

TEST_F(StreamTest, WavWithoutLoopStopsAtItsEndAndRewindStartsOver) {
  String name = Write("short.wav", BuildWav(Mono16({1000, 2000, 3000})));
  WavStream stream(&app_);
  ASSERT_TRUE(stream.Open(name));
  stream.SetVolume(128);
  stream.Play(false);
  std::vector<int16_t> out(5, 0);
  stream.Fill(out.data(), 5);
  // The two values past the last frame stay as they were, here 0, and meeting the end inside the
  // fill stops the stream.
  EXPECT_EQ(out, (std::vector<int16_t>{1000, 2000, 3000, 0, 0}));
  EXPECT_FALSE(stream.IsPlaying());
  stream.Rewind();
  stream.Play(true);
  // Seven values from three frames would need two returns to the start. The fill makes one, so the
  // seventh value stays 0 and the stream stops although it was started as a loop.
  std::vector<int16_t> looped(7, 0);
  stream.Fill(looped.data(), 7);
  EXPECT_EQ(looped, (std::vector<int16_t>{1000, 2000, 3000, 1000, 2000, 3000, 0}))
      << "one pass back to the start per fill";
  EXPECT_FALSE(stream.IsPlaying());
}

TEST_F(StreamTest, WavPlaysItsDataChunkOnlyWhateverChunksSurroundIt) {
  // Ordinary files: an odd LIST chunk (with its pad byte) before the data,
  // and an info chunk behind it that must not play as sound.
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, std::vector<uint8_t>>> between, after;
  };
  // Two such bytes read as a 16-bit sample give 21845, so any noise played as sound would stand
  // out from the expected values.
  const std::vector<uint8_t> noise(40, 0x55);
  // The LIST chunks of 27 and 1 bytes and the fact chunk of 5 are each followed by a pad byte. A
  // reader that moves on by the stated size alone lands one byte early and misses the data tag.
  const Case cases[] = {
      {"odd LIST before", {{"LIST", std::vector<uint8_t>(27, 'i')}}, {}},
      {"chunk behind", {}, {{"id3 ", noise}}},
      {"odd chunks both sides", {{"LIST", {'a'}}, {"fact", {1, 0, 0, 0, 9}}}, {{"LIST", noise}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WavSpec spec = Mono16({1000, 2000, 3000});
    spec.between = c.between;
    spec.after = c.after;
    String name = Write("chunks.wav", BuildWav(spec));
    WavStream stream(&app_);
    // A refused file is recorded and skipped instead of ending the test, so the remaining rows
    // still run.
    if (!stream.Open(name)) {
      ADD_FAILURE() << "refused";
      continue;
    }
    EXPECT_EQ(stream.GetLength(), 3);
    stream.SetVolume(128);
    stream.Play(false);
    std::vector<int16_t> out(6, 0);
    stream.Fill(out.data(), 6);
    EXPECT_EQ(out, (std::vector<int16_t>{1000, 2000, 3000, 0, 0, 0}));
    EXPECT_FALSE(stream.IsPlaying());

    stream.Rewind();
    stream.Play(true);
    // Five values need a single return to the start, so this loop keeps playing and stops at frame
    // 2 of its second pass. The next fill therefore yields 3000 and then wraps to 1000.
    std::vector<int16_t> looped(5, 0);
    stream.Fill(looped.data(), 5);
    EXPECT_EQ(looped, (std::vector<int16_t>{1000, 2000, 3000, 1000, 2000}));
    std::vector<int16_t> next(2, 0);
    stream.Fill(next.data(), 2);
    EXPECT_EQ(next, (std::vector<int16_t>{3000, 1000})) << "on from where the loop left";
    EXPECT_TRUE(stream.IsPlaying());
  }
}

TEST_F(StreamTest, WavStreamsFillingAtOnceKeepToTheirOwnFiles) {
  // Two sound managers mix on two devices, each in its own notification:
  // their streams fill at the same time.
  String low = Write("low.wav", BuildWav(Mono16(std::vector<int16_t>(3000, -1000))));
  // The two files differ in length, rate and sign, and each holds one constant value. A single
  // sample taken from the other stream, or a gap at the loop point, is counted as wrong.
  String high = Write("high.wav", BuildWav(Mono16(std::vector<int16_t>(5000, 1000), 11025)));
  // Runs once on each thread with a stream and a counter of its own. A failed open sets the
  // counter to -1, so the final comparison with 0 fails for that case too.
  auto run = [this](const String& name, int16_t expected, int* wrong) {
    WavStream stream(&app_);
    if (!stream.Open(name)) {
      *wrong = -1;
      return;
    }
    stream.SetVolume(128);
    stream.Play(true);
    for (int fill = 0; fill < 4000; ++fill) {
      // A fill of 496 values takes 496 frames of the low file and 248 of the high one, less than
      // either file's length. It thus never needs more than the one return to the start that a
      // fill makes.
      std::vector<int16_t> out(496, 0);
      stream.Fill(out.data(), 496);
      for (int16_t v : out) *wrong += v != expected;
    }
  };
  int lowWrong = 0;
  int highWrong = 0;
  std::thread other(run, high, int16_t{1000}, &highWrong);
  run(low, -1000, &lowWrong);
  // The other thread writes highWrong, so it may be read only after the join.
  other.join();
  EXPECT_EQ(lowWrong, 0);
  EXPECT_EQ(highWrong, 0);
}

TEST_F(StreamTest, BrokenWavFilesAreRefused) {
  WavSpec twelve = Mono16({1, 2});
  twelve.bits = 12;
  WavSpec three = Mono16({1, 2, 3});
  three.channels = 3;
  std::vector<uint8_t> noData = BuildWav(Mono16({1, 2}));
  // The RIFF header takes 12 bytes and the format chunk 8 + 16, so 36 bytes end exactly where the
  // data chunk would begin.
  noData.resize(36);
  std::vector<uint8_t> noFmt = BuildWav(Mono16({1, 2}));
  // Byte 12 is the first letter of the format chunk's tag; changing it leaves no chunk of that
  // name.
  noFmt[12] = 'X';
  const std::pair<const char*, std::vector<uint8_t>> cases[] = {
      {"twelve.wav", BuildWav(twelve)}, {"three.wav", BuildWav(three)},
      {"nodata.wav", noData},           {"nofmt.wav", noFmt},
      {"rate0.wav", BuildWav(Mono16({1, 2}, 0))}, {"tiny.wav", {1, 2, 3}},
  };
  for (const auto& c : cases) {
    WavStream stream(&app_);
    EXPECT_FALSE(stream.Open(Write(c.first, c.second))) << c.first;
    // Play after a failed Open must leave the stream stopped.
    stream.Play(false);
    EXPECT_FALSE(stream.IsPlaying()) << c.first;
  }
  WavStream missing(&app_);
  EXPECT_FALSE(missing.Open(String("\\no\\such\\file.wav")));
}

TEST_F(StreamTest, OggStreamRefusesWhatIsNotOggVorbis) {
  OggStream stream(&app_);
  EXPECT_FALSE(stream.Open(Write("not.ogg", BuildWav(Mono16(Ramp(2000, 3))))));
  // These bytes begin with the Ogg capture pattern and are filled up with zeros, so a check of the
  // first four letters alone would accept them.
  std::vector<uint8_t> capture = {'O', 'g', 'g', 'S', 0, 2, 0, 0};
  capture.resize(200, 0);
  EXPECT_FALSE(stream.Open(Write("cut.ogg", capture)));
  EXPECT_FALSE(stream.Open(String("\\no\\such\\file.ogg")));
  stream.Play(true);
  EXPECT_FALSE(stream.IsPlaying());
  // Filled with 3 instead of 0 to show that a stream that is not playing neither adds to the
  // buffer nor clears it.
  std::vector<int16_t> out(10, 3);
  stream.Fill(out.data(), 10);
  EXPECT_EQ(out, std::vector<int16_t>(10, 3));
}

#ifdef BRASTLE_OGG_FOLDER
namespace {

String OggFixture(const std::string& name) {
  return String(host::EnginePathFromHost(std::string(BRASTLE_OGG_FOLDER) + "/" + name).c_str());
}

// Negating happens in int, so a sample of -32768 gives 32768 without overflow. An empty list gives
// 0.
int PeakOf(const std::vector<int16_t>& values) {
  int peak = 0;
  for (int16_t v : values) peak = std::max(peak, v < 0 ? -v : static_cast<int>(v));
  return peak;
}

}  // namespace

TEST_F(StreamTest, OggStreamPlaysToItsEndStopsAndRewinds) {
  OggStream stream(&app_);
  ASSERT_TRUE(stream.Open(OggFixture("goodtank00.ogg")));
  EXPECT_EQ(stream.GetSourceRate(), 22050);
  EXPECT_EQ(stream.GetChannels(), 1);
  EXPECT_EQ(stream.GetStep(), 256u);
  stream.SetVolume(128);
  stream.Play(false);
  std::vector<int16_t> first(496, 0);
  stream.Fill(first.data(), 496);
  EXPECT_GT(PeakOf(first), 500);
  int fills = 1;
  // The limit of 100 turns a stream that never ends into a failed check instead of a hang.
  while (stream.IsPlaying() && fills < 100) {
    std::vector<int16_t> block(496, 0);
    stream.Fill(block.data(), 496);
    ++fills;
  }
  EXPECT_FALSE(stream.IsPlaying());
  // 5513 samples: twelve blocks of 496, give or take the decoder's pieces.
  EXPECT_GE(fills, 11);
  EXPECT_LE(fills, 14);
  stream.Play(false);
  std::vector<int16_t> again(496, 0);
  stream.Fill(again.data(), 496);
  EXPECT_EQ(again, first) << "rewound at its end: a new play starts from the beginning";
}

TEST_F(StreamTest, OggStreamLoopsAndTakesStereo) {
  OggStream stream(&app_);
  ASSERT_TRUE(stream.Open(OggFixture("goodtank00.ogg")));
  stream.SetVolume(128);
  stream.Play(true);
  // 40 fills of 496 ask for 19840 values, more than three times the file's 5513 samples, so the
  // stream must have looped several times to be still playing.
  for (int i = 0; i < 40; ++i) {
    std::vector<int16_t> block(496, 0);
    stream.Fill(block.data(), 496);
  }
  EXPECT_TRUE(stream.IsPlaying());

  OggStream stereo(&app_);
  ASSERT_TRUE(stereo.Open(OggFixture("fixtures/stereo.ogg")));
  EXPECT_EQ(stereo.GetChannels(), 2);
  stereo.SetVolume(128);
  stereo.Play(false);
  std::vector<int16_t> block(496, 0);
  stereo.Fill(block.data(), 496);
  EXPECT_GT(PeakOf(block), 500);
}
#endif

TEST_F(StreamTest, WavFillTakesTheCountScaledByTheStepFromTheFile) {
  struct Case {
    uint32_t rate;
    uint32_t step;
    int32_t count;
    int32_t nextFrame;  // where the second fill starts
  };
  // 44100 Hz: 10 values at step 2 take 20 frames, though the last position
  // read is frame 18. 8000 Hz: 10 x 92 / 256 = 3.6 -> 3 frames, and the
  // positions reach frame 3: it plays as silence.
  const Case cases[] = {{44100, 512, 10, 20}, {11025, 128, 10, 5}, {8000, 92, 10, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rate);
    String name = Write("ramp.wav", BuildWav(Mono16(Ramp(2000, 1), c.rate)));
    WavStream stream(&app_);
    ASSERT_TRUE(stream.Open(name));
    ASSERT_EQ(stream.GetStep(), c.step);
    stream.SetVolume(128);
    stream.Play(false);
    std::vector<int16_t> out(c.count, 0);
    stream.Fill(out.data(), c.count);
    for (int32_t i = 0; i < c.count; ++i) {
      // The same fixed-point position as in the stream: at 8000 Hz, value 9 is at 9 * 92 = 828,
      // and 828 / 256 is frame 3. That is not below nextFrame, so 0 is expected there.
      int32_t frame = static_cast<int32_t>((static_cast<uint32_t>(i) * c.step) >> 8);
      EXPECT_EQ(out[i], frame < c.nextFrame ? frame : 0) << i;
    }
    std::vector<int16_t> next(c.count, 0);
    stream.Fill(next.data(), c.count);
    // The ramp rises by one per frame, so the first value of the second fill is the number of the
    // frame it started at.
    EXPECT_EQ(next[0], c.nextFrame);
  }
}

#ifdef BRASTLE_OGG_FOLDER
#include <tremor/ivorbisfile.h>

#include <cstdio>

namespace {

// The whole file through Tremor: what the stream must play at step 256.
std::vector<int16_t> DecodeWhole(const std::string& path) {
  // Stays empty when the file cannot be opened or is not Vorbis; the caller's size check then
  // fails.
  std::vector<int16_t> samples;
  FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return samples;
  OggVorbis_File vorbis;
  if (ov_open(file, &vorbis, nullptr, 0) != 0) {
    // ov_open takes over the file only when it succeeds, so a failed open leaves closing it to
    // this function.
    std::fclose(file);
    return samples;
  }
  char piece[4096];
  int bitstream = 0;
  for (;;) {
    long got = ov_read(&vorbis, piece, sizeof piece, &bitstream);
    if (got == 0) break;
    // A negative result reports a gap or damaged data, not the end, so reading goes on with the
    // next piece.
    if (got < 0) continue;
    const int16_t* values = reinterpret_cast<const int16_t*>(piece);
    // ov_read counts bytes, and each sample takes two.
    samples.insert(samples.end(), values, values + got / 2);
  }
  ov_clear(&vorbis);  // closes the file
  return samples;
}

}  // namespace

TEST_F(StreamTest, OggStreamPlaysItsLastDecodedPieceBeforeItStops) {
  std::vector<int16_t> whole = DecodeWhole(std::string(BRASTLE_OGG_FOLDER) + "/goodtank00.ogg");
  ASSERT_GT(whole.size(), 1000u);
  OggStream stream(&app_);
  ASSERT_TRUE(stream.Open(OggFixture("goodtank00.ogg")));
  ASSERT_EQ(stream.GetStep(), 256u);
  stream.SetVolume(128);
  stream.Play(false);
  std::vector<int16_t> played;
  for (int fills = 0; stream.IsPlaying() && fills < 100; ++fills) {
    std::vector<int16_t> block(496, 0);
    stream.Fill(block.data(), 496);
    played.insert(played.end(), block.begin(), block.end());
  }
  EXPECT_FALSE(stream.IsPlaying());
  // The fill that meets the end still plays its block from what it decoded;
  // only what lies behind that block is left unplayed.
  ASSERT_GT(played.size() + 992, whole.size());
  // Only the common length is compared: the last block can run past the decoded samples, where its
  // values are silence.
  for (size_t i = 0; i < played.size() && i < whole.size(); ++i) {
    ASSERT_EQ(played[i], whole[i]) << i;
  }
}
#endif
