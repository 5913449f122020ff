/*
 * Collects instruments, patterns and an order list, and lets Finish lay out the whole module in
 * memory. The pointer tables come before the blocks they address, so Finish reserves them as zeros
 * and patches each entry once its block has a place. Instrument headers are patched the same way
 * when their sample data is appended at the end. Finish changes no member, so it can be called
 * again after more is added.
 */
#include "tools/pakgen/S3mWriter.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr size_t kHeaderSize = 96;
constexpr size_t kInstrumentSize = 80;

// Overwrites bytes low first at a position that must already exist; it never grows the buffer.
void Put16(std::vector<uint8_t>& out, size_t at, uint32_t value) {
  out[at] = static_cast<uint8_t>(value);
  out[at + 1] = static_cast<uint8_t>(value >> 8);
}

void Put32(std::vector<uint8_t>& out, size_t at, uint32_t value) {
  Put16(out, at, value & 0xFFFF);
  Put16(out, at + 2, value >> 16);
}

// Cuts the text to room and writes no terminator. The zeros already in the buffer end it, which is
// why a 28-byte name field is given room 27.
void PutText(std::vector<uint8_t>& out, size_t at, const std::string& text, size_t room) {
  std::memcpy(out.data() + at, text.data(), std::min(text.size(), room));
}

// Every block starts on a 16-byte paragraph: the file addresses them by
// paragraph number.
size_t AlignParagraph(std::vector<uint8_t>& out) {
  // Rounds up to a multiple of 16: 97 becomes 112, while 96 stays.
  out.resize((out.size() + 15) & ~size_t{15}, 0);
  return out.size();
}

std::vector<uint8_t> PackPattern(const S3mPattern& pattern) {
  // Two bytes are held for the packed length, which is filled in last and counts itself. An empty
  // pattern takes 2 + 64 = 66 bytes.
  std::vector<uint8_t> packed(2, 0);
  for (int row = 0; row < S3mPattern::kRows; ++row) {
    for (int channel = 0; channel < pattern.Channels(); ++channel) {
      const S3mCell& cell = pattern.At(row, channel);
      // Note and instrument share one flag and are written as a pair, so an instrument alone
      // carries the note 255.
      bool hasNote = cell.note != S3mCell::kNoNote || cell.instrument != 0;
      bool hasVolume = cell.volume >= 0;
      bool hasCommand = cell.command != 0;
      if (!hasNote && !hasVolume && !hasCommand) continue;
      // The low five bits hold the channel and the top three say which fields follow: channel 3
      // with a note and a volume gives 3 + 32 + 64 = 99.
      packed.push_back(static_cast<uint8_t>(channel | (hasNote ? 32 : 0) | (hasVolume ? 64 : 0) |
                                            (hasCommand ? 128 : 0)));
      if (hasNote) {
        packed.push_back(cell.note);
        packed.push_back(cell.instrument);
      }
      if (hasVolume) packed.push_back(static_cast<uint8_t>(std::min(cell.volume, 64)));
      if (hasCommand) {
        packed.push_back(cell.command);
        packed.push_back(cell.info);
      }
    }
    // Zero ends the row. A cell's first byte cannot be mistaken for it, because at least one flag
    // is set.
    packed.push_back(0);
  }
  Put16(packed, 0, static_cast<uint32_t>(packed.size()));
  return packed;
}

}  // namespace

S3mWriter::S3mWriter(const std::string& title, int channels)
    : title_(title), channels_(std::clamp(channels, 1, 16)) {}

// Numbering starts at 1 because 0 in a cell means no instrument.
int S3mWriter::AddInstrument(const S3mInstrument& instrument) {
  instruments_.push_back(instrument);
  return static_cast<int>(instruments_.size());
}

int S3mWriter::AddPattern(const S3mPattern& pattern) {
  patterns_.push_back(pattern);
  return static_cast<int>(patterns_.size()) - 1;
}

