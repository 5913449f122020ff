// The push button of every screen: menu entries, dialog soft keys, scroller
// arrows, pause-menu entries. It shows a caption, a picture or both, reports
// presses and clicks to its parent as commands and can fade its caption in
// and out; menus act on a choice once the fade-out has ended.
#pragma once

#include <cstdint>

#include "engine/base/String.h"
#include "engine/framework/Widget.h"

class BitmapFont;
class Surface;

enum ButtonFadeState : int {
  FadeIn = 0,
  FadeShown = 1,
  FadeOut = 2,
  FadeGone = 3,
};

enum SoftKeyNumber : int {
  NoSoftKey = -1,
  SoftKey1 = 1,
  SoftKey2 = 2,
};

enum ButtonAlignment : int {
  AlignLeft = 0,
  AlignCentre = 1,
  AlignRight = 2,
};

// Button ids the dialogs, message boxes and menus share.
namespace ButtonId {
constexpr int kYes = 1;
constexpr int kNo = 2;
constexpr int kCancelBox = 20;
constexpr int kScrollUp = 101;
constexpr int kScrollDown = 102;
constexpr int kContinue = 1001;
constexpr int kOptions = 1005;
constexpr int kHelp = 1006;
constexpr int kBack = 1008;
constexpr int kPrevious = 1013;
constexpr int kOk = 1014;
constexpr int kCancel = 1015;
constexpr int kRestart = 1016;
constexpr int kPlay = 1024;
constexpr int kNewGame = 1046;
constexpr int kHighScores = 1053;
constexpr int kConfirm = 1055;
}  // namespace ButtonId

// The focus colour of every button caption and dialog frame.
constexpr int kFocusRed = 255, kFocusGreen = 96, kFocusBlue = 32;

class Button : public Widget {
 public:
  // The fade step on the 480-wide layouts; 25 elsewhere.
  static constexpr int kLargeFadeStep = 50;
  static constexpr int kFadeStep = 25;
  static constexpr int kHitGrowth = 5;

  Button(Widget* parent, int alignment);
  ~Button() override;

  int GetKind() const override;
  void Update() override;
  void Draw() override;
  bool OnKey(int key, int down) override;
  bool OnPointer(int x, int y, int kind) override;
  void GetSize(int& width, int& height) const override;
  bool HitTest(int x, int y) const override;
  bool IsEnabled() const override { return enabled; }
  bool IsButton() const override { return true; }
  int GetSoftKeyRole() const override { return softKey; }
  virtual int GetPreferredWidth() const;
  virtual int GetPreferredHeight() const;

  // Null removes the caption.
  void SetText(const char* text);
  // The caption, or " " without one.
  String GetText() const;
  // Takes the picture; the old one is deleted.
  void SetImage(Surface* picture);
  Surface* GetImage() const { return image; }
  void SetFadeState(int state);
  int GetFadeState() const { return fadeState; }
  int GetFadeValue() const { return fadeValue; }
  // The big font with the style flag, else the small one.
  BitmapFont* ButtonFont() const;
  // The parent that commands go to, without joining its children yet.
  void SetParentOnly(Widget* owner) {
    parent = owner;
    pendingTarget = owner;
  }

  int id = 0;
  bool pressed = false;
  bool enabled = true;
  int textEffect = 0;
  int alignment = AlignCentre;
  bool bigStyle = true;
  bool plainText = false;
  uint8_t textColour[3] = {255, 255, 255};
  int softKey = NoSoftKey;
  bool growHit = false;

 private:
  bool HasCapture() const;

  String* text = nullptr;
  Surface* image = nullptr;
  int fadeState = FadeShown;
  int fadeValue = 0;
};

// Makes a button for parent's application, not yet a child: with a picture
// (and its alpha plane) from the buttons folder when named, else an empty
// one; style 1 is the big menu style. Null when anything fails.
Button* CreateButton(int id, Widget* parent, const char* imageName, const char* alphaName,
                     const char* text, int alignment, int style);
