// Level and resume files through GameApp, with the stand-in object classes:
// hand-built files at explicit offsets, round trips through the writers, the
// malformed-file table, the archive-then-disk rule and the resume file's
// save, load, existence and deletion.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/base/EngineAlloc.h"
#include "engine/io/MemoryFile.h"
#include "engine/io/PakArchive.h"
#include "game/core/GameApp.h"
#include "game/core/GroundMap.h"
#include "game/core/LevelImage.h"
#include "game/core/ObjectRegistry.h"
#include "tests/app/AppFixture.h"
#include "tests/support/LevelBytes.h"
#include "tests/support/StandInObjects.h"
#include "tools/pakgen/ZipWriter.h"

namespace {

namespace fs = std::filesystem;
using levelbytes::Definition;
using levelbytes::Get;
using levelbytes::Level;
using levelbytes::Put;
using standin::StandIn;

// Object positions are 16.16 fixed point while the files hold whole pixels, so a file value of 75
// is compared with 75 * 65536.
constexpr int32_t kPixel = 1 << 16;

// Copies the bytes into a block from EngineAlloc, because the file adopts the block and nothing
// here frees it. An empty vector still gets a one-byte block, so a file of length 0 has a buffer
// that is not null.
std::unique_ptr<MemoryFile> FileOf(const std::vector<uint8_t>& bytes) {
  auto file = std::make_unique<MemoryFile>();
  void* block = EngineAlloc(bytes.empty() ? 1 : bytes.size());
  if (!block) return nullptr;
  if (!bytes.empty()) std::memcpy(block, bytes.data(), bytes.size());
  file->AdoptBuffer(block, static_cast<int32_t>(bytes.size()));
  return file;
}

// Takes the length from the write position, not from the buffer's size: the callers allocate 1 MB
// and fill just the start of it.
std::vector<uint8_t> Written(MemoryFile& file) {
  const auto* start = static_cast<const uint8_t*>(file.GetBuffer());
  return std::vector<uint8_t>(start, start + file.Tell());
}

// A missing file gives an empty vector rather than an error, so a test that compares two reads
// should first know that the file is there.
std::vector<uint8_t> ReadHostFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

void WriteHostFile(const fs::path& path, const std::vector<uint8_t>& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

StandIn* StandInAt(GameApp& game, ObjectRegistry::List list, int index) {
  return static_cast<StandIn*>(game.levelObjects.At(list, index));
}

// Gives each test a fresh GameApp with a 240x320 back buffer and 25-pixel cells, the state that
// reading a level depends on for snapping. Read goes from bytes to objects and WrittenLevel from
// objects back to bytes; most tests are built from these two.
class LevelFilesTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    game_ = std::make_unique<GameApp>();
    ASSERT_TRUE(game_->SetUpMetrics(240, 320));
    ASSERT_TRUE(game_->CreateBackBuffer(240, 320, 0, 0));
    // 65536 / 25 is 2621.44, cut to 2621, so an exact multiple falls just short of its cell: 25 *
    // 2621 = 65525 is below 65536 and gives cell 0. The snapping cases count on this.
    game_->inverseCellSize = 2621;  // 25-pixel cells
    for (int i = 0; i < GameApp::kCellOrigins; ++i) game_->cellOrigins[i] = static_cast<int16_t>(25 * i);
  }

  // The game goes before the base class takes down what it set up, so the game's destructor still
  // finds its surroundings in place.
  void TearDown() override {
    game_.reset();
    AppTest::TearDown();
  }

  // Returns the exact reason for a refusal, where LoadLevel and ReadLevelBody give just true or
  // false. A further call replaces the objects of the one before, which the loops over several
  // levels rely on.
  LevelError Read(const std::vector<uint8_t>& bytes, bool scaling = true) {
    auto file = FileOf(bytes);
    LevelHeader header;
    return ReadLevelImage(*game_, *file, scaling, header);
  }

  int Count(ObjectRegistry::List list) const { return game_->levelObjects.Count(list); }

  // A new stand-in at whole pixels, added to the level.
  StandIn* Place(int type, int x, int y) {
    // The object is handed to the registry, which picks the moving or static list itself. The
    // returned pointer is borrowed, for setting more fields before the level is written.
    auto* object = new StandIn(game_.get(), type);
    object->rect.x = x * kPixel;
    object->rect.y = y * kPixel;
    EXPECT_TRUE(game_->levelObjects.Add(object));
    return object;
  }

  // A running level of width x height pixels with a map of its own.
  void SetUpRunningLevel(int width, int height, const char* title) {
    // Reads an empty level of the wanted size, so that the ground map is built by the real reader,
    // and then sets the header fields to values a default would not give. The tile shifts include
    // a negative one to test the sign.
    Level level;
    level.width = width;
    level.height = height;
    ASSERT_EQ(Read(level.Bytes()), LevelError::None);
    game_->levelTitle = String(title);
    game_->goalFlags = 0x0105;
    game_->goalCount = 12;
    game_->tileShift[0] = -3;
    game_->tileShift[1] = 4;
    game_->tileShift[2] = 0;
  }

  std::vector<uint8_t> WrittenLevel() {
    MemoryFile out;
    // EXPECT_ is used because the ASSERT_ macros of GoogleTest need a function that returns void.
    EXPECT_TRUE(out.Allocate(1 << 20));
    EXPECT_TRUE(game_->WriteLevel(out));
    return Written(out);
  }

  fs::path ResumePath() const { return dir_ / "resumemis.pzx"; }

  standin::ScopedStandIns classes_;
  std::unique_ptr<GameApp> game_;
};

