// A small Scream Tracker 3 module writer: 8-bit mono instruments, packed
// patterns of 64 rows and an order list. Enough for the demo music.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct S3mInstrument {
  std::string name;
  std::vector<uint8_t> data;  // unsigned 8-bit samples
  bool loop = false;
  uint32_t loopStart = 0;
  uint32_t loopEnd = 0;  // one past the last looped sample
  uint8_t volume = 64;
  uint32_t c2Speed = 8363;  // the rate that plays note C-4 at the sample's own pitch
};

struct S3mCell {
  static constexpr uint8_t kNoNote = 255;
  static constexpr uint8_t kNoteOff = 254;

  uint8_t note = kNoNote;  // octave << 4 | semitone
  uint8_t instrument = 0;  // 1-based, 0 = none
  int volume = -1;         // 0..64, -1 = the instrument's
  uint8_t command = 0;     // 1 = A, 2 = B...; 0 = none
  uint8_t info = 0;
};

class S3mPattern {
 public:
  static constexpr int kRows = 64;
  explicit S3mPattern(int channels) : channels_(channels), cells_(kRows * channels) {}
  S3mCell& At(int row, int channel) { return cells_[row * channels_ + channel]; }
  const S3mCell& At(int row, int channel) const { return cells_[row * channels_ + channel]; }
  int Channels() const { return channels_; }

 private:
  int channels_;
  std::vector<S3mCell> cells_;
};

class S3mWriter {
 public:
  // channels 1..16; they alternate left and right.
  S3mWriter(const std::string& title, int channels);

  void SetSpeed(uint8_t speed) { speed_ = speed; }
  void SetTempo(uint8_t tempo) { tempo_ = tempo; }
  // Answers the 1-based instrument number.
  int AddInstrument(const S3mInstrument& instrument);
  // Answers the 0-based pattern number.
  int AddPattern(const S3mPattern& pattern);
  void AddOrder(uint8_t pattern) { orders_.push_back(pattern); }
  int Channels() const { return channels_; }

  std::vector<uint8_t> Finish() const;

  // octave 0..7, semitone 0..11 (0 = C).
  static uint8_t Note(int octave, int semitone) {
    return static_cast<uint8_t>(octave << 4 | semitone);
  }

 private:
  std::string title_;
  int channels_;
  uint8_t speed_ = 6;
  uint8_t tempo_ = 125;
  std::vector<S3mInstrument> instruments_;
  std::vector<S3mPattern> patterns_;
  std::vector<uint8_t> orders_;
};
