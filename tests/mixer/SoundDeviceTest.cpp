/*
 * Checks the mixer from end to end through a headless host: a test opens the device, starts
 * samples or streams, has the host play a number of frames, then compares the capture with exact
 * values. Playback drives the mixing, because a buffer is mixed again when the host hands it back,
 * so a sound started now is heard behind the buffers already queued. Opening queues six short
 * silent buffers, the lead-in that most comparisons skip first. SoundDeviceOpen leaves opening to
 * the test, while SoundDeviceMix starts from an open device with one music and eight sound
 * channels. Volumes count 64 as full, and source positions are 24.8 fixed point.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/sound/SoundDevice.h"
#include "engine/sound/SoundSample.h"
#include "host/headless/HeadlessHost.h"
#include "tests/mixer/DeviceFixture.h"

using wavimages::Mono16;
using wavimages::Mono8;

// ---------------------------------------------------------------- opening

TEST(SoundDeviceSizes, BufferSizeIs135MsOverSixBuffersRoundedUpTo8) {
  // The fraction is dropped before the size goes up to a multiple of 8. 2 x 22050 x 135 / 6000 =
  // 992.25 becomes 992, already a multiple; rounding the fraction up first would give 1000. 3969
  // is no multiple, so it becomes 3976.
  struct Case {
    uint32_t bytesPerFrame, rate, expected;
  };
  const Case cases[] = {
      {2, 22050, 992},   // the engine's format: 496 samples, about 22.5 ms
      {1, 22050, 496},   // 496.0
      {2, 11025, 496},   // 496.125 -> 496
      {1, 11025, 248},   // 248.0
      {4, 22050, 1984},  // 1984.5 -> 1984
      {4, 44100, 3976},  // 3969 rounds up
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SoundDevice::ComputeBufferSize(c.bytesPerFrame, c.rate), c.expected)
        << c.bytesPerFrame << " bytes at " << c.rate;
  }
}

// The host has to be installed before Open and stay installed until Close has run, so TearDown
// closes the device first and uninstalls second. Close is called even when a test closed the
// device itself or never got it open.
class SoundDeviceOpen : public ::testing::Test {
 protected:
  void SetUp() override { host::Install(&host_); }
  void TearDown() override {
    device_.Close();
    host::Install(nullptr);
  }
  // Declared before device_ so that it is destroyed after it.
  host::HeadlessHost host_;
  SoundDevice device_;
};

// The arguments are rate, bits, stereo, music channels and sound channels. Music channels are held
// to 1..3 and sound channels to 8..64, so 0 and 2 become 1 and 8, and 100 and 100 become 3 and 64.
// 8000 Hz falls back to 22050, while 44100 is kept, which the 3976-byte buffer shows.
TEST_F(SoundDeviceOpen, OddRateBecomes22050AndChannelCountsClamp) {
  ASSERT_TRUE(device_.Open(8000, 16, false, 0, 2));
  EXPECT_EQ(device_.GetRate(), 22050);
  EXPECT_EQ(device_.MusicChannelCount(), 1);
  EXPECT_EQ(device_.SoundChannelCount(), 8);
  EXPECT_EQ(device_.GetBufferSize(), 992u);
  EXPECT_EQ(host_.LastWaveOutFormat().rate, 22050);
  EXPECT_EQ(host_.LastWaveOutFormat().bitsPerSample, 16);
  EXPECT_EQ(host_.LastWaveOutFormat().channels, 1);
  // The refusal leaves the first output open, so a Close is needed before the format can change.
  EXPECT_FALSE(device_.Open(22050, 16, false, 1, 8)) << "a second open is refused";
  device_.Close();
  ASSERT_TRUE(device_.Open(44100, 16, true, 100, 100));
  EXPECT_EQ(device_.MusicChannelCount(), 3);
  EXPECT_EQ(device_.SoundChannelCount(), 64);
  EXPECT_EQ(device_.GetBufferSize(), 3976u);
  EXPECT_EQ(host_.LastWaveOutFormat().channels, 2);
}

TEST_F(SoundDeviceOpen, SixShortBuffersPrimeTheRing) {
  ASSERT_TRUE(device_.Open(22050, 16, false, 1, 8));
  EXPECT_EQ(host_.QueuedAudioBuffers(), 6u);
  EXPECT_FALSE(host_.AudioPaused());
  // A short buffer is 8 bytes, 4 frames of 16-bit mono, so 24 frames use up all six. Their refills
  // hold 992 bytes or 496 frames, and 6 x 496 frames then play exactly one full round of the ring.
  host_.PlayAudioFrames(24);
  // Each short buffer came back, was mixed full size and went out again.
  EXPECT_EQ(host_.QueuedAudioBuffers(), 6u);
  host_.PlayAudioFrames(6 * 496);
  EXPECT_EQ(host_.AudioCapture().size(), 24u + 6 * 496);
}

// A failed Open leaves no channels behind, so lookups give null and playing gives -1. Close on a
// device that isn't open still reports success, so callers can close without asking first.
TEST_F(SoundDeviceOpen, NoWaveOutDeviceLeavesItClosedAndSilent) {
  host_.SetWaveOutDeviceCount(0);
  EXPECT_FALSE(device_.Open(22050, 16, false, 1, 8));
  EXPECT_FALSE(device_.IsOpen());
  EXPECT_EQ(device_.Channel(0), nullptr);
  SoundSample sample;
  EXPECT_EQ(device_.PlaySample(&sample), -1);
  EXPECT_TRUE(device_.Close());
}

// ---------------------------------------------------------------- golden values

using SoundDeviceMix = DeviceFixture;

// 700 samples run past the first 496-frame buffer and end 204 frames into the second. This covers
// both carrying the position over a buffer edge and leaving silence in the rest of a buffer once a
// one-shot ends.
TEST_F(SoundDeviceMix, ConstantSampleAtVolume64IsUnchangedAndOneShotStops) {
  SoundSample& sample = Constant(12345, 700);
  int32_t index = device_.PlaySample(&sample);
  ASSERT_EQ(index, 1) << "sound channel 0 after the one music channel";
  std::vector<int16_t> out = PlayAfterLeadIn(1000);
  for (size_t i = 0; i < 700; ++i) ASSERT_EQ(out[i], 12345) << i;
  for (size_t i = 700; i < 1000; ++i) ASSERT_EQ(out[i], 0) << i;
  EXPECT_FALSE(device_.Channel(index)->IsPlaying());
  EXPECT_EQ(device_.PlayingCount(), 0);
}

// 8-bit data is unsigned around 128, so a value becomes (v - 128) x 256: 255 gives 32512 and 0
// gives -32768. The fifth output lies behind the end of the sample and is silent.
TEST_F(SoundDeviceMix, EightBitSampleIsCentredAndWidened) {
  SoundSample& sample = Sample(Mono8({128, 255, 0, 192}));
  ASSERT_TRUE(sample.Is8Bit());
  device_.PlaySample(&sample);
  std::vector<int16_t> out = PlayAfterLeadIn(5);
  EXPECT_EQ(out, (std::vector<int16_t>{0, 127 * 256, -128 * 256, 64 * 256, 0}));
}

TEST_F(SoundDeviceMix, SamplesAtAnOddAddressAreReadByteByByte) {
  // An image that starts at an odd address (as an unpadded chunk before the
  // data leaves it) holds its 16-bit values at odd addresses. Both mixer
  // paths: one source sample per output value (pitch 128), and resampled.
  const std::vector<int16_t> wave = {1000, -2000, 3000, -4000, 0x1234, -0x1234, 7, -8};
  const std::vector<uint8_t> image = wavimages::BuildWav(Mono16(wave));
  // One spare byte in front moves the whole image to an odd address. The 44-byte header is even,
  // so the sample data stays odd as well. The sample points into this vector, which must therefore
  // outlive its playback.
  std::vector<uint8_t> shifted(image.size() + 1);
  std::copy(image.begin(), image.end(), shifted.begin() + 1);
  SoundSample sample;
  ASSERT_TRUE(sample.LoadMemory(shifted.data() + 1, static_cast<int32_t>(image.size())));
  ASSERT_EQ(reinterpret_cast<uintptr_t>(sample.GetData()) % 2, 1u);
  sample.SetLoop(true);
  // The loop end in 24.8 fixed point: 8 samples are 2048. At step 509 the fifth step reaches 2545,
  // which wraps to 497 and reads sample 1.
  const uint32_t end = static_cast<uint32_t>(wave.size()) << 8;
  for (int32_t pitch : {128, 255}) {
    SCOPED_TRACE(pitch);
    device_.Close();
    ASSERT_TRUE(device_.Open(22050, 16, false, 1, 8));
    sample.SetPitch(pitch);
    int32_t index = device_.PlaySample(&sample);
    std::vector<int16_t> out = PlayAfterLeadIn(600);
    uint32_t step = device_.Channel(index)->GetStep();
    // Pitch 255 gives 43927 Hz, and 43927 x 256 / 22050 = 509.99 is cut to 509.
    EXPECT_EQ(step, pitch == 128 ? 256u : 509u);
    uint32_t position = 0;
    for (size_t i = 0; i < out.size(); ++i) {
      ASSERT_EQ(out[i], wave[position >> 8]) << i;
      position = (position + step) % end;
    }
  }
  // The looped sample is still playing and both it and its image are locals, so the device has to
  // let go of them before they are destroyed.
  device_.Close();
}

// The sum must be clamped after adding. 30000 + 30000 = 60000 would wrap to -5536 in 16 bits, a
// loud click, but comes out as 32767. The last pair cancels to 0, which shows that both channels
// start on the same frame.
TEST_F(SoundDeviceMix, TwoFullScaleChannelsSaturate) {
  SoundSample& high = Sample(Mono16({32767, 30000, -30000, -32768, 20000}));
  SoundSample& same = Sample(Mono16({32767, 30000, -30000, -32768, -20000}));
  device_.PlaySample(&high);
  device_.PlaySample(&same);
  std::vector<int16_t> out = PlayAfterLeadIn(5);
  EXPECT_EQ(out, (std::vector<int16_t>{32767, 32767, -32768, -32768, 0}));
}

// The effective volume is channel x master >> 6, so 32 x 32 >> 6 = 16. Sample, channel and master
// volume are each held to at most 64. A master change reaches a channel that is already playing,
// and 10000 x 16 >> 6 = 2500.
TEST_F(SoundDeviceMix, VolumeAndMasterScaleTheSum) {
  SoundSample& sample = Constant(10000, 3000);
  sample.SetVolume(100);
  EXPECT_EQ(sample.GetVolume(), 64);
  int32_t index = device_.PlaySample(&sample);
  device_.Channel(index)->SetVolume(32);
  EXPECT_EQ(device_.Channel(index)->GetEffectiveVolume(), 32);
  device_.SetSampleVolume(32);
  EXPECT_EQ(device_.Channel(index)->GetEffectiveVolume(), 16);
  device_.SetSampleVolume(1000);
  EXPECT_EQ(device_.GetSampleVolume(), 64);
  device_.Channel(index)->SetVolume(100);
  EXPECT_EQ(device_.Channel(index)->GetVolume(), 64);
  device_.SetSampleVolume(16);  // 64 x 16 >> 6 = 16: a quarter
  std::vector<int16_t> out = PlayAfterLeadIn(10);
  for (int16_t v : out) EXPECT_EQ(v, 2500);
}

// The wrap subtracts the length instead of going back to 0. Output 7 stands at 1408 - 1280 = 128,
// half a sample in, so output 8 stands at 512 and reads 3000. With the half dropped it would stand
// at 384 and read 2000. There is no interpolation: a position reads the sample at its whole part.
TEST_F(SoundDeviceMix, LoopWrapKeepsTheFraction) {
  // 33075 Hz over 22050 Hz: a step of 1.5 samples (384 in 24.8).
  SoundSample& sample = Sample(Mono16({1000, 2000, 3000, 4000, 5000}, 33075));
  sample.SetLoop(true);
  int32_t index = device_.PlaySample(&sample);
  std::vector<int16_t> out = PlayAfterLeadIn(11);
  EXPECT_EQ(device_.Channel(index)->GetStep(), 384u);
  // Positions 0, 1.5, 3, 4.5, 6 -> 1, 2.5, 4, 5.5 -> 0.5, 2, 3.5, 5 -> 0.
  EXPECT_EQ(out, (std::vector<int16_t>{1000, 2000, 4000, 5000, 2000, 3000, 5000, 1000, 3000,
                                        4000, 1000}));
  EXPECT_TRUE(device_.Channel(index)->IsPlaying());
}

// Below 128 the rates fit base x 128 / (256 - pitch), so 64 gives 22050 x 128 / 192 = 14700. Above
// it they fit base x pitch / 128, so 255 gives 43927. The step is rate x 256 / 22050 with the
// fraction cut: 170.67 becomes 170.
TEST_F(SoundDeviceMix, PitchSetsThePlaybackRate) {
  struct Case {
    int32_t pitch;
    int32_t rate;
    uint32_t step;
  };
  // 0 halves, 128 keeps, 255 almost doubles the base rate.
  const Case cases[] = {{0, 11025, 128}, {64, 14700, 170}, {128, 22050, 256}, {255, 43927, 509}};
  // Each value equals its own index, so an output value tells which source position was read. 600
  // outputs at step 509 end at index 1190, well inside the ramp.
  std::vector<int16_t> ramp(2000);
  for (size_t i = 0; i < ramp.size(); ++i) ramp[i] = static_cast<int16_t>(i);
  for (const Case& c : cases) {
    SoundSample& sample = Sample(Mono16(ramp));
    sample.SetPitch(c.pitch);
    device_.StopAllSamples();
    int32_t index = device_.PlaySample(&sample);
    EXPECT_EQ(device_.Channel(index)->GetPlaybackRate(), c.rate) << c.pitch;
    EXPECT_EQ(device_.Channel(index)->GetPitch(), c.pitch);
  }
  // The mixed output walks the ramp at the step.
  for (const Case& c : cases) {
    // Reopening gives a fresh lead-in, which PlayAfterLeadIn counts on, and drops whatever the
    // last case left playing.
    device_.Close();
    ASSERT_TRUE(device_.Open(22050, 16, false, 1, 8));
    SoundSample& sample = Sample(Mono16(ramp));
    sample.SetPitch(c.pitch);
    int32_t index = device_.PlaySample(&sample);
    std::vector<int16_t> out = PlayAfterLeadIn(600);
    EXPECT_EQ(device_.Channel(index)->GetStep(), c.step) << c.pitch;
    for (uint32_t i = 0; i < 600; ++i) {
      uint32_t expected = (i * c.step) >> 8;
      if (expected >= ramp.size()) break;
      ASSERT_EQ(out[i], static_cast<int16_t>(expected)) << "pitch " << c.pitch << " at " << i;
    }
  }
}

// ---------------------------------------------------------------- channels

TEST_F(SoundDeviceMix, NinthEffectTakesTheShortestChannelLowestIndexFirst) {
  // Nothing is mixed between the calls, so the channels are ranked by their full lengths. Sound
  // channels 3 and 4 tie at 300 and the lower one loses its sound, which is device channel 4 after
  // the music channel.
  const size_t lengths[] = {900, 800, 700, 300, 300, 900, 900, 900};
  for (size_t i = 0; i < 8; ++i) {
    EXPECT_EQ(device_.PlaySample(&Constant(100, lengths[i])), static_cast<int32_t>(1 + i));
  }
  EXPECT_EQ(device_.PlayingCount(), 8);
  SoundSample& ninth = Constant(7, 5000);
  EXPECT_EQ(device_.PlaySample(&ninth), 1 + 3);
  EXPECT_EQ(device_.Channel(4)->GetData(), ninth.GetData());
  EXPECT_EQ(device_.Channel(4)->GetPosition(), 0u);
  // The next one takes the other 300-sample channel.
  EXPECT_EQ(device_.PlaySample(&Constant(8, 5000)), 1 + 4);
}

TEST_F(SoundDeviceMix, FreeChannelIsTakenFirstAndChannelIndicesCountMusicFirst) {
  EXPECT_EQ(device_.PlaySample(&Constant(1, 100)), 1);
  EXPECT_EQ(device_.PlaySample(&Constant(1, 100)), 2);
  // StopChannel counts sound channels alone, so 0 here is the channel that PlaySample returned as
  // 1.
  device_.StopChannel(0);
  EXPECT_EQ(device_.PlaySample(&Constant(1, 100)), 1);
  EXPECT_NE(device_.Channel(0), nullptr);  // the music channel
  EXPECT_NE(device_.Channel(8), nullptr);  // the last sound channel
  EXPECT_EQ(device_.Channel(9), nullptr);
  EXPECT_EQ(device_.Channel(-1), nullptr);
  SoundSample empty;
  EXPECT_EQ(device_.PlaySample(&empty), -1);
  EXPECT_EQ(device_.PlaySample(nullptr), -1);
}

// A paused channel adds nothing to the mix and doesn't advance, so the ramp starts at 0 after the
// resume however long the pause was. IsPlaying is false while paused, so it can't tell a paused
// channel from a stopped one; IsPaused does that.
TEST_F(SoundDeviceMix, PausedChannelsHoldTheirPlace) {
  std::vector<int16_t> ramp(3000);
  for (size_t i = 0; i < ramp.size(); ++i) ramp[i] = static_cast<int16_t>(i);
  SoundSample& sample = Sample(Mono16(ramp));
  int32_t index = device_.PlaySample(&sample);
  device_.PauseSamples();
  EXPECT_FALSE(device_.Channel(index)->IsPlaying());
  std::vector<int16_t> paused = PlayAfterLeadIn(6 * 496);
  for (int16_t v : paused) ASSERT_EQ(v, 0);
  device_.ResumeSamples();
  // The six buffers ahead were mixed while paused; the ones behind resume
  // where the channel stood.
  std::vector<int16_t> resumed = Play(8 * 496);
  for (size_t i = 0; i < 6 * 496; ++i) ASSERT_EQ(resumed[i], 0);
  for (size_t i = 0; i < 2 * 496; ++i) ASSERT_EQ(resumed[6 * 496 + i], static_cast<int16_t>(i));
  // A stopped channel ignores pause and resume.
  device_.StopAllSamples();
  device_.Channel(index)->Resume();
  EXPECT_FALSE(device_.Channel(index)->IsPlaying());
  device_.Channel(index)->Pause();
  EXPECT_FALSE(device_.Channel(index)->IsPaused());
}

// ---------------------------------------------------------------- output pause and close

TEST_F(SoundDeviceMix, PauseOutputHoldsTheQueueAndResumeGoesOn) {
  device_.PlaySample(&Constant(500, 20000));
  device_.PauseOutput();
  EXPECT_TRUE(host_.AudioPaused());
  EXPECT_TRUE(device_.IsOutputPaused());
  EXPECT_EQ(host_.PlayAudioFrames(1000), 0u);
  device_.ResumeOutput();
  EXPECT_FALSE(host_.AudioPaused());
  std::vector<int16_t> out = PlayAfterLeadIn(1000);
  for (int16_t v : out) ASSERT_EQ(v, 500);
}

// A suspended output returns no buffers by itself, so Close must not wait for playback to finish.
// It has to take back the queued buffers and release the output, even with a sample of 20000
// frames still sounding.
TEST_F(SoundDeviceMix, CloseOnASuspendedDeviceReturnsAndReleasesTheOutput) {
  device_.PlaySample(&Constant(500, 20000));
  host_.PlayAudioFrames(1000);
  device_.PauseOutput();
  EXPECT_TRUE(device_.Close());
  EXPECT_FALSE(device_.IsOpen());
  EXPECT_EQ(host_.OpenWaveOuts(), 0);
  EXPECT_EQ(host_.QueuedAudioBuffers(), 0u);
  EXPECT_EQ(device_.Channel(1), nullptr);
  // And opens again.
  ASSERT_TRUE(device_.Open(22050, 16, false, 1, 8));
  EXPECT_EQ(host_.OpenWaveOuts(), 1);
}

// ---------------------------------------------------------------- streams and music order

namespace {

// Adds a constant and counts its calls.
class ConstantStream : public AudioStream {
 public:
  explicit ConstantStream(int16_t value) : value_(value) {}
  void Fill(int16_t* buffer, int32_t count) override {
    ++fills;
    lastCount = count;
    for (int32_t i = 0; i < count; ++i) buffer[i] = static_cast<int16_t>(buffer[i] + value_);
  }
  bool Open(const String&) override { return true; }
  void Close() override {}
  void Play(bool loop) override {
    looping = loop;
    playing_.store(true);
  }
  void Rewind() override {
    ++rewinds;
    playing_.store(false);
  }
  void SetVolume(int32_t volume) override { this->volume = volume; }
  String GetName() override { return String("constant"); }

  int fills = 0;
  // Counted in 16-bit values, not bytes: a full 992-byte mono buffer gives 496.
  int32_t lastCount = 0;
  int rewinds = 0;
  // -1 shows that no volume has been set yet.
  int32_t volume = -1;
  bool looping = false;

 private:
  int16_t value_;
};

}  // namespace

TEST_F(SoundDeviceMix, StreamsAddBeforeChannelsAndAreListedOnce) {
  ConstantStream stream(1000);
  EXPECT_EQ(device_.AddStream(&stream, 77, true), 1);
  EXPECT_EQ(stream.volume, 77);
  EXPECT_TRUE(stream.looping);
  // Adding a listed stream rewinds it and applies the new volume and loop flag, but makes no
  // second entry. Two entries would give 14 fills instead of 7 and a sum of 12000 instead of
  // 11000.
  EXPECT_EQ(device_.AddStream(&stream, 50, false), 1);
  EXPECT_EQ(stream.rewinds, 1) << "a listed stream restarts";
  EXPECT_EQ(stream.volume, 50);
  device_.PlaySample(&Constant(10000, 20000));
  std::vector<int16_t> out = PlayAfterLeadIn(496);
  for (int16_t v : out) ASSERT_EQ(v, 11000);
  // Six buffers mixed at the lead-in, one more as the first full one came back.
  EXPECT_EQ(stream.fills, 7) << "listed once: one fill per buffer";
  EXPECT_EQ(stream.lastCount, 496);
  // Removing also rewinds the stream. The playback that follows brings six more buffers back for
  // mixing, and the fill count must stand still through them.
  device_.RemoveStream(&stream);
  EXPECT_EQ(stream.rewinds, 2);
  int before = stream.fills;
  Play(6 * 496);
  EXPECT_EQ(stream.fills, before);
  EXPECT_EQ(device_.AddStream(nullptr, 1, false), -1);
}

TEST_F(SoundDeviceMix, StreamThatStoppedIsNotFilled) {
  ConstantStream stream(1000);
  device_.AddStream(&stream, 64, false);
  // Stopped directly, without telling the device. The stream stays listed, so the mixer has to
  // check its playing flag for every buffer.
  stream.Rewind();
  std::vector<int16_t> out = PlayAfterLeadIn(496);
  for (int16_t v : out) ASSERT_EQ(v, 0);
  EXPECT_EQ(stream.fills, 0);
}

// ---------------------------------------------------------------- other output formats

TEST_F(SoundDeviceOpen, StereoOutputPansWithTwiceTheVolumeSplit) {
  ASSERT_TRUE(device_.Open(22050, 16, true, 1, 8));
  EXPECT_EQ(device_.GetBytesPerFrame(), 4u);
  std::vector<uint8_t> image = wavimages::BuildWav(Mono16(std::vector<int16_t>(3000, 6400)));
  SoundSample centre;
  ASSERT_TRUE(centre.LoadMemory(image.data(), static_cast<int32_t>(image.size())));
  SoundSample right;
  ASSERT_TRUE(right.LoadMemory(image.data(), static_cast<int32_t>(image.size())));
  right.SetPan(255);
  device_.PlaySample(&centre);
  host_.PlayAudioFrames(24 + 4);
  std::vector<int16_t> out = host_.AudioCapture();
  ASSERT_EQ(out.size(), 2u * 28);
  EXPECT_EQ(out[48], 6400);
  EXPECT_EQ(out[49], 6400);
  // Closing and clearing the capture lets the second sample be read at the same two places without
  // the first one mixed in.
  device_.Close();
  host_.ClearAudioCapture();
  ASSERT_TRUE(device_.Open(22050, 16, true, 1, 8));
  device_.PlaySample(&right);
  host_.PlayAudioFrames(24 + 4);
  out = host_.AudioCapture();
  // r = 255 x 128 >> 8 = 127 of 128: left 6400 x 1 >> 6, right 6400 x 127 >> 6.
  EXPECT_EQ(out[48], 100);
  EXPECT_EQ(out[49], 12700);
}

// Output bytes are unsigned: 12800 >> 8 = 50 is sent as 178 and silence as 128. The capture turns
// them back into centred 16-bit values, hence 50 x 256 and 0. With one byte per frame the six
// short buffers last 48 frames.
TEST_F(SoundDeviceOpen, EightBitOutputCarriesTheChannelsOffsetBy128) {
  ASSERT_TRUE(device_.Open(22050, 8, false, 1, 8));
  EXPECT_EQ(device_.GetBufferSize(), 496u);
  EXPECT_EQ(host_.LastWaveOutFormat().bitsPerSample, 8);
  std::vector<uint8_t> image = wavimages::BuildWav(Mono16(std::vector<int16_t>(1000, 12800)));
  SoundSample sample;
  ASSERT_TRUE(sample.LoadMemory(image.data(), static_cast<int32_t>(image.size())));
  device_.PlaySample(&sample);
  // Eight short bytes per buffer lead in.
  host_.PlayAudioFrames(48 + 10);
  std::vector<int16_t> out = host_.AudioCapture();
  ASSERT_EQ(out.size(), 58u);
  for (size_t i = 0; i < 48; ++i) EXPECT_EQ(out[i], 0) << i;
  for (size_t i = 48; i < 58; ++i) EXPECT_EQ(out[i], 50 * 256) << i;
}

// The limit is compared with how many channels play the same sample at the moment of PlaySample.
// Below the limit the search takes the last free channel; at or over it, free channels are ignored
// and the shortest playing one is replaced. A limit of 0 is reached with no instance playing, and
// so is -2.
TEST_F(SoundDeviceMix, InstanceLimitPassesOverFreeChannels) {
  struct Case {
    int32_t limit;
    bool sameAsChannel0;  // the new effect is the one channel 0 plays
    int32_t expected;     // channel index, music channel first
  };
  const Case cases[] = {
      {-1, false, 1 + 5},  // no limit: the first free channel
      {1, false, 1 + 6},   // under its limit: the last free channel
      {2, true, 1 + 6},
      {1, true, 1 + 1},    // at its limit: the shortest channel, whatever it plays
      {0, false, 1 + 1},
      {-2, false, 1 + 1},  // only -1 means no limit
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "limit " << c.limit << " same " << c.sameAsChannel0);
    device_.Close();
    ASSERT_TRUE(device_.Open(22050, 16, false, 1, 8));
    const size_t lengths[] = {900, 300, 800, 800, 800, 700, 700, 800};
    // This pointer is kept while more samples are made, so the fixture must not move its samples
    // when it adds one.
    SoundSample* first = nullptr;
    for (size_t length : lengths) {
      SoundSample& sample = Constant(100, length);
      if (!first) first = &sample;
      device_.PlaySample(&sample);
    }
    // Stopped channels keep their old ends: free, but not the shortest.
    device_.StopChannel(5);
    device_.StopChannel(6);
    SoundSample& next = c.sameAsChannel0 ? *first : Constant(7, 5000);
    next.SetInstanceLimit(c.limit);
    EXPECT_EQ(device_.PlaySample(&next), c.expected);
  }
}
