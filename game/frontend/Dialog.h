// The base of every full-screen dialog and message box: modal, with a title
// line, a background picture for the screen size and up to two soft-key
// buttons along the bottom edge. The device soft keys press those buttons and
// the arrow keys move the focus (Widget::NavigateDialog), so a subclass only
// answers the commands its buttons send.
#pragma once

#include "engine/base/String.h"
#include "engine/framework/Widget.h"

class Button;
class Surface;

class Dialog : public Widget {
 public:
  static constexpr int kTitleY = 10;

  explicit Dialog(Widget* parent);
  ~Dialog() override;

  // Loads the background; subclasses call it first.
  bool Create() override;
  void Update() override;
  void Draw() override;
  bool OnKey(int key, int down) override;
  bool OnPointer(int x, int y, int kind) override;
  void SetFocus(Widget* child) override;
  // Lays out the soft keys first, so they must exist before the first call.
  void SetRect(int x, int y, int w, int h) override;

  // A null title becomes " "; a right id of 0 gives no right soft key.
  void SetupSoftKeys(const char* title, int leftId, const char* leftText, int rightId,
                     const char* rightText);
  // "_pak_dialogbg.jpg" of the screen size's system folder.
  bool LoadDialogBackground();
  void LayoutSoftKeys();

  Button* LeftSoftKey() const { return leftSoftKey; }
  Button* RightSoftKey() const { return rightSoftKey; }
  const String& Title() const { return title; }
  Surface* Background() const { return background; }

 protected:
  void DrawDialogBackground();
  // Removes the soft key from the children and deletes it.
  void DropSoftKey(Button*& key);

  Surface* background = nullptr;
  Button* leftSoftKey = nullptr;
  Button* rightSoftKey = nullptr;
  String title;

 private:
  Button* MakeSoftKey(int id, const char* text, int number);
};
