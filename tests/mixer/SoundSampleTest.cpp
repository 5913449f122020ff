/*
 * Checks how a WAV image in memory becomes a playable sample, and which images are refused. Tests
 * describe an image as a WavSpec, turn it into bytes with BuildWav, load it and compare length,
 * format and values. PCM data is used in place, so the image has to outlive the sample, while
 * ADPCM is decoded into memory the sample owns. A failed load leaves the sample empty, whatever it
 * held before.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/sound/SoundSample.h"
#include "tests/mixer/WavImages.h"

using namespace wavimages;

namespace {

bool Load(SoundSample& sample, const std::vector<uint8_t>& image) {
  return sample.LoadMemory(image.data(), static_cast<int32_t>(image.size()));
}

// For 16-bit samples alone: GetLength counts samples, so 8-bit data read this way would run past
// its end.
std::vector<int16_t> Samples(const SoundSample& sample) {
  const int16_t* data = static_cast<const int16_t*>(sample.GetData());
  return std::vector<int16_t>(data, data + sample.GetLength());
}

}  // namespace

TEST(SoundSampleLoad, Pcm16StaysInTheImage) {
  std::vector<uint8_t> image = BuildWav(Mono16({1, -2, 3, 32767, -32768}, 11025));
  SoundSample sample;
  ASSERT_TRUE(Load(sample, image));
  EXPECT_EQ(sample.GetLength(), 5);
  EXPECT_EQ(sample.GetRate(), 11025);
  EXPECT_FALSE(sample.Is8Bit());
  EXPECT_FALSE(sample.OwnsData());
  // 12 bytes of RIFF header, 24 of fmt chunk and 8 of data header make 44. The equal pointer shows
  // that nothing was copied.
  EXPECT_EQ(sample.GetData(), image.data() + 44);
  EXPECT_EQ(Samples(sample), (std::vector<int16_t>{1, -2, 3, 32767, -32768}));
  // Defaults of a new sample.
  EXPECT_EQ(sample.GetVolume(), 64);
  EXPECT_EQ(sample.GetPan(), 128);
  EXPECT_EQ(sample.GetPitch(), 128);
  EXPECT_EQ(sample.GetInstanceLimit(), -1);
  EXPECT_FALSE(sample.GetLoop());
}

TEST(SoundSampleLoad, Pcm8HasTheFlagAndOneSamplePerByte) {
  std::vector<uint8_t> image = BuildWav(Mono8({0, 128, 255}));
  SoundSample sample;
  ASSERT_TRUE(Load(sample, image));
  EXPECT_TRUE(sample.Is8Bit());
  EXPECT_EQ(sample.GetLength(), 3);
}

// Chunks are skipped by their size field, 8 header bytes plus the content: 18 bytes for this LIST
// and 12 for the fact chunk. Both sizes are even, so no pad byte comes into play.
TEST(SoundSampleLoad, ChunksBeforeTheDataAreSteppedOver) {
  WavSpec spec = Mono16({5, 6});
  spec.between.push_back({"LIST", std::vector<uint8_t>(10, 'x')});
  spec.between.push_back({"fact", {1, 0, 0, 0}});
  std::vector<uint8_t> image = BuildWav(spec);
  SoundSample sample;
  ASSERT_TRUE(Load(sample, image));
  EXPECT_EQ(Samples(sample), (std::vector<int16_t>{5, 6}));
}

// An odd chunk is followed by a byte that its size doesn't count. A 5-byte LIST takes 8 + 5 + 1 =
// 14 bytes; stepping 13 would start the next tag one byte early and the data chunk would not be
// found. The fmt chunk follows the same rule.
TEST(SoundSampleLoad, OddChunksAreSteppedOverWithTheirPadByte) {
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, std::vector<uint8_t>>> between;
    size_t formatExtra;
  };
  const Case cases[] = {
      {"odd LIST", {{"LIST", std::vector<uint8_t>(5, 'x')}}, 0},
      {"odd LIST then odd fact", {{"LIST", {'a'}}, {"fact", {1, 0, 0}}}, 0},
      {"odd format chunk", {}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WavSpec spec = Mono16({5, -6, 7});
    spec.between = c.between;
    spec.formatExtra.assign(c.formatExtra, 0);
    std::vector<uint8_t> image = BuildWav(spec);
    SoundSample sample;
    ASSERT_TRUE(Load(sample, image));
    EXPECT_EQ(Samples(sample), (std::vector<int16_t>{5, -6, 7}));
  }
}

// A block of 9 bytes is a 7-byte header and 2 bytes of nibbles. The header carries two samples,
// the older one first in the output, and the four nibbles give the rest: 6 in all. Nibbles are
// signed, so F is -1 and 0x1F gives 116, then 100. Low nibble first would give 84, then 100.
TEST(SoundSampleLoad, AdpcmBlocksDecodeHighNibbleFirst) {
  // Predictor 0 (256, 0): each value is the last plus nibble x delta; the
  // delta adapts (230 x 16 >> 8 = 14) and stays at its minimum of 16.
  WavSpec spec = Adpcm(/*blockAlign=*/9, /*samplesPerBlock=*/6);
  AdpcmBlock(spec, 0, 16, 100, 50, {0x1F, 0x20});
  // Predictor 1 (512, -256): 2 x s1 - s2; nibble 4 grows the delta to 307 x 20 >> 8 = 23.
  AdpcmBlock(spec, 1, 20, 30, 10, {0x40, 0x00});
  std::vector<uint8_t> image = BuildWav(spec);
  SoundSample sample;
  ASSERT_TRUE(Load(sample, image));
  EXPECT_TRUE(sample.OwnsData());
  EXPECT_FALSE(sample.Is8Bit());
  EXPECT_EQ(sample.GetRate(), 22050);
  // 2 x 30 - 10 + 4 x 20 = 130; then 2 x 130 - 30 = 230 (+0); 2 x 230 - 130 = 330; 430.
  EXPECT_EQ(Samples(sample),
            (std::vector<int16_t>{50, 100, 116, 100, 132, 132, 10, 30, 130, 230, 330, 430}));
}

