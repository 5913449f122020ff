/*
 * Keeps the battlefield's ground as a 40 x 40 array of tile numbers, moves it to and from level
 * files, derives blocked cells from it and paints the visible part. Load or Read allocates the
 * cells, SetPixelSize or Read sets the map size, and SetTileImage supplies the pictures that Draw
 * and BuildTileAtlas use. The map size in tiles can exceed 40, so loops over the cells go through
 * DrawnColumns and DrawnRows. Draw paints the tiles first and then covers what lies outside the
 * map with the background or with black. Pictures handed in are owned here and deleted on
 * replacement or release.
 */
#include "game/core/GroundMap.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "engine/graphics/ImageLoader.h"
#include "engine/graphics/Oriented.h"
#include "engine/graphics/Surface.h"
#include "engine/io/File.h"
#include "engine/io/LittleEndian.h"
#include "game/core/GameApp.h"
#include "game/core/LayoutMetrics.h"

namespace {

// One bit per quadrant, so a pattern is a sum of them: a blocked bottom half is BL | BR, or 12.
enum Quadrant : uint8_t { TL = 1, TR = 2, BL = 4, BR = 8 };

// Blocked quadrants of tiles 112 + 16k + j; the three groups repeat them.
constexpr uint8_t kEdgePatterns[16] = {
    BR,           BL | BR,      BL | BR,      BL,           TR | BR,      TL | TR | BL,
    TL | TR | BR, TL | BL,      TR | BR,      TL | BL | BR, TR | BL | BR, TL | BL,
    TR,           TL | TR,      TL | TR,      TL,
};

constexpr int kFirstEdgeTile = 112;
// Comes right after the three groups of 16 edge tiles, as 112 + 48 = 160.
constexpr int kAllBlockedTile = 160;
constexpr int kOpenEdgeTile = 161;
constexpr int kBlockHeader = 12;
// The largest block is 12 + 2 * 40 * 40 = 3212 bytes, small enough for the local buffers in Write
// and Read.
constexpr int kMaxBlock = kBlockHeader + 2 * GroundMap::kMaxTiles * GroundMap::kMaxTiles;

// Rounds towards minus infinity: the camera may stand left of or above the map.
int FloorDiv(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

// A marker value in pointer form. It points at no object, so grid users must compare against it
// before following an entry.
WorldObject* const kBlockedEntry =
    reinterpret_cast<WorldObject*>(static_cast<intptr_t>(GroundMap::kBlocked));

}  // namespace

GroundMap::GroundMap(GameApp* owner) : owner_(owner) {}

GroundMap::~GroundMap() { Release(); }

// Starts from fresh cells, all holding tile 0 rather than kNoTile. On failure, whatever was
// already allocated stays until Release or the next Load.
bool GroundMap::Load() {
  delete[] cells_;
  cells_ = new (std::nothrow) TileCell[kMaxTiles * kMaxTiles]();
  if (!cells_ || !owner_) return false;
  delete outerBackground_;
  outerBackground_ =
      LoadImage(owner_, owner_->GetImagesFolder() + String("img_final\\outer_bg\\outerbg"));
  backgroundTileSize_ = owner_->metrics.Entry(Metric::kGroundTileSize);
  if (!outerBackground_) return false;
  outerBackground_->OnLoaded();
  outerBackground_->FreeAlpha();
  return true;
}

// The pointers are nulled so that a second call does nothing and SetTileImage can allocate a new
// table later.
void GroundMap::FreeTileImages() {
  if (tileImages_) {
    for (int i = 0; i < kTileImages; ++i) delete tileImages_[i];
    delete[] tileImages_;
    tileImages_ = nullptr;
  }
  delete atlas_;
  atlas_ = nullptr;
}

void GroundMap::Release() {
  delete outerBackground_;
  outerBackground_ = nullptr;
  FreeTileImages();
  delete[] cells_;
  cells_ = nullptr;
}

// Rounding up keeps a partly covered last tile: 100 pixels with 32-pixel tiles give (100 + 31) /
// 32 = 4 columns. Without a tile size the old values stay.
void GroundMap::SetPixelSize(int width, int height) {
  int tile = owner_ ? owner_->metrics.Entry(Metric::kGroundTileSize) : 0;
  if (tile <= 0) return;
  columns_ = (width + tile - 1) / tile;
  rows_ = (height + tile - 1) / tile;
}

// The mask drops the two top bits of the cell. Tile 129 gives (129 - 112) % 16 = 1, the pattern BL
// | BR, so its bottom quadrants return kBlocked and its top ones 0. Numbers outside 112 to 161,
// kNoTile included, block nothing.
int32_t GroundMap::IsQuadrantBlocked(TileCell cell, bool right, bool bottom) {
  int n = cell & 0x3FFF;
  if (n < kFirstEdgeTile || n > kOpenEdgeTile) return 0;
  uint8_t pattern = n == kAllBlockedTile   ? (TL | TR | BL | BR)
                    : n == kOpenEdgeTile ? 0
                                         : kEdgePatterns[(n - kFirstEdgeTile) % 16];
  uint8_t quadrant = bottom ? (right ? BR : BL) : (right ? TR : TL);
  return (pattern & quadrant) ? kBlocked : 0;
}

int GroundMap::TileSize() const {
  return owner_ ? owner_->metrics.Entry(Metric::kGroundTileSize) : 0;
}

int GroundMap::DrawnColumns() const { return std::clamp(columns_, 0, int{kMaxTiles}); }

int GroundMap::DrawnRows() const { return std::clamp(rows_, 0, int{kMaxTiles}); }

// Cells are packed without the unused rest of each row, although the stride field says 40. A map
// of 20 x 15 tiles takes 12 + 600 = 612 bytes.
int32_t GroundMap::Write(File& file) const {
  if (!cells_) return -1;
  int columns = DrawnColumns(), rows = DrawnRows();
  uint8_t block[kMaxBlock];
  StoreLe32(block, static_cast<uint32_t>(columns));
  StoreLe32(block + 4, static_cast<uint32_t>(rows));
  StoreLe32(block + 8, static_cast<uint32_t>(kMaxTiles));
  uint8_t* out = block + kBlockHeader;
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns; ++c, out += 2) StoreLe16(out, cells_[r * kMaxTiles + c]);
  }
  int32_t size = static_cast<int32_t>(out - block);
  return file.Write(block, size) == size ? size : -1;
}

