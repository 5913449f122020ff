// 60 s of 22050 Hz mono output: eight looping effect channels, with and
// without module music, through the device's mixer; beside it SDL's
// SDL_MixAudioFormat adding the same eight channels at the same volume.
// "realtime" is seconds of sound mixed per second of wall time.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/sound/MusicPlayer.h"
#include "engine/sound/SoundDevice.h"
#include "engine/sound/SoundSample.h"
#include "host/headless/HeadlessHost.h"
#include "tests/mixer/ModuleBytes.h"
#include "tests/mixer/WavImages.h"

namespace {

constexpr int kSeconds = 60;
constexpr int kRate = 22050;
constexpr int kChannels = 8;

// Effect lengths between 0.2 s and 1.4 s, all different so loops wrap apart.
std::vector<int16_t> EffectWave(int index) {
  std::vector<int16_t> wave(static_cast<size_t>(4410 + index * 3307));
  uint32_t seed = 12345u + static_cast<uint32_t>(index);
  for (int16_t& s : wave) {
    seed = seed * 1103515245u + 12345u;
    s = static_cast<int16_t>(static_cast<int32_t>(seed >> 16) - 32768) / 4;
  }
  return wave;
}

class MixerScene {
 public:
  // pitched: channels play at pitches other than 128 (the device resamples).
  MixerScene(bool music, bool pitched) {
    host::Install(&host_);
    device_.Open(kRate, 16, false, 1, kChannels);
    for (int i = 0; i < kChannels; ++i) {
      images_.push_back(wavimages::BuildWav(wavimages::Mono16(EffectWave(i))));
      auto sample = std::make_unique<SoundSample>();
      sample->LoadMemory(images_.back().data(), static_cast<int32_t>(images_.back().size()));
      sample->SetLoop(true);
      sample->SetVolume(40 + i * 3);
      if (pitched) sample->SetPitch(90 + i * 20);
      device_.PlaySample(sample.get());
      samples_.push_back(std::move(sample));
    }
    if (music) {
      module_ = modulebytes::SquareWaveMod(6);
      player_.Create();
      player_.SetRate(kRate);
      player_.LoadFromMemory(module_.data(), static_cast<int32_t>(module_.size()));
      device_.PlayMusic(&player_, 0, 191, true);
    }
    buffer_.resize(device_.GetBufferSize());
  }
  ~MixerScene() {
    device_.Close();
    host::Install(nullptr);
  }
  void MixOneSecondTimes(int seconds) {
    size_t buffers = (static_cast<size_t>(seconds) * kRate * 2 + buffer_.size() - 1) / buffer_.size();
    for (size_t i = 0; i < buffers; ++i) device_.MixInto(buffer_.data());
    benchmark::DoNotOptimize(buffer_.data());
  }

 private:
  host::HeadlessHost host_;
  SoundDevice device_;
  std::vector<std::vector<uint8_t>> images_;
  std::vector<std::unique_ptr<SoundSample>> samples_;
  std::vector<uint8_t> module_;
  MusicPlayer player_;
  std::vector<uint8_t> buffer_;
};

void ReportRealtime(benchmark::State& state) {
  state.counters["realtime"] =
      benchmark::Counter(kSeconds, benchmark::Counter::kIsIterationInvariantRate);
}

// The game's case: effects at their own rate (pitch 128) over the music.
void BM_Device_8Effects_Music(benchmark::State& state) {
  MixerScene scene(true, false);
  for (auto _ : state) scene.MixOneSecondTimes(kSeconds);
  ReportRealtime(state);
}
BENCHMARK(BM_Device_8Effects_Music)->Unit(benchmark::kMillisecond);

// Every channel at another pitch: the resampling path.
void BM_Device_8PitchedEffects_Music(benchmark::State& state) {
  MixerScene scene(true, true);
  for (auto _ : state) scene.MixOneSecondTimes(kSeconds);
  ReportRealtime(state);
}
BENCHMARK(BM_Device_8PitchedEffects_Music)->Unit(benchmark::kMillisecond);

// At pitch 128 every channel steps one sample per output value, which is all
// SDL_MixAudioFormat can do: the like-for-like comparison with SDL below.
void BM_Device_8Effects(benchmark::State& state) {
  MixerScene scene(false, false);
  for (auto _ : state) scene.MixOneSecondTimes(kSeconds);
  ReportRealtime(state);
}
BENCHMARK(BM_Device_8Effects)->Unit(benchmark::kMillisecond);

void BM_Device_8PitchedEffects(benchmark::State& state) {
  MixerScene scene(false, true);
  for (auto _ : state) scene.MixOneSecondTimes(kSeconds);
  ReportRealtime(state);
}
BENCHMARK(BM_Device_8PitchedEffects)->Unit(benchmark::kMillisecond);

void BM_Music_Only(benchmark::State& state) {
  std::vector<uint8_t> module = modulebytes::SquareWaveMod(6);
  MusicPlayer player;
  player.Create();
  player.SetRate(kRate);
  player.LoadFromMemory(module.data(), static_cast<int32_t>(module.size()));
  player.SetVolume(191);
  player.SetLoop(true);
  player.Start();
  std::vector<int16_t> buffer(496);
  for (auto _ : state) {
    for (int i = 0; i < kSeconds * kRate / 496 + 1; ++i) {
      player.Render(buffer.data(), static_cast<int32_t>(buffer.size()));
    }
    benchmark::DoNotOptimize(buffer.data());
  }
  ReportRealtime(state);
}
BENCHMARK(BM_Music_Only)->Unit(benchmark::kMillisecond);

// SDL_MixAudioFormat adds one source into the output with clipping; the
// channel volumes go through its 0..128 volume.
void BM_Sdl_MixAudioFormat_8Effects(benchmark::State& state) {
  std::vector<std::vector<int16_t>> waves;
  for (int i = 0; i < kChannels; ++i) waves.push_back(EffectWave(i));
  std::vector<size_t> positions(kChannels, 0);
  const size_t values = 496;
  std::vector<int16_t> out(values);
  for (auto _ : state) {
    for (int b = 0; b < kSeconds * kRate / static_cast<int>(values) + 1; ++b) {
      std::memset(out.data(), 0, values * 2);
      for (int c = 0; c < kChannels; ++c) {
        const std::vector<int16_t>& wave = waves[c];
        size_t done = 0;
        while (done < values) {  // loop wrap: up to the end, then from the start
          size_t n = std::min(values - done, wave.size() - positions[c]);
          SDL_MixAudioFormat(reinterpret_cast<Uint8*>(out.data() + done),
                             reinterpret_cast<const Uint8*>(wave.data() + positions[c]),
                             AUDIO_S16SYS, static_cast<Uint32>(n * 2), (40 + c * 3) * 2);
          done += n;
          positions[c] = (positions[c] + n) % wave.size();
        }
      }
      benchmark::DoNotOptimize(out.data());
    }
  }
  ReportRealtime(state);
}
BENCHMARK(BM_Sdl_MixAudioFormat_8Effects)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
