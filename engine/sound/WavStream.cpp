#include "engine/sound/WavStream.h"

#include <algorithm>
#include <cstring>

#include "engine/framework/EngineApp.h"
#include "engine/io/DiskFile.h"
#include "engine/base/EngineAlloc.h"

namespace {

constexpr int32_t kFormatOffset = 12;
constexpr int32_t kMaxRate = 96000;

uint8_t* sharedBuffer = nullptr;
uint32_t sharedSize = 0;

uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t U32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
         (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

bool ReadAll(File* file, void* to, int32_t n) { return file->Read(to, n) == n; }

}  // namespace

WavStream::WavStream(EngineApp* app) : FileAudioStream(app) {}

WavStream::~WavStream() { Close(); }

void WavStream::ReleaseSharedBuffer() {
  EngineFree(sharedBuffer);
  sharedBuffer = nullptr;
  sharedSize = 0;
}

bool WavStream::Open(const String& name) {
  Close();
  file_ = app_ ? app_->NewDiskFile() : nullptr;
  bool ok = file_ && file_->Open(app_, name, kFileRead) && file_->Seek(kFormatOffset, kSeekBegin);
  uint8_t header[8];
  uint8_t format[16];
  int64_t position = kFormatOffset;
  ok = ok && ReadAll(file_, header, 8) && std::memcmp(header, "fmt ", 4) == 0 &&
       ReadAll(file_, format, 16);
  uint32_t formatSize = ok ? U32(header + 4) : 0;
  uint16_t channels = U16(format + 2);
  uint32_t rate = U32(format + 4);
  uint16_t bits = U16(format + 14);
  ok = ok && formatSize >= 16 && (bits == 8 || bits == 16) && (channels == 1 || channels == 2) &&
       rate > 0 && rate <= static_cast<uint32_t>(kMaxRate);
  position += 8 + static_cast<int64_t>(formatSize);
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
    position += U32(header + 4);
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
  if (file_) file_->Seek(dataPosition_, kSeekBegin);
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
  if (sharedSize < size) {
    uint8_t* grown = static_cast<uint8_t*>(EngineAlloc(size));
    if (!grown) return;
    EngineFree(sharedBuffer);
    sharedBuffer = grown;
    sharedSize = size;
  }
  const uint8_t silence = eightBit_ ? 128 : 0;
  int32_t got = take > 0 ? std::max(0, file_->Read(sharedBuffer, static_cast<int32_t>(take))) : 0;
  if (static_cast<uint32_t>(got) < take) {
    if (loop_ && file_->Seek(dataPosition_, kSeekBegin)) {
      int32_t more = std::max(0, file_->Read(sharedBuffer + got, static_cast<int32_t>(take) - got));
      got += more;
    }
    if (static_cast<uint32_t>(got) < take) {
      std::memset(sharedBuffer + got, silence, take - static_cast<uint32_t>(got));
      playing_.store(false);
    }
  }
  if (size > take) std::memset(sharedBuffer + take, silence, size - take);
  uint32_t p = 0;
  for (int32_t i = 0; i < count; ++i) {
    const uint8_t* frame = sharedBuffer + (p >> 8) * frameBytes;
    int32_t sample = eightBit_ ? (static_cast<int32_t>(frame[0]) - 128) * 256
                               : static_cast<int16_t>(U16(frame));
    out[i] = static_cast<int16_t>(std::clamp(out[i] + ((volume_ * sample) >> 7), -32768, 32767));
    p += step_;
  }
}
