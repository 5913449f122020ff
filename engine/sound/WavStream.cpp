#include "engine/sound/WavStream.h"

#include <algorithm>
#include <cstring>

#include "engine/base/EngineAlloc.h"
#include "engine/io/File.h"

namespace {

constexpr int32_t kFormatOffset = 12;
constexpr int32_t kMaxRate = 96000;

uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t U32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
         (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

bool ReadAll(File* file, void* to, int32_t n) { return file->Read(to, n) == n; }
// RIFF pads an odd-sized chunk with one byte its size does not count.
int64_t Padded(uint32_t chunkSize) { return int64_t{chunkSize} + (chunkSize & 1); }

}  // namespace

WavStream::WavStream(AppServices* app) : FileAudioStream(app) {}

WavStream::~WavStream() { Close(); }

bool WavStream::Open(const String& name) {
  Close();
  file_ = NewFile();
  bool ok = file_ && file_->Open(app_, name, kFileRead) && file_->Seek(kFormatOffset, kSeekBegin);
  uint8_t header[8] = {};
  uint8_t format[16] = {};
  int64_t position = kFormatOffset;
  ok = ok && ReadAll(file_, header, 8) && std::memcmp(header, "fmt ", 4) == 0 &&
       ReadAll(file_, format, 16);
  uint32_t formatSize = ok ? U32(header + 4) : 0;
  uint16_t channels = U16(format + 2);
  uint32_t rate = U32(format + 4);
  uint16_t bits = U16(format + 14);
  ok = ok && formatSize >= 16 && (bits == 8 || bits == 16) && (channels == 1 || channels == 2) &&
       rate > 0 && rate <= static_cast<uint32_t>(kMaxRate);
  position += 8 + Padded(formatSize);
  ok = ok && position <= INT32_MAX && file_->Seek(static_cast<int32_t>(position), kSeekBegin);
  uint32_t dataSize = 0;
  while (ok) {
    if (!ReadAll(file_, header, 8)) {
      ok = false;
      break;
    }
    position += 8;
    if (std::memcmp(header, "data", 4) == 0) {
      dataSize = U32(header + 4);
      break;
    }
    position += Padded(U32(header + 4));
    ok = position <= INT32_MAX && file_->Seek(static_cast<int32_t>(position), kSeekBegin);
  }
  if (ok) {
    sourceRate_ = static_cast<int32_t>(rate);
    step_ = static_cast<uint32_t>(int64_t{sourceRate_} * 256 / outputRate_);
    ok = step_ > 0;
  }
  if (!ok) {
    Close();
    return false;
  }
  dataPosition_ = static_cast<int32_t>(position);
  eightBit_ = bits == 8;
  length_ = static_cast<int32_t>(std::min<uint32_t>(eightBit_ ? dataSize : dataSize / 2, INT32_MAX));
  channels_ = channels;
  // A part frame at the end cannot play; the file is never read past
  // INT32_MAX, where its positions end.
  const uint32_t frameBytes = (eightBit_ ? 1u : 2u) * channels;
  dataBytes_ = static_cast<uint32_t>(
      std::min<int64_t>(dataSize, int64_t{INT32_MAX} - dataPosition_));
  dataBytes_ -= dataBytes_ % frameBytes;
  dataLeft_ = dataBytes_;
  name_ = name;
  return true;
}

void WavStream::Close() {
  playing_.store(false);
  loop_ = false;
  sourceRate_ = 0;
  step_ = 0;
  channels_ = 0;
  length_ = 0;
  eightBit_ = false;
  dataPosition_ = 0;
  dataBytes_ = 0;
  dataLeft_ = 0;
  EngineFree(buffer_);
  buffer_ = nullptr;
  bufferSize_ = 0;
  name_ = String();
  if (file_) {
    file_->Close();
    delete file_;
    file_ = nullptr;
  }
}

void WavStream::Play(bool loop) {
  if (!file_) return;
  loop_ = loop;
  playing_.store(true);
}

void WavStream::Rewind() {
  playing_.store(false);
  SeekToData();
}

bool WavStream::SeekToData() {
  if (!file_ || !file_->Seek(dataPosition_, kSeekBegin)) return false;
  dataLeft_ = dataBytes_;
  return true;
}

uint32_t WavStream::ReadData(uint8_t* to, uint32_t n) {
  n = std::min(n, dataLeft_);
  if (n == 0) return 0;
  int32_t got = file_->Read(to, static_cast<int32_t>(n));
  uint32_t read = got > 0 ? static_cast<uint32_t>(got) : 0;
  dataLeft_ -= read;
  return read;
}

void WavStream::Fill(int16_t* out, int32_t count) {
  if (!file_ || !playing_.load() || !out || count <= 0) return;
  const uint32_t valueBytes = eightBit_ ? 1 : 2;
  const uint32_t frameBytes = valueBytes * static_cast<uint32_t>(channels_);
  // What one fill takes from the file: the output count scaled by the step,
  // in whole frames so that the next fill starts on a frame.
  uint64_t take64 = static_cast<uint64_t>(count) * frameBytes;
  if (step_ != 256) take64 = take64 * step_ / 256;
  take64 -= take64 % frameBytes;
  // The positions below may reach one frame past that when the last step
  // crosses no frame; it plays as silence.
  uint64_t reach64 = (((static_cast<uint64_t>(count) - 1) * step_ >> 8) + 1) * frameBytes;
  uint64_t size64 = std::max(take64, reach64);
  if (size64 > INT32_MAX) return;
  const uint32_t take = static_cast<uint32_t>(take64);
  const uint32_t size = static_cast<uint32_t>(size64);
  if (bufferSize_ < size) {
    uint8_t* grown = static_cast<uint8_t*>(EngineAlloc(size));
    if (!grown) return;
    EngineFree(buffer_);
    buffer_ = grown;
    bufferSize_ = size;
  }
  const uint8_t silence = eightBit_ ? 128 : 0;
  // A file that ends inside its data chunk may stop inside a frame; only
  // whole frames count, so that a loop goes on from the first frame again.
  uint32_t got = ReadData(buffer_, take);
  got -= got % frameBytes;
  if (got < take) {
    if (loop_ && SeekToData()) {
      got += ReadData(buffer_ + got, take - got);
      got -= got % frameBytes;
    }
    if (got < take) {
      std::memset(buffer_ + got, silence, take - got);
      playing_.store(false);
    }
  }
  if (size > take) std::memset(buffer_ + take, silence, size - take);
  uint32_t p = 0;
  for (int32_t i = 0; i < count; ++i) {
    const uint8_t* frame = buffer_ + (p >> 8) * frameBytes;
    int32_t sample = eightBit_ ? (static_cast<int32_t>(frame[0]) - 128) * 256
                               : static_cast<int16_t>(U16(frame));
    out[i] = static_cast<int16_t>(std::clamp(out[i] + ((volume_ * sample) >> 7), -32768, 32767));
    p += step_;
  }
}
