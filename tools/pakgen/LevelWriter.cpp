/*
 * Serialises a level into little-endian bytes: the header, the title, the tile map, then the
 * movable and the static definitions in the order in which the header counts them. ExtrasOf
 * decides which tail follows a definition's common fields, both when writing it and when sizing
 * it, so WriteDefinition and DefinitionSize must change together.
 */
#include "tools/pakgen/LevelWriter.h"

#include "tools/pakgen/LevelObjects.h"

namespace {

class Bytes {
 public:
  void U8(uint32_t v) { out_.push_back(static_cast<uint8_t>(v)); }
  // U8 keeps only the low eight bits, so 0x1234 goes out as 34 12.
  void U16(uint32_t v) {
    U8(v);
    U8(v >> 8);
  }
  void U32(uint32_t v) {
    U16(v);
    U16(v >> 16);
  }
  void Text(const std::string& s) {
    U16(static_cast<uint32_t>(s.size()));
    out_.insert(out_.end(), s.begin(), s.end());
  }
  std::vector<uint8_t> Take() { return std::move(out_); }

 private:
  std::vector<uint8_t> out_;
};

// A type that FindObjectType does not know gets no extras and is written as the common six bytes.
Extras ExtrasOf(const LevelObject& o) {
  const ObjectType* t = FindObjectType(o.type);
  return t ? t->extras : Extras::None;
}

void WriteDefinition(Bytes& out, const LevelObject& o) {
  out.U8(o.type);
  out.U16(static_cast<uint16_t>(o.x));
  out.U16(static_cast<uint16_t>(o.y));
  out.U8(o.levelByte);
  switch (ExtrasOf(o)) {
    case Extras::None:
      break;
    case Extras::Frame:
      out.U32(static_cast<uint32_t>(o.frame));
      break;
    case Extras::BonusKind:
      out.U8(o.bonusKind);
      break;
    case Extras::Pad:
      out.U16(o.interval);
      // The number of counts that follow.
      out.U8(5);
      for (uint8_t count : o.counts) out.U8(count);
      break;
    case Extras::Pulse:
      out.U32(static_cast<uint32_t>(o.pulseX));
      out.U32(static_cast<uint32_t>(o.pulseY));
      out.U32(static_cast<uint32_t>(o.pulseRadius));
      break;
  }
}

}  // namespace

int DefinitionSize(const LevelObject& object) {
  // Indexed by the order of Extras, so a new kind needs its entry here. A pad takes 2 + 1 + 5 = 8
  // bytes; the common 6 are type, x, y and level byte.
  const int extras[] = {0, 4, 1, 8, 12};
  return 6 + extras[static_cast<int>(ExtrasOf(object))];
}

std::vector<uint8_t> WriteLevelFile(const LevelData& level) {
  Bytes out;
  out.U8('P');
  out.U8('Z');
  out.U8('L');
  // The 29 bytes run from the 'P' through the three shift values; the title and what follows are
  // not counted.
  out.U16(kLevelHeaderSize);
  out.U16(1);  // version
  out.U16(static_cast<uint32_t>(level.movable.size()));
  out.U16(static_cast<uint32_t>(level.statics.size()));
  out.U16(level.goalFlags);
  out.U16(level.goalCount);
  out.U32(static_cast<uint32_t>(level.width));
  out.U32(static_cast<uint32_t>(level.height));
  for (int16_t s : level.shift) out.U16(static_cast<uint16_t>(s));
  out.Text(level.title);
  out.U32(static_cast<uint32_t>(level.columns));
  out.U32(static_cast<uint32_t>(level.rows));
  out.U32(kMapStride);
  for (uint16_t tile : level.tiles) out.U16(tile);
  for (const LevelObject& o : level.movable) WriteDefinition(out, o);
  for (const LevelObject& o : level.statics) WriteDefinition(out, o);
  return out.Take();
}
