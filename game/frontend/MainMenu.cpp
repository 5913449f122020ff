/*
 * Runs the main menu from its fade-in to the command it hands the application. A click arrives in
 * OnCommand, which notes the choice in pendingCommand_ and starts the buttons fading out; Update
 * sends the noted command once a button has finished fading. A pendingCommand_ other than 0
 * therefore means that the menu is closing, and it swallows further input. With a saved mission
 * the menu starts with Continue, and New Game asks for confirmation. focusIndex_ mirrors focus for
 * the arrow keys, so the two have to change together.
 */
#include "game/frontend/MainMenu.h"

#include <new>

#include "engine/framework/EngineApp.h"
#include "engine/graphics/BitmapFont.h"
#include "engine/graphics/ImageLoader.h"
#include "engine/graphics/Surface.h"
#include "game/core/GameApp.h"
#include "game/core/LayoutMetrics.h"
#include "game/frontend/Button.h"
#include "game/frontend/FrontendSupport.h"
#include "game/frontend/InfoBox.h"

namespace {

struct MenuEntry {
  int id;
  int textNumber;
  int command;
};

// Kept apart from kEntries because it is added only when a saved mission exists.
constexpr MenuEntry kContinueEntry{ButtonId::kContinue, 13, MenuCommand::kContinueGame};
constexpr MenuEntry kEntries[] = {
    {ButtonId::kNewGame, 14, MenuCommand::kCampaignMap},
    {ButtonId::kHighScores, 15, MenuCommand::kHighScores},
    {ButtonId::kOptions, 17, MenuCommand::kCloseDialog},
    {ButtonId::kHelp, 18, MenuCommand::kHelp},
    {ButtonId::kBack, 19, MenuCommand::kQuit},
};
constexpr int kYesText = 42, kNoText = 43;
constexpr int kConfirmLines[] = {117, 118, 119};

int CommandOf(intptr_t id) {
  if (id == kContinueEntry.id) return kContinueEntry.command;
  for (const MenuEntry& entry : kEntries) {
    if (entry.id == id) return entry.command;
  }
  // 0 is also the "nothing pending" value of pendingCommand_, so an unknown id chooses nothing.
  return 0;
}

}  // namespace

MainMenu::MainMenu(Widget* parent) : Widget(parent) {}

MainMenu::~MainMenu() {
  for (Button*& button : buttons_) SafeDestroy(button);
  SafeDestroy(confirmBox_);
  delete background_;
  background_ = nullptr;
}

Button* MainMenu::ButtonAt(int index) const {
  return index >= 0 && index < buttonCount_ ? buttons_[index] : nullptr;
}

bool MainMenu::Create() {
  EngineApp* engine = GetApp();
  Surface* picture = engine ? engine->NewSurface() : nullptr;
  if (!picture) return false;
  // Decoded into a new surface, so a failure leaves background_ as it was.
  if (!DecodeJpeg(engine, SizedSystemPicture(this, "_pak_menubg.jpg"), picture)) {
    delete picture;
    return false;
  }
  picture->FreeAlpha();
  delete background_;
  background_ = picture;

  int index = 0;
  // With a saved mission there are six buttons and New Game has index 1; without one there are
  // five and it has index 0. OnCommand relies on this order.
  if (HasSavedMission()) {
    if (!AddMenuButton(index++, kContinueEntry.id, kContinueEntry.textNumber)) return false;
  }
  for (const MenuEntry& entry : kEntries) {
    if (!AddMenuButton(index++, entry.id, entry.textNumber)) return false;
  }
  pendingCommand_ = 0;
  // Set after the last button was added, so the loops over buttonCount_ do not run into a
  // half-built menu.
  buttonCount_ = index;
  Widget::SetFocus(buttons_[0]);
  return true;
}

bool MainMenu::AddMenuButton(int index, int id, int textNumber) {
  if (index < 0 || index >= kMaxButtons) return false;
  String text = LocalText(this, textNumber);
  Button* button = CreateButton(id, this, nullptr, nullptr, text.CStr(), AlignCentre, 1);
  if (!button) return false;
  buttons_[index] = button;
  button->SetFadeState(FadeIn);
  AddChild(button);
  return true;
}

