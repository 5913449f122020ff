// The level-loading screen: one map row of tile pictures a frame, each tile
// number decoded once, the bar, then the atlas and the command; what the map
// claims beyond its cells and the picture table is never read.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/graphics/Surface.h"
#include "game/core/GameCommands.h"
#include "game/core/GroundMap.h"
#include "game/frontend/LevelLoadingScreen.h"
#include "tests/screens/ScreenTestSupport.h"
#include "tests/support/RowNames.h"

namespace {

// Runs the loading screen frame by frame on a small map and checks which tile pictures it decodes
// and what it reports. The fixture writes an archive with a few tile pictures, starts a
// RecordingGame that notes each command, and SetMap lays out the cells. Each Update then handles
// one map row, and some frames after the last row come the atlas and the command. The command list
// must be empty before a run, since RunUntilReported stops at the first entry.
class RecordingGame : public GameApp {
 public:
  using GameApp::GameApp;
  // Noted before it is passed on, so the list keeps the order of arrival even if handling one
  // command sends another.
  intptr_t OnCommand(Widget* sender, int code, intptr_t id, intptr_t arg) override {
    codes.push_back(code);
    return GameApp::OnCommand(sender, code, id, arg);
  }
  int Count(int code) const {
    int n = 0;
    for (int c : codes) n += c == code;
    return n;
  }
  std::vector<int> codes;
};

// The only tiles with a picture in the archive. 160 is the last number the picture table takes:
// the cases below expect 161 to be skipped.
constexpr int kTiles[] = {3, 7, 112, 160};

class LevelLoadingTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    ExtraMembers tiles;
    for (int tile : kTiles) tiles.emplace_back(TileMember(tile), TilePicture(tile));
    WriteArchive({}, tiles);
    // The loading screen alone: no level starts on its report.
    GameParts parts = ProgramParts();
    parts.newScreen[ScreenGame] = nullptr;
    game_ = StartGame<RecordingGame>(240, 320, parts);
    map_ = game_->groundMap;
    ASSERT_NE(map_, nullptr);
    // Drops the commands sent while the game started, so that the tests see only those of the
    // loading screen.
    game_->codes.clear();
  }

  void TearDown() override {
    game_.reset();  // while the host is still there
    ScreenTest::TearDown();
  }

  // A map of rows x columns tiles (what its size claims), cells row by row.
  void SetMap(int columns, int rows, const std::vector<std::vector<int>>& cells) {
    // Every cell is emptied first, so nothing from an earlier map can be loaded by mistake.
    for (int i = 0; i < GroundMap::kMaxTiles * GroundMap::kMaxTiles; ++i) map_->Cells()[i] = kNoTile;
    for (size_t r = 0; r < cells.size(); ++r) {
      for (size_t c = 0; c < cells[r].size(); ++c) {
        // Rows lie kMaxTiles cells apart however many columns the map claims.
        map_->Cells()[r * GroundMap::kMaxTiles + c] = static_cast<TileCell>(cells[r][c]);
      }
    }
    // The size is given in pixels at 50 a tile, so 3 columns are 150. It may claim more than the
    // cells hold, which some cases need.
    game_->SetMapSize(columns * 50, rows * 50);
  }

  // The screen run until it reported, at most `limit` frames; frames taken.
  int RunUntilReported(LevelLoadingScreen& screen, int limit = 200) {
    // Stops at the first command of any kind, a fatal error included, so callers check the code as
    // well. The answer is -1 if none came within the limit.
    for (int frame = 1; frame <= limit; ++frame) {
      screen.Update();
      screen.Draw();
      if (!game_->codes.empty()) return frame;
    }
    return -1;
  }

  std::unique_ptr<RecordingGame> game_;
  GroundMap* map_ = nullptr;
};

TEST_F(LevelLoadingTest, EachTileNumberIsDecodedOnceInTheRowThatFirstUsesIt) {
  // The first row brings in 3 and 7, the second nothing new, and the third only 112, as its empty
  // cell is passed over.
  SetMap(3, 3, {{3, 3, 7}, {7, 3, 3}, {kNoTile, 112, 7}});
  LevelLoadingScreen screen(game_.get());
  EXPECT_EQ(screen.RowCount(), 3);
  screen.Update();
  Surface* three = map_->TileImage(3);
  Surface* seven = map_->TileImage(7);
  ASSERT_NE(three, nullptr);
  ASSERT_NE(seven, nullptr);
  EXPECT_EQ(three->Width(), 50);
  EXPECT_EQ(map_->TileImage(112), nullptr);
  screen.Update();
  // The same pointer as before shows that the picture was not decoded again.
  EXPECT_EQ(map_->TileImage(3), three);
  EXPECT_EQ(map_->TileImage(7), seven);
  EXPECT_EQ(map_->TileImage(112), nullptr);
  screen.Update();
  EXPECT_NE(map_->TileImage(112), nullptr);
  EXPECT_EQ(map_->TileImage(3), three);
  EXPECT_EQ(map_->TileImage(7), seven);
  for (int tile = 0; tile < GroundMap::kTileImages; ++tile) {
    EXPECT_EQ(map_->TileImage(tile) != nullptr, tile == 3 || tile == 7 || tile == 112) << tile;
  }
}