// Every offset spelled out: magic and version are not checked, an empty
// title puts the map block at 31, the player's tank is snapped to the centre
// of the cell under its centre, and the effect counters start again at 0.
TEST_F(LevelFilesTest, HandBuiltLevelLoadsFieldByField) {
  std::vector<uint8_t> f;
  Put(f, 0, 'X', 1);
  Put(f, 1, 'Y', 1);
  Put(f, 2, 'Z', 1);
  // The 29 bytes are offsets 0 to 28. The title's length follows at 29 and is not counted in the
  // header.
  Put(f, 3, 29, 2);       // header size
  Put(f, 5, 7, 2);        // version: not checked
  Put(f, 7, 1, 2);        // movable definitions
  Put(f, 9, 2, 2);        // static definitions
  Put(f, 11, 0x0203, 2);  // goal flags
  Put(f, 13, 9, 2);       // goal count
  Put(f, 15, 150, 4);     // map width: 3 tiles
  // A tile is 50 pixels and a part of one counts as a whole: 60 pixels need 2 rows, and 150 need
  // exactly 3 columns.
  Put(f, 19, 60, 4);      // map height: 2 tiles
  Put(f, 23, static_cast<uint16_t>(-5), 2);
  Put(f, 25, 6, 2);
  Put(f, 27, 7, 2);
  Put(f, 29, 0, 2);  // empty title
  Put(f, 31, 3, 4);  // map block: columns
  Put(f, 35, 2, 4);  // rows
  // The stride belongs to the map in memory, not to the file. The file packs its 3 x 2 cells
  // without gaps, while the second row starts at index 40 once loaded.
  Put(f, 39, 40, 4); // stride
  for (int i = 0; i < 6; ++i) Put(f, 43 + 2 * i, 110 + i, 2);
  // The player's tank (24 pixels) at (10, 10): centre (22, 22) in cell (0, 0).
  Put(f, 55, 0, 1);
  // Positions are signed 16-bit pixels. A plain definition takes 6 bytes: the type, x, y and one
  // level byte. A type with data of its own adds it behind these, as the wall and the tree below
  // do with a 4-byte frame, which makes 10.
  Put(f, 56, 10, 2);
  Put(f, 58, 10, 2);
  Put(f, 60, 1, 1);
  // A wall with its frame, then a tree at x = -1.
  Put(f, 61, 1, 1);
  Put(f, 62, 75, 2);
  Put(f, 64, 25, 2);
  Put(f, 66, 0, 1);
  Put(f, 67, 3, 4);
  Put(f, 71, 10, 1);
  Put(f, 72, 0xFFFF, 2);
  Put(f, 74, 50, 2);
  Put(f, 76, 2, 1);
  Put(f, 77, 0x00020000, 4);
  // Guards the hand-counted offsets: the definitions start at 55, and 55 + 6 + 10 + 10 is 81.
  ASSERT_EQ(f.size(), 81u);
  // Set to something other than 0, so that the check below shows the reader resetting them.
  game_->burntGroundCount = game_->explosionCount = game_->bigExplosionCount = game_->smokeCount = 3;

  ASSERT_EQ(Read(f), LevelError::None);
  EXPECT_EQ(game_->goalFlags, 0x0203);
  EXPECT_EQ(game_->goalCount, 9);
  EXPECT_EQ(game_->mapWidth, 150);
  EXPECT_EQ(game_->mapHeight, 60);
  EXPECT_EQ(game_->tileShift[0], -5);
  EXPECT_EQ(game_->tileShift[2], 7);
  EXPECT_TRUE(game_->levelTitle.IsEmpty());
  EXPECT_EQ(game_->groundMap->Columns(), 3);
  EXPECT_EQ(game_->groundMap->Rows(), 2);
  // Index 2 is the last column of the first row, 110 + 2. The next value in the file, 113, must
  // turn up at index 40, one stride further down.
  EXPECT_EQ(game_->groundMap->Cells()[2], 112);
  EXPECT_EQ(game_->groundMap->Cells()[40], 113);
  EXPECT_EQ(game_->burntGroundCount + game_->explosionCount + game_->bigExplosionCount + game_->smokeCount, 0);

  ASSERT_EQ(Count(ObjectRegistry::Moving), 1);
  ASSERT_EQ(Count(ObjectRegistry::Static), 2);
  StandIn* tank = StandInAt(*game_, ObjectRegistry::Moving, 0);
  EXPECT_EQ(tank->rect.x, 0);
  EXPECT_EQ(tank->rect.y, 0);
  // The previous position has to follow the snap too; it was not left at the 10 pixels from the
  // file.
  EXPECT_EQ(tank->previousRect.x, 0);
  EXPECT_EQ(tank->levelByte, 1);
  StandIn* wall = StandInAt(*game_, ObjectRegistry::Static, 0);
  EXPECT_EQ(wall->GetTypeId(), standin::kWall1);
  EXPECT_EQ(wall->rect.x, 75 * kPixel);
  EXPECT_EQ(wall->definition, std::vector<int32_t>{3});
  StandIn* tree = StandInAt(*game_, ObjectRegistry::Static, 1);
  EXPECT_EQ(tree->rect.x, -kPixel);  // signed
  EXPECT_EQ(tree->levelByte, 2);
}

