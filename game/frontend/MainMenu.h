// The title screen. Its background fades in from white, then a centred
// column of text buttons fades in; a choice fades every button out and only
// then goes to the application as a command. A new game over a saved mission
// is confirmed in a message box first.
#pragma once

#include <cstdint>

#include "engine/framework/Widget.h"

class Button;
class InfoBox;
class Surface;

// The commands the menu hands the application.
namespace MenuCommand {
constexpr int kCloseDialog = 8;  // answered with the options menu
constexpr int kHelp = 13;
constexpr int kHighScores = 34;
constexpr int kContinueGame = 54;
constexpr int kQuit = 58;
constexpr int kCampaignMap = 64;
}  // namespace MenuCommand

class MainMenu : public Widget {
 public:
  static constexpr int kMaxButtons = 6;
  static constexpr int kBackgroundFadeStep = 16;
  static constexpr int kSmallScreenTop = 90;
  static constexpr int kNarrowScreen = 208;

  explicit MainMenu(Widget* parent);
  ~MainMenu() override;

  bool Create() override;
  void Update() override;
  void Draw() override;
  bool OnKey(int key, int down) override;
  bool OnPointer(int x, int y, int kind) override;
  void SetRect(int x, int y, int w, int h) override;
  intptr_t OnCommand(Widget* sender, int code, intptr_t id, intptr_t arg) override;

  void ChooseNewGame();
  // Whether a saved mission waits to be continued (the resume file).
  virtual bool HasSavedMission() const;

  int ButtonCount() const { return buttonCount_; }
  Button* ButtonAt(int index) const;
  int FocusIndex() const { return focusIndex_; }
  int PendingCommand() const { return pendingCommand_; }
  int BackgroundFade() const { return backgroundFade_; }
  InfoBox* ConfirmBox() const { return confirmBox_; }
  // The rows' height and the first row's top for the current screen.
  int MenuButtonHeight() const;
  int MenuTopY() const;

 private:
  bool AddMenuButton(int index, int id, int textNumber);
  void FadeOutButtons();
  void CloseConfirmBox();
  bool OpenConfirmBox();

  int backgroundFade_ = -255;
  Surface* background_ = nullptr;
  int buttonCount_ = 0;
  int focusIndex_ = 0;
  Button* buttons_[kMaxButtons] = {};
  int pendingCommand_ = 0;
  InfoBox* confirmBox_ = nullptr;
};