// The row height follows the big font. With a line height of 20, screens of 320x240 and 240x240
// get rows of 17 and narrow ones 22; the rest get 23 when higher than 320 pixels and 20 otherwise.
int MainMenu::MenuButtonHeight() const {
  Surface* buffer = BackBufferOf(this);
  BitmapFont* font = BigFontOf(this);
  if (!buffer || !font) return 0;
  const int lineH = font->LineHeight();
  const int screenW = buffer->Width(), screenH = buffer->Height();
  if ((screenW == 320 && screenH == 240) || (screenW == 240 && screenH == 240)) return lineH - 3;
  if (screenW <= kNarrowScreen) return lineH + 2;
  return screenH > 320 ? lineH + 3 : lineH;
}

int MainMenu::MenuTopY() const {
  Surface* buffer = BackBufferOf(this);
  if (!buffer) return 0;
  const int screenW = buffer->Width(), screenH = buffer->Height();
  if ((screenW == 320 && screenH == 240) || (screenW == 240 && screenH == 240)) {
    return kSmallScreenTop;
  }
  const int rowH = MenuButtonHeight();
  // The block of rows is centred and then moved down by two rows: five rows of 23 on a screen 480
  // pixels high give (480 - 115) >> 1 = 182, plus 46 makes 228. Narrow screens move it one row
  // further.
  int top = ((screenH - buttonCount_ * rowH) >> 1) + 2 * rowH;
  if (screenW <= kNarrowScreen) top += rowH;
  return top;
}

// Create has to come first, because before it there are no buttons to place.
void MainMenu::SetRect(int left, int top, int width, int height) {
  Widget::SetRect(left, top, width, height);
  Surface* buffer = BackBufferOf(this);
  if (!buffer) return;
  const int rowH = MenuButtonHeight();
  int rowY = MenuTopY();
  for (int i = 0; i < buttonCount_; ++i, rowY += rowH) {
    int buttonW = buttons_[i]->GetPreferredWidth();
    buttons_[i]->SetRect((buffer->Width() >> 1) - (buttonW >> 1), rowY, buttonW, rowH);
  }
}

void MainMenu::Update() {
  DispatchGuard guard;
  if (confirmBox_) confirmBox_->Update();
  // Below 0 the background is still fading in. The early return holds the buttons back, so their
  // own fade starts once the picture's has ended; the line after it removes any overshoot of the
  // last step.
  if (backgroundFade_ < 0) {
    backgroundFade_ += kBackgroundFadeStep;
    return;
  }
  backgroundFade_ = 0;
  bool gone = false;
  for (int i = 0; i < buttonCount_; ++i) {
    buttons_[i]->Update();
    // The buttons start fading out together, so the first one gone counts for the whole menu.
    gone |= buttons_[i]->GetFadeState() == FadeGone;
  }
  // The application replaces the menu in answer: nothing of it is touched
  // after this.
  if (gone) SendCommand(nullptr, pendingCommand_, 0, 0);
}

void MainMenu::Draw() {
  Surface* buffer = BackBufferOf(this);
  if (!buffer) return;
  // White goes under the picture while it is fading in.
  if (backgroundFade_ < 0) buffer->Clear(255, 255, 255);
  if (background_) {
    const int screenW = buffer->Width(), screenH = buffer->Height();
    int left = (screenW - background_->Width()) / 2;
    // On the tall display the picture is aligned with the bottom edge instead of being centred, so
    // any difference in height falls at the top.
    int top = DisplayTypeOf(this) == DisplayTypes::kTall ? screenH - background_->Height()
                                                         : (screenH - background_->Height()) / 2;
    background_->Draw(buffer, left, top, 0, 0, 0, backgroundFade_ < 0 ? backgroundFade_ : 0);
  }
  for (int i = 0; i < buttonCount_; ++i) {
    if (buttons_[i]->IsVisible()) buttons_[i]->Draw();
  }
  // Drawn last so that it lies over the buttons, and held back until the background has faded in.
  if (backgroundFade_ >= 0 && confirmBox_) confirmBox_->Draw();
}

