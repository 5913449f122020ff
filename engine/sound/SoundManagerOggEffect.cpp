#include "engine/sound/SoundManagerOggEffect.h"

#include <cstring>

#include "engine/io/File.h"
#include "engine/io/LittleEndian.h"
#include "engine/base/EngineAlloc.h"
#include "engine/sound/VorbisCallbacks.h"

namespace {

constexpr int32_t kWavHeaderSize = 44;
constexpr int32_t kOggPieceSize = 4096;
// A stream that gives nothing but holes this many times in a row is broken.
constexpr int kMaxHolesInARow = 64;

void PutTag(uint8_t* at, const char* tag) { std::memcpy(at, tag, 4); }

// The header LoadMemory reads: "fmt " at byte 12, "data" at byte 36. Bytes
// 0..11 are never read and the byte rate and alignment stay 0.
void WriteWavHeader(uint8_t* block, uint32_t rate, uint32_t dataBytes) {
  std::memset(block, 0, kWavHeaderSize);
  PutTag(block + 12, "fmt ");
  StoreLe32(block + 16, 16);
  StoreLe16(block + 20, 1);
  StoreLe16(block + 22, 1);
  StoreLe32(block + 24, rate);
  StoreLe16(block + 34, 16);
  PutTag(block + 36, "data");
  StoreLe32(block + 40, dataBytes);
}

}  // namespace

void* DecodeOggEffect(File* file, int32_t* imageSize) {
  if (!file || !imageSize || !file->Seek(0, kSeekBegin)) return nullptr;
  OggVorbis_File vorbis;
  if (OpenVorbisFile(file, &vorbis) != 0) return nullptr;
  // Sizes in 64 bits: a forged total can neither wrap the block size nor ask
  // for more than an effect may hold.
  int64_t samples = VorbisTotalSamples(&vorbis, kMaxOggEffectSamples);
  vorbis_info* info = nullptr;
  if (samples < 1 || ov_raw_seek(&vorbis, 0) != 0 || !(info = ov_info(&vorbis, -1)) ||
      !VorbisRateAccepted(info->rate) || info->channels != 1) {
    ov_clear(&vorbis);
    return nullptr;
  }
  const uint32_t rate = static_cast<uint32_t>(info->rate);
  const int64_t dataBytes = samples * 2;
  uint8_t* block =
      static_cast<uint8_t*>(EngineAlloc(static_cast<size_t>(dataBytes) + kWavHeaderSize));
  if (!block) {
    ov_clear(&vorbis);
    return nullptr;
  }

  char piece[kOggPieceSize];
  int64_t total = 0;
  int holes = 0;
  bool fits = true;
  for (;;) {
    int bitstream = 0;
    long got = ov_read(&vorbis, piece, kOggPieceSize, &bitstream);
    if (got == 0) break;
    if (got < 0) {
      // A hole in the data: go on behind it, unless nothing else comes.
      if (++holes > kMaxHolesInARow) {
        fits = false;
        break;
      }
      continue;
    }
    holes = 0;
    // A piece that would run past the stated length (a later link with more
    // channels, a lying total) is refused before it is copied.
    if (got > kOggPieceSize || total + got > dataBytes) {
      fits = false;
      break;
    }
    std::memcpy(block + kWavHeaderSize + total, piece, static_cast<size_t>(got));
    total += got;
  }
  ov_clear(&vorbis);
  if (!fits || total != dataBytes) {
    EngineFree(block);
    return nullptr;
  }
  WriteWavHeader(block, rate, static_cast<uint32_t>(dataBytes));
  *imageSize = static_cast<int32_t>(dataBytes + kWavHeaderSize);
  return block;
}
