/*
 * Shows a message over a dimmed screen with up to three choices and turns a click into the command
 * given for that choice. The constructor makes the buttons as children of the box, and SetRect
 * finds them again by id to place them. ShowYesNoCancel is the usual way in: it builds the box,
 * replaces captions where texts are given and sizes the box to the message. Draw paints the
 * dimming and the message first and the children last.
 */
#include "game/frontend/YesNoCancelBox.h"

#include <new>
#include <string>

#include "engine/framework/EngineApp.h"
#include "engine/graphics/BitmapFont.h"
#include "engine/graphics/RectHelpers.h"
#include "engine/graphics/Surface.h"
#include "game/frontend/Button.h"
#include "game/frontend/FrontendSupport.h"

namespace {

constexpr int kYesText = 42;
constexpr int kNoText = 43;
constexpr int kButtonHeight = 10;
constexpr int kDimGrey = 40;
constexpr int kDimAlpha = 100;
constexpr int kMessageInset = 5;

// Makes one button with its caption from the language texts. The fallback serves when the text
// number is negative, as for Cancel, or when the box has no game. Null when memory runs out, which
// the callers accept.
Button* MakeChoice(YesNoCancelBox* box, int id, const char* fallback, int textNumber) {
  Button* button = new (std::nothrow) Button(box, AlignCentre);
  if (!button) return nullptr;
  button->id = id;
  button->bigStyle = true;
  // An empty picture, as every made button has, so that the caption shows.
  if (box->GetApp()) button->SetImage(box->GetApp()->NewSurface());
  if (textNumber >= 0 && GameOf(box)) {
    button->SetText(LocalText(box, textNumber).CStr());
  } else {
    button->SetText(fallback);
  }
  return button;
}

}  // namespace

int CountTextLines(const char* text) {
  if (!text || !*text) return 0;
  int lines = 1;
  // Each line feed adds one, also at the very end: "a" gives 1, and "a" with a line feed after it
  // gives 2.
  for (const char* p = text; *p; ++p) lines += *p == '\n';
  return lines;
}

YesNoCancelBox::YesNoCancelBox(Widget* parent, int yesCommand, int noCommand, int cancelCommand)
    : Dialog(parent),
      yesCommand_(yesCommand),
      noCommand_(noCommand),
      cancelCommand_(cancelCommand) {
  // The order of creation matters: ShowYesNoCancel reaches the buttons by child index, expecting
  // Yes, No, Cancel.
  if (yesCommand >= 1) choices_[0] = MakeChoice(this, ButtonId::kYes, " Yes ", kYesText);
  if (noCommand >= 1) choices_[1] = MakeChoice(this, ButtonId::kNo, " No ", kNoText);
  if (cancelCommand >= 1) choices_[2] = MakeChoice(this, ButtonId::kCancelBox, " Cancel ", -1);
  Surface* buffer = BackBufferOf(this);
  if (buffer) {
    int screenW = buffer->Width(), screenH = buffer->Height();
    // A default place in the lower half: on a screen 240 high the box runs from 110 to 220. It
    // comes after the buttons are made, since SetRect places them too.
    SetRect(10, screenH / 2 - 10, screenW - 20, screenH / 2 - 10);
  }
}

YesNoCancelBox::~YesNoCancelBox() {
  for (Button*& button : choices_) {
    if (!button) continue;
    // Taken out of the child list before it is deleted, so the list never holds a dead button.
    RemoveChild(button);
    delete button;
    button = nullptr;
  }
}

// Lays out the buttons from the bottom edge up, with Yes and No side by side and Cancel one row
// above. Missing buttons are skipped and the others keep their places.
void YesNoCancelBox::SetRect(int left, int top, int width, int height) {
  Button* yes = nullptr;
  Button* no = nullptr;
  Button* cancel = nullptr;
  for (int i = 0; i < GetChildCount(); ++i) {
    Button* button = dynamic_cast<Button*>(GetChild(i));
    if (!button) continue;
    if (button->id == ButtonId::kYes) yes = button;
    if (button->id == ButtonId::kNo) no = button;
    if (button->id == ButtonId::kCancelBox) cancel = button;
  }
  const Button* measure = yes ? yes : no ? no : cancel;
  // Row spacing comes from the preferred height of one button, plus half of it as margin. With a
  // height of 20, top 100 and box height 80, Yes and No sit at 150 and Cancel at 120.
  const int e = measure ? measure->GetPreferredHeight() : 0;
  const int m = e >> 1;
  const int half = width / 2;
  if (yes) yes->SetRect(left + m, top + height - e - m, half, kButtonHeight);
  if (no) no->SetRect(left + m + half, top + height - e - m, half, kButtonHeight);
  if (cancel) cancel->SetRect(left + m, top + height - 2 * (e + m), half, kButtonHeight);
  Dialog::SetRect(left, top, width, height);
}

