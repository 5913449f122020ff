// The level file's bytes, offset by offset, as the loader expects them.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "tools/pakgen/LevelWriter.h"

namespace {

// The low byte comes first. The shift binds tighter than the |, so only the second byte is moved
// up.
uint32_t U16(const std::vector<uint8_t>& b, size_t at) { return b[at] | b[at + 1] << 8; }
// U16 returns an unsigned 32-bit value, so moving the upper half up by 16 cannot overflow a signed
// int.
uint32_t U32(const std::vector<uint8_t>& b, size_t at) { return U16(b, at) | U16(b, at + 2) << 16; }

// The values are chosen to show mistakes: 0x1234 reveals swapped bytes, and the negative numbers
// show that signed fields keep their two's complement form.
LevelData SmallLevel() {
  LevelData level;
  level.goalFlags = 0x11;
  level.goalCount = 26;
  level.width = 100;
  level.height = 50;
  level.shift[0] = -3;
  level.shift[1] = 4;
  level.shift[2] = 5;
  level.title = "Ab";
  level.columns = 2;
  level.rows = 1;
  // One entry per tile, so the count has to match 2 columns by 1 row.
  level.tiles = {160, 0x3FFF};
  LevelObject player;
  player.type = 0;
  player.x = -1;
  player.y = 300;
  LevelObject pad;
  pad.type = 26;
  pad.x = 25;
  pad.interval = 0x1234;
  pad.counts[0] = 2;
  pad.counts[4] = 9;
  LevelObject wall;
  wall.type = 1;
  wall.frame = 7;
  wall.levelByte = 1;
  level.movable = {player, pad};
  level.statics = {wall};
  return level;
}

TEST(LevelWriter, HeaderFieldsLieAtTheirOffsets) {
  const std::vector<uint8_t> b = WriteLevelFile(SmallLevel());
  ASSERT_GE(b.size(), 45u);
  EXPECT_EQ(b[0], 'P');
  EXPECT_EQ(b[1], 'Z');
  EXPECT_EQ(b[2], 'L');
  EXPECT_EQ(U16(b, 3), 29u);      // header size
  EXPECT_EQ(U16(b, 5), 1u);       // version
  EXPECT_EQ(U16(b, 7), 2u);       // movable definitions
  EXPECT_EQ(U16(b, 9), 1u);       // static definitions
  EXPECT_EQ(U16(b, 11), 0x11u);   // goal flags
  EXPECT_EQ(U16(b, 13), 26u);     // goal count
  EXPECT_EQ(U32(b, 15), 100u);    // width
  EXPECT_EQ(U32(b, 19), 50u);     // height
  // -3 in 16 bits is 0x10000 - 3 = 0xFFFD.
  EXPECT_EQ(U16(b, 23), 0xFFFDu); // shift, signed
  EXPECT_EQ(U16(b, 25), 4u);
  EXPECT_EQ(U16(b, 27), 5u);
  EXPECT_EQ(U16(b, 29), 2u);      // title length
  EXPECT_EQ(b[31], 'A');
  EXPECT_EQ(b[32], 'b');
  EXPECT_EQ(U32(b, 33), 2u);      // map columns
  EXPECT_EQ(U32(b, 37), 1u);      // map rows
  EXPECT_EQ(U32(b, 41), 40u);     // row stride
  EXPECT_EQ(U16(b, 45), 160u);
  EXPECT_EQ(U16(b, 47), 0x3FFFu);
}

TEST(LevelWriter, DefinitionsFollowTheMapMovableFirst) {
  const std::vector<uint8_t> b = WriteLevelFile(SmallLevel());
  size_t at = 49;  // header 29 + title 2 + 2 + map 12 + 2 x 2
  // Player: type, x -1, y 300, level byte.
  EXPECT_EQ(b[at], 0);
  EXPECT_EQ(U16(b, at + 1), 0xFFFFu);
  EXPECT_EQ(U16(b, at + 3), 300u);
  EXPECT_EQ(b[at + 5], 0);
  // The part shared by all definitions takes 6 bytes: one for the type, two each for x and y, and
  // one for the level byte.
  at += 6;
  // Spawn pad: interval, 5 counts.
  EXPECT_EQ(b[at], 26);
  EXPECT_EQ(U16(b, at + 1), 25u);
  EXPECT_EQ(U16(b, at + 6), 0x1234u);
  EXPECT_EQ(b[at + 8], 5);
  EXPECT_EQ(b[at + 9], 2);
  EXPECT_EQ(b[at + 13], 9);
  // The pad adds 8 bytes to the common 6: two for the interval, one for the number of counts and
  // five for the counts, so counts[4] lies at offset 13.
  at += 14;
  // Wall: level byte and its u32 frame.
  EXPECT_EQ(b[at], 1);
  EXPECT_EQ(b[at + 5], 1);
  EXPECT_EQ(U32(b, at + 6), 7u);
  // The wall is the last record, 6 common bytes and a 4-byte frame. The exact size shows that
  // nothing follows it.
  EXPECT_EQ(b.size(), at + 10);
}

TEST(LevelWriter, BonusAndPulseWaveCarryTheirExtras) {
  LevelData level = SmallLevel();
  LevelObject bonus;
  bonus.type = 24;
  bonus.bonusKind = 4;
  LevelObject pulse;
  pulse.type = 36;
  // Too large for 16 bits, so a field written as two bytes would not read back as 70000.
  pulse.pulseX = 70000;
  pulse.pulseY = 12;
  pulse.pulseRadius = 40;
  level.movable = {bonus, pulse};
  // With no statics left the pulse wave ends the file, which lets the size check below cover its
  // full length.
  level.statics.clear();
  const std::vector<uint8_t> b = WriteLevelFile(level);
  // The title and the map are those of SmallLevel, so the definitions still begin at byte 49.
  const size_t at = 49;
  EXPECT_EQ(b[at], 24);
  EXPECT_EQ(b[at + 6], 4);
  EXPECT_EQ(b[at + 7], 36);
  EXPECT_EQ(U32(b, at + 13), 70000u);
  EXPECT_EQ(U32(b, at + 17), 12u);
  EXPECT_EQ(U32(b, at + 21), 40u);
  // The bonus takes 7 bytes, 6 and its kind. The pulse wave takes 18, 6 and three 32-bit numbers,
  // which makes 25.
  EXPECT_EQ(b.size(), at + 25);
}

}  // namespace
