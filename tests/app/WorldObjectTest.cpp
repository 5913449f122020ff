/*
 * Checks how a world object saves and reloads itself, changes its flags, takes a new rectangle,
 * draws a sprite frame and finds its map cell. Objects are written into in-memory files, the bytes
 * are compared with literal values and then fed to the matching read, so the record layout is
 * pinned as well as the round trip. Positions and speeds are 16.16 fixed point. Drawing goes to
 * frames that record the call, which lets the tests compare exact pixel positions.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/graphics/SpriteSet.h"
#include "engine/graphics/Surface.h"
#include "engine/io/MemoryFile.h"
#include "game/core/GameApp.h"
#include "game/core/WorldObject.h"
#include "tests/app/AppFixture.h"

namespace {

using Bytes = std::vector<uint8_t>;

struct Typed : WorldObject {
  explicit Typed(int type, GameApp* app = nullptr) : WorldObject(app), type_(type) {}
  int GetTypeId() const override { return type_; }
  int type_;
};

// The length comes from the current file position, so call this before the file is rewound.
Bytes Written(MemoryFile& file) {
  const auto* start = static_cast<const uint8_t*>(file.GetBuffer());
  return Bytes(start, start + file.Tell());
}

// A file holding exactly these bytes, read from the start.
void Fill(MemoryFile& file, const Bytes& bytes) {
  ASSERT_TRUE(file.Allocate(static_cast<int32_t>(bytes.size())));
  if (!bytes.empty()) { ASSERT_EQ(file.Write(bytes.data(), static_cast<int32_t>(bytes.size())), static_cast<int32_t>(bytes.size())); }
  ASSERT_TRUE(file.Seek(0, kSeekBegin));
}

TEST(WorldObjectTest, DefinitionIsTagWholePixelsAndLevelByte) {
  Typed written(9);
  written.rect = {-(1 << 16) + 0x8000, 300 << 16, 24 << 16, 24 << 16};  // x -0.5: the fraction goes
  written.levelByte = 3;
  MemoryFile out;
  ASSERT_TRUE(out.Allocate(16));
  ASSERT_TRUE(written.WriteDefinition(out));
  Bytes bytes = Written(out);
  // Pixels round down, so x -0.5 becomes -1, stored as FF FF, and y 300 is 0x012C with the low
  // byte first. Tag 9 leads and the level byte closes the six bytes.
  EXPECT_EQ(bytes, (Bytes{9, 0xFF, 0xFF, 0x2C, 0x01, 3}));

  Typed read(9);
  // The record carries no size, so reading must replace the 5 and 6 but leave the 40 and 50 pixels
  // alone.
  read.rect = {5, 6, 40 << 16, 50 << 16};
  MemoryFile in;
  Fill(in, Bytes(bytes.begin() + 1, bytes.end()));  // the loader takes the tag
  ASSERT_TRUE(read.ReadDefinition(in));
  EXPECT_EQ(read.rect.x, -65536);
  EXPECT_EQ(read.rect.y, 300 << 16);
  EXPECT_EQ(read.rect.w, 40 << 16);
  EXPECT_EQ(read.rect.h, 50 << 16);
  EXPECT_EQ(read.previousRect.x, read.rect.x);
  EXPECT_EQ(read.previousRect.h, read.rect.h);
  EXPECT_EQ(read.levelByte, 3);
}

TEST(WorldObjectTest, StateIsFlagsThenVelocity) {
  Typed written(32);
  written.flags = 0x100123;
  written.vx = -(3 << 16);
  written.vy = 0x12345;
  MemoryFile out;
  ASSERT_TRUE(out.Allocate(16));
  ASSERT_TRUE(written.WriteState(out));
  Bytes bytes = Written(out);
  // Three little-endian 32-bit words: flags 0x00100123, vx -3.0 as 0xFFFD0000, vy 0x00012345.
  EXPECT_EQ(bytes, (Bytes{0x23, 0x01, 0x10, 0x00, 0x00, 0x00, 0xFD, 0xFF, 0x45, 0x23, 0x01, 0x00}));

  Typed read(32);
  MemoryFile in;
  Fill(in, bytes);
  ASSERT_TRUE(read.ReadState(in));
  EXPECT_EQ(read.flags, 0x100123u);
  EXPECT_EQ(read.vx, -(3 << 16));
  EXPECT_EQ(read.vy, 0x12345);
}

TEST(WorldObjectTest, EveryShortReadFails) {
  const Bytes definition = {0x10, 0x00, 0x20, 0x00, 0x01};
  const Bytes state = {0x20, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0};
  // n stops one short of the full length, so each proper prefix is tried, the empty file included.
  for (size_t n = 0; n < definition.size(); ++n) {
    Typed object(1);
    MemoryFile in;
    Fill(in, Bytes(definition.begin(), definition.begin() + n));
    EXPECT_FALSE(object.ReadDefinition(in)) << "definition of " << n << " bytes";
  }
  for (size_t n = 0; n < state.size(); ++n) {
    Typed object(1);
    MemoryFile in;
    Fill(in, Bytes(state.begin(), state.begin() + n));
    EXPECT_FALSE(object.ReadState(in)) << "state of " << n << " bytes";
  }
}

TEST(WorldObjectTest, WritesThatDoNotFitFail) {
  // A definition takes six bytes with its tag, so rooms of 0 to 5 must be refused. The state below
  // needs twelve and gets eleven.
  for (int room = 0; room < 6; ++room) {
    Typed object(1);
    MemoryFile out;
    ASSERT_TRUE(out.Allocate(room));
    EXPECT_FALSE(object.WriteDefinition(out)) << room << " bytes of room";
  }
  Typed object(1);
  MemoryFile out;
  ASSERT_TRUE(out.Allocate(11));
  EXPECT_FALSE(object.WriteState(out));
}

TEST(WorldObjectTest, StaticObjectsOccupyOneCellAndAreNeverUpdated) {
  StaticObject object(nullptr);
  EXPECT_EQ(object.flags, 0x8012u | FlagAlive);
  EXPECT_EQ(object.widthInCells, 1);
  EXPECT_EQ(object.heightInCells, 1);
  EXPECT_TRUE(object.BlocksCell(3, 4));
  EXPECT_EQ(object.GetTypeId(), -1);
}

TEST(WorldObjectTest, KillMarksForThePurge) {
  Typed object(3);
  object.flags |= FlagEnemy;
  object.Kill();
  // The whole word is compared, so no other flag the object started with may survive Kill.
  EXPECT_EQ(object.flags, static_cast<uint32_t>(FlagEnemy | FlagRemoved));
  EXPECT_FALSE(object.IsActive());
}

TEST(WorldObjectTest, SetObjectRectKeepsTheSizeOnlyForAZeroSize) {
  struct Case {
    const char* what;
    FixedRect given, expected;
  } cases[] = {
      {"zero size: position only", {7, 8, 0, 0}, {7, 8, 10, 20}},
      {"zero width alone copies all", {7, 8, 0, 5}, {7, 8, 0, 5}},
      {"zero height alone copies all", {7, 8, 5, 0}, {7, 8, 5, 0}},
      {"whole rectangle", {1, 2, 3, 4}, {1, 2, 3, 4}},
  };
  for (const Case& c : cases) {
    Typed object(1);
    object.rect = {0, 0, 10, 20};
    SetObjectRect(object, c.given);
    EXPECT_EQ(object.rect.x, c.expected.x) << c.what;
    EXPECT_EQ(object.rect.y, c.expected.y) << c.what;
    EXPECT_EQ(object.rect.w, c.expected.w) << c.what;
    EXPECT_EQ(object.rect.h, c.expected.h) << c.what;
  }
}

// A frame that notes where it is drawn instead of drawing.
struct NotedFrame : Surface {
  // The surface is really created at this size because centring depends on the frame's width and
  // height.
  NotedFrame(int w, int h) : Surface(nullptr) { Create(w, h); }
  void Draw(Surface* dst, int x, int y, int w, int h, int flip, int alphaOffset) override {
    draws.push_back({dst, x, y, w, h, alphaOffset});
  }
  struct Noted {
    Surface* dst;
    int x, y, w, h, alpha;
  };
  std::vector<Noted> draws;
};

TEST(WorldObjectTest, SpriteFramesAreCentredOnTheRectangle) {
  NotedFrame wide(30, 10), tall(5, 41);
  Surface* frames[3] = {&wide, nullptr, &tall};
  SpriteSet set;
  set.frames = frames;
  set.frameCount = 3;
  Surface target(nullptr);
  Typed object(1);
  // The fractions must not count: x 100.75 is used as 100, and a height just under 25 as 24.
  object.rect = {(100 << 16) + 0xC000, 200 << 16, 24 << 16, (24 << 16) + 0xFFFF};
  object.DrawSpriteFrame(&target, &set, 0, 40, 50, -7);
  object.DrawSpriteFrame(&target, &set, 2, -3, 0, 0);
  object.DrawSpriteFrame(&target, &set, 1, 0, 0, 0);   // a missing frame
  object.DrawSpriteFrame(&target, &set, 3, 0, 0, 0);   // past the count
  object.DrawSpriteFrame(&target, &set, -1, 0, 0, 0);
  object.DrawSpriteFrame(nullptr, &set, 0, 0, 0, 0);
  object.DrawSpriteFrame(&target, nullptr, 0, 0, 0, 0);
  // The frames live on this test's stack, so the set lets go of them before it is destroyed. Doing
  // it ahead of the assertions covers an early return too.
  set.frames = nullptr;
  set.frameCount = 0;
  ASSERT_EQ(wide.draws.size(), 1u);
  EXPECT_EQ(wide.draws[0].dst, &target);
  // (24 - 30) / 2 is -3, so a frame wider than the rectangle starts left of it: -3 + 100 - 40 =
  // 57.
  EXPECT_EQ(wide.draws[0].x, (24 - 30) / 2 + 100 - 40);
  EXPECT_EQ(wide.draws[0].y, (24 - 10) / 2 + 200 - 50);
  EXPECT_EQ(wide.draws[0].w, 30);
  EXPECT_EQ(wide.draws[0].h, 10);
  EXPECT_EQ(wide.draws[0].alpha, -7);
  ASSERT_EQ(tall.draws.size(), 1u);
  EXPECT_EQ(tall.draws[0].x, (24 - 5) / 2 + 100 + 3);
  // -17 / 2 truncates toward zero to -8, giving 192; a right shift would give -9 and 191.
  EXPECT_EQ(tall.draws[0].y, (24 - 41) / 2 + 200);
}

class PlacedTest : public AppTest {};

TEST_F(PlacedTest, PlacingFindsTheCellOfThePixelPastTheRoundedCorner) {
  GameApp game;
  // 65536 / 25 is 2621.44, cut to 2621. Pixel 25 therefore still gives cell 0 (25 * 2621 = 65525),
  // and pixel 26 is the first in cell 1.
  game.inverseCellSize = 2621;  // 25-pixel cells
  struct Case {
    const char* what;
    int32_t x, y;
    uint32_t flags;
    uint32_t event;
    int column, row;
  } cases[] = {
      {"23.4 px rounds down, 24 is in cell 0", (23 << 16) + 0x6000, 0, FlagOccupiesCell, EventPlaced, 0, 0},
      {"24.5 px rounds up to 26 (cell 1); y 50 is cell 1", (24 << 16) + 0x8000, 49 << 16,
       FlagOccupiesCell, EventPlaced, 1, 1},
      {"just left of the map", -(2 << 16), -(2 << 16), FlagOccupiesCell, EventPlaced, -1, -1},
      {"without a cell of its own", 100 << 16, 100 << 16, 0, EventPlaced, -1, -1},
      {"killed", 100 << 16, 100 << 16, FlagOccupiesCell | FlagRemoved, EventPlaced, -1, -1},
      {"other events", 100 << 16, 100 << 16, FlagOccupiesCell, EventCollide | EventHit, -1, -1},
  };
  for (const Case& c : cases) {
    Typed object(1, &game);
    object.flags |= c.flags;
    object.rect = {c.x, c.y, 24 << 16, 24 << 16};
    object.OnEvent(c.event, nullptr, 0);
    // The last three cases sit at pixel 100, which would give cell 4 (101 * 2621 >> 16) if they
    // were placed, so -1 shows that nothing was assigned.
    EXPECT_EQ(object.column, c.column) << c.what;
    EXPECT_EQ(object.row, c.row) << c.what;
  }
}

}  // namespace
