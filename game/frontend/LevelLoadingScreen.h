// Shown after a level file was read: loads the ground-tile pictures the map
// uses, one map row a frame, with a progress bar; then builds the tile atlas
// and tells the application that the level is loaded (or that it is not).
#pragma once

#include "engine/framework/Widget.h"
#include "game/core/ScreenRoles.h"

class GameApp;
class Surface;

class LevelLoadingScreen : public Widget, public SetUpScreen {
 public:
  // The atlas and the command come this many frames after the last row.
  static constexpr int kFramesAfterLastRow = 3;

  explicit LevelLoadingScreen(GameApp* app);

  bool Setup() override { return true; }
  void Update() override;
  void Draw() override;

  int RowCount() const { return rowCount_; }
  int RowsDone() const { return rowsDone_; }
  bool AllRowsDone() const { return allRowsDone_; }
  // What the bar shows now, 0..100.
  int Percentage() const;

 private:
  // The pictures of one map row; false after a failure was reported.
  bool LoadRow(int row);
  bool LoadTile(int tile);
  void Fail();

  GameApp* game_;
  int rowCount_ = 0;
  int columnCount_ = 0;
  int rowsDone_ = 0;
  bool allRowsDone_ = false;
  int framesSinceDone_ = 0;
  bool failed_ = false;
};

// The 4-4-4 tile colours that the edge tiles must not show, made one; only
// pictures of 12 bits a pixel carry them.
void EvenOutEdgeTileColours(Surface* tile);