// A tank is put back around the centre of the cell its own centre is in. For x = 40 the centre is
// 52, in cell 2, which starts at 50 and has its centre at 62; less the half size of 12 this gives
// 50. In the wrapping case 32756 + 12 is 32768, which a signed 16-bit value holds as -32768.
TEST_F(LevelFilesTest, TanksSnapToTheirCellCentreOtherObjectsDoNot) {
  struct Case {
    int type, x, y, snappedX, snappedY;
  } cases[] = {
      {standin::kPlayerTank, 10, 10, 0, 0},  // centre (22, 22): cell (0, 0), centre (12, 12)
      {standin::kTank1, 40, 13, 50, 0},      // centre (52, 25): cell (2, 0); 25 lands in cell 0
      {7, 60, 60, 50, 50},
      {25, 10, 10, 10, 10},                  // the bonus tank is not snapped
      {standin::kMissile, 10, 10, 10, 10},
      // Centres past the 16-bit positions wrap to negative cells, kept to 0.
      {standin::kTank1, 32756, 5, 0, 0},
      {standin::kPlayerTank, 32767, 32767, 0, 0},
  };
  for (const Case& c : cases) {
    Level level;
    level.movable = {{c.type, c.x, c.y}};
    ASSERT_EQ(Read(level.Bytes()), LevelError::None) << c.type;
    WorldObject* object = game_->levelObjects.At(ObjectRegistry::Moving, 0);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->rect.x, c.snappedX * kPixel) << "type " << c.type;
    EXPECT_EQ(object->rect.y, c.snappedY * kPixel) << "type " << c.type;
  }
}

// The writer's bytes at the offsets of the format.
TEST_F(LevelFilesTest, WriterPutsEveryFieldAtItsOffset) {
  // 51 pixels are one more than a tile, so the written row count must be 2 and not 1.
  SetUpRunningLevel(120, 51, "Hi");  // 3 x 2 tiles
  Place(standin::kMissile, 30, -2)->levelByte = 5;
  StandIn* tree = Place(standin::kTree, 7, 8);
  tree->definition = {0x00030000};
  std::vector<uint8_t> f = WrittenLevel();

  // In order: the header, the title's length with its two characters, the three map numbers, six
  // 2-byte cells, the missile's plain definition and the tree's with its frame.
  ASSERT_EQ(f.size(), 29u + 4 + 12 + 12 + 6 + 10);
  EXPECT_EQ(std::string(f.begin(), f.begin() + 3), "PZL");
  EXPECT_EQ(Get(f, 3, 2), 29u);
  EXPECT_EQ(Get(f, 5, 2), 1u);
  EXPECT_EQ(Get(f, 7, 2), 1u);
  EXPECT_EQ(Get(f, 9, 2), 1u);
  EXPECT_EQ(Get(f, 11, 2), 0x0105u);
  EXPECT_EQ(Get(f, 13, 2), 12u);
  EXPECT_EQ(Get(f, 15, 4), 120u);
  EXPECT_EQ(Get(f, 19, 4), 51u);
  EXPECT_EQ(Get(f, 23, 2), 0xFFFDu);
  EXPECT_EQ(Get(f, 25, 2), 4u);
  EXPECT_EQ(Get(f, 27, 2), 0u);
  EXPECT_EQ(Get(f, 29, 2), 2u);
  EXPECT_EQ(std::string(f.begin() + 31, f.begin() + 33), "Hi");
  EXPECT_EQ(Get(f, 33, 4), 3u);
  EXPECT_EQ(Get(f, 37, 4), 2u);
  EXPECT_EQ(Get(f, 41, 4), 40u);
  EXPECT_EQ(Get(f, 45, 2), 100u);  // the first cell
  // The two characters of the title move everything after it, so the cells start at 45 here and at
  // 43 in the hand-built file with its empty title.
  const size_t defs = 45 + 12;
  EXPECT_EQ(Get(f, defs, 1), 32u);  // the movable list first
  EXPECT_EQ(Get(f, defs + 1, 2), 30u);
  EXPECT_EQ(Get(f, defs + 3, 2), 0xFFFEu);
  EXPECT_EQ(Get(f, defs + 5, 1), 5u);
  EXPECT_EQ(Get(f, defs + 6, 1), 10u);
  // The tree starts 6 bytes after the missile, and its frame comes 6 bytes into its own
  // definition, hence 12.
  EXPECT_EQ(Get(f, defs + 12, 4), 0x00030000u);
}

// Every class shape through WriteLevel and ReadLevelBody, twice: the second
// file is the first byte for byte.
TEST_F(LevelFilesTest, LevelRoundTripKeepsEveryObject) {
  SetUpRunningLevel(2000, 2000, "Round trip");
  for (int type = 0; type < ObjectFactory::kTypeCount; ++type) {
    // Tanks on cell corners, so that snapping keeps them where they are.
    StandIn* object = Place(type, 25 * (type % 40), 50 + 25 * (type / 40));
    // The values are derived from the type, so objects that change places in the file are noticed:
    // the creator, type 26, gets the interval 2600, and the pulse wave, type 36, the definition
    // 360, 361, 362.
    object->levelByte = static_cast<uint8_t>(type & 3);
    for (size_t i = 0; i < object->definition.size(); ++i) object->definition[i] = type * 10 + int(i);
    object->interval = static_cast<uint16_t>(type * 100);
    for (int i = 0; i < standin::kCreatorCounts; ++i) object->counts[i] = static_cast<uint8_t>(i + 1);
  }
  const int moving = Count(ObjectRegistry::Moving), statics = Count(ObjectRegistry::Static);
  std::vector<uint8_t> first = WrittenLevel();
  // The objects and the title are dropped first, so whatever is found afterwards has come from the
  // file.
  game_->levelObjects.Clear();
  game_->levelTitle = String();

  ASSERT_EQ(Read(first), LevelError::None);
  EXPECT_STREQ(game_->levelTitle.CStr(), "Round trip");
  ASSERT_EQ(Count(ObjectRegistry::Moving), moving);
  ASSERT_EQ(Count(ObjectRegistry::Static), statics);
  StandIn* creator = static_cast<StandIn*>(game_->levelObjects.FindByType(standin::kTankCreator));
  ASSERT_NE(creator, nullptr);
  EXPECT_EQ(creator->interval, 2600);
  EXPECT_EQ(creator->counts[4], 5);
  StandIn* pulse = static_cast<StandIn*>(game_->levelObjects.FindByType(standin::kPulseWave));
  EXPECT_EQ(pulse->definition, (std::vector<int32_t>{360, 361, 362}));
  // Comparing whole images also covers the fields that have no check of their own above, and the
  // order of the objects within both lists.
  EXPECT_EQ(WrittenLevel(), first);
}