int32_t GroundMap::Read(File& file) {
  int32_t columns = 0, rows = 0, stride = 0;
  if (file.ReadInt32(&columns) != 4 || file.ReadInt32(&rows) != 4 ||
      file.ReadInt32(&stride) != 4) {
    return -1;
  }
  // Rows are placed stride cells apart in the 40-wide map: anything wider
  // would write past it.
  if (columns < 1 || columns > kMaxTiles || rows < 1 || rows > kMaxTiles || stride < columns ||
      stride > kMaxTiles) {
    return -1;
  }
  // The cells go through a local buffer so that a short read is noticed before the map is touched.
  // The range checks above keep bodySize within it.
  uint8_t body[kMaxBlock - kBlockHeader];
  int32_t bodySize = 2 * rows * columns;
  if (file.Read(body, bodySize) != bodySize) return -1;
  // Allows a level to be read before Load has made the cells.
  if (!cells_) {
    cells_ = new (std::nothrow) TileCell[kMaxTiles * kMaxTiles]();
    if (!cells_) return -1;
  }
  const uint8_t* in = body;
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns; ++c, in += 2) cells_[r * stride + c] = LoadLe16(in);
  }
  columns_ = columns;
  rows_ = rows;
  return kBlockHeader + bodySize;
}

// Tile row 3, column 5 fills grid rows 6 and 7, columns 10 and 11. Free quadrants are written as
// null, so earlier entries in that area are lost and objects must be entered afterwards. An odd
// last grid row or column is left untouched.
void GroundMap::BuildPassability(WorldObject** const* rows, int columns, int gridRows) const {
  if (!cells_ || !rows) return;
  int tileRows = std::min(gridRows / 2, int{kMaxTiles});
  int tileColumns = std::min(columns / 2, int{kMaxTiles});
  for (int i = 0; i < tileRows; ++i) {
    WorldObject** top = rows[2 * i];
    WorldObject** bottom = rows[2 * i + 1];
    if (!top || !bottom) continue;
    for (int k = 0; k < tileColumns; ++k) {
      TileCell cell = cells_[i * kMaxTiles + k];
      auto entry = [cell](bool right, bool lower) {
        return IsQuadrantBlocked(cell, right, lower) ? kBlockedEntry : nullptr;
      };
      top[2 * k] = entry(false, false);
      top[2 * k + 1] = entry(true, false);
      bottom[2 * k] = entry(false, true);
      bottom[2 * k + 1] = entry(true, true);
    }
  }
}

