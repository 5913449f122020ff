// A box with a message and Yes, No and Cancel buttons near the bottom of the
// screen; each button sends its own command to the owner.
#pragma once

#include <cstdint>

#include "engine/base/String.h"
#include "game/frontend/Dialog.h"

class Button;

class YesNoCancelBox : public Dialog {
 public:
  // A button is made only for a command of 1 or more.
  YesNoCancelBox(Widget* parent, int yesCommand, int noCommand, int cancelCommand);
  ~YesNoCancelBox() override;

  void Draw() override;
  void SetRect(int x, int y, int w, int h) override;
  intptr_t OnCommand(Widget* sender, int code, intptr_t id, intptr_t arg) override;

  void SetMessage(const char* text) { message_ = String(text ? text : ""); }
  const String& Message() const { return message_; }

 private:
  Button* choices_[3] = {};
  String message_;
  int yesCommand_;
  int noCommand_;
  int cancelCommand_;
};

// 0 for an empty text, else one more than its line feeds.
int CountTextLines(const char* text);

// The box, filled and placed; null without an application or when it cannot
// be made. Null texts keep the buttons' own.
YesNoCancelBox* ShowYesNoCancel(Widget* parent, const char* message, const char* yesText,
                                int yesCommand, const char* noText, int noCommand,
                                const char* cancelText, int cancelCommand);
