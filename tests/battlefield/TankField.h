// A small battlefield for tank tests: 25-pixel cells, an occupancy grid of
// its own size, the application's options, and a recording gameplay screen.
#pragma once

#include <gtest/gtest.h>

#include "game/battlefield/Tank.h"
#include "game/core/GameSettings.h"
#include "game/core/LayoutMetrics.h"
#include "tests/battlefield/BattlefieldFixture.h"

class TankFieldTest : public BattlefieldTest {
 protected:
  static constexpr int kCell = 25;

  GameApp& Field(int columns = 8, int rows = 5) {
    GameApp& game = Game();
    if (!game.Settings()) {
      EXPECT_TRUE(game.LoadOptions());
    }
    game.metrics.entries[Metric::kCellSize] = kCell;
    game.inverseCellSize = (1 << 24) / (kCell * 256);
    for (int i = 0; i < GameApp::kCellOrigins; ++i) {
      game.cellOrigins[i] = static_cast<int16_t>(i * kCell);
    }
    EXPECT_TRUE(game.CreateOccupancyGrid(columns, rows));
    game.gameScreen = &screen_;
    return game;
  }

  // The field on the demo data: missiles need their pictures to be fired.
  GameApp& ArmedField(int columns = 8, int rows = 5) {
    StartedGame();
    return Field(columns, rows);
  }

  // Centred on the cell and written into the grid there.
  static void PutOnCell(Tank& tank, int column, int row) {
    int32_t half = kCell << 15;
    tank.SetX(((column * kCell) << 16) + half - tank.rect.w / 2);
    tank.SetY(((row * kCell) << 16) + half - tank.rect.h / 2);
    tank.previousRect = tank.rect;
    tank.OnEvent(EventPlaced, nullptr, 0);
    tank.PlaceOnCell((tank.rect.x + tank.rect.w / 2) >> 16, (tank.rect.y + tank.rect.h / 2) >> 16);
  }

  static int32_t CentreX(const WorldObject& o) { return o.rect.x + o.rect.w / 2; }
  static int32_t CentreY(const WorldObject& o) { return o.rect.y + o.rect.h / 2; }
  static int32_t CellCentreFixed(int cell) { return ((cell * kCell) << 16) + (kCell << 15); }

  static void Order(Tank& tank, int dxPixels, int dyPixels) {
    int32_t order[2] = {dxPixels * 65536, dyPixels * 65536};
    tank.OnEvent(EventMoveOrder, nullptr, reinterpret_cast<intptr_t>(order));
  }

  // Where the grid holds this object, or (-1, -1); -2 when it holds it twice.
  static void FindInGrid(const GameApp& game, const WorldObject* object, int& column, int& row) {
    column = row = -1;
    for (int r = 0; r < game.gridRows; ++r) {
      for (int c = 0; c < game.gridColumns; ++c) {
        if (game.occupancyRows[r][c] != object) continue;
        if (column >= 0) {
          column = row = -2;
          return;
        }
        column = c, row = r;
      }
    }
  }

  RecordingScreen screen_;
};