// The last block may be cut: 7 header bytes and one nibble byte give 2 + 2 = 4 samples. Six bytes
// can't hold a header, so they add nothing and the load still succeeds.
TEST(SoundSampleLoad, ShortLastAdpcmBlockDecodesAsFarAsItGoes) {
  WavSpec spec = Adpcm(9, 6);
  AdpcmBlock(spec, 0, 16, 100, 50, {0x11, 0x11});
  AdpcmBlock(spec, 2, 16, 7, 8, {0x00});  // one nibble byte of two
  std::vector<uint8_t> image = BuildWav(spec);
  SoundSample sample;
  ASSERT_TRUE(Load(sample, image));
  EXPECT_EQ(sample.GetLength(), 6 + 4);

  // Bytes too few for a block header are left over.
  WavSpec tail = Adpcm(9, 6);
  AdpcmBlock(tail, 0, 16, 100, 50, {0x11, 0x11});
  tail.data.insert(tail.data.end(), {1, 2, 3, 4, 5, 6});
  // The image can be replaced while the sample is loaded because decoded data lives in the
  // sample's own memory. The next load replaces that data.
  image = BuildWav(tail);
  ASSERT_TRUE(Load(sample, image));
  EXPECT_EQ(sample.GetLength(), 6);
}

// Cases change as little as they can in an otherwise valid image, so that a refusal comes from the
// named field and not from a side effect.
TEST(SoundSampleLoad, BadImagesAreRefusedAndLeaveTheSampleEmpty) {
  struct Case {
    const char* name;
    std::function<std::vector<uint8_t>()> image;
  };
  auto withByte = [](std::vector<uint8_t> image, size_t at, uint8_t value) {
    image[at] = value;
    return image;
  };
  // Seven coefficient pairs are required, so predictors run from 0 to 6 and 7 is the first one out
  // of range. Align 9 has room for 2 + 4 = 6 samples, which makes 7 too many, and fewer than 2
  // contradicts the header. The guard stops align - 7 from going negative and turning into a huge
  // vector size.
  auto adpcm = [](uint16_t align, uint16_t perBlock, int pairs, uint8_t predictor) {
    WavSpec spec = Adpcm(align, perBlock, pairs);
    AdpcmBlock(spec, predictor, 16, 0, 0, std::vector<uint8_t>(align > 7 ? align - 7 : 0, 0));
    return BuildWav(spec);
  };
  // 52 bytes: the fmt tag is at 12, its size at 16 and the data chunk at 36. Setting byte 17 to
  // 0x10 turns the size 16 into 4112, and the first 36 bytes end right behind the fmt chunk.
  const std::vector<uint8_t> good = BuildWav(Mono16({1, 2, 3, 4}));
  const Case cases[] = {
      {"empty", [] { return std::vector<uint8_t>(); }},
      {"header only", [&] { return std::vector<uint8_t>(good.begin(), good.begin() + 20); }},
      {"no fmt tag", [&] { return withByte(good, 12, 'F'); }},
      {"fmt chunk past the end", [&] { return withByte(good, 17, 0x10); }},
      {"no data chunk", [&] { return std::vector<uint8_t>(good.begin(), good.begin() + 36); }},
      {"data past the end", [&] {
         WavSpec s = Mono16({1, 2});
         // Two samples are 4 bytes, so this claims 2 bytes more than the image has.
         s.dataSizeField = 6;
         return BuildWav(s);
       }},
      {"data size near 4 GiB", [&] {
         WavSpec s = Mono16({1, 2});
         // A bounds check by addition would wrap: 44 + 0xFFFFFFF0 is 28 in 32 bits, which looks as
         // if it lies inside the image.
         s.dataSizeField = 0xFFFFFFF0;
         return BuildWav(s);
       }},
      {"chunk size jumps past the end", [&] {
         WavSpec s = Mono16({1, 2});
         // This chunk starts at 36, with its size at 40. A size of 0xFFFFFFFF plus the 8-byte
         // header wraps to 7 in 32 bits, so the walk must compare with the bytes left before it
         // steps.
         s.between.push_back({"junk", {}});
         std::vector<uint8_t> image = BuildWav(s);
         image[40] = 0xFF;  // the junk chunk's size: 0xFFxxxxxx... no data found
         image[41] = 0xFF;
         image[42] = 0xFF;
         image[43] = 0xFF;
         return image;
       }},
      {"stereo", [] {
         WavSpec s = Mono16({1, 2, 3, 4});
         s.channels = 2;
         // The block align fits two channels, which leaves the channel count as the reason for the
         // refusal.
         s.blockAlign = 4;
         return BuildWav(s);
       }},
      {"12 bits", [] {
         WavSpec s = Mono16({1, 2});
         s.bits = 12;
         return BuildWav(s);
       }},
      {"rate 0", [] { return BuildWav(Mono16({1, 2}, 0)); }},
      {"4 bits not ADPCM", [] {
         WavSpec s = Adpcm(9, 6);
         // Tag 1 is plain PCM, which isn't accepted with 4 bits although the rest is a valid ADPCM
         // layout.
         s.formatTag = 1;
         AdpcmBlock(s, 0, 16, 0, 0, {0, 0});
         return BuildWav(s);
       }},
      {"ADPCM with six coefficient pairs", [&] { return adpcm(9, 6, 6, 0); }},
      {"ADPCM predictor index 7", [&] { return adpcm(9, 6, 7, 7); }},
      {"ADPCM predictor index 255", [&] { return adpcm(9, 6, 7, 255); }},
      {"ADPCM block smaller than its header", [&] { return adpcm(6, 2, 7, 0); }},
      {"ADPCM block align 0", [&] { return adpcm(0, 2, 7, 0); }},
      {"ADPCM more samples per block than bytes", [&] { return adpcm(9, 7, 7, 0); }},
      {"ADPCM under two samples per block", [&] { return adpcm(9, 1, 7, 0); }},
      {"ADPCM data shorter than a block header", [] {
         WavSpec s = Adpcm(9, 6);
         s.data = {0, 16, 0, 0};
         return BuildWav(s);
       }},
      {"ADPCM extension cut off", [] {
         WavSpec s = Adpcm(9, 6);
         // Seven pairs of 4 bytes need 28 bytes, so ten can't hold the table, and reading it would
         // run into the next chunk.
         s.formatExtra.resize(10);
         AdpcmBlock(s, 0, 16, 0, 0, {0, 0});
         return BuildWav(s);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<uint8_t> image = c.image();
    SoundSample sample;
    // A loaded sample first: a failed load must not leave the old data.
    std::vector<uint8_t> previous = BuildWav(Mono16({9, 9}));
    ASSERT_TRUE(Load(sample, previous));
    // An empty vector's data() may or may not be null, so null is passed outright to fix what is
    // tested.
    EXPECT_FALSE(sample.LoadMemory(image.empty() ? nullptr : image.data(),
                                   static_cast<int32_t>(image.size())));
    EXPECT_EQ(sample.GetData(), nullptr);
    EXPECT_EQ(sample.GetLength(), 0);
  }
}

// One byte less puts the end of the data chunk, 52, past the size of 51. A negative size must be
// refused before it is compared as unsigned, where -5 would be a huge bound. The final load shows
// that earlier failures don't spoil the object.
TEST(SoundSampleLoad, SizeArgumentBoundsTheImage) {
  std::vector<uint8_t> image = BuildWav(Mono16({1, 2, 3, 4}));
  SoundSample sample;
  EXPECT_FALSE(sample.LoadMemory(image.data(), static_cast<int32_t>(image.size()) - 1));
  EXPECT_FALSE(sample.LoadMemory(image.data(), -5));
  EXPECT_TRUE(sample.LoadMemory(image.data(), static_cast<int32_t>(image.size())));
}

// Volume stops at 64 and pan at 255. Pitch 7 is within range and comes back as given.
TEST(SoundSampleLoad, SettersClamp) {
  SoundSample sample;
  sample.SetVolume(100);
  EXPECT_EQ(sample.GetVolume(), 64);
  sample.SetPan(300);
  EXPECT_EQ(sample.GetPan(), 255);
  sample.SetPitch(7);
  EXPECT_EQ(sample.GetPitch(), 7);
}
