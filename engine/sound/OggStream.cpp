#include "engine/sound/OggStream.h"

#include <algorithm>
#include <cstring>

#include "engine/base/EngineAlloc.h"
#include "engine/io/File.h"
#include "engine/sound/VorbisCallbacks.h"

namespace {

constexpr uint32_t kReadPiece = 4096;
// A stream that decodes nothing but errors this often in a row is given up.
constexpr int kMaxFailedReads = 64;
// Samples per channel an Ogg stream may announce (about six hours at 48 kHz).
constexpr int64_t kMaxStreamSamples = int64_t{1} << 30;

inline int16_t AddSaturated(int16_t old, int32_t add) {
  return static_cast<int16_t>(std::clamp(old + add, -32768, 32767));
}

}  // namespace

OggStream::OggStream(AppServices* app) : FileAudioStream(app) {}

OggStream::~OggStream() { Close(); }

bool OggStream::Open(const String& name) {
  Close();
  file_ = NewFile();
  if (!file_ || !file_->Open(app_, name, kFileRead)) {
    Close();
    return false;
  }
  vorbis_ = static_cast<OggVorbis_File*>(EngineAlloc(sizeof(OggVorbis_File)));
  if (!vorbis_) {
    Close();
    return false;
  }
  std::memset(vorbis_, 0, sizeof(OggVorbis_File));
  if (OpenVorbisFile(file_, vorbis_) != 0) {
    // A failed open leaves nothing to clear.
    EngineFree(vorbis_);
    vorbis_ = nullptr;
    Close();
    return false;
  }
  vorbis_info* info = nullptr;
  bool usable = VorbisTotalSamples(vorbis_, kMaxStreamSamples) > 0 &&
                ov_raw_seek(vorbis_, 0) == 0 && (info = ov_info(vorbis_, -1)) != nullptr &&
                VorbisRateAccepted(info->rate) && info->channels >= 1;
  if (usable) {
    sourceRate_ = static_cast<int32_t>(info->rate);
    channels_ = info->channels;
    step_ = static_cast<uint32_t>(static_cast<int64_t>(sourceRate_) * 256 / outputRate_);
    bufferSize_ = static_cast<uint32_t>(static_cast<uint64_t>(step_) * channels_ * 8000 >> 8);
    // Whole frames only.
    bufferSize_ -= bufferSize_ % (2u * channels_);
    usable = step_ > 0 && bufferSize_ > 0;
  }
  if (usable) {
    buffer_ = static_cast<uint8_t*>(EngineAlloc(bufferSize_));
    usable = buffer_ != nullptr;
  }
  if (!usable) {
    Close();
    return false;
  }
  readPosition_ = 0;
  available_ = 0;
  name_ = name;
  return true;
}

void OggStream::Close() {
  playing_.store(false);
  loop_ = false;
  readPosition_ = 0;
  available_ = 0;
  if (vorbis_) {
    ov_clear(vorbis_);
    EngineFree(vorbis_);
    vorbis_ = nullptr;
  }
  if (file_) {
    file_->Close();
    delete file_;
    file_ = nullptr;
  }
  if (buffer_) EngineFree(buffer_);
  buffer_ = nullptr;
  bufferSize_ = 0;
}

void OggStream::Play(bool loop) {
  if (!file_ || !vorbis_ || !buffer_) return;
  loop_ = loop;
  playing_.store(true);
}

void OggStream::Rewind() {
  playing_.store(false);
  if (vorbis_) ov_raw_seek(vorbis_, 0);
  readPosition_ = 0;
  available_ = 0;
}

void OggStream::Fill(int16_t* out, int32_t count) {
  if (!file_ || !vorbis_ || !buffer_ || !playing_.load() || !out || count <= 0) return;
  if (available_ > 0) {
    int32_t produced = Resample(out, count);
    if (available_ > 0) return;
    out += produced;
    count -= produced;
  }
  readPosition_ = 0;
  available_ = 0;
  if (count <= 0) return;
  uint64_t wanted = static_cast<uint64_t>(channels_) * step_ * static_cast<uint32_t>(count) * 4 >> 8;
  Decode(static_cast<uint32_t>(std::min<uint64_t>(wanted, bufferSize_)));
  Resample(out, count);
  if (!playing_.load()) {
    // The end came in this fill: what it decoded has played, and the rest
    // must not lead the next play, which starts from the beginning.
    readPosition_ = 0;
    available_ = 0;
  }
}

void OggStream::EndOfStream() {
  playing_.store(false);
  ov_raw_seek(vorbis_, 0);
}

void OggStream::Decode(uint32_t wanted) {
  int failed = 0;
  bool rewoundEmpty = false;
  while (available_ < wanted) {
    uint32_t end = readPosition_ + available_;
    uint32_t room = bufferSize_ - end;
    if (room == 0) break;
    int ask = static_cast<int>(std::min(kReadPiece, room));
    int bitstream = 0;
    long got = ov_read(vorbis_, reinterpret_cast<char*>(buffer_ + end), ask, &bitstream);
    if (got < 0 || got > ask) {
      // A hole in the data; a decoder that answers more than it was asked
      // for is not trusted either.
      if (++failed >= kMaxFailedReads) {
        EndOfStream();
        return;
      }
      continue;
    }
    failed = 0;
    if (got == 0) {
      // A looping stream that ends again straight after a rewind holds nothing.
      if (loop_ && !rewoundEmpty && ov_raw_seek(vorbis_, 0) == 0) {
        rewoundEmpty = true;
        continue;
      }
      EndOfStream();
      return;
    }
    rewoundEmpty = false;
    available_ += static_cast<uint32_t>(got);
  }
}

int32_t OggStream::Resample(int16_t* out, int32_t count) {
  const uint32_t frameBytes = 2u * static_cast<uint32_t>(channels_);
  const uint32_t frames = available_ / frameBytes;
  const uint8_t* base = buffer_ + readPosition_;
  uint32_t p = 0;
  int32_t produced = 0;
  while (produced < count) {
    uint32_t frame = p >> 8;
    if (frame >= frames) break;
    int16_t sample;
    std::memcpy(&sample, base + frame * frameBytes, sizeof sample);
    out[produced] = AddSaturated(out[produced], (volume_ * sample) >> 7);
    ++produced;
    p += step_;
  }
  uint32_t used = std::min(p >> 8, frames) * frameBytes;
  readPosition_ += used;
  available_ -= used;
  if (available_ < frameBytes) {
    // A partial frame cannot play.
    readPosition_ += available_;
    available_ = 0;
  }
  return produced;
}
