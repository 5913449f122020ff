// The battlefield's ground: up to 40 x 40 relief tiles chosen by tile number,
// the tile pictures of the running level, and the outer background that
// frames the map. Edge tiles 112..161 block some of their four cell quadrants.
#pragma once

#include <cstdint>

class File;
class GameApp;
class Surface;
class WorldObject;

// Bits 0-13 the tile number; 0x3FFF no tile.
using TileCell = uint16_t;
constexpr TileCell kNoTile = 0x3FFF;

class GroundMap {
 public:
  static constexpr int kMaxTiles = 40;
  static constexpr int kTileImages = 161;
  static constexpr int32_t kBlocked = -2;

  explicit GroundMap(GameApp* owner);
  GroundMap(const GroundMap&) = delete;
  GroundMap& operator=(const GroundMap&) = delete;
  ~GroundMap();

  // The cells (all zero) and the outer background; false when the
  // background does not load.
  bool Load();
  void Release();
  void FreeTileImages();
  // Map size in pixels to tiles, rounded up.
  void SetPixelSize(int width, int height);
  // 0 or kBlocked for one quadrant of a tile.
  static int32_t IsQuadrantBlocked(TileCell cell, bool right, bool bottom);

  // The level file's map block: i32 columns, i32 rows, i32 row stride, then
  // the columns' cells row by row. Bytes moved, or -1. A block that does not
  // fit the 40 x 40 map, or ends early, leaves the cells as they were.
  int32_t Write(File& file) const;
  int32_t Read(File& file);
  // The ground's blocked quadrants into a grid of cells two by two per tile
  // (rows[row][column], 0 or kBlocked).
  void BuildPassability(WorldObject** const* rows, int columns, int gridRows) const;
  // Takes ownership; replaces what the tile had. False for a tile number
  // without a picture slot (the image is then deleted).
  bool SetTileImage(int tile, Surface* image);
  Surface* TileImage(int tile) const;
  // Takes ownership of a 3 x 3 tile picture.
  void SetOuterBackground(Surface* background);
  void BuildTileAtlas();
  Surface* Atlas() const { return atlas_; }
  // The visible tiles and what frames the map, into the back buffer above
  // the bottom bar; camera = the map pixel at the screen's top-left.
  void Draw(int cameraX, int cameraY);
  void DrawOuterBackground(int cameraX, int cameraY);

  int Columns() const { return columns_; }
  int Rows() const { return rows_; }
  TileCell* Cells() const { return cells_; }
  Surface* OuterBackground() const { return outerBackground_; }
  // Where a tile's picture lies in the atlas; (0, 0) for a tile without one.
  void AtlasPosition(int tile, int32_t& x, int32_t& y) const {
    bool known = tile >= 0 && tile < kTileImages;
    x = known ? atlasX_[tile] : 0;
    y = known ? atlasY_[tile] : 0;
  }

 private:
  int TileSize() const;
  // Columns and rows that lie in the cells.
  int DrawnColumns() const;
  int DrawnRows() const;
  void DrawBlackFrame(Surface* screen, int cameraX, int cameraY, int visibleHeight);

  GameApp* owner_;
  int columns_ = 0, rows_ = 0;
  Surface** tileImages_ = nullptr;
  int32_t atlasX_[kTileImages] = {}, atlasY_[kTileImages] = {};
  TileCell* cells_ = nullptr;
  Surface* outerBackground_ = nullptr;
  Surface* atlas_ = nullptr;
  int backgroundTileSize_ = 0;
};