// The image is owned here even when the call fails, so the caller must not use it after a false
// result. An existing atlas is not updated; BuildTileAtlas has to run again.
bool GroundMap::SetTileImage(int tile, Surface* image) {
  if (tile < 0 || tile >= kTileImages) {
    delete image;
    return false;
  }
  if (!tileImages_) {
    tileImages_ = new (std::nothrow) Surface*[kTileImages]();
    if (!tileImages_) {
      delete image;
      return false;
    }
  }
  // The old picture is deleted first, so the new image must not be the one already in this slot.
  delete tileImages_[tile];
  tileImages_[tile] = image;
  return true;
}

Surface* GroundMap::TileImage(int tile) const {
  // Numbers past the picture table (161 and the unused ones up to the
  // no-tile value) have no picture.
  if (!tileImages_ || tile < 0 || tile >= kTileImages) return nullptr;
  return tileImages_[tile];
}

// Null is accepted and makes Draw fall back to the black frame.
void GroundMap::SetOuterBackground(Surface* background) {
  delete outerBackground_;
  outerBackground_ = background;
  backgroundTileSize_ = TileSize();
}

void GroundMap::BuildTileAtlas() {
  delete atlas_;
  atlas_ = nullptr;
  // Old positions are cleared before the early returns, so none outlive the atlas they belonged
  // to.
  std::memset(atlasX_, 0, sizeof atlasX_);
  std::memset(atlasY_, 0, sizeof atlasY_);
  int tile = TileSize();
  if (!tileImages_ || !owner_ || tile <= 0) return;
  int count = 0;
  for (int n = 0; n < kTileImages; ++n) count += tileImages_[n] != nullptr;
  if (count == 0) return;
  // Finds the smallest square that holds all pictures: 10 pictures need a side of 4, as 3 * 3 is
  // too few.
  int side = 1;
  while (side * side < count) ++side;
  atlas_ = CreateOrientedSurface(owner_, side * tile, side * tile, false);
  if (!atlas_) return;
  int place = 0;
  for (int n = 0; n < kTileImages; ++n) {
    Surface* image = tileImages_[n];
    if (!image) continue;
    // Only existing pictures take a place, which leaves no holes. With a side of 4 and 32-pixel
    // tiles, place 5 lies at (32, 32).
    int x = place % side * tile, y = place / side * tile;
    ++place;
    // Cutting larger pictures to one tile keeps them from spilling into the neighbouring place.
    BlitOriented(owner_, image, atlas_, x, y, std::min(image->Width(), tile),
                 std::min(image->Height(), tile));
    atlasX_[n] = x;
    atlasY_[n] = y;
  }
}

void GroundMap::Draw(int cameraX, int cameraY) {
  Surface* screen = owner_ ? owner_->backBuffer : nullptr;
  int tile = TileSize();
  if (!screen || tile <= 0) return;
  int width = screen->Width();
  int visibleHeight = screen->Height() - owner_->metrics.Entry(Metric::kBottomBar);
  if (width <= 0 || visibleHeight <= 0) return;

  if (cells_ && tileImages_) {
    int firstColumn = std::max(cameraX, 0) / tile;
    int firstRow = std::max(cameraY, 0) / tile;
    // FloorDiv matters when the view ends left of the map: a last pixel of -10 gives column -1 and
    // an empty loop, where plain division would give column 0.
    int lastColumn = std::min(FloorDiv(cameraX + width - 1, tile), DrawnColumns() - 1);
    int lastRow = std::min(FloorDiv(cameraY + visibleHeight, tile), DrawnRows() - 1);
    for (int row = firstRow; row <= lastRow; ++row) {
      int y = row * tile - cameraY;
      int height = std::min(tile, visibleHeight - y);
      // lastRow can name a row that starts exactly at the bottom edge. With a camera at 0, 96
      // visible pixels and 32-pixel tiles it is row 3 at y 96, which has no height left.
      if (height <= 0) break;
      for (int column = firstColumn; column <= lastColumn; ++column) {
        Surface* image = TileImage(cells_[row * kMaxTiles + column] & kNoTile);
        if (!image) continue;
        image->Draw(screen, column * tile - cameraX, y, std::min(image->Width(), tile),
                    std::min(image->Height(), height), 0, 0);
      }
    }
  }

  // The background is cut from a 3 x 3 grid, so a smaller picture would be sampled outside its
  // bounds.
  if (outerBackground_ && backgroundTileSize_ > 0 &&
      outerBackground_->Width() >= 3 * backgroundTileSize_ &&
      outerBackground_->Height() >= 3 * backgroundTileSize_) {
    DrawOuterBackground(cameraX, cameraY);
  } else {
    DrawBlackFrame(screen, cameraX, cameraY, visibleHeight);
  }
}