std::vector<uint8_t> S3mWriter::Finish() const {
  // The order list has an even length, padded with the end marker 255.
  std::vector<uint8_t> orders = orders_;
  if (orders.size() % 2 != 0) orders.push_back(255);

  std::vector<uint8_t> out(kHeaderSize, 0);
  PutText(out, 0, title_, 27);
  out[28] = 0x1A;
  out[29] = 16;  // a Scream Tracker 3 module
  // Taken after padding, so the count includes the end marker when one was added.
  Put16(out, 32, static_cast<uint32_t>(orders.size()));
  Put16(out, 34, static_cast<uint32_t>(instruments_.size()));
  Put16(out, 36, static_cast<uint32_t>(patterns_.size()));
  Put16(out, 38, 0);
  Put16(out, 40, 0x1320);  // made by version 3.20
  Put16(out, 42, 2);       // unsigned samples
  PutText(out, 44, "SCRM", 4);
  out[48] = 64;  // global volume
  out[49] = speed_;
  out[50] = tempo_;
  out[51] = 0x30;  // master volume, mono
  out[52] = 0;
  out[53] = 0;  // no panning table
  for (int i = 0; i < 32; ++i) {
    // Even channels take 0..7 and odd ones 8..15, which puts neighbours on opposite sides: 0, 8,
    // 1, 9 and so on. 255 switches a channel off.
    out[64 + i] = i < channels_ ? static_cast<uint8_t>((i % 2) ? 8 + i / 2 : i / 2) : 255;
  }
  out.insert(out.end(), orders.begin(), orders.end());
  // Kept as offsets, because growing the vector can move its storage.
  const size_t instrumentPointers = out.size();
  out.resize(out.size() + 2 * instruments_.size(), 0);
  const size_t patternPointers = out.size();
  out.resize(out.size() + 2 * patterns_.size(), 0);

  std::vector<size_t> instrumentAt;
  for (size_t i = 0; i < instruments_.size(); ++i) {
    size_t at = AlignParagraph(out);
    instrumentAt.push_back(at);
    out.resize(at + kInstrumentSize, 0);
    // Pointers count paragraphs, so a block at byte 112 is stored as 7; the alignment just before
    // makes the shift exact.
    Put16(out, instrumentPointers + 2 * i, static_cast<uint32_t>(at >> 4));
  }
  for (size_t i = 0; i < patterns_.size(); ++i) {
    size_t at = AlignParagraph(out);
    std::vector<uint8_t> packed = PackPattern(patterns_[i]);
    out.insert(out.end(), packed.begin(), packed.end());
    Put16(out, patternPointers + 2 * i, static_cast<uint32_t>(at >> 4));
  }
  for (size_t i = 0; i < instruments_.size(); ++i) {
    const S3mInstrument& instrument = instruments_[i];
    const size_t header = instrumentAt[i];
    size_t dataAt = AlignParagraph(out);
    out.insert(out.end(), instrument.data.begin(), instrument.data.end());
    out[header] = 1;  // a sample
    PutText(out, header + 1, instrument.name, 12);
    const uint32_t paragraph = static_cast<uint32_t>(dataAt >> 4);
    // The sample's paragraph number has 24 bits, high byte first and then the low word. Data at
    // 0x123450 is paragraph 0x12345, stored as 01 45 23.
    out[header + 13] = static_cast<uint8_t>(paragraph >> 16);
    Put16(out, header + 14, paragraph & 0xFFFF);
    Put32(out, header + 16, static_cast<uint32_t>(instrument.data.size()));
    Put32(out, header + 20, instrument.loopStart);
    Put32(out, header + 24, instrument.loopEnd);
    out[header + 28] = std::min<uint8_t>(instrument.volume, 64);
    out[header + 31] = instrument.loop ? 1 : 0;
    Put32(out, header + 32, instrument.c2Speed);
    PutText(out, header + 48, instrument.name, 27);
    PutText(out, header + 76, "SCRS", 4);
  }
  AlignParagraph(out);
  return out;
}
