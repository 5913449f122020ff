/*
 * Draws a background picture, a title and up to two soft keys at the bottom of the screen. Create
 * loads the picture and fails without it. SetupSoftKeys makes the keys without placing them, so
 * SetRect has to follow before they have a position. The keys are children and are also held by
 * pointer here, so both links are dropped together.
 */
#include "game/frontend/Dialog.h"

#include "engine/framework/EngineApp.h"
#include "engine/graphics/BitmapFont.h"
#include "engine/graphics/ImageLoader.h"
#include "engine/graphics/Surface.h"
#include "game/core/GameApp.h"
#include "game/core/LayoutMetrics.h"
#include "game/frontend/Button.h"
#include "game/frontend/FrontendSupport.h"

namespace {

constexpr int kTitleRed = 235, kTitleGreen = 150, kTitleBlue = 96;
constexpr int kSmallScreenSide = 320;

}  // namespace

Dialog::Dialog(Widget* parent) : Widget(parent) { SetModal(true); }

Dialog::~Dialog() {
  DropSoftKey(leftSoftKey);
  DropSoftKey(rightSoftKey);
  delete background;
  background = nullptr;
}

// The key leaves the child list before it is deleted, so the list keeps no dead pointer. Clearing
// the caller's pointer lets the call be repeated.
void Dialog::DropSoftKey(Button*& key) {
  if (!key) return;
  RemoveChild(key);
  delete key;
  key = nullptr;
}

bool Dialog::Create() { return LoadDialogBackground(); }

void Dialog::Update() {
  DispatchGuard guard;
  for (int i = 0; i < GetChildCount(); ++i) {
    if (Widget* child = GetChild(i)) child->Update();
  }
}

bool Dialog::LoadDialogBackground() {
  EngineApp* engine = GetApp();
  Surface* picture = engine ? engine->NewSurface() : nullptr;
  if (!picture) return false;
  // The new picture is decoded before the old one is deleted, so a failure leaves the current
  // background in place.
  if (!DecodeJpeg(engine, SizedSystemPicture(this, "_pak_dialogbg.jpg"), picture)) {
    delete picture;
    return false;
  }
  delete background;
  background = picture;
  return true;
}

Button* Dialog::MakeSoftKey(int id, const char* text, int number) {
  Button* key = CreateButton(id, this, nullptr, nullptr, text, AlignCentre, 0);
  if (!key) return nullptr;
  AddChild(key);
  // Style 0 gives the small font, where textEffect is used; the big style would ignore it.
  key->textEffect = EffectOutline;
  key->softKey = number;
  return key;
}

void Dialog::SetupSoftKeys(const char* titleText, int leftId, const char* leftText, int rightId,
                           const char* rightText) {
  title = String(titleText ? titleText : " ");
  DropSoftKey(leftSoftKey);
  DropSoftKey(rightSoftKey);
  leftSoftKey = MakeSoftKey(leftId, leftText, SoftKey1);
  // A right id of 0 means a dialog with one key; the left key is made whatever its id.
  if (rightId != 0) rightSoftKey = MakeSoftKey(rightId, rightText, SoftKey2);
}

void Dialog::LayoutSoftKeys() {
  Surface* buffer = BackBufferOf(this);
  GameApp* game = GameOf(this);
  if (!buffer || (!leftSoftKey && !rightSoftKey)) return;
  const int screenW = buffer->Width();
  // The row's height comes from whichever key there is: a dialog whose left
  // key could not be made still places its right one.
  Button* measure = leftSoftKey ? leftSoftKey : rightSoftKey;
  const int keyH = measure->GetPreferredHeight();
  const int margin = game ? game->metrics.Entry(Metric::kSoftKeyMargin) : 0;
  const int rowY = buffer->Height() - keyH - margin;
  // Two keys are centred on the quarter points, a left key alone on the middle, a right key alone
  // still at three quarters. With a width of 320, a 60-wide left key starts at 80 - 30 = 50 beside
  // a right key, and at 160 - 30 = 130 without one.
  if (leftSoftKey && rightSoftKey) {
    int leftW = leftSoftKey->GetPreferredWidth(), rightW = rightSoftKey->GetPreferredWidth();
    leftSoftKey->SetRect(screenW / 4 - leftW / 2, rowY, leftW, keyH);
    rightSoftKey->SetRect(3 * screenW / 4 - rightW / 2, rowY, rightW, keyH);
  } else if (leftSoftKey) {
    int leftW = leftSoftKey->GetPreferredWidth();
    leftSoftKey->SetRect(screenW / 2 - leftW / 2, rowY, leftW, keyH);
  } else {
    int rightW = rightSoftKey->GetPreferredWidth();
    rightSoftKey->SetRect(3 * screenW / 4 - rightW / 2, rowY, rightW, keyH);
  }
}

void Dialog::SetRect(int left, int top, int width, int height) {
  LayoutSoftKeys();
  Widget::SetRect(left, top, width, height);
}

bool Dialog::OnKey(int key, int down) { return NavigateDialog(key, down); }

bool Dialog::OnPointer(int px, int py, int kind) { return Widget::OnPointer(px, py, kind); }

void Dialog::SetFocus(Widget* child) { Widget::SetFocus(child); }

void Dialog::DrawDialogBackground() {
  Surface* buffer = BackBufferOf(this);
  if (!buffer) return;
  if (!background) {
    buffer->Clear(0, 0, 0);
    return;
  }
  const int screenW = buffer->Width(), screenH = buffer->Height();
  int left = (screenW - background->Width()) >> 1;
  // The picture is placed without scaling. On the tall layout it sits at the bottom: 320 rows on a
  // height of 400 start at 80, elsewhere at 40.
  int top = DisplayTypeOf(this) == DisplayTypes::kTall ? screenH - background->Height()
                                                       : (screenH - background->Height()) >> 1;
  background->Draw(buffer, left, top, 0, 0, 0, 0);
}

void Dialog::Draw() {
  Surface* buffer = BackBufferOf(this);
  if (!buffer) return;
  // A picture smaller than the screen leaves borders, which would otherwise keep what was drawn
  // there before.
  if (buffer->Width() > kSmallScreenSide || buffer->Height() > kSmallScreenSide) {
    buffer->Clear(0, 0, 0);
  }
  DrawDialogBackground();
  BitmapFont* font = BigFontOf(this);
  if (font && !title.IsEmpty() && title.Length() > 0) {
    int left = (buffer->Width() - font->TextWidth(title)) >> 1;
    font->DrawText(buffer, left, kTitleY, title.CStr(), kTitleRed, kTitleGreen, kTitleBlue,
                   EffectOutline, 255, nullptr);
  }
  // Children come last so that the soft keys lie over the background.
  Widget::Draw();
}