TEST_F(LevelFilesTest, SaveLevelFileWritesWhatLoadLevelReads) {
  SetUpRunningLevel(300, 200, "Saved");
  Place(standin::kTank1, 50, 25);
  Place(standin::kHouse, 100, 100)->levelByte = 1;
  const std::vector<uint8_t> image = WrittenLevel();
  // ProgramFolder gives the game's form of the path and dir_ the host's form; both lead to the
  // same folder, which lets the test look at the file without the engine.
  String path((ProgramFolder() + "saved.pzm").c_str());
  ASSERT_TRUE(game_->SaveLevelFile(path));
  EXPECT_EQ(ReadHostFile(dir_ / "saved.pzm"), image);
  game_->ClearWorld();
  ASSERT_TRUE(game_->LoadLevel(path));
  EXPECT_EQ(WrittenLevel(), image);
}

TEST_F(LevelFilesTest, EveryCutShortLevelFails) {
  Level level;
  level.title = "Cut";
  level.movable = {{standin::kPlayerTank, 0, 0}, {standin::kBonus, 30, 30, 0, {{2, 1}}}};
  level.statics = {{standin::kTree, 50, 0, 0, {{7, 4}}}, {standin::kHouse, 50, 50}};
  std::vector<uint8_t> whole = level.Bytes();
  ASSERT_EQ(Read(whole), LevelError::None);
  // The whole file loads, so the missing bytes are the cause of each failure. A cut right between
  // two objects must fail as well, because the counts in the header still promise the rest.
  for (size_t cut = 0; cut < whole.size(); ++cut) {
    std::vector<uint8_t> part(whole.begin(), whole.begin() + cut);
    EXPECT_NE(Read(part), LevelError::None) << "cut at " << cut;
  }
}

// One row of the table: change spoils a good level of one tank and one tree, and error is the
// exact reason expected. For example, a width of 101 needs 3 columns, so a row that sets 2 must
// give MapDisagrees.
struct Malformed {
  const char* name;
  std::function<void(Level&)> change;
  LevelError error;
};

// GoogleTest finds this function by its name and argument type and prints the row's name in
// messages instead of the raw bytes of the struct.
void PrintTo(const Malformed& row, std::ostream* out) { *out << row.name; }

class MalformedLevelTest : public LevelFilesTest, public testing::WithParamInterface<Malformed> {};

// Tank and Tree lay objects out on cell corners, forty to a row. For i = 199 the place is x = 39 *
// 25 = 975 and y = 4 * 25 = 100, well inside a map of 2000 pixels.
Definition Tank(int i) { return {standin::kTank1, 25 * (i % 40), 25 * (i / 40)}; }
// The last pair is a value and its width in bytes, here the tree's 4-byte frame.
Definition Tree(int i) { return {standin::kTree, 25 * (i % 40), 25 * (i / 40), 0, {{0, 4}}}; }

TEST_P(MalformedLevelTest, Fails) {
  Level level;
  level.movable = {Tank(0)};
  level.statics = {Tree(0)};
  // The change is made before Bytes builds the file, so a row can set one number wrong while the
  // rest of the file still follows from the level.
  GetParam().change(level);
  EXPECT_EQ(Read(level.Bytes()), GetParam().error);
}

// The full lists still load: the bounds are the registry's, not lower.
TEST_F(LevelFilesTest, FullListsLoad) {
  Level level;
  level.width = level.height = 2000;
  for (int i = 0; i < 200; ++i) level.movable.push_back(Tank(i));
  for (int i = 0; i < 600; ++i) level.statics.push_back(Tree(i));
  ASSERT_EQ(Read(level.Bytes()), LevelError::None);
  EXPECT_EQ(Count(ObjectRegistry::Moving), 200);
  EXPECT_EQ(Count(ObjectRegistry::Static), 600);
}

