// A small ZIP writer for the demo archive and for test fixtures: stored and
// deflated members with their sizes in the local headers, no data
// descriptors, names written exactly as given.
//
// Tests build broken archives on purpose, so the writer can also add a
// comment, leave a gap before the end record, and write a member whose
// method number is not one it knows; Layout() tells where each part landed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class ZipWriter {
 public:
  static constexpr uint16_t kStored = 0;
  static constexpr uint16_t kDeflated = 8;

  struct Layout {
    std::vector<uint32_t> localHeaders;    // offset of each member's local header
    std::vector<uint32_t> centralHeaders;  // offset of each member's central header
    uint32_t centralStart = 0;
    uint32_t centralSize = 0;
    uint32_t endRecord = 0;
  };

  void AddStored(const std::string& name, const std::vector<uint8_t>& data);
  void AddStored(const std::string& name, const std::string& text);
  // level: zlib level 1..9.
  void AddDeflated(const std::string& name, const std::vector<uint8_t>& data, int level = 9);
  void AddDeflated(const std::string& name, const std::string& text, int level = 9);
  // Already-packed bytes under any method number, with the sizes as given.
  void AddRaw(const std::string& name, uint16_t method, const std::vector<uint8_t>& packed,
              uint32_t uncompressedSize, uint32_t crc);

  void SetComment(const std::string& comment) { comment_ = comment; }
  // Bytes between the central directory and the end record.
  void SetGapBeforeEnd(uint32_t bytes) { gap_ = bytes; }

  // The whole archive.
  std::vector<uint8_t> Finish();
  const Layout& GetLayout() const { return layout_; }

  // Raw deflate (no zlib header), as ZIP members hold it.
  static std::vector<uint8_t> Deflate(const std::vector<uint8_t>& data, int level = 9);
  static uint32_t Crc32(const std::vector<uint8_t>& data);
  // Writes bytes to a file; false on any error.
  static bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes);

 private:
  struct Member {
    std::string name;
    uint16_t method = 0;
    std::vector<uint8_t> packed;
    uint32_t uncompressedSize = 0;
    uint32_t crc = 0;
  };

  std::vector<Member> members_;
  std::string comment_;
  uint32_t gap_ = 0;
  Layout layout_;
};
