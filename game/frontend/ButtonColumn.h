// A modal, centred column of text buttons (the pause menu). Clicking an entry
// fades every entry out; the column reports the chosen id once the first
// entry is gone, every frame until its owner removes it.
#pragma once

#include <cstdint>

#include "engine/framework/Widget.h"

class Button;

class ButtonColumn : public Widget {
 public:
  static constexpr int kMaxButtons = 10;

  explicit ButtonColumn(Widget* parent);
  ~ButtonColumn() override;

  int GetKind() const override;
  void Update() override;
  bool OnKey(int key, int down) override;
  bool OnPointer(int x, int y, int kind) override;
  void SetRect(int x, int y, int w, int h) override;
  void GetSize(int& w, int& h) const override;
  intptr_t OnCommand(Widget* sender, int code, intptr_t id, intptr_t arg) override;

  // The new entry, or null when it cannot be made or the column is full.
  Button* AddButton(int id, const char* text, bool disabled);

  int Count() const { return count_; }
  Button* ButtonAt(int index) const;
  int ChosenId() const { return chosenId_; }

 private:
  int IndexOfFocus() const;

  int chosenId_ = -1;
  Button* buttons_[kMaxButtons] = {};
  int count_ = 0;
};