// The last argument names each test after its row, so the names must be unique and hold nothing
// but letters, digits and underscores. Some rows set a second field to keep an earlier check
// quiet: Width2001 asks for 40 columns, so that the map size and not the column limit is reported.
INSTANTIATE_TEST_SUITE_P(
    Table, MalformedLevelTest,
    testing::Values(
        Malformed{"HeaderSize28", [](Level& l) { l.headerSize = 28; }, LevelError::BadHeaderSize},
        Malformed{"HeaderSize30", [](Level& l) { l.headerSize = 30; }, LevelError::BadHeaderSize},
        Malformed{"NoColumns", [](Level& l) { l.columns = 0; }, LevelError::MapDisagrees},
        Malformed{"Columns41", [](Level& l) { l.width = 2000; l.columns = 41; l.stride = 41; },
                  LevelError::MapDisagrees},
        Malformed{"StrideBelowColumns", [](Level& l) { l.stride = 1; }, LevelError::BadMapBlock},
        Malformed{"Stride41", [](Level& l) { l.stride = 41; }, LevelError::BadMapBlock},
        Malformed{"NegativeStride", [](Level& l) { l.stride = -40; }, LevelError::BadMapBlock},
        Malformed{"CellsCutShort", [](Level& l) { l.cells = 3; l.movable.clear(); l.statics.clear(); },
                  LevelError::BadMapBlock},
        Malformed{"WidthZero", [](Level& l) { l.width = 0; l.columns = 1; }, LevelError::BadMapSize},
        Malformed{"WidthNegative", [](Level& l) { l.width = -50; l.columns = 1; }, LevelError::BadMapSize},
        Malformed{"Width2001", [](Level& l) { l.width = 2001; l.columns = 40; }, LevelError::BadMapSize},
        Malformed{"Height2001", [](Level& l) { l.height = 2001; l.rows = 40; }, LevelError::BadMapSize},
        Malformed{"ColumnsDisagreeWithWidth", [](Level& l) { l.width = 101; l.columns = 2; },
                  LevelError::MapDisagrees},
        Malformed{"RowsDisagreeWithHeight", [](Level& l) { l.rows = 1; }, LevelError::MapDisagrees},
        Malformed{"Movable201",
                  [](Level& l) {
                    l.width = l.height = 2000;
                    // The level already holds Tank(0), so 200 more make 201, one above the limit
                    // that FullListsLoad reaches.
                    for (int i = 1; i < 201; ++i) l.movable.push_back(Tank(i));
                  },
                  LevelError::TooManyMovable},
        Malformed{"Static601",
                  [](Level& l) {
                    l.width = l.height = 2000;
                    for (int i = 1; i < 601; ++i) l.statics.push_back(Tree(i));
                  },
                  LevelError::TooManyStatic},
        // A static object in the movable group takes a static place, so
        // the 600th static definition finds the list full.
        Malformed{"StaticListOverflowsThroughTheMovableGroup",
                  [](Level& l) {
                    l.width = l.height = 2000;
                    l.movable = {Tree(0)};
                    // With the Tree(0) already there the static definitions number 600, which the
                    // check on the header's count allows. The tree in the movable group makes 601,
                    // which shows up when the last object is added.
                    for (int i = 1; i < 600; ++i) l.statics.push_back(Tree(i));
                  },
                  LevelError::ListFull},
        Malformed{"UnknownType37", [](Level& l) { l.statics.push_back({37, 0, 0}); }, LevelError::UnknownType},
        Malformed{"UnknownType255", [](Level& l) { l.movable[0].type = 255; }, LevelError::UnknownType},
        Malformed{"CountAboveTheDefinitions", [](Level& l) { l.staticCount = 2; }, LevelError::ShortTypeTag}),
    [](const testing::TestParamInfo<Malformed>& info) { return std::string(info.param.name); });

TEST_F(LevelFilesTest, ReadLevelBodyKeepsWhatItReadLoadLevelDropsIt) {
  Level level;
  level.movable = {Tank(0), Tank(1)};
  level.statics = {Tree(0), {standin::kTree, 0, 0, 0, {{1, 2}}}};  // the frame is cut short
  std::vector<uint8_t> bytes = level.Bytes();
  auto file = FileOf(bytes);
  // ReadLevelBody stops at the broken tree and leaves the two tanks and the first tree in the
  // lists. Clearing them is the work of LoadLevel, which the second half checks with the same
  // bytes.
  EXPECT_FALSE(game_->ReadLevelBody(*file, true));
  EXPECT_EQ(Count(ObjectRegistry::Moving), 2);
  EXPECT_EQ(Count(ObjectRegistry::Static), 1);

  WriteHostFile(dir_ / "Levels" / "level009.pzm", bytes);
  EXPECT_FALSE(game_->LoadLevel(String((ProgramFolder() + "Levels\\level009.pzm").c_str())));
  EXPECT_EQ(Count(ObjectRegistry::Moving), 0);
  EXPECT_EQ(Count(ObjectRegistry::Static), 0);
}

TEST_F(LevelFilesTest, LoadLevelDropsTheLevelWhenAnObjectsResourcesFail) {
  // Static so that the lambda can read it without a capture; a lambda that captures does not
  // convert to a plain function pointer. It is set again before each load because its value
  // outlives the test body.
  static bool failTrees = false;
  ObjectFactory::InstallClasses([](GameApp* owner, int type) -> WorldObject* {
    auto* object = static_cast<StandIn*>(standin::NewStandInObject(owner, type));
    // The factory returns null for a type it does not know, so the object is tested before it is
    // marked.
    if (object) object->failResources = failTrees && type == standin::kTree;
    return object;
  });
  Level level;
  level.movable = {Tank(0)};
  level.statics = {Tree(0)};
  WriteHostFile(dir_ / "Levels" / "level002.pzm", level.Bytes());
  String path((ProgramFolder() + "Levels\\level002.pzm").c_str());
  failTrees = false;
  EXPECT_TRUE(game_->LoadLevel(path));
  EXPECT_EQ(Count(ObjectRegistry::Static), 1);
  failTrees = true;
  EXPECT_FALSE(game_->LoadLevel(path));
  // This also covers the objects of the successful load before it: a failed load does not bring
  // the earlier level back.
  EXPECT_EQ(Count(ObjectRegistry::Moving) + Count(ObjectRegistry::Static), 0);
}

