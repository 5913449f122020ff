/*
 * Stacks its entries in the middle of the screen and lets one be picked by key or pointer. Entries
 * are added first and SetRect called afterwards, because it measures the captions present at that
 * moment. A click comes back from the button through OnCommand, which stores the id and starts the
 * fade; from then on chosenId_ blocks further input, and Update watches for the end of the fade.
 */
#include "game/frontend/ButtonColumn.h"

#include <algorithm>

#include "engine/graphics/BitmapFont.h"
#include "engine/graphics/Surface.h"
#include "game/frontend/Button.h"
#include "game/frontend/FrontendSupport.h"

ButtonColumn::ButtonColumn(Widget* parent) : Widget(parent) { SetModal(true); }

ButtonColumn::~ButtonColumn() {
  for (Button*& button : buttons_) {
    if (!button) continue;
    RemoveChild(button);
    delete button;
    button = nullptr;
  }
}

int ButtonColumn::GetKind() const { return KindButtonColumn; }

Button* ButtonColumn::ButtonAt(int index) const {
  return index >= 0 && index < count_ ? buttons_[index] : nullptr;
}

Button* ButtonColumn::AddButton(int id, const char* text, bool disabled) {
  // The slots are all there is; a further entry would have nowhere to live.
  if (count_ >= kMaxButtons) return nullptr;
  Button* button = CreateButton(id, this, nullptr, nullptr, text, AlignCentre, 1);
  if (!button) return nullptr;
  buttons_[count_++] = button;
  AddChild(button);
  if (disabled) button->enabled = false;
  button->SetFadeState(FadeIn);
  // Up and down move on from a focused entry and do nothing without one, so the first entry takes
  // the focus.
  if (count_ == 1) focus = button;
  return button;
}

// The arguments are ignored; the place follows from the back buffer and the captions. Four rows of
// 30 on a height of 240 start at (240 - 120) / 2 = 60, then 90, 120 and 150.
void ButtonColumn::SetRect(int, int, int, int) {
  if (count_ == 0) return;
  Surface* buffer = BackBufferOf(this);
  BitmapFont* font = BigFontOf(this);
  int screenW = buffer ? buffer->Width() : 0, screenH = buffer ? buffer->Height() : 0;
  int columnW = 1;
  for (int i = 0; i < count_; ++i) {
    int textW = font ? font->TextWidth(buttons_[i]->GetText()) : 0;
    if (textW >= columnW) columnW = textW;
  }
  int rowH = (font ? font->LineHeight() : 0) + 2;
  Surface* picture = buttons_[0]->GetImage();
  if (picture && picture->Height() + 2 >= rowH) rowH = picture->Height() + 2;
  int top = (screenH - rowH * count_) >> 1;
  for (int i = 0; i < count_; ++i) {
    int textW = font ? font->TextWidth(buttons_[i]->GetText()) : 0;
    buttons_[i]->SetRect((screenW - textW) >> 1, top + i * rowH, textW, rowH);
  }
  Widget::SetRect((screenW - columnW) >> 1, top, columnW, rowH * count_);
}

void ButtonColumn::GetSize(int& width, int& height) const {
  width = count_ > 0 ? buttons_[0]->GetPreferredWidth() : 0;
  height = 0;
}

int ButtonColumn::IndexOfFocus() const {
  for (int i = 0; i < count_; ++i) {
    if (buttons_[i] == focus) return i;
  }
  return -1;
}

bool ButtonColumn::OnKey(int key, int down) {
  DispatchGuard guard;
  if (chosenId_ != -1) return true;
  if (down) {
    Widget::OnKey(key, down);
    return true;
  }
  // Focus moves on release; presses have already gone to the base class above.
  int index = IndexOfFocus();
  if (key == KeyDown) {
    if (index >= 0) focus = buttons_[(index + 1) % count_];
  } else if (key == KeyUp) {
    // Adding count_ - 1 steps back without a negative remainder: from entry 0 of 4, (0 + 3) % 4
    // gives 3.
    if (index >= 0) focus = buttons_[(index + count_ - 1) % count_];
  } else if (key == KeyMenu) {
    SendCommand(nullptr, CommandMenuBack, reinterpret_cast<intptr_t>(this), 0);
  } else {
    Widget::OnKey(key, down);
  }
  return true;
}

bool ButtonColumn::OnPointer(int px, int py, int kind) {
  DispatchGuard guard;
  // Once chosen, a tap would still move the focus while the column fades.
  if (chosenId_ != -1) return true;
  Widget::OnPointer(px, py, kind);
  {
    for (int i = 0; i < GetChildCount(); ++i) {
      Widget* child = GetChild(i);
      if (child && child->HitTest(px, py)) {
        focus = child;
        break;
      }
    }
  }
  return true;
}

intptr_t ButtonColumn::OnCommand(Widget* sender, int code, intptr_t id, intptr_t arg) {
  DispatchGuard guard;
  if (chosenId_ != -1) return 0;
  if (code == CommandClicked) {
    // -1 stands for no choice yet, so an entry with that id would not lock the column.
    chosenId_ = static_cast<int>(id);
    for (int i = 0; i < count_; ++i) buttons_[i]->SetFadeState(FadeOut);
    return 1;
  }
  return Widget::OnCommand(sender, code, id, arg);
}

void ButtonColumn::Update() {
  DispatchGuard guard;
  for (int i = 0; i < count_; ++i) {
    buttons_[i]->Update();
    if (buttons_[i]->GetFadeState() == FadeGone) {
      SendCommand(nullptr, CommandChosen, chosenId_, 0);
      // Nothing of the column is touched after the report, as the receiver may remove it.
      return;
    }
  }
}
