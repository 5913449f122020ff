// The streams read their file as they play; here it is a memory file over the
// fuzz input, handed out by the stream's file factory in place of a disk file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>

#include "engine/base/EngineAlloc.h"
#include "engine/io/MemoryFile.h"

class FuzzInputFile : public MemoryFile {
 public:
  FuzzInputFile(const uint8_t* data, size_t size) : data_(data), size_(size) {}

  // An exact-size copy, so that a read past the input is caught.
  bool Open(AppServices*, const String&, FileOpenFlags) override {
    void* block = EngineAlloc(size_ > 0 ? size_ : 1);
    if (!block) return false;
    if (size_ > 0) std::memcpy(block, data_, size_);
    return AdoptBuffer(block, static_cast<int32_t>(size_));
  }

 private:
  const uint8_t* data_;
  size_t size_;
};

template <class Stream>
class FuzzInputStream : public Stream {
 public:
  FuzzInputStream(const uint8_t* data, size_t size) : Stream(nullptr), data_(data), size_(size) {}

 protected:
  File* NewFile() override { return new (std::nothrow) FuzzInputFile(data_, size_); }

 private:
  const uint8_t* data_;
  size_t size_;
};

// Plays an opened stream the way the mixer does, with fill sizes and a loop
// flag taken from the input: until it stops, or for a bounded number of fills.
// Then it is rewound and played again briefly.
template <class Stream>
void PlayStream(Stream& stream, const uint8_t* data, size_t size) {
  const uint8_t pick = size > 0 ? data[size - 1] : 0;
  stream.SetVolume(pick);
  stream.Play((pick & 1) != 0);
  int16_t out[1024] = {};
  const int32_t counts[] = {496, 1, 7, 1024, 333};
  for (int fill = 0; fill < 48 && stream.IsPlaying(); ++fill) {
    stream.Fill(out, counts[(fill + pick) % 5]);
  }
  stream.Rewind();
  stream.Play(false);
  for (int fill = 0; fill < 4 && stream.IsPlaying(); ++fill) stream.Fill(out, 496);
  stream.Close();
}