TEST_F(LevelLoadingTest, TheBarReachesAHundredAndTheAtlasAndCommandFollow) {
  SetMap(2, 3, {{3, 7}, {7, 3}, {3, 3}});
  LevelLoadingScreen screen(game_.get());
  // One row of three gives (66 - 2) >> 1 = 32, two give (133 - 2) >> 1 = 65.
  const int expected[] = {32, 65};  // (rows x 200 / 3 - 2) >> 1
  for (int percent : expected) {
    screen.Update();
    EXPECT_EQ(screen.Percentage(), percent);
  }
  screen.Update();  // the last row
  EXPECT_TRUE(screen.AllRowsDone());
  // The formula alone would end at (200 - 2) >> 1 = 99, so the last row must set the full hundred.
  EXPECT_EQ(screen.Percentage(), 100);
  // Neither atlas nor command may come early; both belong to the one Update after this loop.
  for (int frame = 1; frame < LevelLoadingScreen::kFramesAfterLastRow; ++frame) {
    screen.Update();
    EXPECT_EQ(map_->Atlas(), nullptr) << frame;
    EXPECT_TRUE(game_->codes.empty()) << frame;
  }
  screen.Update();
  ASSERT_NE(map_->Atlas(), nullptr);
  EXPECT_EQ(map_->Atlas()->Width(), 2 * 50);  // two tiles: a 2 x 2 square
  EXPECT_EQ(game_->codes, std::vector<int>{CommandLevelLoaded});
  // Further frames must not report the level a second time.
  for (int frame = 0; frame < 5; ++frame) screen.Update();
  EXPECT_EQ(game_->Count(CommandLevelLoaded), 1);
}

struct MapCase {
  const char* words;
  int columns, rows;                  // what the map's size claims
  std::vector<std::vector<int>> cells;
  int rowsRead;                       // rows the screen walks
  std::vector<int> loaded;            // tile numbers with a picture afterwards
};

class LevelLoadingMaps : public LevelLoadingTest, public ::testing::WithParamInterface<MapCase> {};

TEST_P(LevelLoadingMaps, LoadOnlyWhatTheCellsAndTheTableHold) {
  const MapCase& row = GetParam();
  SetMap(row.columns, row.rows, row.cells);
  LevelLoadingScreen screen(game_.get());
  EXPECT_EQ(screen.RowCount(), row.rowsRead);
  int frames = RunUntilReported(screen);
  EXPECT_EQ(game_->codes, std::vector<int>{CommandLevelLoaded});
  // One frame a row and then the wait. A map of no rows still spends one frame before it, hence
  // the max.
  EXPECT_EQ(frames, std::max(row.rowsRead, 1) + LevelLoadingScreen::kFramesAfterLastRow);
  for (int tile = 0; tile < GroundMap::kTileImages; ++tile) {
    bool wanted = std::find(row.loaded.begin(), row.loaded.end(), tile) != row.loaded.end();
    EXPECT_EQ(map_->TileImage(tile) != nullptr, wanted) << tile;
  }
  EXPECT_FALSE(game_->quitRequest);
}

// The top two bits of a cell are not part of the tile number: 0x4000 | 7 loads tile 7 and 0x8000 |
// 160 loads tile 160. Numbers past the table are skipped without an error, and a claim of 45 rows
// stops after 40.
INSTANTIATE_TEST_SUITE_P(
    Maps, LevelLoadingMaps,
    ::testing::Values(
        MapCase{"one tile everywhere", 4, 4, {{3, 3, 3, 3}, {3, 3, 3, 3}, {3, 3, 3, 3}, {3, 3, 3, 3}},
                4, {3}},
        MapCase{"no tile loads nothing", 3, 2, {{kNoTile, kNoTile | 0x4000, kNoTile | 0xC000}, {}}, 2,
                {}},
        MapCase{"the top bits are not the number", 2, 1, {{0x4000 | 7, 0x8000 | 160}}, 1, {7, 160}},
        MapCase{"numbers past the picture table", 3, 1, {{161, 200, 16000}}, 1, {}},
        MapCase{"a map of no rows", 5, 0, {{3, 7}}, 0, {}},
        MapCase{"a map claiming more rows than the cells", 2, 45, {{3}, {}, {}, {7}}, 40, {3, 7}},
        MapCase{"a map claiming more columns than the cells", 60, 1, {{7}}, 1, {7}}),
    [](const ::testing::TestParamInfo<MapCase>& info) { return WordsAsName(info.param.words); });

