// WAV images in memory for the sample loader: built field by field so that a
// test can break exactly one of them. Shared with the fuzz seed writers.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace wavimages {

inline void Put16(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}
inline void Put32(std::vector<uint8_t>& out, uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}
inline void PutTag(std::vector<uint8_t>& out, const char* tag) { out.insert(out.end(), tag, tag + 4); }

struct WavSpec {
  uint16_t formatTag = 1;
  uint16_t channels = 1;
  uint32_t rate = 22050;
  uint16_t blockAlign = 2;
  uint16_t bits = 16;
  // Bytes behind the 16 standard format bytes (ADPCM extension).
  std::vector<uint8_t> formatExtra;
  // Chunks between the format and the data chunk, and behind the data.
  std::vector<std::pair<std::string, std::vector<uint8_t>>> between;
  std::vector<std::pair<std::string, std::vector<uint8_t>>> after;
  std::vector<uint8_t> data;
  // When set, the size written in the data header instead of the real one.
  int64_t dataSizeField = -1;
};

// RIFF keeps chunks on even offsets: an odd-sized chunk is followed by a pad
// byte that its size does not count.
inline void PutChunk(std::vector<uint8_t>& out, const std::string& tag,
                     const std::vector<uint8_t>& body) {
  PutTag(out, tag.c_str());
  Put32(out, static_cast<uint32_t>(body.size()));
  out.insert(out.end(), body.begin(), body.end());
  if (body.size() % 2 != 0) out.push_back(0);
}

inline std::vector<uint8_t> BuildWav(const WavSpec& spec) {
  std::vector<uint8_t> out;
  PutTag(out, "RIFF");
  Put32(out, 0);
  PutTag(out, "WAVE");
  PutTag(out, "fmt ");
  Put32(out, static_cast<uint32_t>(16 + spec.formatExtra.size()));
  Put16(out, spec.formatTag);
  Put16(out, spec.channels);
  Put32(out, spec.rate);
  Put32(out, spec.rate * spec.blockAlign);
  Put16(out, spec.blockAlign);
  Put16(out, spec.bits);
  out.insert(out.end(), spec.formatExtra.begin(), spec.formatExtra.end());
  if (spec.formatExtra.size() % 2 != 0) out.push_back(0);
  for (const auto& chunk : spec.between) PutChunk(out, chunk.first, chunk.second);
  PutTag(out, "data");
  Put32(out, spec.dataSizeField >= 0 ? static_cast<uint32_t>(spec.dataSizeField)
                                     : static_cast<uint32_t>(spec.data.size()));
  out.insert(out.end(), spec.data.begin(), spec.data.end());
  if (!spec.after.empty() && spec.data.size() % 2 != 0) out.push_back(0);
  for (const auto& chunk : spec.after) PutChunk(out, chunk.first, chunk.second);
  uint32_t riff = static_cast<uint32_t>(out.size() - 8);
  std::memcpy(out.data() + 4, &riff, 4);  // host order is little-endian here
  return out;
}

inline std::vector<uint8_t> Pcm16(const std::vector<int16_t>& samples) {
  std::vector<uint8_t> out;
  for (int16_t s : samples) Put16(out, static_cast<uint16_t>(s));
  return out;
}

inline WavSpec Mono16(const std::vector<int16_t>& samples, uint32_t rate = 22050) {
  WavSpec spec;
  spec.rate = rate;
  spec.data = Pcm16(samples);
  return spec;
}

inline WavSpec Mono8(const std::vector<uint8_t>& samples, uint32_t rate = 22050) {
  WavSpec spec;
  spec.rate = rate;
  spec.bits = 8;
  spec.blockAlign = 1;
  spec.data = samples;
  return spec;
}

// The seven standard Microsoft ADPCM coefficient pairs.
constexpr int16_t kAdpcmCoefficients[7][2] = {{256, 0},    {512, -256}, {0, 0},     {192, 64},
                                              {240, 0},    {460, -208}, {392, -232}};

// Microsoft ADPCM, mono; blocks are appended by the caller to spec.data.
inline WavSpec Adpcm(uint16_t blockAlign, uint16_t samplesPerBlock, int coefficientPairs = 7) {
  WavSpec spec;
  spec.formatTag = 2;
  spec.bits = 4;
  spec.blockAlign = blockAlign;
  Put16(spec.formatExtra, static_cast<uint32_t>(4 + coefficientPairs * 4));  // extension size
  Put16(spec.formatExtra, samplesPerBlock);
  Put16(spec.formatExtra, static_cast<uint32_t>(coefficientPairs));
  for (int i = 0; i < coefficientPairs; ++i) {
    Put16(spec.formatExtra, static_cast<uint16_t>(kAdpcmCoefficients[i % 7][0]));
    Put16(spec.formatExtra, static_cast<uint16_t>(kAdpcmCoefficients[i % 7][1]));
  }
  return spec;
}

// One block header: predictor index, delta, sample 1, sample 2; then nibbles.
inline void AdpcmBlock(WavSpec& spec, uint8_t predictor, int16_t delta, int16_t sample1,
                       int16_t sample2, const std::vector<uint8_t>& nibbleBytes) {
  spec.data.push_back(predictor);
  Put16(spec.data, static_cast<uint16_t>(delta));
  Put16(spec.data, static_cast<uint16_t>(sample1));
  Put16(spec.data, static_cast<uint16_t>(sample2));
  spec.data.insert(spec.data.end(), nibbleBytes.begin(), nibbleBytes.end());
}

}  // namespace wavimages