TEST_F(LevelFilesTest, LevelsComeFromTheArchiveFirstThenFromPlainFiles) {
  auto levelTitled = [](const char* title) {
    Level level;
    level.title = title;
    level.movable = {Tank(0)};
    return level.Bytes();
  };
  ZipWriter zip;
  // The entry is named relative to the program folder, while LoadLevel is given the full path.
  // Level 1 is in both places with different titles, so the title tells which copy was read.
  zip.AddDeflated("Levels\\level001.pzm", levelTitled("archive one"));
  ASSERT_TRUE(ZipWriter::WriteFile((dir_ / "levels.pak").string(), zip.Finish()));
  WriteHostFile(dir_ / "Levels" / "level001.pzm", levelTitled("disk one"));
  WriteHostFile(dir_ / "Levels" / "level002.pzm", levelTitled("disk two"));
  PakArchive archive(nullptr);
  ASSERT_EQ(archive.Open(String((ProgramFolder() + "levels.pak").c_str())), kPakDone);
  game_->mainArchive = &archive;
  game_->archivesOn = 1;
  game_->singleArchive = 1;

  struct Case {
    const char* file;
    bool loads;
    const char* title;
  } cases[] = {{"level001.pzm", true, "archive one"},
               {"level002.pzm", true, "disk two"},
               {"level003.pzm", false, nullptr}};
  for (const Case& c : cases) {
    String path((ProgramFolder() + "Levels\\" + c.file).c_str());
    // Emptied so that the title of the case before cannot pass for this one's.
    game_->levelTitle = String();
    EXPECT_EQ(game_->LoadLevel(path), c.loads) << c.file;
    String title;
    EXPECT_EQ(game_->ReadLevelTitle(path, title), c.loads) << c.file;
    if (!c.loads) continue;
    EXPECT_STREQ(game_->levelTitle.CStr(), c.title) << c.file;
    EXPECT_STREQ(title.CStr(), c.title) << c.file;
    // Still 1 after ReadLevelTitle has run as well: reading a title leaves the loaded objects
    // alone.
    EXPECT_EQ(Count(ObjectRegistry::Moving), 1) << c.file;
  }
  // The archive is a local that the game merely points to, so the pointer is cleared before the
  // archive goes away; the game lives on until TearDown.
  game_->mainArchive = nullptr;
  archive.Close();
}

TEST_F(LevelFilesTest, ReadLevelTitleRefusesABadHeaderSize) {
  Level level;
  level.title = "Shifted";
  level.headerSize = 31;
  WriteHostFile(dir_ / "Levels" / "level004.pzm", level.Bytes());
  String title("kept");
  EXPECT_FALSE(game_->ReadLevelTitle(String((ProgramFolder() + "Levels\\level004.pzm").c_str()), title));
  // On a refusal the caller's string keeps its old text.
  EXPECT_STREQ(title.CStr(), "kept");
}

// ------------------------------------------------------------------ resume

class ResumeFileTest : public LevelFilesTest {
 protected:
  // A level of two tanks, a creator holding a tank, a missile and a house,
  // with states and counters that differ from their defaults.
  void SetUpRunningGame() {
    SetUpRunningLevel(500, 400, "Resume");
    StandIn* player = Place(standin::kPlayerTank, 100, 100);
    // The negative speed-like value among the numbers checks that the sign survives the file.
    player->state = {300, 0x5A0000, 3, 2, 7 * kPixel, -7 * kPixel, 1, 2, 0x2D0000, 40, 50};
    player->vx = -3 * kPixel;
    StandIn* enemy = Place(standin::kTank1, 200, 100);
    enemy->flags |= FlagFrozen;
    StandIn* creator = Place(standin::kTankCreator, 300, 300);
    creator->interval = 90;
    // The held tank is in neither list; the creator alone refers to it and has to save it with its
    // own state. That is why the game counts four moving objects after loading, not five.
    creator->held = new StandIn(game_.get(), 4);
    creator->held->rect.x = 300 * kPixel;
    Place(standin::kMissile, 10, 20)->state = {2};
    StandIn* house = Place(standin::kHouse, 400, 300);
    house->state = {120, 1, 2, 8, 1};
    game_->enemyTotal = 21;
    game_->enemiesDestroyed = 5;
    game_->levelScore = 4500;
    game_->specialBonusOut = 1;
    game_->playerStartColumn = 4;
    game_->playerStartRow = 6;
  }

  // The resume bytes of the running game.
  std::vector<uint8_t> ResumeImage(int level) {
    // A resume image is the bytes of WriteLevel, then 19 bytes of counters, then the states of the
    // objects. The tests that patch an image find their offsets from this order.
    MemoryFile out;
    EXPECT_TRUE(out.Allocate(1 << 20));
    EXPECT_TRUE(WriteResume(*game_, out, level));
    return Written(out);
  }

  LevelError ReadImage(const std::vector<uint8_t>& bytes, int32_t& level) {
    auto file = FileOf(bytes);
    return ReadResume(*game_, *file, level);
  }
};

TEST_F(ResumeFileTest, SaveAndLoadGiveTheSameGame) {
  SetUpRunningGame();
  ASSERT_TRUE(game_->SaveResume(17));
  const std::vector<uint8_t> saved = ReadHostFile(ResumePath());
  ASSERT_FALSE(saved.empty());
  // The objects and counters are wiped, and the start cell is set to -1, so that each value
  // checked below must have been restored from the file.
  game_->ClearWorld();
  game_->enemyTotal = game_->enemiesDestroyed = game_->levelScore = 0;
  game_->specialBonusOut = 0;
  game_->playerStartColumn = game_->playerStartRow = -1;

  int32_t level = 0;
  ASSERT_TRUE(game_->LoadResume(level));
  EXPECT_EQ(level, 17);
  EXPECT_EQ(game_->currentLevel, 17);
  EXPECT_EQ(game_->enemyTotal, 21);
  EXPECT_EQ(game_->enemiesDestroyed, 5);
  EXPECT_EQ(game_->levelScore, 4500);
  EXPECT_EQ(game_->specialBonusOut, 1);
  EXPECT_EQ(game_->playerStartColumn, 4);
  EXPECT_EQ(game_->playerStartRow, 6);
  ASSERT_EQ(Count(ObjectRegistry::Moving), 4);
  ASSERT_EQ(Count(ObjectRegistry::Static), 1);
  StandIn* player = StandInAt(*game_, ObjectRegistry::Moving, 0);
  EXPECT_EQ(player->state[1], 0x5A0000);
  EXPECT_EQ(player->state[10], 50);
  EXPECT_EQ(player->vx, -3 * kPixel);
  EXPECT_TRUE(StandInAt(*game_, ObjectRegistry::Moving, 1)->Has(FlagFrozen));
  StandIn* creator = StandInAt(*game_, ObjectRegistry::Moving, 2);
  ASSERT_NE(creator->held, nullptr);
  EXPECT_EQ(creator->held->GetTypeId(), 4);
  EXPECT_EQ(creator->held->rect.x, 300 * kPixel);
  EXPECT_EQ(StandInAt(*game_, ObjectRegistry::Static, 0)->state, (std::vector<int32_t>{120, 1, 2, 8, 1}));
  // Saved again, the file is the same.
  ASSERT_TRUE(game_->SaveResume(17));
  // Equal bytes show that nothing was lost on the way, including the fields not checked one by
  // one.
  EXPECT_EQ(ReadHostFile(ResumePath()), saved);
}

