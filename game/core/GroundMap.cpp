#include "game/core/GroundMap.h"

#include <new>

#include "engine/graphics/ImageLoader.h"
#include "engine/graphics/Surface.h"
#include "game/core/GameApp.h"
#include "game/core/LayoutMetrics.h"

namespace {

enum Quadrant : uint8_t { TL = 1, TR = 2, BL = 4, BR = 8 };

// Blocked quadrants of tiles 112 + 16k + j; the three groups repeat them.
constexpr uint8_t kEdgePatterns[16] = {
    BR,           BL | BR,      BL | BR,      BL,           TR | BR,      TL | TR | BL,
    TL | TR | BR, TL | BL,      TR | BR,      TL | BL | BR, TR | BL | BR, TL | BL,
    TR,           TL | TR,      TL | TR,      TL,
};

constexpr int kFirstEdgeTile = 112;
constexpr int kAllBlockedTile = 160;
constexpr int kOpenEdgeTile = 161;

}  // namespace

GroundMap::GroundMap(GameApp* owner) : owner_(owner) {}

GroundMap::~GroundMap() { Release(); }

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

void GroundMap::SetPixelSize(int width, int height) {
  int tile = owner_ ? owner_->metrics.Entry(Metric::kGroundTileSize) : 0;
  if (tile <= 0) return;
  columns_ = (width + tile - 1) / tile;
  rows_ = (height + tile - 1) / tile;
}

int32_t GroundMap::IsQuadrantBlocked(TileCell cell, bool right, bool bottom) {
  int n = cell & 0x3FFF;
  if (n < kFirstEdgeTile || n > kOpenEdgeTile) return 0;
  uint8_t pattern = n == kAllBlockedTile   ? (TL | TR | BL | BR)
                    : n == kOpenEdgeTile ? 0
                                         : kEdgePatterns[(n - kFirstEdgeTile) % 16];
  uint8_t quadrant = bottom ? (right ? BR : BL) : (right ? TR : TL);
  return (pattern & quadrant) ? kBlocked : 0;
}