bool MainMenu::OnKey(int key, int down) {
  DispatchGuard guard;
  // Unlike in HighScoreDialog, a key the box declines goes on to the menu.
  if (confirmBox_ && confirmBox_->OnKey(key, down)) return true;
  if (pendingCommand_ != 0) return true;
  if (!down) return Widget::OnKey(key, down);
  if (buttonCount_ > 0 && (key == KeyUp || key == KeyLeft || key == KeyDown || key == KeyRight)) {
    // Stepping back adds the count less one, which keeps the sum from turning negative: with five
    // buttons, up from index 0 gives (0 + 4) % 5 = 4, the last button.
    const int step = key == KeyUp || key == KeyLeft ? buttonCount_ - 1 : 1;
    focusIndex_ = (focusIndex_ + step) % buttonCount_;
    focus = buttons_[focusIndex_];
    return true;
  }
  return Widget::OnKey(key, down);
}

bool MainMenu::OnPointer(int px, int py, int kind) {
  DispatchGuard guard;
  if (pendingCommand_ != 0) return true;
  // Pressing a button also moves the focus to it, so the arrow keys carry on from there. With the
  // box open the menu's focus stays where it was.
  if (!confirmBox_ && kind == PointerDown) {
    for (int i = 0; i < buttonCount_; ++i) {
      if (buttons_[i]->HitTest(px, py)) {
        focusIndex_ = i;
        focus = buttons_[i];
        break;
      }
    }
  }
  return Widget::OnPointer(px, py, kind);
}

bool MainMenu::HasSavedMission() const {
  GameApp* game = GameOf(this);
  return game && game->ResumeExists();
}

void MainMenu::ChooseNewGame() { pendingCommand_ = MenuCommand::kCampaignMap; }

void MainMenu::FadeOutButtons() {
  for (int i = 0; i < buttonCount_; ++i) buttons_[i]->SetFadeState(FadeOut);
}

void MainMenu::CloseConfirmBox() { SafeDestroy(confirmBox_); }

// False means that the box could not be allocated. The result of Create can be dropped because
// InfoBox::Create always returns true.
bool MainMenu::OpenConfirmBox() {
  String yes = LocalText(this, kYesText), no = LocalText(this, kNoText);
  confirmBox_ = new (std::nothrow)
      InfoBox(this, ButtonId::kConfirm, yes.CStr(), ButtonId::kCancel, no.CStr());
  if (!confirmBox_) return false;
  confirmBox_->Create();
  for (int number : kConfirmLines) confirmBox_->AddLine(LocalText(this, number).CStr());
  return true;
}

// Returns 1 for a command it has dealt with and 0 for others. Leaving the switch by break fades
// the buttons out and so closes the menu; the cases that return keep it open.
intptr_t MainMenu::OnCommand(Widget*, int code, intptr_t id, intptr_t) {
  DispatchGuard guard;
  if (code != CommandClicked) return 0;
  switch (id) {
    case ButtonId::kContinue:
    case ButtonId::kHighScores:
    case ButtonId::kOptions:
    case ButtonId::kHelp:
    case ButtonId::kBack:
      // The first choice stands: another click during the fade-out does not replace it.
      if (pendingCommand_ == 0) pendingCommand_ = CommandOf(id);
      break;
    case ButtonId::kNewGame: {
      if (pendingCommand_ != 0) break;
      // While the question is open nothing is pending and the buttons stay. If the box can't be
      // made, the new game is chosen without asking.
      if (HasSavedMission() && OpenConfirmBox()) return 1;
      ChooseNewGame();
      break;
    }
    case ButtonId::kConfirm:
      if (pendingCommand_ == 0) {
        CloseConfirmBox();
        // The box opens only when there is a saved mission, so button 1 is New Game here.
        if (buttonCount_ > 1) focus = buttons_[1];
        focusIndex_ = 1;
        ChooseNewGame();
      }
      break;
    case ButtonId::kCancel:
      CloseConfirmBox();
      // Back to the first button, which is Continue whenever the box was open. With the choice
      // cleared and no fade started, the menu takes input again.
      Widget::SetFocus(buttons_[0]);
      focusIndex_ = 0;
      pendingCommand_ = 0;
      return 1;
    default: return 0;
  }
  FadeOutButtons();
  return 1;
}