// Full lists with their states need more than the first buffer.
TEST_F(ResumeFileTest, AFullLevelIsSavedWhole) {
  SetUpRunningLevel(2000, 2000, "Full");
  for (int i = 0; i < 200; ++i) Place(standin::kPlayerTank, 25 * (i % 40), 25 * (i / 40));
  // The houses begin at y = 125, just below the five rows of tanks, which end with the row at y =
  // 100.
  for (int i = 0; i < 600; ++i) Place(standin::kHouse, 25 * (i % 40), 125 + 25 * (i / 40));
  ASSERT_TRUE(game_->SaveResume(80));
  EXPECT_GT(fs::file_size(ResumePath()), 16u * 1024);
  game_->ClearWorld();
  int32_t level = 0;
  ASSERT_TRUE(game_->LoadResume(level));
  EXPECT_EQ(level, 80);
  EXPECT_EQ(Count(ObjectRegistry::Moving), 200);
  EXPECT_EQ(Count(ObjectRegistry::Static), 600);
}

// A missile whose state is 100 000 bytes: twelve of them pass the bound.
struct HugeState : StandIn {
  HugeState(GameApp* owner, int type) : StandIn(owner, type) {}
  bool WriteState(File& file) override {
    static const std::vector<uint8_t> padding(100000, 0xAB);
    return StandIn::WriteState(file) && file.Write(padding.data(), 100000) == 100000;
  }
};

TEST_F(ResumeFileTest, AnImageBeyondTheBoundIsNotSaved) {
  SetUpRunningGame();
  auto addHuge = [this](int count) {
    for (int i = 0; i < count; ++i) game_->levelObjects.Add(new HugeState(game_.get(), standin::kMissile));
  };
  addHuge(8);  // 800 000 bytes: saved
  ASSERT_TRUE(game_->SaveResume(5));
  const std::vector<uint8_t> saved = ReadHostFile(ResumePath());
  EXPECT_GT(saved.size(), 800000u);
  addHuge(4);  // 1 200 000 bytes: past the bound
  EXPECT_FALSE(game_->SaveResume(5));
  // The refused save must leave the file of the earlier, smaller save as it was.
  EXPECT_EQ(ReadHostFile(ResumePath()), saved);
}

// A good image followed by more than the bound allows is not even read.
TEST_F(ResumeFileTest, AFileBeyondTheBoundIsNotLoaded) {
  SetUpRunningGame();
  ASSERT_TRUE(game_->SaveResume(5));
  std::vector<uint8_t> bytes = ReadHostFile(ResumePath());
  int32_t level = 0;
  // Loading once before the change shows that the image is good, so its length is what the second
  // load refuses.
  ASSERT_TRUE(game_->LoadResume(level));
  // The shift binds tighter than the or, which gives 1048577 bytes, one more than 1 MB. The added
  // bytes are zeros.
  bytes.resize(1 << 20 | 1);
  WriteHostFile(ResumePath(), bytes);
  EXPECT_FALSE(game_->LoadResume(level));
}

TEST_F(ResumeFileTest, ResumeExistsUntilDeleted) {
  EXPECT_FALSE(game_->ResumeExists());
  SetUpRunningGame();
  ASSERT_TRUE(game_->SaveResume(3));
  EXPECT_TRUE(game_->ResumeExists());
  game_->DeleteResume();
  EXPECT_FALSE(game_->ResumeExists());
  EXPECT_FALSE(fs::exists(ResumePath()));
  int32_t level = 99;
  EXPECT_FALSE(game_->LoadResume(level));
  // A failed load leaves the caller's level number untouched.
  EXPECT_EQ(level, 99);
}

// The save folder from the registry is where the file goes.
TEST_F(ResumeFileTest, ResumeFileLivesInTheSaveFolder) {
  fs::create_directories(dir_ / "saves");
  SetSaveDir(EnginePath(dir_ / "saves"));
  SetUpRunningGame();
  ASSERT_TRUE(game_->SaveResume(2));
  EXPECT_TRUE(fs::exists(dir_ / "saves" / "resumemis.pzx"));
  // The default place is checked too, so a save that wrote to both folders would be caught.
  EXPECT_FALSE(fs::exists(ResumePath()));
}

TEST_F(ResumeFileTest, AFailedSaveKeepsTheOldFile) {
  SetUpRunningGame();
  ASSERT_TRUE(game_->SaveResume(5));
  const std::vector<uint8_t> old = ReadHostFile(ResumePath());
  // The score and the level number differ from those saved, so a new file could not equal the old
  // one by chance.
  game_->levelScore = 9999;
  // The save writes to a .tmp file and renames it over the old one as its last step. A fault is
  // put into one operation at a time; in each case the old file must stay whole and the temporary
  // one must be gone.
  for (host::FileOp op : {host::FileOp::Open, host::FileOp::Write, host::FileOp::Flush, host::FileOp::Rename}) {
    host_->FailNext(op, 1);
    EXPECT_FALSE(game_->SaveResume(6)) << int(op);
    // Clears a fault that was not used up, which would otherwise spoil the next round.
    host_->ClearFileFaults();
    EXPECT_EQ(ReadHostFile(ResumePath()), old) << int(op);
    EXPECT_FALSE(fs::exists(dir_ / "resumemis.pzx.tmp")) << int(op);
  }
  ASSERT_TRUE(game_->SaveResume(6));
  EXPECT_NE(ReadHostFile(ResumePath()), old);
}