void YesNoCancelBox::Draw() {
  Surface* buffer = BackBufferOf(this);
  if (!buffer) return;
  // Dims the whole screen, not just the box, and must come before the message and buttons so that
  // they stay bright.
  BlendRect(GetApp(), buffer, 0, 0, buffer->Width(), buffer->Height(), kDimGrey, kDimGrey,
            kDimGrey, kDimAlpha);
  if (BitmapFont* font = BigFontOf(this)) {
    std::string text = message_.CStr() ? message_.CStr() : "";
    int lineY = y + kMessageInset;
    size_t start = 0;
    // Draws one line per turn, each centred on its own. The start may equal the size, which gives
    // an empty last line after a closing line feed.
    while (start <= text.size() && !text.empty()) {
      size_t end = text.find('\n', start);
      std::string line = text.substr(start, end == std::string::npos ? end : end - start);
      font->DrawText(buffer, x + (w - font->TextWidth(line.c_str())) / 2, lineY, line.c_str(),
                     255, 255, 255, EffectShadow, 255, nullptr);
      lineY += font->LineHeight();
      if (end == std::string::npos) break;
      start = end + 1;
    }
  }
  Widget::Draw();
}

intptr_t YesNoCancelBox::OnCommand(Widget*, int code, intptr_t id, intptr_t) {
  DispatchGuard guard;
  if (code != CommandClicked) return 0;
  // The clicked button's id selects the command; an unknown id gives 0 and the click is reported
  // as not handled.
  int command = id == ButtonId::kYes ? yesCommand_
                : id == ButtonId::kNo ? noCommand_
                : id == ButtonId::kCancelBox ? cancelCommand_ : 0;
  if (command == 0) return 0;
  SendCommand(nullptr, command, 0, 0);
  return 1;
}

YesNoCancelBox* ShowYesNoCancel(Widget* parent, const char* message, const char* yesText,
                                int yesCommand, const char* noText, int noCommand,
                                const char* cancelText, int cancelCommand) {
  if (!parent || !parent->GetApp()) return nullptr;
  auto* box = new (std::nothrow) YesNoCancelBox(parent, yesCommand, noCommand, cancelCommand);
  if (!box) return nullptr;
  box->SetMessage(message);
  Button* buttons[3] = {};
  // Goes by child position, so the texts match their buttons when all three commands are 1 or
  // more.
  for (int i = 0; i < 3 && i < box->GetChildCount(); ++i) {
    buttons[i] = dynamic_cast<Button*>(box->GetChild(i));
  }
  if (buttons[0] && yesText) buttons[0]->SetText(yesText);
  if (buttons[1] && noText) buttons[1]->SetText(noText);
  if (buttons[2] && cancelText) buttons[2]->SetText(cancelText);
  Surface* buffer = BackBufferOf(box);
  BitmapFont* font = BigFontOf(box);
  if (buffer) {
    const int screenW = buffer->Width(), screenH = buffer->Height();
    const int lineH = font ? font->LineHeight() : 0;
    const int width = screenW - (screenW >> 3);
    // Four lines on top of the message leave room for the buttons, and a Cancel text adds two
    // more. On a 320 by 240 screen with a line height of 16, a two-line message with Cancel gives
    // a height of 128, a width of 280 and a top of 80, two lines clear of the bottom.
    int height = (CountTextLines(message) + 4) * lineH;
    if (cancelText) height += 2 * lineH;
    box->SetRect((screenW - width) >> 1, screenH - 2 * lineH - height, width, height);
  }
  return box;
}
