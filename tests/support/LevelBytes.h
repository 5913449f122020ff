// Level files built byte by byte for tests: a description of the fields
// (header, title, map block, definitions) turned into the file's bytes, and
// plain little-endian writes at explicit offsets for fixtures that spell
// the layout out themselves.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace levelbytes {

inline void Append(std::vector<uint8_t>& bytes, uint32_t value, int width) {
  for (int i = 0; i < width; ++i) bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// Writes at offset, growing the file as needed.
inline void Put(std::vector<uint8_t>& bytes, size_t offset, uint32_t value, int width) {
  if (bytes.size() < offset + width) bytes.resize(offset + width);
  for (int i = 0; i < width; ++i) bytes[offset + i] = static_cast<uint8_t>(value >> (8 * i));
}

inline uint32_t Get(const std::vector<uint8_t>& bytes, size_t offset, int width) {
  uint32_t value = 0;
  for (int i = 0; i < width && offset + i < bytes.size(); ++i) value |= uint32_t{bytes[offset + i]} << (8 * i);
  return value;
}

struct Definition {
  int type;
  int x, y;
  uint8_t levelByte = 0;
  std::vector<std::pair<uint32_t, int>> extras = {};  // value, width
};

struct Level {
  std::string magic = "PZL";
  int headerSize = 29;
  int version = 1;
  int movableCount = -1;  // -1: as many as listed
  int staticCount = -1;
  uint16_t goalFlags = 0, goalCount = 0;
  int32_t width = 100, height = 75;  // 2 x 2 tiles of 50
  int16_t shift[3] = {};
  std::string title;
  int32_t columns = -1, rows = -1;  // -1: from the map size
  int32_t stride = 40;
  int cells = -1;                   // -1: columns x rows
  std::vector<Definition> movable, statics;

  std::vector<uint8_t> Bytes() const {
    std::vector<uint8_t> out(magic.begin(), magic.end());
    Append(out, headerSize, 2);
    Append(out, version, 2);
    Append(out, movableCount < 0 ? movable.size() : movableCount, 2);
    Append(out, staticCount < 0 ? statics.size() : staticCount, 2);
    Append(out, goalFlags, 2);
    Append(out, goalCount, 2);
    Append(out, width, 4);
    Append(out, height, 4);
    for (int16_t s : shift) Append(out, static_cast<uint16_t>(s), 2);
    Append(out, title.size(), 2);
    out.insert(out.end(), title.begin(), title.end());
    int32_t c = columns < 0 ? (width + 49) / 50 : columns;
    int32_t r = rows < 0 ? (height + 49) / 50 : rows;
    Append(out, c, 4);
    Append(out, r, 4);
    Append(out, stride, 4);
    int n = cells < 0 ? c * r : cells;
    for (int i = 0; i < n; ++i) Append(out, 100 + i, 2);
    for (const auto* group : {&movable, &statics}) {
      for (const Definition& d : *group) {
        Append(out, d.type, 1);
        Append(out, static_cast<uint16_t>(d.x), 2);
        Append(out, static_cast<uint16_t>(d.y), 2);
        Append(out, d.levelByte, 1);
        for (const auto& [value, width] : d.extras) Append(out, value, width);
      }
    }
    return out;
  }
};

}  // namespace levelbytes
