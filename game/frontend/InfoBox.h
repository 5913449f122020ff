// The game's message box: a full-width black box, centred vertically, with up
// to ten centred lines and one or two soft-key buttons along its bottom edge.
// Its owner routes keys to it first, draws it last and deletes it once one of
// its buttons reports CommandClicked, which reaches the owner unchanged.
#pragma once

#include "engine/base/String.h"
#include "game/frontend/Dialog.h"

class InfoBox : public Dialog {
 public:
  static constexpr int kMaxLines = 10;
  static constexpr int kSingleButtonSlot = 151;

  // A left id of 0 is the Play id, a null left text the localised OK; a
  // right id of 0 gives one button.
  InfoBox(Widget* parent, int leftId, const char* leftText, int rightId, const char* rightText);
  ~InfoBox() override;

  // Focuses the left button; loads no background.
  bool Create() override;
  void Draw() override;
  bool OnKey(int key, int down) override;
  bool OnPointer(int x, int y, int kind) override;
  // Lays the box out on the back buffer, whatever rectangle is given.
  void SetRect(int x, int y, int w, int h) override;

  // Ignored once ten lines are held; lays the box out again.
  void AddLine(const char* text);
  // Word-wraps a text into lines to the box's width.
  void AddParagraph(const char* text);

  int LineCount() const { return lineCount_; }
  const String& Line(int index) const { return *lines_[index]; }
  // The height of the lines with their gaps.
  int TextHeight() const;

 private:
  String* lines_[kMaxLines] = {};
  int lineCount_ = 0;
};
