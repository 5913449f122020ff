/*
 * Turns a mono WAV image in memory into something the mixer can play. LoadMemory checks the
 * format, walks the chunks to the data and then takes one of two ways: 8 and 16-bit PCM is played
 * in place from the caller's memory, while 4-bit ADPCM is decoded by DecodeAdpcm into an array of
 * the sample's own. ownsData_ records which it was, so that Release frees only the latter. A
 * failed load leaves the sample empty, with the earlier sound gone.
 */
#include "engine/sound/SoundSample.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <new>


namespace {

// The mixer keeps positions as 24.8 in 32 bits.
constexpr int64_t kMaxSampleLength = 0xFFFFFF;
// The RIFF tag, the size and the form type fill the first 12 bytes; they are skipped unchecked.
constexpr uint32_t kFormatOffset = 12;
constexpr uint32_t kAdpcmBlockHeader = 7;  // predictor, delta, two samples (mono)
constexpr uint32_t kAdpcmCoefficients = 7;

// Step factors in 256ths, indexed by the raw nibble: 230 shrinks the step and 768 triples it.
constexpr int32_t kAdaptation[16] = {230, 230, 230, 230, 307, 409, 512, 614,
                                     768, 614, 512, 409, 307, 230, 230, 230};

uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
// Widened before the shift: a top byte of 128 or more moved up by 24 would not fit a signed int.
uint32_t U32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
         (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
int16_t S16(const uint8_t* p) { return static_cast<int16_t>(U16(p)); }
bool TagIs(const uint8_t* p, const char* tag) { return std::memcmp(p, tag, 4) == 0; }
// RIFF pads an odd-sized chunk with one byte its size does not count.
uint64_t Padded(uint64_t chunkSize) { return chunkSize + (chunkSize & 1); }

}  // namespace

SoundSample::~SoundSample() { Release(); }

void SoundSample::Release() {
  // The cast has to match the new int16_t[] in DecodeAdpcm.
  if (ownsData_) delete[] static_cast<const int16_t*>(data_);
  data_ = nullptr;
  ownsData_ = false;
  length_ = 0;
  eightBit_ = false;
}

bool SoundSample::LoadMemory(const void* image, int32_t size) {
  Release();
  if (!image || size < 0) return false;
  const uint8_t* bytes = static_cast<const uint8_t*>(image);
  // Offsets are kept in 64 bits, so a chunk size near 4 GB cannot wrap around and pass the bounds
  // checks.
  const uint64_t total = static_cast<uint32_t>(size);
  if (total < kFormatOffset + 8 + 16) return false;
  if (!TagIs(bytes + kFormatOffset, "fmt ")) return false;
  const uint64_t formatSize = U32(bytes + kFormatOffset + 4);
  const uint64_t formatStart = kFormatOffset + 8;
  if (formatSize < 16 || formatStart + formatSize > total) return false;

  const uint8_t* format = bytes + formatStart;
  uint16_t formatTag = U16(format);
  uint16_t channels = U16(format + 2);
  uint32_t rate = U32(format + 4);
  uint16_t bits = U16(format + 14);
  if (channels != 1 || (bits != 4 && bits != 8 && bits != 16) || rate == 0 || rate > INT32_MAX) {
    return false;
  }

  // Step over the chunks behind the format to "data".
  uint64_t at = formatStart + Padded(formatSize);
  uint64_t dataStart = 0;
  uint64_t dataSize = 0;
  bool found = false;
  // A 16-byte format puts the first header at 20 + 16 = 36. Each step moves on by at least 8, so
  // the walk ends even on chunks of size 0.
  while (at + 8 <= total) {
    uint64_t chunkSize = U32(bytes + at + 4);
    if (TagIs(bytes + at, "data")) {
      dataStart = at + 8;
      dataSize = chunkSize;
      found = true;
      break;
    }
    at += 8 + Padded(chunkSize);
  }
  // A data chunk that claims more than the image holds is refused, not cut short.
  if (!found || dataSize > total - dataStart) return false;
  const uint8_t* data = bytes + dataStart;

  if (bits == 4) {
    // The coefficients start 22 bytes into the format, so it needs 22 + 7 * 4 = 50 bytes.
    if (formatTag != 2 || formatSize < 16 + 6 + kAdpcmCoefficients * 4) return false;
    adpcm_ = AdpcmFormat();
    adpcm_.formatTag = formatTag;
    adpcm_.channels = channels;
    adpcm_.rate = rate;
    adpcm_.byteRate = U32(format + 8);
    adpcm_.blockAlign = U16(format + 12);
    adpcm_.bits = bits;
    adpcm_.samplesPerBlock = U16(format + 18);
    adpcm_.coefficientCount = U16(format + 20);
    if (adpcm_.coefficientCount != kAdpcmCoefficients) return false;
    for (uint32_t i = 0; i < kAdpcmCoefficients; ++i) {
      adpcm_.coefficients[i][0] = S16(format + 22 + i * 4);
      adpcm_.coefficients[i][1] = S16(format + 24 + i * 4);
    }
    if (!DecodeAdpcm(data, static_cast<uint32_t>(dataSize))) return false;
    rate_ = static_cast<int32_t>(rate);
    return true;
  }

  uint64_t length = bits == 16 ? dataSize / 2 : dataSize;
  if (length > kMaxSampleLength) return false;
  // Borrowed, not copied: the image must outlive the sample or the next load.
  data_ = data;
  ownsData_ = false;
  eightBit_ = bits == 8;
  length_ = static_cast<int32_t>(length);
  rate_ = static_cast<int32_t>(rate);
  return true;
}

bool SoundSample::DecodeAdpcm(const uint8_t* data, uint32_t size) {
  const uint32_t blockAlign = adpcm_.blockAlign;
  const uint32_t perBlock = adpcm_.samplesPerBlock;
  // Two samples come from the header, two from each byte behind it.
  if (blockAlign < kAdpcmBlockHeader || perBlock < 2 ||
      perBlock > (blockAlign - kAdpcmBlockHeader) * 2 + 2) {
    return false;
  }
  // A short last block is decoded as far as its bytes go.
  uint64_t fullBlocks = size / blockAlign;
  uint32_t tail = size % blockAlign;
  uint64_t samples = fullBlocks * perBlock;
  // With 256-byte blocks of 500 samples, 600 bytes make two full blocks and a tail of 88: 1000 + 2
  // + 81 * 2 = 1164. A tail too short for a header adds nothing, and the loop below skips it by
  // the same rule, so the array is filled exactly.
  if (tail >= kAdpcmBlockHeader) {
    samples += std::min<uint64_t>(perBlock, 2 + (tail - kAdpcmBlockHeader) * 2);
  }
  if (samples == 0 || samples > kMaxSampleLength) return false;
  int16_t* out = new (std::nothrow) int16_t[samples];
  if (!out) return false;

  uint64_t written = 0;
  for (uint64_t offset = 0; offset + kAdpcmBlockHeader <= size; offset += blockAlign) {
    const uint8_t* block = data + offset;
    uint32_t blockBytes = static_cast<uint32_t>(std::min<uint64_t>(blockAlign, size - offset));
    AdpcmPredictor& state = predictors_[0];
    state.predictor = block[0];
    // The byte can be up to 255 and is about to index the coefficient table.
    if (state.predictor >= adpcm_.coefficientCount) {
      delete[] out;
      return false;
    }
    state.delta = S16(block + 1);
    state.sample1 = S16(block + 3);
    state.sample2 = S16(block + 5);
    const int32_t c1 = adpcm_.coefficients[state.predictor][0];
    const int32_t c2 = adpcm_.coefficients[state.predictor][1];
    uint32_t blockSamples =
        std::min<uint32_t>(perBlock, 2 + (blockBytes - kAdpcmBlockHeader) * 2);
    // sample2 is the older of the two, so it goes out first.
    out[written++] = static_cast<int16_t>(state.sample2);
    out[written++] = static_cast<int16_t>(state.sample1);
    for (uint32_t n = 2; n < blockSamples; ++n) {
      uint8_t byte = block[kAdpcmBlockHeader + (n - 2) / 2];
      // The high nibble comes first: samples 2 and 3 both come from byte 7 of the block.
      int32_t nibble = (n % 2 == 0) ? (byte >> 4) : (byte & 15);
      int32_t signedNibble = nibble >= 8 ? nibble - 16 : nibble;
      // Coefficients are in 256ths. With samples 100 and 80, coefficients 512 and -256, nibble 15
      // (-1) and delta 16: (51200 - 20480) >> 8 = 120, less 16 gives 104.
      int64_t predicted =
          ((static_cast<int64_t>(state.sample1) * c1 + static_cast<int64_t>(state.sample2) * c2) >>
           8) +
          static_cast<int64_t>(signedNibble) * state.delta;
      int32_t value = static_cast<int32_t>(std::clamp<int64_t>(predicted, -32768, 32767));
      state.sample2 = state.sample1;
      state.sample1 = value;
      // Uses the raw nibble, not the signed one: nibble 7 takes a delta of 100 to 614 * 100 >> 8 =
      // 239. The floor of 16 below keeps the step from dying out.
      int64_t delta = (static_cast<int64_t>(kAdaptation[nibble]) * state.delta) >> 8;
      // Kept small enough that the next products stay in range.
      state.delta = static_cast<int32_t>(std::clamp<int64_t>(delta, 16, INT32_MAX / 768));
      out[written++] = static_cast<int16_t>(value);
    }
  }
  // Set only when all blocks are decoded, so each early return leaves the sample empty.
  data_ = out;
  ownsData_ = true;
  eightBit_ = false;
  length_ = static_cast<int32_t>(written);
  return true;
}
