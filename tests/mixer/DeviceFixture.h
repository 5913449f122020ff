// A sound device opened on a headless host at the engine's format (22050 Hz,
// 16 bits, mono, 1 music and 8 sound channels); the test plays the mixed
// buffers itself.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/sound/SoundDevice.h"
#include "engine/sound/SoundSample.h"
#include "host/headless/HeadlessHost.h"
#include "tests/mixer/WavImages.h"

class DeviceFixture : public ::testing::Test {
 protected:
  // The six buffers go out 8 bytes long first: 24 silent samples lead.
  static constexpr size_t kLeadIn = 24;
  static constexpr size_t kBufferValues = 496;

  void SetUp() override {
    host::Install(&host_);
    ASSERT_TRUE(device_.Open(22050, 16, false, 1, 8));
  }
  void TearDown() override {
    device_.Close();
    host::Install(nullptr);
  }

  // Plays frames after the lead-in and answers them.
  std::vector<int16_t> PlayAfterLeadIn(size_t frames) {
    host_.ClearAudioCapture();
    host_.PlayAudioFrames(kLeadIn + frames);
    std::vector<int16_t> all = host_.AudioCapture();
    EXPECT_EQ(all.size(), kLeadIn + frames);
    for (size_t i = 0; i < kLeadIn && i < all.size(); ++i) EXPECT_EQ(all[i], 0) << i;
    return std::vector<int16_t>(all.begin() + static_cast<ptrdiff_t>(std::min(kLeadIn, all.size())),
                                all.end());
  }
  std::vector<int16_t> Play(size_t frames) {
    host_.ClearAudioCapture();
    host_.PlayAudioFrames(frames);
    return host_.AudioCapture();
  }

  // A sample over a WAV image the fixture keeps alive.
  SoundSample& Sample(const wavimages::WavSpec& spec) {
    images_.push_back(std::make_unique<std::vector<uint8_t>>(wavimages::BuildWav(spec)));
    samples_.push_back(std::make_unique<SoundSample>());
    const std::vector<uint8_t>& image = *images_.back();
    EXPECT_TRUE(samples_.back()->LoadMemory(image.data(), static_cast<int32_t>(image.size())));
    return *samples_.back();
  }
  SoundSample& Constant(int16_t value, size_t length, uint32_t rate = 22050) {
    return Sample(wavimages::Mono16(std::vector<int16_t>(length, value), rate));
  }

  host::HeadlessHost host_;
  std::vector<std::unique_ptr<std::vector<uint8_t>>> images_;
  std::vector<std::unique_ptr<SoundSample>> samples_;
  SoundDevice device_;  // closed before the samples go
};
