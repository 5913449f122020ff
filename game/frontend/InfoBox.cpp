/*
 * Holds the message lines and fits the box around them. The height depends on the text, so AddLine
 * runs SetRect again after each line; that places the buttons, stores the rectangle Draw works
 * from and returns the focus to the left button. AddParagraph measures words against the same
 * rectangle and passes finished lines to AddLine.
 */
#include "game/frontend/InfoBox.h"

#include <new>
#include <string>

#include "engine/graphics/BitmapFont.h"
#include "engine/graphics/Surface.h"
#include "game/core/GameApp.h"
#include "game/core/LayoutMetrics.h"
#include "game/frontend/Button.h"
#include "game/frontend/FrontendSupport.h"

namespace {

constexpr int kBoxPadding = 20;
constexpr int kButtonInset = 5;
constexpr int kRightButtonInset = 6;
constexpr int kFirstLineInset = 5;
constexpr int kFrameGrey = 192;
constexpr int kOkText = 44;

int LineGap(const Widget* widget) {
  GameApp* game = GameOf(widget);
  return game ? game->metrics.Entry(Metric::kLineGap) : 0;
}

}  // namespace

InfoBox::InfoBox(Widget* parent, int leftId, const char* leftText, int rightId,
                 const char* rightText)
    : Dialog(parent) {
  if (leftId == 0) leftId = ButtonId::kPlay;
  // Declared outside the block so that the text leftText points to lives until SetupSoftKeys has
  // used it.
  String okText;
  if (!leftText) {
    okText = LocalText(this, kOkText);
    leftText = okText.CStr();
  }
  SetupSoftKeys(nullptr, leftId, leftText, rightId, rightText);
}

InfoBox::~InfoBox() {
  for (String*& line : lines_) {
    delete line;
    line = nullptr;
  }
}

bool InfoBox::Create() {
  Widget::SetFocus(GetChild(0));
  return true;
}

int InfoBox::TextHeight() const {
  if (lineCount_ == 0) return 0;
  BitmapFont* font = SmallFontOf(this);
  int lineH = font ? font->LineHeight() : 0;
  // One gap fewer than lines: 3 lines of 12 pixels with a gap of 2 give 36 + 4 = 40.
  return lineCount_ * lineH + LineGap(this) * (lineCount_ - 1);
}

void InfoBox::SetRect(int, int, int, int) {
  Surface* buffer = BackBufferOf(this);
  if (!buffer) return;
  const int screenW = buffer->Width(), screenH = buffer->Height();
  const int buttonH = leftSoftKey ? leftSoftKey->GetPreferredHeight()
                                  : rightSoftKey ? rightSoftKey->GetPreferredHeight() : 0;
  // On a screen 320 pixels high, 20 pixel buttons and 40 pixels of text give a box of 80 from y
  // 120; the buttons start at 175 and end 5 pixels above its bottom.
  const int boxH = buttonH + TextHeight() + kBoxPadding;
  const int boxTop = (screenH - boxH) >> 1;
  const int rowY = boxTop + boxH - buttonH - kButtonInset;
  if (leftSoftKey && rightSoftKey) {
    leftSoftKey->SetRect(kButtonInset, rowY, leftSoftKey->GetPreferredWidth(), buttonH);
    int rightW = rightSoftKey->GetPreferredWidth();
    rightSoftKey->SetRect(screenW - rightW - kRightButtonInset, rowY, rightW, buttonH);
  } else if (Button* only = leftSoftKey ? leftSoftKey : rightSoftKey) {
    // A fixed slot, whatever the caption's width.
    only->SetRect((screenW - kSingleButtonSlot) >> 1, rowY, only->GetPreferredWidth(),
                  only->GetPreferredHeight());
  }
  focus = leftSoftKey ? leftSoftKey : rightSoftKey;
  Widget::SetRect(0, boxTop, screenW - 1, boxH);
}

void InfoBox::AddLine(const char* text) {
  if (lineCount_ >= kMaxLines) return;
  // A null text still takes up a line, as an empty one.
  String* line = new (std::nothrow) String(text ? text : "");
  if (!line) return;
  lines_[lineCount_++] = line;
  SetRect(x, y, w, h);
}

// Gathers a word up to a space, a newline or the closing zero, then adds it to the current line or
// starts the next one with it. The width comes from the last layout, so SetRect or AddLine has to
// run first.
void InfoBox::AddParagraph(const char* text) {
  if (!text) return;
  BitmapFont* font = SmallFontOf(this);
  auto width = [font](const std::string& s) { return font ? font->TextWidth(s.c_str()) : 0; };
  const int blank = width(" ");
  std::string line = "  ";
  std::string word;
  for (const char* p = text;; ++p) {
    const char c = *p;
    if (c != ' ' && c != '\n' && c != '\0') {
      word += c;
      continue;
    }
    const bool lineEnds = c == '\n' || c == '\0';
    if (width(line) + width(word) + blank < w) {
      line += " " + word;
      if (lineEnds) {
        AddLine(line.c_str());
        line = "  ";
      }
    } else {
      AddLine(line.c_str());
      // The word that did not fit opens the next line without the indent and is not split, even
      // when wider than the box. If it also ends the paragraph it is written out at once.
      line = word;
      if (lineEnds) {
        AddLine(word.c_str());
        line = "  ";
      }
    }
    word.clear();
    // Tested after the word was placed, so the closing zero ends the last line like a newline and
    // no text is lost.
    if (c == '\0') break;
  }
}

void InfoBox::Draw() {
  Surface* buffer = BackBufferOf(this);
  if (!buffer) return;
  buffer->FillRect(x, y, w, h, 0, 0, 0);
  buffer->DrawRect(x, y, w, h, kFrameGrey, kFrameGrey, kFrameGrey);
  BitmapFont* font = SmallFontOf(this);
  if (font) {
    const int step = font->LineHeight() + LineGap(this);
    int lineY = y + kFirstLineInset;
    for (int i = 0; i < lineCount_; ++i, lineY += step) {
      int left = x + (w - font->TextWidth(*lines_[i])) / 2;
      font->DrawText(buffer, left, lineY, lines_[i]->CStr(), 255, 255, 255, EffectOutline, 255,
                     nullptr);
    }
  }
  // Skips Dialog::Draw, since the box has no background picture or title to show.
  Widget::Draw();
}

bool InfoBox::OnKey(int key, int down) { return NavigateDialog(key, down); }

bool InfoBox::OnPointer(int px, int py, int kind) { return Dialog::OnPointer(px, py, kind); }