// Fills up to four strips, which may overlap at the corners. With a map 1000 pixels wide, the
// camera at 800 and a 300-pixel screen, mapRight is 200 and the right strip is 100 wide.
void GroundMap::DrawBlackFrame(Surface* screen, int cameraX, int cameraY, int visibleHeight) {
  int tile = TileSize();
  int width = screen->Width();
  // Past the 40th tile nothing is drawn, so the frame starts there at the latest.
  int mapRight = std::min(owner_->mapWidth, DrawnColumns() * tile) - cameraX;
  int mapBottom = std::min(owner_->mapHeight, DrawnRows() * tile) - cameraY;
  if (cameraY < 0) screen->FillRect(0, 0, width, std::min(-cameraY, visibleHeight), 0, 0, 0);
  if (cameraX < 0) screen->FillRect(0, 0, std::min(-cameraX, width), visibleHeight, 0, 0, 0);
  if (mapRight < width) {
    int x = std::max(mapRight, 0);
    screen->FillRect(x, 0, width - x, visibleHeight, 0, 0, 0);
  }
  if (mapBottom < visibleHeight) {
    int y = std::max(mapBottom, 0);
    screen->FillRect(0, y, width, visibleHeight - y, 0, 0, 0);
  }
}

void GroundMap::DrawOuterBackground(int cameraX, int cameraY) {
  Surface* screen = owner_ ? owner_->backBuffer : nullptr;
  int size = backgroundTileSize_;
  if (!screen || !outerBackground_ || size <= 0) return;
  int width = screen->Width();
  int visibleHeight = screen->Height() - owner_->metrics.Entry(Metric::kBottomBar);
  if (width <= 0 || visibleHeight <= 0) return;
  int columns = DrawnColumns(), rows = DrawnRows();
  int firstColumn = FloorDiv(cameraX, size), lastColumn = FloorDiv(cameraX + width - 1, size);
  int firstRow = FloorDiv(cameraY, size), lastRow = FloorDiv(cameraY + visibleHeight - 1, size);
  for (int j = firstRow; j <= lastRow; ++j) {
    for (int i = firstColumn; i <= lastColumn; ++i) {
      bool insideColumns = i >= 0 && i < columns, insideRows = j >= 0 && j < rows;
      if (insideColumns && insideRows) continue;
      // The ring touching the map shows the picture's edges and corners.
      bool ring = i >= -1 && i <= columns && j >= -1 && j <= rows;
      // Column and row are chosen separately from the 3 x 3 picture. On a 10 x 8 map, cell (-1,
      // -1) takes the top-left corner (0, 0), cell (-1, 4) the left edge (0, 1), and cell (12, 4),
      // beyond the ring, the middle (1, 1).
      int sourceColumn = !ring || insideColumns ? 1 : i < 0 ? 0 : 2;
      int sourceRow = !ring || insideRows ? 1 : j < 0 ? 0 : 2;
      int x = i * size - cameraX, y = j * size - cameraY;
      int sx = sourceColumn * size, sy = sourceRow * size;
      int w = size, h = size;
      // Cutting the left side moves the source by the same amount: x -10 with size 32 becomes x 0,
      // width 22 and a source 10 pixels further right.
      if (x < 0) {
        sx -= x;
        w += x;
        x = 0;
      }
      if (y < 0) {
        sy -= y;
        h += y;
        y = 0;
      }
      w = std::min(w, width - x);
      h = std::min(h, visibleHeight - y);
      if (w > 0 && h > 0) outerBackground_->DrawSubRect(screen, x, y, w, h, sx, sy, 0);
    }
  }
}
