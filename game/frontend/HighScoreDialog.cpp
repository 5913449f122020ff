/*
 * Draws the high score table over the dialog background and resets it on request. Setup fixes the
 * title, soft keys and row positions, so SetNewEntry has to come before it for the new-entry title
 * to appear. Draw reads the table afresh on each frame, so a reset shows at once. While
 * confirmBox_ exists it receives the keys and pointer events, and its buttons report to OnCommand,
 * which closes it.
 */
#include "game/frontend/HighScoreDialog.h"

#include <new>
#include <string>

#include "engine/graphics/BitmapFont.h"
#include "engine/graphics/Surface.h"
#include "game/core/GameApp.h"
#include "game/core/GameCommands.h"
#include "game/core/GameSettings.h"
#include "game/core/HighScoreTable.h"
#include "game/core/LayoutMetrics.h"
#include "game/frontend/Button.h"
#include "game/frontend/FrontendSupport.h"
#include "game/frontend/InfoBox.h"

namespace {

constexpr int kTitleNewEntry = 64, kTitleTable = 65;
constexpr int kResetText = 144, kBackText = 44;
constexpr int kYesText = 42, kNoText = 43;
constexpr int kConfirmLines[] = {145, 146};
constexpr int kNameX = 40;
constexpr int kScoreMargin = 20;
constexpr int kRowSpacingExtra = 3;

}  // namespace

HighScoreDialog::HighScoreDialog(Widget* parent, int newEntry)
    : Dialog(parent), newEntry_(newEntry) {}

HighScoreDialog::~HighScoreDialog() { SafeDestroy(confirmBox_); }

bool HighScoreDialog::Setup() {
  if (!Dialog::Create()) return false;
  font_ = SmallFontOf(this);
  String title = LocalText(this, newEntry_ >= 0 ? kTitleNewEntry : kTitleTable);
  String reset = LocalText(this, kResetText), back = LocalText(this, kBackText);
  SetupSoftKeys(title.CStr(), kResetScores, reset.CStr(), ButtonId::kPrevious, back.CStr());
  if (!leftSoftKey || !rightSoftKey) return false;
  Surface* buffer = BackBufferOf(this);
  GameApp* game = GameOf(this);
  scoreRight_ = (buffer ? buffer->Width() : 0) - kScoreMargin;
  if (game) {
    firstRowY_ = game->metrics.Entry(Metric::kScoreTableTop);
    rowStep_ = game->metrics.Entry(Metric::kScoreRowStep);
  }
  Widget::SetFocus(rightSoftKey);
  return true;
}

void HighScoreDialog::Draw() {
  Dialog::Draw();
  Surface* buffer = BackBufferOf(this);
  GameApp* game = GameOf(this);
  GameSettings* settings = game ? game->Settings() : nullptr;
  HighScoreTable* table = settings ? settings->highScores.get() : nullptr;
  // Counted first: the new entry is hidden on the first 16 frames.
  if (newEntry_ >= 0 && ++blinkCounter_ >= kBlinkPeriod) blinkCounter_ = 0;
  if (buffer && font_ && table) {
    // The font is the application's shared small font, so its spacing is widened just for these
    // rows and put back after the loop; otherwise other texts would be stretched too.
    const int spacing = font_->letterSpacing;
    font_->letterSpacing = spacing + kRowSpacingExtra;
    for (int i = 0; i < HighScoreTable::kPlaces; ++i) {
      const bool blinking = i == newEntry_;
      // The counter starts at 0 and is raised before this test: values 1 to 16 skip the row, 17 to
      // 32 show it. Reaching 33 wraps to 0, so later hidden spells last 17 frames and visible ones
      // 16.
      if (blinking && blinkCounter_ <= kHiddenUpTo) continue;
      const int g = blinking ? 0 : 255, b = blinking ? 0 : 255;
      const int y = firstRowY_ + i * rowStep_;
      const String& name = table->names[i];
      if (!name.IsEmpty()) {
        font_->DrawText(buffer, kNameX, y, name.CStr(), 255, g, b, EffectOutline, 255, nullptr);
      }
      std::string score = std::to_string(table->scores[i]);
      // The margin is taken off twice, here and in Setup. On a buffer 240 pixels wide scoreRight_
      // is 220 and the scores end at 200, as far from the right edge as the names start from the
      // left.
      font_->DrawText(buffer, scoreRight_ - kScoreMargin - font_->TextWidth(score.c_str()), y,
                      score.c_str(), 255, g, b, EffectOutline, 255, nullptr);
    }
    font_->letterSpacing = spacing;
  }
  if (confirmBox_) confirmBox_->Draw();
}

bool HighScoreDialog::OnKey(int key, int down) {
  DispatchGuard guard;
  // The box's answer is returned as it is, so a key it declines does not reach the dialog beneath.
  if (confirmBox_) return confirmBox_->OnKey(key, down);
  return Dialog::OnKey(key, down);
}

bool HighScoreDialog::OnPointer(int px, int py, int kind) {
  DispatchGuard guard;
  if (confirmBox_) return confirmBox_->OnPointer(px, py, kind);
  return Dialog::OnPointer(px, py, kind);
}

intptr_t HighScoreDialog::OnCommand(Widget* sender, int code, intptr_t id, intptr_t arg) {
  if (code != CommandClicked) return SendCommand(parent, code, id, arg);
  switch (id) {
    case ButtonId::kPrevious: return SendCommand(parent, CommandMainMenu, 0, 0);
    case kResetScores: {
      if (confirmBox_) return 1;
      String yes = LocalText(this, kYesText), no = LocalText(this, kNoText);
      confirmBox_ = new (std::nothrow)
          InfoBox(this, ButtonId::kPlay, yes.CStr(), ButtonId::kCancel, no.CStr());
      if (!confirmBox_) return 1;
      if (!confirmBox_->Create()) {
        SafeDestroy(confirmBox_);
        return 1;
      }
      for (int line : kConfirmLines) confirmBox_->AddLine(LocalText(this, line).CStr());
      return 1;
    }
    // The Yes button of the confirmation. Without an open box the id is ignored, so the scores
    // can't be cleared before the question was asked.
    case ButtonId::kPlay:
      if (!confirmBox_) return 1;
      SafeDestroy(confirmBox_);
      if (GameApp* game = GameOf(this)) {
        if (GameSettings* settings = game->Settings()) settings->ResetHighScores();
      }
      Widget::SetFocus(GetChild(0));
      // The remembered place means nothing in a reset table, so the blinking ends here.
      newEntry_ = -1;
      return 1;
    case ButtonId::kCancel:
      SafeDestroy(confirmBox_);
      Widget::SetFocus(GetChild(0));
      return 1;
    default: return SendCommand(parent, code, id, arg);
  }
}
