// Tiny modules built byte by byte, so music tests need no data files: a
// four-channel MOD with one looping square-wave instrument and one pattern,
// and a broken XM. Shared with the module fuzzer's seed writer.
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

// An XM that libxmp loads but cannot play: no channels, one empty pattern,
// and an order list of two entries whose first names a pattern that does not
// exist (5). Started and moved to position 2, past the end, libxmp 4.5 reads
// wild memory in xmp_play_frame.
inline std::vector<uint8_t> ChannellessXm() {
  std::vector<uint8_t> out(60 + 276, 0);
  auto put16 = [&](size_t at, uint32_t v) {
    out[at] = static_cast<uint8_t>(v);
    out[at + 1] = static_cast<uint8_t>(v >> 8);
  };
  std::memcpy(out.data(), "Extended Module: ", 17);
  std::memcpy(out.data() + 17, "no channels", 11);
  out[37] = 0x1A;
  std::memcpy(out.data() + 38, "brastle test", 12);
  put16(58, 0x0104);  // version 1.04
  put16(60, 276);     // header size
  put16(64, 2);       // song length
  put16(66, 0);       // restart position
  put16(68, 0);       // channels
  put16(70, 1);       // patterns
  put16(72, 0);       // instruments
  put16(74, 1);       // linear frequencies
  put16(76, 6);       // speed
  put16(78, 125);     // tempo
  out[80] = 5;        // order 0: a pattern that is not there
  out[81] = 0;
  // Pattern 0: header size 9, packing 0, 64 rows, no packed data.
  for (uint8_t byte : {9, 0, 0, 0, 0, 64, 0, 0, 0}) out.push_back(byte);
  return out;
}

}  // namespace modulebytes
