// The battlefield's ground: up to 40 x 40 relief tiles chosen by tile number,
// the tile pictures of the running level, and the outer background that
// frames the map. Edge tiles 112..161 block some of their four cell quadrants.
#pragma once

#include <cstdint>

class GameApp;
class Surface;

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
  GameApp* owner_;
  int columns_ = 0, rows_ = 0;
  Surface** tileImages_ = nullptr;
  int32_t atlasX_[kTileImages] = {}, atlasY_[kTileImages] = {};
  TileCell* cells_ = nullptr;
  Surface* outerBackground_ = nullptr;
  Surface* atlas_ = nullptr;
  int backgroundTileSize_ = 0;
};
