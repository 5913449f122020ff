/*
 * Gathers archive members in memory and lets Finish write them out in the order they were added:
 * each local header with its data, then the central directory, then the end record. Offsets are
 * noted in layout_ while the bytes are appended, and the directory and end record are built from
 * them. WriteFile is a separate step that puts finished bytes on disk.
 */
#include "tools/pakgen/ZipWriter.h"

#include <zlib.h>

#include <cstdio>
#include <stdexcept>

namespace {

// A fixed stamp (2008-01-01 00:00) keeps generated archives byte-identical.
constexpr uint16_t kDosTime = 0;
// DOS date fields: years since 1980 from bit 9, the month from bit 5, the day below.
constexpr uint16_t kDosDate = (28 << 9) | (1 << 5) | 1;
constexpr uint16_t kVersionNeeded = 20;

// Appends low byte first, as the zip format stores its numbers.
void Put16(std::vector<uint8_t>& out, uint32_t value) {
  out.push_back(static_cast<uint8_t>(value));
  out.push_back(static_cast<uint8_t>(value >> 8));
}

void Put32(std::vector<uint8_t>& out, uint32_t value) {
  Put16(out, value & 0xFFFF);
  Put16(out, value >> 16);
}

void PutBytes(std::vector<uint8_t>& out, const void* data, size_t n) {
  const auto* bytes = static_cast<const uint8_t*>(data);
  out.insert(out.end(), bytes, bytes + n);
}

std::vector<uint8_t> BytesOf(const std::string& text) {
  return std::vector<uint8_t>(text.begin(), text.end());
}

}  // namespace

