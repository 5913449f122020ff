// A tiny four-channel MOD module built byte by byte: one looping square-wave
// instrument and one pattern, so music tests need no data files. Shared with
// the module fuzzer's seed writer.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

namespace modulebytes {

// speed: ticks per row (F effect on row 0); rows: notes on rows 0, 16, 32, 48.
inline std::vector<uint8_t> SquareWaveMod(int speed = 6) {
  constexpr int kSampleBytes = 64;
  std::vector<uint8_t> out(1084, 0);
  std::memcpy(out.data(), "brastle test", 12);
  // Sample 1 header at byte 20: name (22), length in words (BE), finetune,
  // volume, loop start and loop length in words.
  uint8_t* sample = out.data() + 20;
  std::memcpy(sample, "square", 6);
  sample[22] = 0;
  sample[23] = kSampleBytes / 2;
  sample[24] = 0;
  sample[25] = 64;
  sample[26] = 0;
  sample[27] = 0;
  sample[28] = 0;
  sample[29] = kSampleBytes / 2;
  for (int i = 1; i < 31; ++i) out[20 + i * 30 + 29] = 1;  // empty samples: loop length 1
  out[950] = 1;    // song length: one order
  out[951] = 127;  // restart byte as trackers write it
  out[952] = 0;    // order 0 plays pattern 0
  std::memcpy(out.data() + 1080, "M.K.", 4);

  std::vector<uint8_t> pattern(64 * 4 * 4, 0);
  auto cell = [&](int row, int channel) { return pattern.data() + (row * 4 + channel) * 4; };
  for (int row = 0; row < 64; row += 16) {
    for (int channel = 0; channel < 2; ++channel) {
      uint8_t* c = cell(row, channel);
      const int period = channel == 0 ? 428 : 320;  // C-2 and about F-2
      c[0] = static_cast<uint8_t>(0x00 | (period >> 8));  // sample 1: high nibble 0
      c[1] = static_cast<uint8_t>(period & 0xFF);
      c[2] = 0x10;  // sample 1 low nibble, no effect
      c[3] = 0;
    }
  }
  uint8_t* first = cell(0, 3);
  first[2] = 0x0F;  // set speed
  first[3] = static_cast<uint8_t>(speed);
  out.insert(out.end(), pattern.begin(), pattern.end());
  for (int i = 0; i < kSampleBytes; ++i) out.push_back(i < kSampleBytes / 2 ? 0x50 : 0xB0);
  return out;
}

}  // namespace modulebytes
