/*
 * Decodes the tile pictures a map refers to in small steps, so that progress can be drawn between
 * them. Update loads one row per call; after the last row it waits a few calls, has the map build
 * its atlas and sends CommandLevelLoaded. A picture that can't be loaded stops the work for good
 * and sends CommandFatalError instead. Draw and Percentage derive the bar and its number from the
 * same row counters.
 */
#include "game/frontend/LevelLoadingScreen.h"

#include <algorithm>

#include "engine/graphics/BitmapFont.h"
#include "engine/graphics/ImageLoader.h"
#include "engine/graphics/Surface.h"
#include "game/core/GameApp.h"
#include "game/core/GameCommands.h"
#include "game/core/GroundMap.h"
#include "game/core/LayoutMetrics.h"
#include "game/frontend/ProgressText.h"

namespace {

constexpr int kTileNumberMask = 0x3FFF;
constexpr int kFirstEdgeTile = 112;
constexpr uint16_t kEvenEdgeColour = 0x458;  // (4, 5, 8) in 4-4-4
constexpr uint16_t kUnevenEdgeColours[] = {0x447, 0x347, 0x457, 0x346};

}  // namespace

void EvenOutEdgeTileColours(Surface* tile) {
  if (!tile || tile->BitsPerPixel() != 12 || tile->BytesPerPixel() != 2) return;
  auto* pixels = static_cast<uint16_t*>(tile->Pixels());
  if (!pixels) return;
  long count = static_cast<long>(tile->BufferWidth()) * tile->BufferHeight();
  for (long i = 0; i < count; ++i) {
    for (uint16_t uneven : kUnevenEdgeColours) {
      // The replacement colour is not in the list itself, so a changed pixel can't match again.
      if (pixels[i] == uneven) pixels[i] = kEvenEdgeColour;
    }
  }
  tile->MarkChanged();
}

LevelLoadingScreen::LevelLoadingScreen(GameApp* app) : Widget(app), game_(app) {
  GroundMap* map = app ? app->groundMap : nullptr;
  if (map && map->Cells()) {
    // The cells hold 40 x 40 tiles whatever the map size claims.
    rowCount_ = std::clamp(map->Rows(), 0, GroundMap::kMaxTiles);
    columnCount_ = std::clamp(map->Columns(), 0, GroundMap::kMaxTiles);
  }
}

void LevelLoadingScreen::Fail() {
  failed_ = true;
  SendCommand(nullptr, CommandFatalError, 0, 0);
}

bool LevelLoadingScreen::LoadTile(int tile) {
  GroundMap* map = game_->groundMap;
  // A picture is decoded once, however many cells use it.
  if (map->TileImage(tile)) return true;
  String name;
  name.Format("img_final\\relief_50px_jpg\\rel%04d.jpg", tile);
  Surface* image = DecodeJpeg(game_, game_->GetImagesFolder() + name);
  if (!image) return false;
  // This compares exact colours, so it has to come before the shift, which would change them.
  if (tile >= kFirstEdgeTile) EvenOutEdgeTileColours(image);
  const int16_t* shift = game_->tileShift;
  if (shift[0] != 0 || shift[1] != 0 || shift[2] != 0) image->ShiftColour(shift[0], shift[1], shift[2]);
  // The map takes the picture, or deletes it when it has no room for it.
  return map->SetTileImage(tile, image);
}

bool LevelLoadingScreen::LoadRow(int row) {
  // Rows lie kMaxTiles cells apart whatever the map's width: row 2 starts at cell 80, not at twice
  // columnCount_.
  const TileCell* cells = game_->groundMap->Cells() + row * GroundMap::kMaxTiles;
  for (int column = 0; column < columnCount_; ++column) {
    // The low 14 bits are the tile number, so a cell of 0x4005 uses tile 5.
    int tile = cells[column] & kTileNumberMask;
    // The picture table ends at 160; beyond it (161, the open edge, and
    // numbers no map should hold) there is no picture to load.
    if (tile == kNoTile || tile >= GroundMap::kTileImages) continue;
    if (!LoadTile(tile)) {
      Fail();
      return false;
    }
  }
  return true;
}

void LevelLoadingScreen::Update() {
  if (!game_ || failed_) return;
  if (allRowsDone_) {
    // The equality makes this happen once, on the third call after the last row; later calls count
    // past it. The atlas comes first so that it exists when the application acts on the command.
    if (++framesSinceDone_ == kFramesAfterLastRow) {
      game_->groundMap->BuildTileAtlas();
      SendCommand(nullptr, CommandLevelLoaded, 0, 0);
    }
    return;
  }
  if (rowsDone_ < rowCount_ && !LoadRow(rowsDone_)) return;
  // With a row count of 0 nothing is loaded and the first call already ends the row phase.
  if (++rowsDone_ >= rowCount_) {
    allRowsDone_ = true;
    framesSinceDone_ = 0;
  }
}

int LevelLoadingScreen::Percentage() const {
  if (allRowsDone_) return 100;
  int barWidth = game_ ? game_->metrics.Entry(Metric::kLoadingBar) : 0;
  int shift = game_ ? game_->metrics.Entry(Metric::kLoadingBarShift) : 0;
  // The clamp catches the -2 before the first row. With a bar of 200 and a shift of 1, 20 of 40
  // rows give 100 - 2 = 98 pixels, reported as 49.
  int fill = rowCount_ > 0 ? std::clamp(rowsDone_ * barWidth / rowCount_ - 2, 0, barWidth) : 0;
  return fill >> shift;
}

void LevelLoadingScreen::Draw() {
  Surface* screen = game_ ? game_->backBuffer : nullptr;
  if (!screen) return;
  screen->Clear(255, 255, 255);
  int barWidth = game_->metrics.Entry(Metric::kLoadingBar);
  int barHeight = game_->metrics.Entry(Metric::kLoadingBarHeight);
  int fill = barWidth;
  if (!allRowsDone_) {
    fill = rowCount_ > 0 ? std::clamp(rowsDone_ * barWidth / rowCount_ - 2, 0, barWidth) : 0;
  }
  int left = (screen->Width() - barWidth) >> 1;
  // The bar's lower edge lies on the middle of the screen, with the text above it.
  int top = (screen->Height() >> 1) - barHeight;
  screen->DrawRect(left, top, barWidth, barHeight, 192, 192, 192);
  if (fill > 0) screen->FillRect(left + 1, top + 1, fill, barHeight - 1, 64, 64, 64);
  if (BitmapFont* small = game_->smallFont) {
    String text = ProgressText(game_, Percentage());
    small->DrawText(screen, left, top - (small->LineHeight() + 2), text.CStr(), 64, 64, 64, 0, 255,
                    nullptr);
  }
  Widget::Draw();
}