// Compresses in a single call and throws if zlib reports trouble. The negative window size asks
// for raw deflate data without the zlib wrapper, which is what a zip member holds.
std::vector<uint8_t> ZipWriter::Deflate(const std::vector<uint8_t>& data, int level) {
  z_stream stream{};
  if (deflateInit2(&stream, level, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
    throw std::runtime_error("deflateInit2 failed");
  }
  // deflateBound gives the worst-case size, so one deflate call with Z_FINISH has room to reach
  // the end.
  std::vector<uint8_t> out(deflateBound(&stream, static_cast<uLong>(data.size())));
  // zlib declares the input pointer non-const, but deflate only reads through it.
  stream.next_in = const_cast<Bytef*>(data.data());
  stream.avail_in = static_cast<uInt>(data.size());
  stream.next_out = out.data();
  stream.avail_out = static_cast<uInt>(out.size());
  int status = deflate(&stream, Z_FINISH);
  out.resize(stream.total_out);
  // Released before the status is tested, so the throw does not leak zlib's state.
  deflateEnd(&stream);
  if (status != Z_STREAM_END) throw std::runtime_error("deflate did not finish");
  return out;
}

uint32_t ZipWriter::Crc32(const std::vector<uint8_t>& data) {
  // The inner call with Z_NULL returns the starting value of the checksum.
  return static_cast<uint32_t>(
      crc32(crc32(0L, Z_NULL, 0), data.data(), static_cast<uInt>(data.size())));
}

void ZipWriter::AddStored(const std::string& name, const std::vector<uint8_t>& data) {
  AddRaw(name, kStored, data, static_cast<uint32_t>(data.size()), Crc32(data));
}

void ZipWriter::AddStored(const std::string& name, const std::string& text) {
  AddStored(name, BytesOf(text));
}

// Size and checksum describe the data before compression; a reader compares them with what it
// unpacks.
void ZipWriter::AddDeflated(const std::string& name, const std::vector<uint8_t>& data, int level) {
  AddRaw(name, kDeflated, Deflate(data, level), static_cast<uint32_t>(data.size()), Crc32(data));
}

void ZipWriter::AddDeflated(const std::string& name, const std::string& text, int level) {
  AddDeflated(name, BytesOf(text), level);
}

// Takes data already packed by the given method. Nothing here compares size and crc with it, so
// the caller must supply those of the unpacked data.
void ZipWriter::AddRaw(const std::string& name, uint16_t method,
                       const std::vector<uint8_t>& packed, uint32_t uncompressedSize,
                       uint32_t crc) {
  members_.push_back(Member{name, method, packed, uncompressedSize, crc});
}

std::vector<uint8_t> ZipWriter::Finish() {
  std::vector<uint8_t> out;
  // Starts the offsets afresh, so a second Finish does not append to the first one's lists.
  layout_ = Layout();
  for (const Member& m : members_) {
    layout_.localHeaders.push_back(static_cast<uint32_t>(out.size()));
    Put32(out, 0x04034B50);
    Put16(out, kVersionNeeded);
    Put16(out, 0);  // flags: no data descriptor, no encryption
    Put16(out, m.method);
    Put16(out, kDosTime);
    Put16(out, kDosDate);
    Put32(out, m.crc);
    Put32(out, static_cast<uint32_t>(m.packed.size()));
    Put32(out, m.uncompressedSize);
    Put16(out, static_cast<uint32_t>(m.name.size()));
    Put16(out, 0);  // extra field
    PutBytes(out, m.name.data(), m.name.size());
    PutBytes(out, m.packed.data(), m.packed.size());
  }

  layout_.centralStart = static_cast<uint32_t>(out.size());
  // Repeats the local header's method, stamp, checksum and sizes, which must agree with it, and
  // adds the offset by which a reader finds the member. Index i pairs the member with its entry in
  // localHeaders.
  for (size_t i = 0; i < members_.size(); ++i) {
    const Member& m = members_[i];
    layout_.centralHeaders.push_back(static_cast<uint32_t>(out.size()));
    Put32(out, 0x02014B50);
    Put16(out, kVersionNeeded);  // made by: MS-DOS
    Put16(out, kVersionNeeded);
    Put16(out, 0);
    Put16(out, m.method);
    Put16(out, kDosTime);
    Put16(out, kDosDate);
    Put32(out, m.crc);
    Put32(out, static_cast<uint32_t>(m.packed.size()));
    Put32(out, m.uncompressedSize);
    Put16(out, static_cast<uint32_t>(m.name.size()));
    Put16(out, 0);  // extra field
    Put16(out, 0);  // comment
    Put16(out, 0);  // disk number
    Put16(out, 0);  // internal attributes
    Put32(out, 0);  // external attributes
    Put32(out, layout_.localHeaders[i]);
    PutBytes(out, m.name.data(), m.name.size());
  }
  // Measured before the gap goes in, so the recorded size covers the directory alone.
  layout_.centralSize = static_cast<uint32_t>(out.size()) - layout_.centralStart;

  // Puts gap_ zero bytes between the directory and the end record; the recorded start still points
  // to the directory itself.
  out.insert(out.end(), gap_, 0);
  layout_.endRecord = static_cast<uint32_t>(out.size());
  Put32(out, 0x06054B50);
  // Both disk numbers are 0 for a one-part archive, and so the two member counts that follow are
  // equal.
  Put16(out, 0);
  Put16(out, 0);
  Put16(out, static_cast<uint32_t>(members_.size()));
  Put16(out, static_cast<uint32_t>(members_.size()));
  Put32(out, layout_.centralSize);
  Put32(out, layout_.centralStart);
  Put16(out, static_cast<uint32_t>(comment_.size()));
  PutBytes(out, comment_.data(), comment_.size());
  return out;
}

bool ZipWriter::WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  // Through a temporary name, so an old file survives a failed write.
  const std::string temporary = path + ".tmp";
  std::FILE* file = std::fopen(temporary.c_str(), "wb");
  if (!file) return false;
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  // fclose can report a write error that fwrite did not, as buffered bytes go out then. It stands
  // before the && so that the file is closed even after a short write.
  ok = std::fclose(file) == 0 && ok;
  // The new name is taken only once the file is complete and closed; after any failure the
  // temporary file is removed.
  if (ok) ok = std::rename(temporary.c_str(), path.c_str()) == 0;
  if (!ok) std::remove(temporary.c_str());
  return ok;
}
