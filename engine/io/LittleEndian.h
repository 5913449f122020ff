// Explicit little-endian moves between values and byte buffers, so file
// formats never depend on the layout of a struct in memory.
#pragma once

#include <cstddef>
#include <cstdint>

inline uint16_t LoadLe16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

inline uint32_t LoadLe32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
         static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

inline void StoreLe16(uint8_t* p, uint32_t value) {
  p[0] = static_cast<uint8_t>(value);
  p[1] = static_cast<uint8_t>(value >> 8);
}

inline void StoreLe32(uint8_t* p, uint32_t value) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(value >> (8 * i));
}

// Reads fields in order from a record of known size; a read past the end
// answers 0 and marks the reader as failed instead of touching memory beyond.
class LeReader {
 public:
  LeReader(const uint8_t* data, size_t size) : data_(data), size_(size) {}

  uint16_t U16() { return Fits(2) ? LoadLe16(Take(2)) : 0; }
  uint32_t U32() { return Fits(4) ? LoadLe32(Take(4)) : 0; }
  void Skip(size_t n) {
    if (Fits(n)) pos_ += n;
  }
  bool ok() const { return ok_; }
  size_t position() const { return pos_; }

 private:
  bool Fits(size_t n) {
    if (!ok_ || size_ - pos_ < n) ok_ = false;
    return ok_;
  }
  const uint8_t* Take(size_t n) {
    const uint8_t* p = data_ + pos_;
    pos_ += n;
    return p;
  }

  const uint8_t* data_;
  size_t size_;
  size_t pos_ = 0;
  bool ok_ = true;
};
