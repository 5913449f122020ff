/*
 * Tests how GroundMap reads and writes its tile block, marks blocked grid cells, draws the ground
 * with its surroundings and packs tile pictures into an atlas. The fixture builds a GameApp with a
 * 240 x 320 back buffer and borrows its groundMap. A drawing test registers solid-colour tiles,
 * calls LoadMap to pass a block through Read and set the pixel size, draws at a camera position
 * and compares single pixels. Expected positions follow from screen position = map position minus
 * camera position.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/EngineAlloc.h"
#include "engine/graphics/Surface.h"
#include "engine/io/MemoryFile.h"
#include "game/core/GameApp.h"
#include "game/core/GroundMap.h"
#include "tests/app/AppFixture.h"
#include "tests/support/RowNames.h"

namespace {

constexpr int kTile = 50;
constexpr int kScreenWidth = 240;
constexpr int kScreenHeight = 320;
constexpr int kVisibleHeight = kScreenHeight - 26;  // above the bottom bar

// Builds the stored form of a map: three 32-bit header values, then 16-bit cells, all low byte
// first. The cells follow each other without gaps whatever the stride says, and nothing checks
// their number or the header, so a test can build a broken block.
std::vector<uint8_t> MapBlock(int32_t columns, int32_t rows, int32_t stride,
                              const std::vector<uint16_t>& cells) {
  std::vector<uint8_t> bytes;
  auto put = [&bytes](uint32_t value, int width) {
    for (int i = 0; i < width; ++i) bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
  };
  put(static_cast<uint32_t>(columns), 4);
  put(static_cast<uint32_t>(rows), 4);
  put(static_cast<uint32_t>(stride), 4);
  for (uint16_t cell : cells) put(cell, 2);
  return bytes;
}

std::unique_ptr<MemoryFile> FileOf(const std::vector<uint8_t>& bytes) {
  auto file = std::make_unique<MemoryFile>();
  // An empty block still asks for one byte, so null means only that the allocation failed; the
  // size given to the file stays 0.
  void* block = EngineAlloc(bytes.empty() ? 1 : bytes.size());
  if (!block) return nullptr;
  if (!bytes.empty()) std::memcpy(block, bytes.data(), bytes.size());
  file->AdoptBuffer(block, static_cast<int32_t>(bytes.size()));
  return file;
}

struct Rgb {
  int r, g, b;
};

class GroundMapAppTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    game_ = std::make_unique<GameApp>();
    ASSERT_TRUE(game_->SetUpMetrics(kScreenWidth, kScreenHeight));
    ASSERT_TRUE(game_->CreateBackBuffer(kScreenWidth, kScreenHeight, 0, 0));
    ASSERT_NE(game_->groundMap, nullptr);
    map_ = game_->groundMap;
    // White shows later which pixels Draw left alone.
    game_->backBuffer->Clear(255, 255, 255);
  }

  void TearDown() override {
    // The game goes first, while the base fixture is still set up; map_ dangles from here on.
    game_.reset();
    AppTest::TearDown();
  }

  Surface* Solid(int w, int h, Rgb c) {
    auto* surface = new Surface(game_.get());
    EXPECT_TRUE(surface->Create(w, h));
    surface->Clear(c.r, c.g, c.b);
    return surface;
  }

  // Paints a one-pixel surface and reads it back, so expected colours pass through the same
  // conversion to 16 bits as the drawn ones.
  uint16_t Colour(Rgb c) {
    std::unique_ptr<Surface> dot(Solid(1, 1, c));
    return PixelOf(dot.get(), 0, 0);
  }

  static uint16_t PixelOf(Surface* s, int x, int y) {
    return static_cast<const uint16_t*>(s->Pixels())[y * s->BufferWidth() + x];
  }

  uint16_t Screen(int x, int y) { return PixelOf(game_->backBuffer, x, y); }

  // A columns x rows map of pixel size columns x rows tiles, every cell the
  // answer of cellAt.
  template <class F>
  void LoadMap(int columns, int rows, F cellAt) {
    std::vector<uint16_t> cells;
    for (int r = 0; r < rows; ++r) {
      for (int c = 0; c < columns; ++c) cells.push_back(cellAt(c, r));
    }
    auto file = FileOf(MapBlock(columns, rows, GroundMap::kMaxTiles, cells));
    // Read returns the bytes consumed, 12 for the header and 2 per cell. A failed ASSERT here
    // leaves only this helper, not the calling test.
    ASSERT_EQ(map_->Read(*file), 12 + 2 * columns * rows);
    game_->SetMapSize(columns * kTile, rows * kTile);
  }

  std::unique_ptr<GameApp> game_;
  GroundMap* map_ = nullptr;
  const Rgb red_{255, 0, 0}, green_{0, 255, 0}, white_{255, 255, 255}, black_{0, 0, 0};
};

TEST_F(GroundMapAppTest, MapBlockRoundTrip) {
  std::vector<uint16_t> cells = {1, 112, kNoTile, 0x4005, 160, 7};
  std::vector<uint8_t> block = MapBlock(3, 2, 40, cells);
  auto in = FileOf(block);
  ASSERT_EQ(map_->Read(*in), 24);
  EXPECT_EQ(map_->Columns(), 3);
  EXPECT_EQ(map_->Rows(), 2);
  EXPECT_EQ(map_->Cells()[40], 0x4005);  // row 1 starts one stride in

  MemoryFile out;
  ASSERT_TRUE(out.Allocate(4000));
  ASSERT_EQ(map_->Write(out), 24);
  ASSERT_EQ(out.Tell(), 24);
  std::vector<uint8_t> written(static_cast<uint8_t*>(out.GetBuffer()),
                               static_cast<uint8_t*>(out.GetBuffer()) + 24);
  // Equality shows that Write packs the rows again: in memory 37 unused cells lie between the rows
  // of 3, and none of them reach the file.
  EXPECT_EQ(written, block);
}

TEST_F(GroundMapAppTest, NarrowStridePlacesRowsCloser) {
  auto in = FileOf(MapBlock(2, 3, 2, {1, 2, 3, 4, 5, 6}));
  ASSERT_EQ(map_->Read(*in), 24);
  EXPECT_EQ(std::vector<uint16_t>(map_->Cells(), map_->Cells() + 6),
            (std::vector<uint16_t>{1, 2, 3, 4, 5, 6}));
}

TEST_F(GroundMapAppTest, WriteAnswersMinusOneWhenTheFileIsFull) {
  LoadMap(4, 4, [](int, int) { return 3; });
  MemoryFile out;
  // The map needs 12 + 2 * 16 = 44 bytes, so 20 hold the header but not all the cells.
  ASSERT_TRUE(out.Allocate(20));
  EXPECT_EQ(map_->Write(out), -1);
}

struct BadBlock {
  const char* name;
  int32_t columns, rows, stride;
  int cellsGiven;   // -1: columns x rows
  int headerBytes;  // how much of the 12-byte header is there
};

class GroundMapBadBlockTest : public GroundMapAppTest,
                              public ::testing::WithParamInterface<BadBlock> {};

TEST_P(GroundMapBadBlockTest, FailsAndLeavesTheCells) {
  const BadBlock& c = GetParam();
  LoadMap(2, 2, [](int col, int row) { return 10 + col + 2 * row; });
  // Copies the whole 40 x 40 store, so that a stray write outside the 2 x 2 map shows up too.
  std::vector<uint16_t> before(map_->Cells(), map_->Cells() + 40 * 40);

  // Cases with a zero or negative size give 0 cells outright; -1 x 2 would turn into a huge
  // size_t.
  int count = c.cellsGiven >= 0 ? c.cellsGiven : c.columns * c.rows;
  std::vector<uint8_t> block = MapBlock(c.columns, c.rows, c.stride,
                                        std::vector<uint16_t>(static_cast<size_t>(count), 99));
  // Removes the end of the header: 12 erases nothing, 10 drops the upper two bytes of the stride.
  block.erase(block.begin() + c.headerBytes, block.begin() + 12);
  auto in = FileOf(block);
  EXPECT_EQ(map_->Read(*in), -1);
  EXPECT_EQ(std::vector<uint16_t>(map_->Cells(), map_->Cells() + 40 * 40), before);
  EXPECT_EQ(map_->Columns(), 2);
  EXPECT_EQ(map_->Rows(), 2);
}

// The 41 columns come with stride 41, so that the stride is not what fails. A 40 x 40 map with
// stride 41 would put its last cell at 39 * 41 + 39 = 1638, past the 1600 cells. CellsCutShort
// supplies 3 of the 4 cells its header promises.
INSTANTIATE_TEST_SUITE_P(
    Blocks, GroundMapBadBlockTest,
    ::testing::Values(BadBlock{"NoColumns", 0, 2, 40, 0, 12},
                      BadBlock{"NegativeColumns", -1, 2, 40, 0, 12},
                      BadBlock{"FortyOneColumns", 41, 1, 41, -1, 12},
                      BadBlock{"NoRows", 2, 0, 40, 0, 12},
                      BadBlock{"FortyOneRows", 1, 41, 40, -1, 12},
                      BadBlock{"StrideBelowColumns", 3, 2, 2, -1, 12},
                      BadBlock{"StridePastTheMap", 40, 40, 41, -1, 12},
                      BadBlock{"CellsCutShort", 2, 2, 40, 3, 12},
                      BadBlock{"HeaderCutShort", 2, 2, 40, 0, 10}),
    [](const ::testing::TestParamInfo<BadBlock>& info) { return std::string(info.param.name); });

TEST_F(GroundMapAppTest, PassabilityFromEdgeTiles) {
  // Tile 128 repeats 112's pattern; the high bits carry nothing.
  LoadMap(3, 2, [](int c, int r) {
    const uint16_t cells[2][3] = {{112, 160, 50}, {161, 113 | 0x4000, 128}};
    return cells[r][c];
  });
  // A non-null marker that is only compared; it tells cells the build skipped from cells it
  // cleared to null.
  WorldObject* const kSentinel = reinterpret_cast<WorldObject*>(uintptr_t{0x1000});
  const int columns = 7, rows = 5;  // odd: the last column and row take no tile
  std::vector<std::vector<WorldObject*>> grid(rows, std::vector<WorldObject*>(columns, kSentinel));
  std::vector<WorldObject**> table;
  for (auto& row : grid) table.push_back(row.data());
  map_->BuildPassability(table.data(), columns, rows);

  WorldObject* const B = reinterpret_cast<WorldObject*>(intptr_t{GroundMap::kBlocked});
  WorldObject* const S = kSentinel;
  // Each tile covers 2 x 2 grid cells. Tile 112 blocks the lower right one, 160 all four, 113 the
  // lower two, 50 and 161 none.
  const std::vector<std::vector<WorldObject*>> expected = {
      {nullptr, nullptr, B, B, nullptr, nullptr, S},
      {nullptr, B, B, B, nullptr, nullptr, S},
      {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, S},
      {nullptr, nullptr, B, B, nullptr, B, S},
      {S, S, S, S, S, S, S},
  };
  EXPECT_EQ(grid, expected);
}

TEST_F(GroundMapAppTest, PassabilityStopsAtTheFortiethTile) {
  LoadMap(40, 2, [](int c, int r) { return c == 0 && r == 1 ? 160 : 0; });
  WorldObject* const kSentinel = reinterpret_cast<WorldObject*>(uintptr_t{0x1000});
  // 40 tiles give 80 grid cells, so four columns and four rows are left over and must keep the
  // marker.
  const int size = 84;
  std::vector<std::vector<WorldObject*>> grid(size, std::vector<WorldObject*>(size, kSentinel));
  std::vector<WorldObject**> table;
  for (auto& row : grid) table.push_back(row.data());
  map_->BuildPassability(table.data(), size, size);
  for (int column = 80; column < size; ++column) EXPECT_EQ(grid[0][column], kSentinel) << column;
  for (int row = 80; row < size; ++row) EXPECT_EQ(grid[row][0], kSentinel) << row;
  EXPECT_EQ(grid[2][0], reinterpret_cast<WorldObject*>(intptr_t{GroundMap::kBlocked}));
}

TEST_F(GroundMapAppTest, MapPixelsRoundUpToTiles) {
  game_->SetMapSize(1000, 750);
  EXPECT_EQ(map_->Columns(), 20);
  EXPECT_EQ(map_->Rows(), 15);
  game_->SetMapSize(1001, 701);
  EXPECT_EQ(map_->Columns(), 21);
  EXPECT_EQ(map_->Rows(), 15);
}

TEST_F(GroundMapAppTest, CameraLeftOfTheMapShowsBlackAndShiftsTheTiles) {
  map_->SetTileImage(5, Solid(kTile, kTile, red_));
  map_->SetTileImage(6, Solid(kTile, kTile, green_));
  LoadMap(10, 10, [](int c, int) { return c == 0 ? 6 : 5; });
  // With the camera at -30, column c starts at screen x 30 + 50 * c, so tile 6 covers 30 to 79 and
  // tile 5 begins at 80.
  map_->Draw(-30, 0);
  for (int y : {0, 100, kVisibleHeight - 1}) {
    EXPECT_EQ(Screen(0, y), Colour(black_)) << y;
    EXPECT_EQ(Screen(29, y), Colour(black_)) << y;
    EXPECT_EQ(Screen(30, y), Colour(green_)) << y;
    EXPECT_EQ(Screen(79, y), Colour(green_)) << y;
    EXPECT_EQ(Screen(80, y), Colour(red_)) << y;
    EXPECT_EQ(Screen(239, y), Colour(red_)) << y;
  }
  EXPECT_EQ(Screen(100, kVisibleHeight), Colour(white_));  // the bottom bar is left alone
}

// A 3 x 3 tile picture, each tile its own colour.
class GroundMapBackgroundTest : public GroundMapAppTest {
 protected:
  // Red and green encode the position, for example {230, 130, 128} for column 2, row 1, so a pixel
  // tells which of the nine tiles it came from.
  static Rgb Cell(int column, int row) { return {30 + 100 * column, 30 + 100 * row, 128}; }

  Surface* NineTiles() {
    Surface* background = Solid(3 * kTile, 3 * kTile, black_);
    for (int row = 0; row < 3; ++row) {
      for (int column = 0; column < 3; ++column) {
        Rgb c = Cell(column, row);
        background->FillRect(column * kTile, row * kTile, kTile, kTile, c.r, c.g, c.b);
      }
    }
    return background;
  }
};

TEST_F(GroundMapBackgroundTest, CameraLeftOfTheMapShowsTheLeftEdgeInPhase) {
  Surface* background = NineTiles();
  // A mark in the left-edge tile's 21st column: with the map 30 pixels in,
  // the tile left of it starts 20 pixels off screen.
  background->FillRect(20, kTile, 1, kTile, 255, 255, 0);
  map_->SetOuterBackground(background);
  map_->SetTileImage(6, Solid(kTile, kTile, green_));
  LoadMap(10, 10, [](int, int) { return 6; });
  map_->Draw(-30, 0);
  // The left-edge tile spans x -20 to 29, so its column 20 lands on x 0 and column 21 on x 1. The
  // mark is a full tile high and shows at each y as the tile repeats downwards.
  for (int y : {0, 100, kVisibleHeight - 1}) {
    EXPECT_EQ(Screen(0, y), Colour({255, 255, 0})) << y;
    EXPECT_EQ(Screen(1, y), Colour(Cell(0, 1))) << y;
    EXPECT_EQ(Screen(29, y), Colour(Cell(0, 1))) << y;
    EXPECT_EQ(Screen(30, y), Colour(green_)) << y;
  }
}

struct FramePoint {
  int x, y;
  int column, row;  // the picture's tile; -1: the map's own tile
};

TEST_F(GroundMapBackgroundTest, SmallMapIsFramedByTheRing) {
  map_->SetOuterBackground(NineTiles());
  map_->SetTileImage(6, Solid(kTile, kTile, green_));
  LoadMap(2, 2, [](int, int) { return 6; });
  // The map covers screen x 70..169, y 60..159.
  map_->Draw(-70, -60);
  // The ring is one tile wide: x 20 to 69 and 170 to 219, y 10 to 59 and 160 to 209. Beyond it the
  // picture's centre tile (1, 1) fills the rest, so x 19 and 20 lie on either side of that border.
  const FramePoint points[] = {
      {25, 15, 0, 0},   {100, 15, 1, 0},  {175, 15, 2, 0},  {25, 80, 0, 1},
      {175, 80, 2, 1},  {25, 165, 0, 2},  {100, 165, 1, 2}, {175, 165, 2, 2},
      {5, 5, 1, 1},     {19, 80, 1, 1},   {20, 80, 0, 1},   {230, 80, 1, 1},
      {219, 80, 2, 1},  {100, 0, 1, 1},   {100, 9, 1, 1},   {100, 10, 1, 0},
      {100, 250, 1, 1}, {239, 293, 1, 1}, {100, 80, -1, -1}, {169, 159, -1, -1},
  };
  for (const FramePoint& p : points) {
    uint16_t want = p.column < 0 ? Colour(green_) : Colour(Cell(p.column, p.row));
    EXPECT_EQ(Screen(p.x, p.y), want) << p.x << ", " << p.y;
  }
  EXPECT_EQ(Screen(100, kVisibleHeight), Colour(white_));
}

TEST_F(GroundMapAppTest, SmallMapWithoutBackgroundIsFramedInBlack) {
  map_->SetTileImage(6, Solid(kTile, kTile, green_));
  LoadMap(2, 2, [](int, int) { return 6; });
  map_->Draw(-70, -60);
  const FramePoint points[] = {{0, 0, 0, 0},     {100, 59, 0, 0},  {69, 100, 0, 0},
                               {170, 100, 0, 0}, {100, 160, 0, 0}, {239, 293, 0, 0},
                               {70, 60, -1, -1}, {169, 159, -1, -1}};
  for (const FramePoint& p : points) {
    EXPECT_EQ(Screen(p.x, p.y), p.column < 0 ? Colour(green_) : Colour(black_))
        << p.x << ", " << p.y;
  }
  EXPECT_EQ(Screen(100, kVisibleHeight), Colour(white_));
}

TEST_F(GroundMapAppTest, LastRowIsCutAtTheBottomBar) {
  map_->SetTileImage(5, Solid(kTile, kTile, red_));
  LoadMap(10, 10, [](int, int) { return 5; });
  // Row 6 starts at 6 * 50 - 30 = 270 and would reach 319, so only its first 24 lines may be
  // drawn.
  map_->Draw(0, 30);
  EXPECT_EQ(Screen(100, kVisibleHeight - 1), Colour(red_));
  for (int y = kVisibleHeight; y < kScreenHeight; ++y) {
    EXPECT_EQ(Screen(100, y), Colour(white_)) << y;
  }
}

// Past the 40th column and row the cells hold nothing: reading on would run
// off their end (the sanitizer build sees it), and the frame starts there.
TEST_F(GroundMapAppTest, DrawStopsAtTheFortiethTile) {
  map_->SetTileImage(5, Solid(kTile, kTile, red_));
  LoadMap(40, 40, [](int, int) { return 5; });
  // Must follow LoadMap, which sets the size itself. Only the pixel size grows, so Columns says 60
  // while 40 columns of cells exist.
  game_->SetMapSize(3000, 3000);
  EXPECT_EQ(map_->Columns(), 60);
  // Column 40 begins at 2000 - 1900 = 100 and row 40 at 2000 - 1800 = 200, which is where the
  // black starts.
  map_->Draw(1900, 1800);
  EXPECT_EQ(Screen(99, 10), Colour(red_));
  EXPECT_EQ(Screen(100, 10), Colour(black_));
  EXPECT_EQ(Screen(239, 10), Colour(black_));
  EXPECT_EQ(Screen(10, 199), Colour(red_));
  EXPECT_EQ(Screen(10, 200), Colour(black_));
}

TEST_F(GroundMapAppTest, TileNumbersWithoutPictureAreNotDrawn) {
  map_->SetTileImage(5, Solid(kTile, kTile, red_));
  EXPECT_FALSE(map_->SetTileImage(161, Solid(kTile, kTile, green_)));
  // The cell 0x8005 still draws picture 5, because the top bit is not part of the tile number.
  LoadMap(5, 1, [](int c, int) {
    const uint16_t cells[] = {161, 200, kNoTile, 0x3FFE, 0x8005};
    return cells[c];
  });
  map_->Draw(0, 0);
  for (int column = 0; column < 4; ++column) {
    EXPECT_EQ(Screen(column * kTile + 10, 10), Colour(white_)) << column;
  }
  EXPECT_EQ(Screen(4 * kTile + 10, 10), Colour(red_));
}

TEST_F(GroundMapAppTest, AtlasPlacesTilesInNumberOrder) {
  const int tiles[] = {3, 7, 20, 112, 160};
  const Rgb colours[] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 0}, {0, 255, 255}};
  for (int i = 0; i < 5; ++i) map_->SetTileImage(tiles[i], Solid(kTile, kTile, colours[i]));
  map_->BuildTileAtlas();
  ASSERT_NE(map_->Atlas(), nullptr);
  EXPECT_EQ(map_->Atlas()->Width(), 150);
  EXPECT_EQ(map_->Atlas()->Height(), 150);
  // Places go by order among the registered tiles, not by number: 112 is the fourth of five, index
  // 3, so with 3 places a row it lands at column 0, row 1.
  const int places[5][2] = {{0, 0}, {50, 0}, {100, 0}, {0, 50}, {50, 50}};
  for (int i = 0; i < 5; ++i) {
    int32_t x = -1, y = -1;
    map_->AtlasPosition(tiles[i], x, y);
    EXPECT_EQ(x, places[i][0]) << tiles[i];
    EXPECT_EQ(y, places[i][1]) << tiles[i];
    EXPECT_EQ(PixelOf(map_->Atlas(), x + 25, y + 25), Colour(colours[i])) << tiles[i];
  }
  // A tile without a picture gets (0, 0), the same as tile 3 here, so the position alone cannot
  // tell the two apart.
  for (int missing : {0, 4, 161, 200}) {
    int32_t x = -1, y = -1;
    map_->AtlasPosition(missing, x, y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
  }
}

class GroundMapAtlasSideTest : public GroundMapAppTest,
                               public ::testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(GroundMapAtlasSideTest, SideIsTheRoundedUpSquareRoot) {
  auto [count, side] = GetParam();
  // Tiles 0 to count - 1 leave no gaps, so number and place in the atlas agree. With 161 tiles the
  // side is 13, as 12 * 12 = 144 is too few, and tile 160 sits at x 200, y 600.
  for (int tile = 0; tile < count; ++tile) map_->SetTileImage(tile, Solid(kTile, kTile, red_));
  map_->BuildTileAtlas();
  ASSERT_NE(map_->Atlas(), nullptr);
  EXPECT_EQ(map_->Atlas()->Width(), side * kTile);
  int32_t x = 0, y = 0;
  map_->AtlasPosition(count - 1, x, y);
  EXPECT_EQ(x, (count - 1) % side * kTile);
  EXPECT_EQ(y, (count - 1) / side * kTile);
}

// Square counts and the counts one above them, where the side must grow, plus 161 for the full
// range of tile numbers.
INSTANTIATE_TEST_SUITE_P(Counts, GroundMapAtlasSideTest,
                         ::testing::Values(std::pair{1, 1}, std::pair{2, 2}, std::pair{4, 2},
                                           std::pair{5, 3}, std::pair{9, 3}, std::pair{10, 4},
                                           std::pair{161, 13}),
                         [](const ::testing::TestParamInfo<std::pair<int, int>>& info) {
                           return "Count" + NumberAsName(info.param.first);
                         });

TEST_F(GroundMapAppTest, NoAtlasWithoutTiles) {
  // With no pictures set the atlas stays null rather than becoming an empty surface.
  map_->BuildTileAtlas();
  EXPECT_EQ(map_->Atlas(), nullptr);
}

}  // namespace