TEST_F(ResumeFileTest, LevelNumberAndStartCellAreChecked) {
  SetUpRunningGame();  // 500 x 400 pixels: cells 0..19 by 0..15
  struct Case {
    const char* what;
    int level, column, row;
    LevelError error;
  } cases[] = {
      {"first level", 1, 0, 0, LevelError::None},
      {"last level, last cell", 80, 19, 15, LevelError::None},
      {"no start cell", 12, -1, -1, LevelError::None},
      {"level 0", 0, 1, 1, LevelError::BadLevelNumber},
      {"level 81", 81, 1, 1, LevelError::BadLevelNumber},
      {"level -1", -1, 1, 1, LevelError::BadLevelNumber},
      {"column past the map", 3, 20, 0, LevelError::BadStartCell},
      {"row past the map", 3, 0, 16, LevelError::BadStartCell},
      {"only the column unset", 3, -1, 0, LevelError::BadStartCell},
      {"negative row", 3, 0, -2, LevelError::BadStartCell},
  };
  // The counters begin where the level image ends. The level number is at their start, the start
  // column at 11 and the start row at 15.
  const size_t counters = WrittenLevel().size();
  std::vector<uint8_t> good = ResumeImage(1);
  for (const Case& c : cases) {
    std::vector<uint8_t> bytes = good;
    Put(bytes, counters, static_cast<uint32_t>(c.level), 4);
    Put(bytes, counters + 11, static_cast<uint32_t>(c.column), 4);
    Put(bytes, counters + 15, static_cast<uint32_t>(c.row), 4);
    // 7 and 42 are values that no row uses, so it is plain whether the reader stored something.
    // They must survive a refusal. A start cell of -1, -1 means none is set and is accepted, but
    // -1 in one of the two is not.
    game_->playerStartColumn = game_->playerStartRow = 7;
    int32_t level = 42;
    EXPECT_EQ(ReadImage(bytes, level), c.error) << c.what;
    EXPECT_EQ(level, c.error == LevelError::None ? c.level : 42) << c.what;
    EXPECT_EQ(game_->playerStartColumn, c.error == LevelError::None ? c.column : 7) << c.what;
  }
}

TEST_F(ResumeFileTest, StatesMustMatchTheObjects) {
  SetUpRunningLevel(500, 400, "States");
  Place(standin::kMissile, 0, 0);
  Place(standin::kHill, 50, 50);
  const size_t states = WrittenLevel().size() + 19;
  // The missile and the hill have plain definitions of 6 bytes each, and the movable list comes
  // first, so the missile's type is 12 bytes before the counters.
  const size_t missileType = states - 19 - 12;  // the two definitions before the counters
  std::vector<uint8_t> good = ResumeImage(1);
  // A state begins with the 4 bytes of the flags, which is where the two flag rows make their
  // change. Turning the missile's definition into a hill leaves 0 moving and 2 static objects
  // where the header promises 1 and 1.
  struct Case {
    const char* what;
    std::function<void(std::vector<uint8_t>&)> change;
    LevelError error;
  } cases[] = {
      {"as written", [](std::vector<uint8_t>&) {}, LevelError::None},
      {"a moving state turns static",
       [&](std::vector<uint8_t>& b) { Put(b, states, Get(b, states, 4) | FlagStatic, 4); },
       LevelError::StateChangesLists},
      {"a moving state turns into a building",
       [&](std::vector<uint8_t>& b) { Put(b, states, Get(b, states, 4) | FlagBuilding, 4); },
       LevelError::StateChangesLists},
      {"the missile's definition is a hill",
       [&](std::vector<uint8_t>& b) { Put(b, missileType, standin::kHill, 1); }, LevelError::CountsDisagree},
      {"the last state is cut short", [](std::vector<uint8_t>& b) { b.pop_back(); }, LevelError::ShortState},
      {"the counters are cut short", [&](std::vector<uint8_t>& b) { b.resize(states - 1); },
       LevelError::ShortCounters},
  };
  // Confirms the offset arithmetic before the rows patch bytes by it.
  ASSERT_EQ(Get(good, missileType, 1), uint32_t{standin::kMissile});
  for (const Case& c : cases) {
    std::vector<uint8_t> bytes = good;
    c.change(bytes);
    int32_t level = 0;
    EXPECT_EQ(ReadImage(bytes, level), c.error) << c.what;
  }
}

TEST_F(ResumeFileTest, AFailedLoadLeavesNoObjectsAndTheOldCounters) {
  SetUpRunningGame();
  ASSERT_TRUE(game_->SaveResume(9));
  std::vector<uint8_t> bytes = ReadHostFile(ResumePath());
  // The cut is at the very end, so the counters are read in full before the failure. They may
  // reach the game only once the whole image has proved good.
  bytes.resize(bytes.size() - 3);
  WriteHostFile(ResumePath(), bytes);
  game_->levelScore = 77;
  game_->currentLevel = 4;
  int32_t level = 4;
  EXPECT_FALSE(game_->LoadResume(level));
  EXPECT_EQ(level, 4);
  EXPECT_EQ(game_->currentLevel, 4);
  EXPECT_EQ(game_->levelScore, 77);
  EXPECT_EQ(Count(ObjectRegistry::Moving) + Count(ObjectRegistry::Static), 0);
}

}  // namespace