TEST_F(LevelLoadingTest, ARowNeverReadsIntoTheNext) {
  // 60 columns claimed: the cells past 40 would be the next row's.
  SetMap(60, 2, {{7}, {3}});
  LevelLoadingScreen screen(game_.get());
  screen.Update();
  EXPECT_NE(map_->TileImage(7), nullptr);
  // Tile 3 sits in the first cell of row 1, where column 40 of row 0 would land. It must stay
  // unloaded until its own row comes.
  EXPECT_EQ(map_->TileImage(3), nullptr);
  screen.Update();
  EXPECT_NE(map_->TileImage(3), nullptr);
}

TEST_F(LevelLoadingTest, APictureThatDoesNotDecodeEndsTheProgram) {
  SetMap(2, 2, {{3, 99}, {7, 7}});  // no picture for tile 99
  LevelLoadingScreen screen(game_.get());
  EXPECT_EQ(RunUntilReported(screen), 1);
  EXPECT_EQ(game_->codes, std::vector<int>{CommandFatalError});
  EXPECT_TRUE(game_->quitRequest);
  EXPECT_EQ(game_->exitMode, ExitAbnormal);
  // After the failure the screen must stay idle: no second command, and tile 7 of the next row is
  // never decoded.
  for (int frame = 0; frame < 10; ++frame) screen.Update();
  EXPECT_EQ(game_->codes.size(), 1u);
  EXPECT_EQ(map_->TileImage(7), nullptr);
}

TEST_F(LevelLoadingTest, TheLevelsColourShiftTintsTheTiles) {
  SetMap(1, 1, {{3}});
  LevelLoadingScreen plain(game_.get());
  RunUntilReported(plain);
  ASSERT_NE(map_->TileImage(3), nullptr);
  // The middle pixel of the 50 x 50 tile, copied out because the picture is freed next.
  uint16_t before = static_cast<const uint16_t*>(map_->TileImage(3)->Pixels())[25 * 50 + 25];
  // Without this the second screen would find tile 3 already loaded and keep the untinted picture.
  map_->FreeTileImages();
  // Left in place, the first run's command would end the second run after one frame.
  game_->codes.clear();
  game_->tileShift[0] = 60;
  game_->tileShift[2] = 40;
  LevelLoadingScreen tinted(game_.get());
  RunUntilReported(tinted);
  ASSERT_NE(map_->TileImage(3), nullptr);
  uint16_t after = static_cast<const uint16_t*>(map_->TileImage(3)->Pixels())[25 * 50 + 25];
  EXPECT_NE(before, after);
}

TEST_F(LevelLoadingTest, EvenOutReplacesTheFourEdgeColoursOfTwelveBitTiles) {
  Surface tile(game_.get());
  ASSERT_TRUE(tile.Create(4, 2));
  // Each pixel still takes a 16-bit word, but the colour is now read as 0xRGB with four bits a
  // channel.
  tile.SetBitsPerPixel(12);
  // The first four are the colours to be replaced by 0x458. The other four, among them the near
  // neighbour 0x448 and 0x458 itself, must stay as they are.
  const uint16_t colours[] = {0x447, 0x347, 0x457, 0x346, 0x448, 0x458, 0x000, 0xFFF};
  auto* pixels = static_cast<uint16_t*>(tile.Pixels());
  int stride = tile.BufferWidth();
  // Walks the 4 x 2 tile through the buffer's stride, which need not be 4: i = 5 is row 1, column
  // 1.
  for (int i = 0; i < 8; ++i) pixels[(i / 4) * stride + i % 4] = colours[i];
  EvenOutEdgeTileColours(&tile);
  const uint16_t expected[] = {0x458, 0x458, 0x458, 0x458, 0x448, 0x458, 0x000, 0xFFF};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(pixels[(i / 4) * stride + i % 4], expected[i]) << i;
}

}  // namespace
