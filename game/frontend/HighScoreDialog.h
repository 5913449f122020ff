// The table of ten high scores, from the main menu or after the name entry
// with the new entry blinking red. Its left soft key resets the table after
// a confirmation, its right one goes back to the main menu.
#pragma once

#include <cstdint>

#include "game/core/ScreenRoles.h"
#include "game/frontend/Dialog.h"

class BitmapFont;
class InfoBox;

class HighScoreDialog : public Dialog, public SetUpScreen, public HighScoreScreen {
 public:
  static constexpr int kResetScores = 1000;
  // The blink: the row is hidden while the counter is at most kHiddenUpTo.
  static constexpr int kBlinkPeriod = 33;
  static constexpr int kHiddenUpTo = 16;

  explicit HighScoreDialog(Widget* parent, int newEntry = -1);
  ~HighScoreDialog() override;

  bool Setup() override;
  void SetNewEntry(int index) override { newEntry_ = index; }
  void Draw() override;
  bool OnKey(int key, int down) override;
  bool OnPointer(int x, int y, int kind) override;
  intptr_t OnCommand(Widget* sender, int code, intptr_t id, intptr_t arg) override;

  int NewEntry() const { return newEntry_; }
  int BlinkCounter() const { return blinkCounter_; }
  InfoBox* ConfirmBox() const { return confirmBox_; }
  int FirstRowY() const { return firstRowY_; }
  int RowStep() const { return rowStep_; }

 private:
  int scoreRight_ = 0;
  int firstRowY_ = 0;
  int rowStep_ = 0;
  int newEntry_ = -1;
  int blinkCounter_ = 0;
  InfoBox* confirmBox_ = nullptr;
  BitmapFont* font_ = nullptr;
};
